// The form as the walks see it: its number and name operations against its text operations, and
// every way a value can change in the window against the bytes a save then writes.
#include "FormFixture.h"
#include "SlotOffsets.h"
#include "app/Utf8.h"
#include "savedata/NameTables.h"
#include "savedata/TextNumber.h"

#include <QClipboard>
#include <QGuiApplication>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

class WindowViewTest : public FormTest {};

// A view that keeps the number and name operations gets them from the text operations; the form
// overrides them to skip conversions, and must show and read exactly what the texts would.
TEST_F(WindowViewTest, NumbersAndNamesGoInAndOutAsTheirTextsWould)
{
    const std::uint32_t values[] = {0, 1, 9, 15, 255, 1023, 1024, 65535, 9999999, 16777215, 2147483647u, 4294967295u};
    for (const std::uint32_t value : values) {
        SCOPED_TRACE(value);
        const QString text = ToQString(savedata::ValueToText(value));
        form->SetCellValue(3, 1, 7, value);
        EXPECT_EQ(Cell(3, 1, 7), text);
        EXPECT_EQ(form->CellValue(3, 1, 7), savedata::TextToValue(form->CellText(3, 1, 7)));
        // The same number again, in another cell and after a round through the text operation.
        form->SetCellValue(1, 1, 4, value);
        EXPECT_EQ(Cell(1, 1, 4), text);
        form->SetCellText(1, 1, 4, savedata::ValueToText(value));
        EXPECT_EQ(Cell(1, 1, 4), text);
        for (int box : {7, 10}) {
            form->SetEditText(box, savedata::ValueToText(value));
            const QString byText = Box(box)->text();
            form->SetEditValue(box, value);  // clamped by the box as typing would be
            EXPECT_EQ(Box(box)->text(), byText) << "txtValue" << box;
        }
    }

    const char* const texts[] = {"0",  "7",   "007",  "65535", "1234567890", "2147483648", " 42",  "+5",
                                 "-5", "$1F", "0x1f", "12a",   "abc",        "",           "１２", "（なし）"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        Grid(2)->SetCells(1, 9, QString::fromUtf8(text));
        EXPECT_EQ(form->CellValue(2, 1, 9), savedata::TextToValue(form->CellText(2, 1, 9)));
        Box(4)->setText(QString::fromUtf8(text));
        EXPECT_EQ(form->EditValue(4), savedata::TextToValue(form->EditText(4)));
    }
    EXPECT_EQ(form->CellValue(3, 2, 500), 0u);  // a cell outside the grid reads as empty

    for (const int code : {-1, 0, 1, 255, 256, 319, 320, 511, 65535}) {
        SCOPED_TRACE(code);
        const QString name = ToQString(savedata::ItemName(code));
        form->SetCellItemName(3, 3, 12, code);
        EXPECT_EQ(Cell(3, 3, 12), name);
        form->SetSoubiItemName(9, code);
        EXPECT_EQ(Label(QStringLiteral("lblSoubi9"))->text(), name);
    }
}

// The load of an unknown character code hands the combo box an index outside its list; the box then
// selects nothing, and the store reads -1, whatever it showed before.
TEST_F(WindowViewTest, AComboIndexOutsideItsListSelectsNothing)
{
    for (const auto combo : {savedata::Combo::cmbChara, savedata::Combo::cmbTitle}) {
        const int count = combo == savedata::Combo::cmbChara ? static_cast<int>(savedata::CharacterNames.size())
                                                             : static_cast<int>(savedata::TitleNames.size());
        for (const int index : {-5, -1, count, count + 10}) {
            SCOPED_TRACE(index);
            form->SetItemIndex(combo, count - 1);
            ASSERT_EQ(form->ItemIndex(combo), count - 1);
            form->SetItemIndex(combo, index);
            EXPECT_EQ(form->ItemIndex(combo), -1);
        }
    }
}

// The walks read a cell's number from its text, whatever changed the cell last: their own writes,
// typing, a preset or the inventory keys behind their back, a change of counts that moves texts,
// or a handler the grid runs during a write. The store of a save reads every field this way.
TEST_F(WindowViewTest, EveryCellReadsAsItsTextAfterAnyMixOfChanges)
{
    constexpr int kGrid = 3;
    TStrColGrid* grid = Grid(kGrid);
    const int cols = grid->ColCount(), rows = grid->RowCount();
    auto textNumber = [&](int col, int row) { return savedata::TextToValue(form->CellText(kGrid, col, row)); };
    auto expectEveryCellReadsAsItsText = [&](int step) {
        for (int row = -1; row <= grid->RowCount() + 1; ++row) {
            for (int col = -1; col <= grid->ColCount() + 1; ++col)
                ASSERT_EQ(form->CellValue(kGrid, col, row), textNumber(col, row))
                    << "cell " << col << "," << row << " after step " << step;
        }
    };
    std::mt19937 random(9);
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const QString foreignTexts[] = {QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("123"),
                                    QStringLiteral("x"), QString(),           QStringLiteral("（なし）")};
    grid->SetColCount(4);
    grid->SetRowCount(12);
    for (int step = 0; step < 3000; ++step) {
        // Cells a little beyond the counts too, which the grid keeps apart.
        const int col = pick(grid->ColCount() + 2) - 1, row = pick(grid->RowCount() + 2) - 1;
        switch (pick(10)) {
        case 0:
        case 1:
        case 2:  // the walks show a number
            form->SetCellValue(kGrid, col, row, static_cast<std::uint32_t>(pick(3) == 0 ? random() : random() % 20));
            break;
        case 3:  // the walks show a name or a text
            if (pick(2) == 0)
                form->SetCellItemName(kGrid, col, row, pick(400) - 40);
            else
                form->SetCellText(kGrid, col, row, pick(2) == 0 ? "17" : "");
            break;
        case 4:
        case 5:
        case 6:  // the walks read a number
            ASSERT_EQ(form->CellValue(kGrid, col, row), textNumber(col, row)) << "step " << step;
            break;
        case 7:
        case 8:  // typing, a preset, the inventory keys: the grid changes behind the walks' back
            grid->SetCells(col, row, foreignTexts[pick(std::size(foreignTexts))]);
            break;
        case 9:  // the counts change, and texts move between the grid's stores
            if (pick(2) == 0)
                grid->SetColCount(2 + pick(4));
            else
                grid->SetRowCount(2 + pick(14));
            break;
        }
        if (step % 100 == 99)
            expectEveryCellReadsAsItsText(step);
    }

    // A handler run by the grid's own write (the editor open on the cell refills through it) sets
    // another cell; that cell reads as its new text.
    grid->SetColCount(cols);
    grid->SetRowCount(rows);
    form->SetCellValue(kGrid, 2, 3, 40);
    ASSERT_EQ(form->CellValue(kGrid, 2, 3), 40u);
    grid->FocusCell(1, 1);
    grid->SetBaseOptions(grid->BaseOptions() + TGridOptions{goEditing});
    grid->SetEditorMode(true);
    ASSERT_TRUE(grid->EditorMode());
    auto formHandler = grid->OnGetEditText;
    grid->OnGetEditText = [grid](QObject*, int, int, QString&) { grid->SetCells(2, 3, QStringLiteral("41")); };
    form->SetCellValue(kGrid, 1, 1, 7);
    grid->OnGetEditText = formHandler;
    EXPECT_EQ(Cell(kGrid, 2, 3), QStringLiteral("41"));
    EXPECT_EQ(form->CellValue(kGrid, 2, 3), 41u);
    EXPECT_EQ(form->CellValue(kGrid, 1, 1), 7u);
}

// A field the save is expected to have written, at a slot offset of the current slot.
struct Field {
    int offset;
    int width;
    std::uint32_t value;
};

struct ChangeCase {
    const char* how;
    std::function<void()> change;  // runs on the file opened for the case, slot 1 current
    int savedSlot;
    std::vector<Field> expected;
};

// Whatever puts a value into a cell or a box (typing, pasting, a preset, the inventory keys, the
// count button, a switch of slot, a file opened again) must reach the bytes of the next save.
TEST_F(WindowViewTest, EveryWayAValueChangesReachesTheSavedSlot)
{
    constexpr int kLeadHp = 77;  // sGrid1 row 2
    constexpr int kMoney = 2303;
    int fileNumber = 0;
    QString path;  // the file of the case being run
    auto makeFile = [&](std::uint32_t hp) {
        return SrmBuilder()
            .Valid(1)
            .Valid(2)
            .Put(1, kLeadHp, 2, hp)
            .Put(1, slot::kLeadLevel, 1, 40)
            .Put(1, slot::kInventoryCodes, 1, 7)
            .Put(1, slot::kInventoryAttributes, 1, 0x23)  // count 3, a kept bit
            .Put(1, slot::kInventoryCodes + 1, 1, 9)
            .Put(1, slot::kInventoryAttributes + 1, 1, 1)
            .Put(2, kLeadHp, 2, 2222)
            .Put(2, slot::kLeadLevel, 1, 22)
            .WriteTo(dir, QStringLiteral("change%1.srm").arg(++fileNumber));
    };
    auto pasteIntoCell = [&](int grid, int col, int row, const QString& text) {
        FocusCell(grid, col, row);
        Key(Qt::Key_F2);
        TInplaceEdit* editor = Grid(grid)->InplaceEditor();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QGuiApplication::clipboard()->setText(text);
        // Shift+Insert: Ctrl+V types a control character, which the grids' key filter discards.
        Key(Qt::Key_Insert, Qt::ShiftModifier);
        Key(Qt::Key_Return);
    };
    auto answerYesTo = [&](Qt::Key key) {
        prompter.QueueAnswer(MessageAnswer::Yes);
        Key(key);
    };

    const ChangeCase cases[] = {
        {"typed into a cell", [&] { TypeIntoCell(1, 1, 2, "4321"); }, 1, {{kLeadHp, 2, 4321}}},
        {"the shown text typed again", [&] { TypeIntoCell(1, 1, 2, "1234"); }, 1, {{kLeadHp, 2, 1234}}},
        {"another text, then the first again",
         [&] {
             TypeIntoCell(1, 1, 2, "5");
             TypeIntoCell(1, 1, 2, "1234");
         },
         1,
         {{kLeadHp, 2, 1234}}},
        {"pasted into a cell", [&] { pasteIntoCell(1, 1, 2, QStringLiteral("777")); }, 1, {{kLeadHp, 2, 777}}},
        {"a preset button",
         [&] { Button("btnStatus1")->click(); },
         1,
         {{slot::kLeadLevel, 1, 99},
          {kLeadHp, 2, 9999},
          {slot::kLeadMaxHp, 2, 9999},
          {slot::kLeadExperience, 3, 9999999}}},
        {"the inventory filled by F11",
         [&] {
             FocusCell(3, 1, 1);
             answerYesTo(Qt::Key_F11);
         },
         1,
         {{slot::kInventoryCodes, 1, 1},
          {slot::kInventoryAttributes, 1, 0x2F},
          {slot::kInventoryCodes + 299, 1, 300 - 256},
          {slot::kInventoryAttributes + 299, 1, 0x8F}}},
        {"the inventory emptied by F12",
         [&] {
             FocusCell(3, 1, 1);
             answerYesTo(Qt::Key_F12);
         },
         1,
         {{slot::kInventoryCodes, 1, 0},
          {slot::kInventoryAttributes, 1, 0x20},
          {slot::kInventoryCodes + 1, 1, 0},
          {slot::kInventoryAttributes + 1, 1, 0}}},
        {"the count button",
         [&] {
             TypeIntoBox(10, "9");
             Button("btnSetItem")->click();
         },
         1,
         {{slot::kInventoryAttributes, 1, 0x29},
          {slot::kInventoryAttributes + 1, 1, 9},
          {slot::kInventoryAttributes + 2, 1, 0}}},
        {"typed into a box", [&] { TypeIntoBox(7, "123456"); }, 1, {{kMoney, 3, 123456}}},
        {"a switch to slot 2 and back",
         [&] {
             TypeIntoCell(1, 1, 2, "4321");
             SwitchSlot(2);
             SwitchSlot(1);
         },
         1,
         {{kLeadHp, 2, 4321}, {slot::kLeadLevel, 1, 40}}},
        {"saved from slot 2 after an edit in slot 1",
         [&] {
             TypeIntoCell(1, 1, 2, "4321");
             SwitchSlot(2);
         },
         2,
         {{kLeadHp, 2, 2222}, {slot::kLeadLevel, 1, 22}}},
        {"slot 2 loaded over an edited cell, then edited itself",
         [&] {
             TypeIntoCell(1, 1, 2, "4321");
             SwitchSlot(2);
             TypeIntoCell(1, 1, 1, "23");
         },
         2,
         {{kLeadHp, 2, 2222}, {slot::kLeadLevel, 1, 23}}},
        {"an unsaved edit, then the file opened again",
         [&] {
             TypeIntoCell(1, 1, 2, "4321");
             TypeIntoCell(3, 1, 1, "5");
             Open(path);
         },
         1,
         {{kLeadHp, 2, 1234}, {slot::kInventoryCodes, 1, 7}}},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.how);
        path = makeFile(1234);
        Open(path);
        ASSERT_TRUE(form->FileLoaded());
        c.change();
        SaveAnswering(MessageAnswer::Yes);
        const auto file = ReadBytes(path);
        for (const Field& f : c.expected)
            EXPECT_EQ(FieldOf(file, c.savedSlot, f.offset, f.width), f.value) << "offset " << f.offset;
        EXPECT_EQ(SlotSum(file, c.savedSlot), 0);
        EXPECT_EQ(prompter.unscriptedQuestions, 0);
        ShowPage(0);
    }
}

}  // namespace
