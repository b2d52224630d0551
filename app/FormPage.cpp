/*
 * Builds one page of the main window, looks up its controls by object name and keeps them in
 * numbered lists, so that later work needs no further name search. The frame has to exist first,
 * since the constructor finds its page widget there before filling it. A list holds just the
 * controls that lie on its own page, so a step aimed at a control elsewhere finds nothing and does
 * nothing. Resetting the form therefore runs one table of steps over whatever pages are passed in.
 * Which page holds a control is answered from the layout instead, before any page is built.
 */
#include "app/FormPage.h"

#include "app/FormLayout.h"
#include "app/Utf8.h"
#include "controls/CheckListBox.h"
#include "controls/StrCGrid.h"
#include "controls/plEdit.h"
#include "platform/Types.h"
#include "savedata/NameTables.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>

#include <algorithm>
#include <iterator>
#include <string>

namespace {

// The members prefix<first> .. prefix<last> that lie on `page`.
template <typename T>
using Family = FormPage::Family<T>;

// Both bounds are included and the result is in ascending order. A number with no matching control
// of type T on this page is skipped, so a member's position in the list may differ from its
// number; go by the stored number.
template <typename T>
Family<T> FindFamily(const QWidget& page, const QString& prefix, int first, int last)
{
    Family<T> family;
    for (int n = first; n <= last; ++n) {
        if (auto* control = page.findChild<T*>(prefix + QString::number(n)))
            family.push_back({n, control});
    }
    return family;
}

// The controls named names[0], names[1] .. that lie on `page`, numbered by their place in `names`.
template <typename T, typename Names>
Family<T> FindNamed(const QWidget& page, const Names& names)
{
    Family<T> family;
    int number = 0;
    for (const auto& name : names) {
        if (auto* control = page.findChild<T*>(ToQString(name)))
            family.push_back({number, control});
        // Counts names that are missing here too, so the number stays the place in the whole list.
        // With only the second combo name on a page, its entry is {1, control}, not {0, control}.
        ++number;
    }
    return family;
}

// The names of the controls the form reaches by number or name: a family's prefix and the number.
constexpr const char* kGridPrefix = "sGrid";
constexpr const char* kBoxPrefix = "txtValue";
constexpr const char* kSoubiLabelPrefix = "lblSoubi";
constexpr std::string_view kComboNames[] = {"cmbChara", "cmbTitle"};  // in the order of savedata::Combo
constexpr std::string_view kNpcName = "chkNpc";
constexpr std::string_view kSetItemName = "btnSetItem";

// Numbered names start at 1 but the array at 0: element 0 is the page of "sGrid1", element 1 that
// of "sGrid2". A name that no page holds gives -1.
template <std::size_t N>
std::array<int, N> HomesOf(const char* prefix)
{
    std::array<int, N> homes{};
    for (std::size_t i = 0; i < N; ++i)
        homes[i] = FormLayout::PageHolding(prefix + std::to_string(i + 1));
    return homes;
}

// Element i belongs to names[i], the same numbering FindNamed uses. N must not exceed the number
// of names.
template <std::size_t N, typename Names>
std::array<int, N> HomesOfNames(const Names& names)
{
    std::array<int, N> homes{};
    for (std::size_t i = 0; i < N; ++i)
        homes[i] = FormLayout::PageHolding(names[i]);
    return homes;
}

}  // namespace

// Each row gives a prefix, the first and last number, and the numbers that are left alone on
// enabling. The row's index is the family number used by EnableFileFamily and the empty steps, so
// reordering rows means changing those too. An empty last field is {0, 0}, which matches no button
// in a family counted from 1.
const std::array<FormPage::FileFamily, 3> FormPage::kFileFamilies{{
    {"btnStatus", 1, 6, {}},
    {"rdoChara", savedata::kFirstCompanion, savedata::kLastCompanion, {}},
    // btnSelClst3 and 4 follow the spell list.
    {"btnSelClst", 1, 6, {3, 4}},
}};

// BuildPage must come before the lookups, which would otherwise find no controls and leave the
// lists empty.
FormPage::FormPage(QMainWindow& form, int index) : FWidget(form.findChild<QWidget*>(FormLayout::PageName(index)))
{
    FormLayout::BuildPage(&form, index);
    const QWidget& page = *FWidget;
    FGrids = FindFamily<TStrColGrid>(page, QString::fromLatin1(kGridPrefix), 1, savedata::kGridCount);
    FBoxes = FindFamily<TplEdit>(page, QString::fromLatin1(kBoxPrefix), 1, savedata::kBoxCount);
    FLists = FindNamed<TCheckListBox>(page, savedata::kCheckListNames);
    FSoubiLabels = FindFamily<QLabel>(page, QString::fromLatin1(kSoubiLabelPrefix), 1, savedata::kSoubiLabelCount);
    FCombos = FindNamed<QComboBox>(page, kComboNames);
    chkNpc = page.findChild<QCheckBox*>(ToQString(kNpcName));
    btnSetItem = page.findChild<QPushButton*>(ToQString(kSetItemName));
    // These two buttons are also members of the third file family, so the same widgets are
    // reachable through both lists.
    for (const FormPage::Numbered<QPushButton>& button :
         FindFamily<QPushButton>(page, QStringLiteral("btnSelClst"), 3, 4))
        FSpellButtons.push_back(button.control);
    for (std::size_t f = 0; f < kFileFamilies.size(); ++f) {
        const FileFamily& family = kFileFamilies[f];
        FFileFamilies[f] =
            FindFamily<QAbstractButton>(page, QString::fromLatin1(family.prefix), family.first, family.last);
    }
}

// Worked out on the first call and shared from then on. It needs no FormPage object, because the
// layout knows the homes of controls not yet built.
const FormPage::Homes& FormPage::ControlHomes()
{
    static const Homes homes{
        HomesOf<savedata::kGridCount>(kGridPrefix),
        HomesOf<savedata::kBoxCount>(kBoxPrefix),
        HomesOfNames<savedata::kCheckListNames.size()>(savedata::kCheckListNames),
        HomesOf<savedata::kSoubiLabelCount>(kSoubiLabelPrefix),
        HomesOfNames<std::size(kComboNames)>(kComboNames),
        FormLayout::PageHolding(kNpcName),
        FormLayout::PageHolding(kSetItemName),
    };
    return homes;
}

// Disabling reaches every member on this page, while enabling passes over those in followOthers.
// For family 2, enabling touches buttons 1, 2, 5 and 6 and leaves 3 and 4 as they are; disabling
// covers all six.
void FormPage::EnableFileFamily(std::size_t family, bool enabled) const
{
    const std::array<int, 2>& followOthers = kFileFamilies[family].followOthers;
    for (const auto& [number, member] : FFileFamilies[family]) {
        const bool followsOther = std::find(followOthers.begin(), followOthers.end(), number) != followOthers.end();
        if (enabled && followsOther)
            continue;
        member->setEnabled(enabled);
    }
}

// ---- the empty state ----

// In the order of setting them; where a step's controls lie on several pages, the pages' order is
// theirs too. The form's description already holds the rest of the empty state.
const FormPage::EmptyStep FormPage::kEmptySteps[] = {
    {&FormPage::EmptyGrids, 0},
    {&FormPage::ClearChecks, 0},
    {&FormPage::EmptySoubiLabels, 0},
    {&FormPage::EmptyBoxes, 0},
    {&FormPage::DisableFileFamily, 0},
    {&FormPage::DisableFileFamily, 1},
    {&FormPage::DisableFileFamily, 2},
    {&FormPage::EmptySpellList, 0},
    {&FormPage::DisableMasteryBox, 0},
    {&FormPage::UncheckNpc, 0},
    {&FormPage::DisableSetItem, 0},
    {&FormPage::SelectFirstChoice, static_cast<int>(savedata::Combo::cmbChara)},
    {&FormPage::SelectFirstChoice, static_cast<int>(savedata::Combo::cmbTitle)},
    {&FormPage::SelectFirstEntry, static_cast<int>(savedata::CheckList::clstItem)},
    {&FormPage::SelectFirstEntry, static_cast<int>(savedata::CheckList::clstEvnt)},
    {&FormPage::SelectFirstEntry, static_cast<int>(savedata::CheckList::clstOugi)},
};

// Steps form the outer loop, so one step finishes on all pages before the next begins. The
// pointers must not be null. What `which` means depends on the step: a file family, a combo box or
// a check list, and steps that need none ignore it.
void FormPage::Empty(std::span<FormPage* const> pages, const EmptyTexts& texts)
{
    for (const EmptyStep& step : kEmptySteps) {
        for (const FormPage* page : pages)
            (page->*step.empty)(texts, step.which);
    }
}

void FormPage::EmptyGrids(const EmptyTexts& texts, int) const
{
    using savedata::kLabelColumn, savedata::kValueColumn;
    for (const auto& [number, grid] : FGrids) {
        if (number != savedata::kInventoryGrid) {
            grid->SetCells(kValueColumn, 0, QStringLiteral("値"));
            for (int row = 1; row < grid->RowCount(); ++row) {
                // Row 0 is the heading, so row 1 takes StatLabels[0]. The grid must not have more
                // data rows than there are labels.
                grid->SetCells(kLabelColumn, row, ToQString(savedata::StatLabels[static_cast<std::size_t>(row - 1)]));
                grid->SetCells(kValueColumn, row, texts.zero);
            }
            continue;
        }
        grid->SetCells(savedata::kCodeColumn, 0, QStringLiteral("Code"));
        grid->SetCells(savedata::kCountColumn, 0, QStringLiteral("数"));
        grid->SetCells(savedata::kNameColumn, 0, QStringLiteral("アイテム名"));
        for (int row = 1; row < grid->RowCount(); ++row) {
            // Pads the row number to three digits: row 7 reads 持物007.
            grid->SetCells(kLabelColumn, row, QStringLiteral("持物%1").arg(row, 3, 10, QLatin1Char('0')));
            EmptyInventoryRow(*grid, row, texts.noItem);
        }
    }
}

void FormPage::ClearChecks(const EmptyTexts&, int) const
{
    // The spell list is not among these, as EmptySpellList removes its entries altogether.
    for (savedata::CheckList name :
         {savedata::CheckList::clstOugi, savedata::CheckList::clstItem, savedata::CheckList::clstEvnt}) {
        if (TCheckListBox* list = List(name)) {
            for (int item = 0; item < list->Count(); ++item)
                list->SetChecked(item, false);
        }
    }
}

void FormPage::EmptySoubiLabels(const EmptyTexts& texts, int) const
{
    for (const auto& [number, label] : FSoubiLabels)
        ShowCaption(*label, texts.noItem);
}

void FormPage::EmptyBoxes(const EmptyTexts& texts, int) const
{
    for (const auto& [number, box] : FBoxes)
        box->setText(texts.zero);
}

void FormPage::DisableFileFamily(const EmptyTexts&, int family) const
{
    EnableFileFamily(static_cast<std::size_t>(family), false);
}

void FormPage::EmptySpellList(const EmptyTexts&, int) const
{
    if (TCheckListBox* clstJutu = List(savedata::CheckList::clstJutu)) {
        clstJutu->Clear();
        SetControlColor(*clstJutu, false);
    }
}

void FormPage::DisableMasteryBox(const EmptyTexts&, int) const
{
    if (TplEdit* box = Box(savedata::kMasteryBox))
        EnableMasteryBox(*box, false);
}

void FormPage::UncheckNpc(const EmptyTexts&, int) const
{
    if (chkNpc != nullptr)
        chkNpc->setChecked(false);
}

void FormPage::DisableSetItem(const EmptyTexts&, int) const
{
    if (btnSetItem != nullptr)
        btnSetItem->setEnabled(false);
}

void FormPage::SelectFirstChoice(const EmptyTexts&, int combo) const
{
    if (QComboBox* box = Find(FCombos, combo))
        box->setCurrentIndex(0);
}

void FormPage::SelectFirstEntry(const EmptyTexts&, int list) const
{
    if (TCheckListBox* box = Find(FLists, list))
        box->SetItemIndex(0);
}

// Leaves the label column alone, so a row can be emptied without losing its 持物 number.
void FormPage::EmptyInventoryRow(TStrColGrid& grid, int row, const QString& noItem)
{
    grid.SetCells(savedata::kCodeColumn, row, QStringLiteral("0"));
    grid.SetCells(savedata::kCountColumn, row, QStringLiteral("0"));
    grid.SetCells(savedata::kNameColumn, row, noItem);
}

void FormPage::EnableMasteryBox(TplEdit& box, bool enabled)
{
    box.setEnabled(enabled);
    SetControlColor(box, enabled);
}

// The label is resized after the text is set; otherwise it would keep the old caption's size and
// could cut off a longer one.
void FormPage::ShowCaption(QLabel& label, const QString& caption)
{
    label.setText(caption);
    label.adjustSize();
}

// Sets the Base colour for the disabled group as well, so the chosen colour also shows while the
// control is disabled.
void SetControlColor(QWidget& control, bool window)
{
    constexpr QPalette::ColorGroup kGroups[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};
    const QColor color = ColorToQColor(window ? clWindow : clBtnFace);
    // Every load sets the colour again, mostly to what it already is; Qt would work out the whole
    // palette only to find nothing changed.
    const QPalette& current = control.palette();
    // An equal colour is not enough to skip the work: it must also be set in the control's palette
    // for all three groups, or a later change of the inherited palette could replace it.
    if (std::all_of(std::begin(kGroups), std::end(kGroups), [&](QPalette::ColorGroup group) {
            return current.isBrushSet(group, QPalette::Base) && current.color(group, QPalette::Base) == color;
        }))
        return;
    // Starting from a copy of the current palette keeps the other roles as they are.
    QPalette palette = current;
    for (QPalette::ColorGroup group : kGroups)
        palette.setColor(group, QPalette::Base, color);
    control.setPalette(palette);
}
