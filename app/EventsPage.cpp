// The events and items page's handlers of the main form: the world-state pair, filling and emptying
// the inventory, and one count for every held item.
#include "app/EntryRules.h"
#include "app/FrmMain.h"
#include "app/Prompter.h"
#include "app/Utf8.h"
#include "controls/CheckListBox.h"
#include "controls/StrCGrid.h"
#include "controls/plEdit.h"
#include "platform/Types.h"
#include "savedata/Limits.h"
#include "savedata/NameTables.h"
#include "savedata/TextNumber.h"

void TFrmMain::clstEvntClickCheck(QObject* Sender)
{
    // Entries 0 (past) and 1 (future) are one world state: checking one clears the other.
    auto* list = dynamic_cast<TCheckListBox*>(Sender);
    if (list == nullptr)
        return;
    const int selected = list->ItemIndex();
    if (selected != 0 && selected != 1)
        return;
    const int other = 1 - selected;
    if (list->Checked(selected) && list->Checked(other))
        list->SetChecked(other, false);
}

void TFrmMain::sGrid3KeyDown(QObject* Sender, quint16& Key)
{
    if (!FileLoaded())
        return;
    auto* grid = dynamic_cast<TStrColGrid*>(Sender);
    if (grid == nullptr)
        return;
    using savedata::kCodeColumn, savedata::kCountColumn, savedata::kNameColumn;
    const int lastRow = grid->RowCount() - 1;
    if (Key == VK_F11) {
        if (!FPrompter.AskYesNo(this, QStringLiteral("全アイテム取得 & 個数MAXにします。\nよろしいですか？"),
                                QStringLiteral("変更確認")))
            return;
        // Every item code 1..319 once, in code order, with the largest count; the last place stays empty.
        const QString fullCount =
            QString::number(savedata::CellRuleOf(savedata::kInventoryGrid, kCountColumn, 1)->largest);
        for (int row = 1; row < lastRow; ++row) {
            grid->SetCells(kCodeColumn, row, QString::number(row));
            grid->SetCells(kCountColumn, row, fullCount);
            grid->SetCells(kNameColumn, row, ToQString(savedata::ItemName(row)));
        }
        EmptyInventoryRow(*grid, lastRow);
    } else if (Key == VK_F12) {
        if (!FPrompter.AskYesNo(this, QStringLiteral("全アイテムを削除します。\nよろしいですか？"),
                                QStringLiteral("変更確認")))
            return;
        for (int row = 1; row <= lastRow; ++row)
            EmptyInventoryRow(*grid, row);
    }
}

void TFrmMain::EmptyInventoryRow(TStrColGrid& grid, int row)
{
    FormPage::EmptyInventoryRow(grid, row, ItemNameText(0));
}

void TFrmMain::btnSetItemClick(QObject*)
{
    TStrColGrid* grid = Grid(savedata::kInventoryGrid);
    const QString count = Box(savedata::kItemCountBox)->text();
    for (int row = 1; row < grid->RowCount(); ++row) {
        if (savedata::StrToIntDef0(ToUtf8(grid->Cells(savedata::kCodeColumn, row))) != 0)
            grid->SetCells(savedata::kCountColumn, row, count);
    }
}
