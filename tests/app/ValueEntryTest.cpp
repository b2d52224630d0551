// Typed values in the real grids and edit boxes: key filter, editor lengths, clamps, names that
// follow committed codes, and the stat presets.
#include "FormFixture.h"
#include "SlotOffsets.h"
#include "app/Utf8.h"
#include "savedata/NameTables.h"

namespace {

class ValueEntryTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        path = SrmBuilder()
                   .Valid(1)
                   .Put(1, slot::kLeadEquipment, 2, 400)  // a code without a name
                   .Put(1, slot::kLeadEquipment + 2, 2, 400)
                   .Put(1, slot::kFoodWords, 2, 60000)
                   .Put(1, slot::kFoodWords + 2, 2, 2200)
                   .Put(1, slot::kLeadExperience, 3, 12345678)
                   .WriteTo(dir, "entry.srm");
        Open(path);
    }
    QString Name(int code) const { return ToQString(savedata::ItemName(code)); }

    QString path;
};

struct TypedCase {
    const char* name;
    int grid, col, row;
    const char* keys;
    const char* shown;
};

TEST_F(ValueEntryTest, FinishedGridEditsAreClampedAndFilteredRowByRow)
{
    const TypedCase cases[] = {
        {"LV above 255", 1, 1, 1, "300", "255"},
        {"a leading zero", 1, 1, 1, "07", "7"},
        {"HP above 65535", 1, 1, 2, "99999", "65535"},
        {"EXP takes seven digits", 1, 1, 6, "123456789", "1234567"},
        {"stars take one digit, 9 is 8", 1, 1, 24, "95", "8"},
        {"range value", 1, 1, 20, "256", "255"},
        {"letters are discarded", 1, 1, 8, "1a2b", "12"},
        {"companion STR", 2, 1, 7, "70000", "65535"},
        {"companion equipment above 319", 2, 1, 19, "999", "319"},
        {"inventory count above 15", 3, 2, 4, "20", "15"},
        {"the name column takes no edit", 3, 3, 2, "5", "（なし）"},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.name);
        TypeIntoCell(c.grid, c.col, c.row, QString::fromLatin1(c.keys));
        EXPECT_EQ(Cell(c.grid, c.col, c.row), QString::fromUtf8(c.shown));
        EXPECT_EQ(form->EditSentinelText(), QStringLiteral("solmerica"));
    }
}

TEST_F(ValueEntryTest, AnEmptiedCellBecomesZero)
{
    TypeIntoCell(1, 1, 1, "42");
    FocusCell(1, 1, 1);
    Key(Qt::Key_Return);  // open the editor on the cell
    Grid(1)->InplaceEditor()->selectAll();
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Return);
    EXPECT_EQ(Cell(1, 1, 1), "0");
}

TEST_F(ValueEntryTest, AnEquipmentCodeNamesItsLabelAtOnceOnBothPages)
{
    TypeIntoCell(1, 1, 13, "5");
    EXPECT_EQ(Cell(1, 1, 13), "5");
    EXPECT_EQ(Label(QStringLiteral("lblSoubi1"))->text(), Name(5));
    TypeIntoCell(1, 1, 19, "0");
    EXPECT_EQ(Label(QStringLiteral("lblSoubi7"))->text(), Name(0));

    TypeIntoCell(2, 1, 13, "5");
    EXPECT_EQ(Label(QStringLiteral("lblSoubi8"))->text(), Name(5));
    TypeIntoCell(2, 1, 19, "320");
    EXPECT_EQ(Cell(2, 1, 19), "319");
    EXPECT_EQ(Label(QStringLiteral("lblSoubi14"))->text(), Name(319));
    EXPECT_EQ(Label(QStringLiteral("lblSoubi1"))->text(), Name(5));
}

// Escape takes the whole edit back; the value-entry rules see it as a change, so the closing report
// finishes the edit on the text put back and the equipment name follows it again.
TEST_F(ValueEntryTest, EscapeTakesAnEditBackAndTheNameFollowsTheCodePutBack)
{
    TypeIntoCell(1, 1, 13, "5");
    ASSERT_EQ(Label(QStringLiteral("lblSoubi1"))->text(), Name(5));
    FocusCell(1, 1, 13);
    Key(Qt::Key_F2);
    Keys(QStringLiteral("9"));
    Key(Qt::Key_Home, Qt::ShiftModifier);  // the same digit over itself finishes the edit at once
    Keys(QStringLiteral("9"));
    ASSERT_EQ(Label(QStringLiteral("lblSoubi1"))->text(), Name(9));
    Key(Qt::Key_Escape);
    EXPECT_EQ(Cell(1, 1, 13), "5");
    Key(Qt::Key_Return);
    EXPECT_EQ(Cell(1, 1, 13), "5");
    EXPECT_EQ(Label(QStringLiteral("lblSoubi1"))->text(), Name(5));
    SaveAnswering(MessageAnswer::Yes);
    EXPECT_EQ(FieldOf(ReadBytes(path), 1, slot::kLeadEquipment, 2), 5u);
}

TEST_F(ValueEntryTest, AnInventoryCodeAbove319BecomesThatItemWhenTheCellIsLeft)
{
    FocusCell(3, 1, 6);
    Keys("999");
    Key(Qt::Key_Right);  // moving to another cell finishes the edit
    EXPECT_EQ(Cell(3, 1, 6), "319");
    EXPECT_EQ(Cell(3, 3, 6), Name(319));
}

TEST_F(ValueEntryTest, TheEditorLengthLimitsTypingButNeverCutsALoadedText)
{
    // The loaded EXP is above what the editor takes; it shows capped at 9999999, seven digits.
    EXPECT_EQ(Cell(1, 1, 6), "9999999");
    FocusCell(1, 1, 24);
    Keys("88");
    EXPECT_EQ(Grid(1)->InplaceEditor()->text(), "8");
    Key(Qt::Key_Return);
    // An editor opened on a loaded code longer than the count column's limit keeps the text.
    Grid(3)->SetCells(2, 9, QStringLiteral("123"));
    FocusCell(3, 2, 9);
    Key(Qt::Key_Return);
    ASSERT_TRUE(Grid(3)->EditorMode());
    QApplication::processEvents();  // the queued limit takes hold
    EXPECT_EQ(Grid(3)->InplaceEditor()->text(), "123");
}

TEST_F(ValueEntryTest, SavingOrSwitchingWhileAnEditorHoldsAValueFinishesTheEditFirst)
{
    FocusCell(1, 1, 1);
    Keys("300");
    ASSERT_TRUE(Grid(1)->EditorMode());
    SaveAnswering(MessageAnswer::Yes);
    EXPECT_EQ(FieldOf(ReadBytes(path), 1, slot::kLeadLevel, 1), 255u);
    EXPECT_EQ(Cell(1, 1, 1), "255");

    Open(SrmBuilder().Valid(1).Valid(2).Put(2, slot::kLeadLevel, 1, 2).WriteTo(dir, "two.srm"));
    FocusCell(1, 1, 1);
    Keys("300");
    SwitchSlot(2);
    EXPECT_EQ(Cell(1, 1, 1), "2");
    SwitchSlot(1);
    EXPECT_EQ(Cell(1, 1, 1), "255");
}

TEST_F(ValueEntryTest, TwoUneditedVisitsWithTheSameTextFinishTheSecond)
{
    // Rows 13 and 14 both hold the nameless code 400. Opening the editor on one and leaving it
    // without typing reports "400" once; the same report from the next cell finishes that one.
    EXPECT_EQ(Cell(1, 1, 13), "400");
    FocusCell(1, 1, 13);
    Key(Qt::Key_Return);  // open
    Key(Qt::Key_Down);    // leave without typing: an intermediate report
    EXPECT_EQ(Cell(1, 1, 13), "400");
    EXPECT_EQ(form->EditSentinelText(), "400");
    Key(Qt::Key_Return);  // open on row 14 ("400") and close it again: a finishing report
    Key(Qt::Key_Return);
    EXPECT_EQ(Cell(1, 1, 14), "319");
    EXPECT_EQ(Label(QStringLiteral("lblSoubi2"))->text(), Name(319));
    EXPECT_EQ(form->EditSentinelText(), QStringLiteral("solmerica"));
}

TEST_F(ValueEntryTest, ASecondReportForAnInventoryColumnWithoutARuleLeavesCellAndSentinel)
{
    // The row captions and names take no edit; should a report for them arrive all the same, the
    // second one stops before any conversion and keeps the sentinel for the next report.
    for (int col : {0, 3}) {
        SCOPED_TRACE(col);
        const QString before = Cell(3, col, 5);
        form->sGridSetEditText(Grid(3), col, 5, QStringLiteral("7"));
        form->sGridSetEditText(Grid(3), col, 5, QStringLiteral("7"));
        EXPECT_EQ(Cell(3, col, 5), before);
        EXPECT_EQ(form->EditSentinelText(), "7");
    }
    form->sGridSetEditText(Grid(3), 1, 5, QStringLiteral("7"));  // finishes: the same text again
    EXPECT_EQ(Cell(3, 1, 5), "7");
    EXPECT_EQ(Cell(3, 3, 5), Name(7));
    EXPECT_EQ(form->EditSentinelText(), QStringLiteral("solmerica"));
}

struct BoxCase {
    int box;
    const char* keys;
    const char* shown;
};

TEST_F(ValueEntryTest, EditBoxesClampAsTheDigitsArrive)
{
    const BoxCase cases[] = {
        {8, "60001", "60000"},       {8, "59999", "59999"}, {7, "16777216", "16777215"},
        {7, "99999999", "16777215"}, {4, "70000", "65535"}, {2, "256", "255"},
    };
    ShowPage(2);
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.keys);
        TypeIntoBox(c.box, QString::fromLatin1(c.keys));
        EXPECT_EQ(Box(c.box)->text(), QString::fromLatin1(c.shown));
    }
    // The cap shows as soon as a digit takes the value over it.
    TypeIntoBox(8, "6000");
    QTest::keyClick(Box(8), '9');
    EXPECT_EQ(Box(8)->text(), "60000");
}

TEST_F(ValueEntryTest, DigitsTypedInsideANumberStayWhereTheUserTypesThem)
{
    // A text within range is not rewritten, so the cursor stays after the digit just typed; a
    // leading zero is rewritten away.
    ShowPage(2);
    TplEdit* box = Box(7);
    TypeIntoBox(7, "15");
    box->setCursorPosition(1);
    QTest::keyClicks(box, "23");
    EXPECT_EQ(box->text(), "1235");
    EXPECT_EQ(box->cursorPosition(), 3);
    box->setCursorPosition(0);
    QTest::keyClick(box, '0');
    EXPECT_EQ(box->text(), "1235");
}

TEST_F(ValueEntryTest, AnEmptiedBoxShowsASelectedZeroThatTheNextDigitReplaces)
{
    ShowPage(2);
    TplEdit* box = Box(5);
    TypeIntoBox(5, "12");
    box->selectAll();
    Key(Qt::Key_Backspace);
    EXPECT_EQ(box->text(), "0");
    EXPECT_EQ(box->selectedText(), "0");
    QTest::keyClick(box, '4');
    EXPECT_EQ(box->text(), "4");
}

TEST_F(ValueEntryTest, DoubleClickSelectsTheWholeTextOfEveryBox)
{
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE(n);
        ShowPage(n == 1 ? 0 : 2);
        Box(n)->setText(QStringLiteral("12"));
        Box(n)->setCursorPosition(1);
        QTest::mouseDClick(Box(n), Qt::LeftButton, {}, QPoint(4, 4));
        EXPECT_EQ(Box(n)->selectedText(), "12");
    }
}

TEST_F(ValueEntryTest, AFoodSumAbove60000ShowsAndStores60000)
{
    EXPECT_EQ(Box(8)->text(), "60000");
    SaveAnswering(MessageAnswer::Yes);
    const auto file = ReadBytes(path);
    EXPECT_EQ(FieldOf(file, 1, slot::kFoodWords, 2), 60000u);
    EXPECT_EQ(FieldOf(file, 1, slot::kFoodWords + 2, 2), 0u);
}

struct PresetCase {
    const char* button;
    int grid;
    std::array<const char*, 12> rows;
};

TEST_F(ValueEntryTest, PresetsFillRowsOneToTwelveOnlyOfTheirPagesGrid)
{
    const PresetCase cases[] = {
        {"btnStatus1", 1, {"99", "9999", "9999", "999", "999", "9999999", "9999", "255", "255", "255", "255", "255"}},
        {"btnStatus3", 1, {"1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1"}},
        {"btnStatus5",
         2,
         {"255", "65535", "65535", "65535", "65535", "9999999", "65535", "255", "255", "255", "255", "255"}},
        {"btnStatus6", 2, {"1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1"}},
    };
    for (const PresetCase& c : cases) {
        SCOPED_TRACE(c.button);
        const QString row13 = Cell(c.grid, 1, 13);
        const QString label = Label(QStringLiteral("lblSoubi1"))->text();
        Button(c.button)->click();
        for (int row = 1; row <= 12; ++row)
            EXPECT_EQ(Cell(c.grid, 1, row), QString::fromLatin1(c.rows[static_cast<std::size_t>(row - 1)])) << row;
        EXPECT_EQ(Cell(c.grid, 1, 13), row13);
        EXPECT_EQ(Label(QStringLiteral("lblSoubi1"))->text(), label);
    }
}

TEST_F(ValueEntryTest, ACompanionPresetSurvivesASwitchOfPosition)
{
    ChoosePosition(4);
    Button("btnStatus4")->click();
    ChoosePosition(2);
    EXPECT_EQ(Cell(2, 1, 1), "0");
    ChoosePosition(4);
    EXPECT_EQ(Cell(2, 1, 1), "99");
    EXPECT_EQ(Cell(2, 1, 6), "9999999");
}

TEST_F(ValueEntryTest, StrongestThenSaveStoresTheTableAndKeepsAnExperienceAboveTheCap)
{
    Button("btnStatus2")->click();
    SaveAnswering(MessageAnswer::Yes);
    const auto file = ReadBytes(path);
    EXPECT_EQ(FieldOf(file, 1, slot::kLeadLevel, 1), 255u);
    EXPECT_EQ(FieldOf(file, 1, slot::kLeadMaxHp, 2), 65535u);
    EXPECT_EQ(FieldOf(file, 1, slot::kLeadStrength, 2), 65535u);
    EXPECT_EQ(FieldOf(file, 1, slot::kLeadHit, 1), 255u);
    EXPECT_EQ(FieldOf(file, 1, slot::kLeadEvasion, 1), 255u);
    EXPECT_EQ(FieldOf(file, 1, slot::kLeadExperience, 3), 12345678u);
}

}  // namespace
