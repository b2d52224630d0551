// Selection: the exit, enter and change events in order, a raising handler refusing the move,
// options, font and input mode applied per cell, CreateEditor, DoEnter, Loaded and ImeMode.

#include "GridTestUtil.h"
#include "QStringPrint.h"
#include "controls/StrCGrid.h"

#include <QLineEdit>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace gridtest;

namespace {

// A 4 x 4 grid with one fixed row and column: parameter X on cell (1,1) alone, parameter N on
// the range (2..3, 1..2), both recording their events (and the grid its own) into one log. The
// handler named in throwAt raises instead of recording.
class SelectionFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        log.clear();
        throwAt.clear();
        grid = MakeGrid(4, 4, 1, 1);
        grid->BeginLoading();
        const SelectionParams params = AddSelectionParams(*grid);
        X = params.X;
        N = params.N;
        for (TSCGCellParam* p : {X, N})
            Record(p);
        grid->OnCellChanged = [this](QObject* s, int oc, int orow, int nc, int nr) {
            Log("grid cell", s == grid.get(), QStringLiteral("%1,%2->%3,%4").arg(oc).arg(orow).arg(nc).arg(nr));
        };
        grid->OnColChanged = [this](QObject* s, int o, int n) {
            Log("grid col", s == grid.get(), QStringLiteral("%1->%2").arg(o).arg(n));
        };
        grid->OnRowChanged = [this](QObject* s, int o, int n) {
            Log("grid row", s == grid.get(), QStringLiteral("%1->%2").arg(o).arg(n));
        };
        grid->Loaded();
    }

    void Record(TSCGCellParam* p)
    {
        const QString n = p->Name();
        auto ok = [this, p](QObject* s, TStrColGrid* g) { return s == p && g == grid.get(); };
        p->OnExitCell = [=, this](QObject* s, TStrColGrid* g, int oc, int orow, int nc, int nr) {
            Log(n + " exit cell", ok(s, g), QStringLiteral("%1,%2->%3,%4").arg(oc).arg(orow).arg(nc).arg(nr));
        };
        p->OnExitCol = [=, this](QObject* s, TStrColGrid* g, int o, int nn) {
            Log(n + " exit col", ok(s, g), QStringLiteral("%1->%2").arg(o).arg(nn));
        };
        p->OnExitRow = [=, this](QObject* s, TStrColGrid* g, int o, int nn) {
            Log(n + " exit row", ok(s, g), QStringLiteral("%1->%2").arg(o).arg(nn));
        };
        p->OnEnterCell = [=, this](QObject* s, TStrColGrid* g, int oc, int orow, int nc, int nr) {
            Log(n + " enter cell", ok(s, g), QStringLiteral("%1,%2->%3,%4").arg(oc).arg(orow).arg(nc).arg(nr));
        };
        p->OnEnterCol = [=, this](QObject* s, TStrColGrid* g, int o, int nn) {
            Log(n + " enter col", ok(s, g), QStringLiteral("%1->%2").arg(o).arg(nn));
        };
        p->OnEnterRow = [=, this](QObject* s, TStrColGrid* g, int o, int nn) {
            Log(n + " enter row", ok(s, g), QStringLiteral("%1->%2").arg(o).arg(nn));
        };
    }

    void Log(const QString& what, bool rightSender, const QString& args)
    {
        if (what == throwAt)
            throw std::runtime_error("refused");
        log << what + QStringLiteral(" ") + args + (rightSender ? QString() : QStringLiteral(" WRONG SENDER"));
    }

    std::unique_ptr<TStrColGrid> grid;
    TSCGCellParam* X = nullptr;
    TSCGCellParam* N = nullptr;
    QStringList log;
    QString throwAt;
};

}  // namespace

TEST_F(SelectionFixture, EventsOfEachMoveInOrderWithTheirArguments)
{
    ASSERT_EQ(grid->Col(), 1);
    ASSERT_EQ(grid->Row(), 1);
    EXPECT_TRUE(log.isEmpty());  // Loaded selects the current cell without events

    struct Move {
        int col, row;
        QStringList expected;
    };
    const std::vector<Move> moves = {
        {2,
         2,
         {"X exit cell 1,1->2,2", "X exit col 1->2", "X exit row 1->2", "N enter cell 1,1->2,2", "N enter col 1->2",
          "N enter row 1->2", "grid cell 1,1->2,2", "grid col 1->2", "grid row 1->2"}},
        // Inside one range: that item's exit events, then its enter events.
        {3,
         2,
         {"N exit cell 2,2->3,2", "N exit col 2->3", "N enter cell 2,2->3,2", "N enter col 2->3", "grid cell 2,2->3,2",
          "grid col 2->3"}},
        // Onto a cell without a parameter: only the old item's exits and the grid's changes.
        {3, 3, {"N exit cell 3,2->3,3", "N exit row 2->3", "grid cell 3,2->3,3", "grid row 2->3"}},
        {1, 3, {"grid cell 3,3->1,3", "grid col 3->1"}},
    };
    for (const Move& m : moves) {
        log.clear();
        EXPECT_TRUE(grid->FocusCell(m.col, m.row));
        EXPECT_EQ(log, m.expected) << m.col << "," << m.row;
        EXPECT_EQ(grid->LastCol(), m.col);
        EXPECT_EQ(grid->LastRow(), m.row);
    }
}

TEST_F(SelectionFixture, ARaisingHandlerRefusesTheMoveSilentlyAndStopsTheRest)
{
    const QStringList order = {"X exit cell", "X exit col", "X exit row", "N enter cell", "N enter col",
                               "N enter row", "grid cell",  "grid col",   "grid row"};
    for (int k = 0; k < order.size(); ++k) {
        SetUp();
        throwAt = order[k];
        EXPECT_FALSE(grid->FocusCell(2, 2)) << order[k].toStdString();
        EXPECT_EQ(log.size(), k) << order[k].toStdString();  // the handlers before it ran, none after
        EXPECT_EQ(grid->Col(), 1);
        EXPECT_EQ(grid->Row(), 1);
        EXPECT_EQ(grid->LastCol(), 1);
        EXPECT_EQ(grid->LastRow(), 1);
        // What was applied before the handlers stays applied.
        EXPECT_EQ(grid->BaseOptions(), kGridOptions + goEditing) << order[k].toStdString();
        EXPECT_EQ(grid->Options(), kGridOptions);
    }
}

TEST_F(SelectionFixture, RefusedByTheBaseCheckTheHandlersStillRunAndDoEnterMovesBack)
{
    bool allow = false;
    grid->OnSelectCell = [&](QObject*, int, int, bool& can) { can = allow; };
    grid->OnEnter = [&](QObject*) { log << QStringLiteral("OnEnter"); };

    EXPECT_FALSE(grid->FocusCell(2, 2));
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(log.size(), 9);
    EXPECT_EQ(grid->LastCol(), 2);
    EXPECT_EQ(grid->LastRow(), 2);

    // Entering the grid applies the current cell again: a move from the refused cell back.
    allow = true;
    log.clear();
    grid->DoEnter();
    const QStringList expected = {
        "OnEnter",          "N exit cell 2,2->1,1", "N exit col 2->1",    "N exit row 2->1", "X enter cell 2,2->1,1",
        "X enter col 2->1", "X enter row 2->1",     "grid cell 2,2->1,1", "grid col 2->1",   "grid row 2->1"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(grid->LastCol(), 1);
    EXPECT_EQ(grid->BaseOptions(), kGridOptions);

    // Entering again raises only OnEnter.
    log.clear();
    grid->DoEnter();
    EXPECT_EQ(log, QStringList{"OnEnter"});
}

TEST_F(SelectionFixture, SameCellAppliesOptionsAgainWithoutEvents)
{
    grid->FocusCell(2, 1);
    log.clear();
    grid->SetBaseOptions(kGridOptions + goRowSelect);
    EXPECT_TRUE(grid->SelectCell(2, 1));
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(grid->BaseOptions(), kGridOptions + goEditing);
}

TEST_F(SelectionFixture, WhileDesigningSelectCellOnlyAsks)
{
    bool allow = false;
    grid->OnSelectCell = [&](QObject*, int, int, bool& can) { can = allow; };
    grid->SetDesigning(true);
    EXPECT_FALSE(grid->SelectCell(2, 2));
    allow = true;
    EXPECT_TRUE(grid->SelectCell(2, 2));
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(grid->LastCol(), 1);
    EXPECT_EQ(grid->BaseOptions(), kGridOptions);
}

TEST(Selection, LoadedAppliesTheCurrentCellAndSetsTheCanvasFont)
{
    auto grid = MakeGrid(3, 3, 1, 1);
    grid->BeginLoading();
    grid->Font().SetHeight(-17);
    TSCGCellParam* p = grid->CellParams().Add();
    p->SetCol(1);
    p->SetRow(1);
    p->SetOptions(grid->Options() + goEditing);
    p->SetOptionsEnabled(true);
    int events = 0;
    grid->OnCellChanged = [&](QObject*, int, int, int, int) { ++events; };
    p->OnEnterCell = [&](QObject*, TStrColGrid*, int, int, int, int) { ++events; };
    grid->Loaded();

    EXPECT_EQ(events, 0);
    EXPECT_EQ(grid->LastCol(), grid->Col());
    EXPECT_EQ(grid->LastRow(), grid->Row());
    EXPECT_TRUE(grid->BaseOptions().contains(goEditing));
    EXPECT_FALSE(grid->Options().contains(goEditing));
    EXPECT_EQ(grid->Canvas().Font().Height(), -17);
}

// ----------------------------------------------------------------------- editor and input mode

namespace {

// A grid that anyone may edit, with cell (1,1) carrying a named font and an input mode.
std::unique_ptr<TStrColGrid> EditableGrid(TImeMode gridMode, TImeMode paramMode, bool paramModeEnabled)
{
    auto grid = MakeGrid(3, 3, 1, 1);
    grid->SetOptions(grid->Options() + goEditing);
    TSCGCellFont* big = grid->Fonts().Add();
    big->SetName(QStringLiteral("big"));
    big->Font().SetHeight(-20);
    TSCGCellParam* p = grid->CellParams().Add();
    p->SetCol(1);
    p->SetRow(1);
    p->SetFontName(QStringLiteral("big"));
    p->SetImeMode(paramMode);
    p->SetImeModeEnabled(paramModeEnabled);
    grid->SetImeMode(gridMode);
    return grid;
}

}  // namespace

TEST(SelectionEditor, CreateEditorTakesTheCellsFontAndOwnInputModeEvenWithoutItsFlag)
{
    struct Case {
        int col, row;
        bool enabled;
        int height;
        TImeMode mode;
    };
    const Case cases[] = {
        {1, 1, false, -20, imOpen},  // the parameter's mode without ImeModeEnabled
        {1, 1, true, -20, imOpen},
        {2, 1, false, -12, imDisable},  // no parameter: the grid's font and mode
    };
    for (const Case& c : cases) {
        auto grid = EditableGrid(imDisable, imOpen, c.enabled);
        grid->FocusCell(c.col, c.row);
        std::unique_ptr<TInplaceEdit> editor(grid->CreateEditor());
        EXPECT_EQ(editor->Font().Height(), c.height) << c.col;
        EXPECT_EQ(editor->ImeMode(), c.mode) << c.col;
    }
}

TEST(SelectionEditor, CreateEditorOnAParameterNamingNoFontFailsWithoutAnEditor)
{
    auto grid = MakeGrid(3, 3, 1, 1);
    grid->BeginLoading();
    TSCGCellParam* p = grid->CellParams().Add();
    p->SetCol(1);
    p->SetRow(1);
    p->SetFontName(QStringLiteral("ghost"));
    grid->Loaded();
    const int before = static_cast<int>(grid->viewport()->findChildren<TInplaceEdit*>().size());
    EXPECT_THROW(grid->CreateEditor(), Exception);
    EXPECT_EQ(grid->viewport()->findChildren<TInplaceEdit*>().size(), before);
}

TEST(SelectionEditor, EachMoveSetsTheEditorWindowsInputModeAndFont)
{
    // Parameter without its flag: every move uses the grid's mode, the editor keeps its own.
    auto grid = EditableGrid(imDisable, imOpen, false);
    grid->FocusCell(1, 1);
    grid->SetEditorMode(true);
    TInplaceEdit* editor = grid->InplaceEditor();
    ASSERT_NE(editor, nullptr);
    grid->SetEditorMode(false);
    ASSERT_EQ(editor->ImeMode(), imOpen);
    editor->setAttribute(Qt::WA_InputMethodEnabled, true);

    grid->FocusCell(2, 1);
    EXPECT_FALSE(editor->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_EQ(editor->Font().Height(), -12);
    editor->setAttribute(Qt::WA_InputMethodEnabled, true);
    grid->FocusCell(1, 1);
    EXPECT_FALSE(editor->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_EQ(editor->Font().Height(), -20);
    EXPECT_EQ(editor->ImeMode(), imOpen);

    // With the flag the parameter's mode applies on its cells, the grid's elsewhere.
    grid->CellParams()[0]->SetImeModeEnabled(true);
    grid->FocusCell(2, 1);
    EXPECT_FALSE(editor->testAttribute(Qt::WA_InputMethodEnabled));
    grid->FocusCell(1, 1);
    EXPECT_TRUE(editor->testAttribute(Qt::WA_InputMethodEnabled));
}

TEST(SelectionEditor, EditorOpensWithItsOwnModeWhenItGetsTheFocus)
{
    QWidget window;
    auto grid = EditableGrid(imDisable, imOpen, false);
    grid->setParent(&window);
    ASSERT_TRUE(GiveFocus(*grid));
    grid->FocusCell(2, 1);
    grid->FocusCell(1, 1);
    grid->SetEditorMode(true);
    QApplication::processEvents();
    TInplaceEdit* editor = grid->InplaceEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->hasFocus());
    EXPECT_TRUE(editor->testAttribute(Qt::WA_InputMethodEnabled));  // imOpen, the editor's own

    // A move switches it off again (the grid's mode), until the editor next gets the focus.
    grid->FocusCell(2, 1);
    EXPECT_FALSE(editor->testAttribute(Qt::WA_InputMethodEnabled));
}

TEST(SelectionEditor, ImeModeAppliesToGridAndEditorUnlessDesigning)
{
    auto grid = EditableGrid(imDontCare, imDontCare, false);
    grid->FocusCell(2, 1);
    grid->SetEditorMode(true);
    TInplaceEdit* editor = grid->InplaceEditor();
    ASSERT_NE(editor, nullptr);

    grid->SetImeMode(imOpen);
    EXPECT_TRUE(grid->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_TRUE(editor->testAttribute(Qt::WA_InputMethodEnabled));
    grid->SetImeMode(imDisable);
    EXPECT_FALSE(grid->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_FALSE(editor->testAttribute(Qt::WA_InputMethodEnabled));

    grid->SetDesigning(true);
    grid->SetImeMode(imHira);
    EXPECT_EQ(grid->ImeMode(), imHira);
    EXPECT_FALSE(grid->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_FALSE(editor->testAttribute(Qt::WA_InputMethodEnabled));
}

// -------------------------------------------------------------------- counts shrinking under the cell

namespace {

struct ShrinkCase {
    const char* name;
    bool rows;  // the row count shrinks, else the column count
    bool oldEditable, newEditable;
};

}  // namespace

// Shrinking the grid under its current cell moves it without SelectCell. The cell it lands on must
// still get its own editing right, the editor must close with its report on the cell it was open on,
// and the next move must leave the cell the grid was really on.
TEST(Selection, ShrinkingTheCountsUnderTheCurrentCellAppliesTheCellItLandsOn)
{
    const ShrinkCase cases[] = {
        {"rows, editable to plain", true, true, false},
        {"rows, plain to editable", true, false, true},
        {"columns, editable to plain", false, true, false},
        {"columns, plain to editable", false, false, true},
    };
    for (const ShrinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        // "Old" covers the cells that the shrinking removes, "New" the ones that stay: rows 3..4 and
        // 1..2, or columns 3..4 and 1..2, of a 5 x 5 grid with one fixed row and column.
        auto grid = MakeGrid(5, 5, 1, 1);
        grid->BeginLoading();
        QStringList log;
        auto addParam = [&](const QString& name, int first, int last, bool editable) {
            TSCGCellParam* p = grid->CellParams().Add();
            p->SetName(name);
            p->SetRangeEnabled(true);
            p->SetColMax(c.rows ? 4 : last);
            p->SetCol(c.rows ? 1 : first);
            p->SetRowMax(c.rows ? last : 4);
            p->SetRow(c.rows ? first : 1);
            p->SetOptions(editable ? kGridOptions + goEditing : kGridOptions);
            p->SetOptionsEnabled(true);
            p->OnExitCell = [&log, name](QObject*, TStrColGrid*, int oc, int orow, int nc, int nr) {
                log << QStringLiteral("%1 exit %2,%3->%4,%5").arg(name).arg(oc).arg(orow).arg(nc).arg(nr);
            };
        };
        addParam("Old", 3, 4, c.oldEditable);
        addParam("New", 1, 2, c.newEditable);
        grid->OnSetEditText = [&log](QObject*, int col, int row, const QString& v) {
            log << QStringLiteral("report %1,%2 %3").arg(col).arg(row).arg(v);
        };
        grid->Loaded();

        const int fromCol = c.rows ? 2 : 4, fromRow = c.rows ? 4 : 2;
        ASSERT_TRUE(grid->FocusCell(fromCol, fromRow));
        grid->SetEditorMode(true);
        ASSERT_EQ(grid->EditorMode(), c.oldEditable);
        if (c.oldEditable)
            grid->InplaceEditor()->setText(QStringLiteral("7"));
        log.clear();

        if (c.rows)
            grid->SetRowCount(3);
        else
            grid->SetColCount(3);

        EXPECT_EQ(grid->Col(), 2);
        EXPECT_EQ(grid->Row(), 2);
        EXPECT_FALSE(grid->EditorMode());
        if (c.oldEditable) {
            EXPECT_EQ(log, QStringList{QStringLiteral("report %1,%2 7").arg(fromCol).arg(fromRow)});
            EXPECT_EQ(grid->Cells(fromCol, fromRow), QStringLiteral("7"));
        } else {
            EXPECT_TRUE(log.isEmpty()) << log.join(QStringLiteral("; ")).toStdString();
        }
        EXPECT_EQ(grid->LastCol(), 2);
        EXPECT_EQ(grid->LastRow(), 2);
        EXPECT_EQ(grid->BaseOptions().contains(goEditing), c.newEditable);
        grid->SetEditorMode(true);
        EXPECT_EQ(grid->EditorMode(), c.newEditable);
        grid->SetEditorMode(false);

        log.clear();
        ASSERT_TRUE(grid->FocusCell(1, 1));
        ASSERT_FALSE(log.isEmpty());
        EXPECT_EQ(log.last(), QStringLiteral("New exit 2,2->1,1"));
    }
}
