// The main form's value-entry handlers shared by the three grids and the ten edit boxes, and the
// stat preset buttons.
#include "app/EntryRules.h"
#include "app/FrmMain.h"
#include "app/Presets.h"
#include "app/Utf8.h"
#include "controls/StrCGrid.h"
#include "controls/plEdit.h"
#include "platform/Component.h"
#include "savedata/Limits.h"
#include "savedata/NameTables.h"
#include "savedata/TextNumber.h"

#include <algorithm>

namespace {

constexpr char16_t kBackspace = 8;
constexpr char16_t kEnter = 13;

}  // namespace

void TFrmMain::sGridKeyPress(QObject*, QChar& Key)
{
    // Digits, Backspace and Enter (which closes the editor) pass; nothing else reaches the grid.
    const char16_t key = Key.unicode();
    const bool passes = key == kBackspace || key == kEnter || (key >= u'0' && key <= u'9');
    if (!passes)
        Key = QChar(0);
}

void TFrmMain::sGridGetEditText(QObject* Sender, int ACol, int ARow, QString&)
{
    auto* grid = dynamic_cast<TStrColGrid*>(Sender);
    if (grid == nullptr || grid->InplaceEditor() == nullptr)
        return;
    const auto rule = savedata::CellRuleOf(TagOf(grid), ACol, ARow);
    if (!rule)
        return;
    // Queued: it takes hold after the grid has filled the editor, and never cuts the loaded text.
    grid->InplaceEditor()->SetTextLimit(rule->editorLength);
}

void TFrmMain::sGridSetEditText(QObject* Sender, int ACol, int ARow, const QString& Value)
{
    // An edit is finished when the same text is reported twice in a row: after the last change and
    // again when the editor closes. Any other report is an intermediate one.
    if (Value != FEditSentinel) {
        FEditSentinel = Value;
        return;
    }
    auto* grid = dynamic_cast<TStrColGrid*>(Sender);
    if (grid == nullptr)
        return;
    const int tag = TagOf(grid);
    const auto rule = savedata::CellRuleOf(tag, ACol, ARow);
    if (!rule)
        return;  // a column of the inventory that takes no edit: cell and sentinel stay
    const std::uint32_t value = std::min(savedata::TextToValue(ToUtf8(Value)), rule->largest);
    const QString name = ToQString(savedata::ItemName(static_cast<int>(value)));
    if (tag == savedata::kInventoryGrid) {
        if (ACol == savedata::kCodeColumn)
            grid->SetCells(savedata::kNameColumn, ARow, name);
    } else if (const auto label = EntryRules::SoubiLabelNumber(tag, ARow)) {
        ShowSoubiCaption(*label, name);
    }
    grid->SetCells(ACol, ARow, QString::number(value));
    FEditSentinel = EditSentinelReset();
}

void TFrmMain::txtChange(QObject* Sender)
{
    auto* box = dynamic_cast<TplEdit*>(Sender);
    if (box == nullptr)
        return;
    const auto largest = savedata::EditBoxLimit(TagOf(box));
    if (!largest)
        return;
    const std::uint32_t value = std::min(savedata::TextToValue(Utf16(box->text())), *largest);
    const QString text = NumberText(value);
    // Rewriting only a differing text keeps the second run, caused by the rewrite, from changing more.
    if (box->text() != text)
        box->setText(text);
    if (value == 0)
        box->selectAll();  // the next digit typed replaces the 0
}

void TFrmMain::txtDblClick(QObject* Sender)
{
    if (auto* box = dynamic_cast<TplEdit*>(Sender))
        box->selectAll();
}

void TFrmMain::btnStatusClick(QObject* Sender)
{
    const int tag = TagOf(Sender);
    const int number = Presets::GridNumberOf(tag);
    if (number < 1 || number > savedata::kGridCount)
        return;  // no such grid: skipped, as a missing control is
    TStrColGrid* grid = Grid(number);
    if (grid == nullptr)
        return;
    // Written directly: every preset value lies within its row's limit, so no entry rule is needed.
    const Presets::Values& values = Presets::PresetOf(tag);
    for (int row = 1; row <= Presets::kRows; ++row)
        grid->SetCells(savedata::kValueColumn, row, QString::number(values[static_cast<std::size_t>(row - 1)]));
}
