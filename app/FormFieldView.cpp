// The main form as the FieldView through which the walks reach its controls.
#include "app/FrmMain.h"
#include "app/Utf8.h"
#include "controls/CheckListBox.h"
#include "controls/StrCGrid.h"
#include "controls/plEdit.h"
#include "savedata/NameTables.h"
#include "savedata/TextNumber.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include <array>
#include <charconv>

// ---- the controls, from the page that holds each ----

TStrColGrid* TFrmMain::Grid(int number) const
{
    // Two lookups: the control's number gives its home page, and that page gives the control, or
    // null while the page is not built. Numbers start at 1 and the table at 0, so grid 3 reads
    // entry 2. Number 0 wraps to a huge index, which at() rejects with an exception.
    const FormPage* page = Page(FormPage::ControlHomes().grids.at(static_cast<std::size_t>(number - 1)));
    return page != nullptr ? page->Grid(number) : nullptr;
}

TplEdit* TFrmMain::Box(int number) const
{
    const FormPage* page = Page(FormPage::ControlHomes().boxes.at(static_cast<std::size_t>(number - 1)));
    return page != nullptr ? page->Box(number) : nullptr;
}

TCheckListBox* TFrmMain::List(savedata::CheckList list) const
{
    // Lists and combos are indexed by the enumerator's own value, without the shift by one that
    // numbered controls need.
    const FormPage* page = Page(FormPage::ControlHomes().lists.at(static_cast<std::size_t>(list)));
    return page != nullptr ? page->List(list) : nullptr;
}

QComboBox* TFrmMain::Combo(savedata::Combo combo) const
{
    const FormPage* page = Page(FormPage::ControlHomes().combos.at(static_cast<std::size_t>(combo)));
    return page != nullptr ? page->Combo(combo) : nullptr;
}

QLabel* TFrmMain::SoubiLabel(int number) const
{
    // Tested before the unchecked [] below. A number out of range gives null here instead of an
    // exception, which ShowSoubiCaption relies on.
    if (number < 1 || number > savedata::kSoubiLabelCount)
        return nullptr;
    const FormPage* page = Page(FormPage::ControlHomes().soubiLabels[static_cast<std::size_t>(number - 1)]);
    return page != nullptr ? page->SoubiLabel(number) : nullptr;
}

QCheckBox* TFrmMain::NpcBox() const
{
    const FormPage* page = Page(FormPage::ControlHomes().npc);
    return page != nullptr ? page->NpcBox() : nullptr;
}

QPushButton* TFrmMain::SetItemButton() const
{
    const FormPage* page = Page(FormPage::ControlHomes().setItem);
    return page != nullptr ? page->SetItemButton() : nullptr;
}

// ---- FieldView ----

std::string TFrmMain::CellText(int grid, int col, int row) const { return ToUtf8(Grid(grid)->Cells(col, row)); }

// The cell methods use the grid without a null test, so the page that holds it must be built
// before any of them is called.
void TFrmMain::SetCellText(int grid, int col, int row, std::string_view text)
{
    Grid(grid)->SetCells(col, row, ToQString(text));
}

std::uint32_t TFrmMain::CellValue(int grid, int col, int row) const
{
    // Parses the cell's UTF-16 text directly, without the UTF-8 string that CellText makes.
    return savedata::TextToValue(Utf16(Grid(grid)->CellsView(col, row)));
}

void TFrmMain::SetCellValue(int grid, int col, int row, std::uint32_t value)
{
    Grid(grid)->SetCells(col, row, NumberText(value));
}

void TFrmMain::SetCellItemName(int grid, int col, int row, int code)
{
    Grid(grid)->SetCells(col, row, ItemNameText(code));
}

// Values below kSharedNumbers are formatted once and kept; later calls return a QString sharing
// the same characters, which costs only a reference count. Larger values are formatted on each
// call.
QString TFrmMain::NumberText(std::uint32_t value)
{
    auto decimal = [value] {
        // QString::number goes through the locale machinery; plain ASCII digits need none of it.
        std::array<char, 10> digits{};
        // Ten places hold the largest value, 4294967295, so to_chars cannot run out of room. It
        // writes no terminator, so the length comes from the returned end: 305 gives 3.
        const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
        return QString::fromLatin1(digits.data(), end - digits.data());
    };
    if (value >= kSharedNumbers)
        return decimal();
    // The table gets its full size at the first small value. A null entry means not formatted yet;
    // a finished one is never null, since even 0 becomes "0".
    if (FNumberTexts.empty())
        FNumberTexts.resize(kSharedNumbers);
    QString& text = FNumberTexts[value];
    if (text.isNull())
        text = decimal();
    return text;
}

// Keeps each name after its first conversion, as NumberText does for numbers. The cache is indexed
// by the result of ItemNameIndex, not by the code, and has the length of ItemNames, so that result
// must lie inside the table.
QString TFrmMain::ItemNameText(int code)
{
    if (FItemNameTexts.empty())
        FItemNameTexts.resize(savedata::ItemNames.size());
    const std::size_t index = savedata::ItemNameIndex(code);
    QString& text = FItemNameTexts[index];
    if (text.isNull())
        text = ToQString(savedata::ItemNames[index]);
    return text;
}

std::string TFrmMain::EditText(int box) const { return ToUtf8(Box(box)->text()); }

void TFrmMain::SetEditText(int box, std::string_view text)
{
    // setText raises textChanged, which runs txtChange as typing does.
    Box(box)->setText(ToQString(text));
}

std::uint32_t TFrmMain::EditValue(int box) const { return savedata::TextToValue(Utf16(Box(box)->text())); }

// A number that differs from the shown text runs txtChange before this returns, as in SetEditText.
void TFrmMain::SetEditValue(int box, std::uint32_t value) { Box(box)->setText(NumberText(value)); }

bool TFrmMain::Checked(savedata::CheckList list, int item) const { return List(list)->Checked(item); }

void TFrmMain::SetChecked(savedata::CheckList list, int item, bool checked) { List(list)->SetChecked(item, checked); }

int TFrmMain::ItemCount(savedata::CheckList list) const { return List(list)->Count(); }

// Gives -1 when nothing is selected.
int TFrmMain::ItemIndex(savedata::Combo combo) const { return Combo(combo)->currentIndex(); }

void TFrmMain::SetItemIndex(savedata::Combo combo, int index)
{
    // An index outside the list selects nothing, as Windows combo boxes do; QComboBox does the same.
    Combo(combo)->setCurrentIndex(index);
}

bool TFrmMain::NpcChecked() const { return NpcBox()->isChecked(); }

void TFrmMain::SetNpcChecked(bool checked) { NpcBox()->setChecked(checked); }

void TFrmMain::SetSoubiCaption(int number, std::string_view caption) { ShowSoubiCaption(number, ToQString(caption)); }

void TFrmMain::SetSoubiItemName(int number, int code) { ShowSoubiCaption(number, ItemNameText(code)); }

// Both caption setters end here. Unlike the cell and box setters, it does nothing when the label's
// page is not built or the number is out of range, so callers need no test of their own.
void TFrmMain::ShowSoubiCaption(int number, const QString& caption)
{
    if (QLabel* label = SoubiLabel(number))
        FormPage::ShowCaption(*label, caption);
}

// Needs the page of the mastery box to be built, because the box is dereferenced untested.
void TFrmMain::SetMasteryBoxEnabled(bool enabled) { FormPage::EnableMasteryBox(*Box(savedata::kMasteryBox), enabled); }
