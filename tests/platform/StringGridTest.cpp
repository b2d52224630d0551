#include "platform/StringGrid.h"

#include "platform/Application.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

// GoogleTest shows QStrings as text in failure messages (found through argument-dependent lookup).
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

struct Report {
    int col, row;
    QString text;
    bool operator==(const Report&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Report& r)
{
    return os << "(" << r.col << "," << r.row << ",\"" << r.text.toStdString() << "\")";
}

struct Drawn {
    int col, row;
    TGridDrawState state;
};

// A grid that records what the base asks of its overridable operations.
class ProbeGrid : public TStringGrid {
public:
    using TStringGrid::TStringGrid;

    bool SelectCell(int ACol, int ARow) override
    {
        asked.push_back({ACol, ARow});
        const bool base = TStringGrid::SelectCell(ACol, ARow);
        return refuse ? !refuse(ACol, ARow) && base : base;
    }
    TInplaceEdit* CreateEditor() override
    {
        ++editorsCreated;
        return TStringGrid::CreateEditor();
    }
    void DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState) override
    {
        drawn.push_back({ACol, ARow, AState});
        TStringGrid::DrawCell(ACol, ARow, ARect, AState);
    }

    std::vector<TGridCoord> asked;
    // Answers true to refuse the move to a cell.
    std::function<bool(int, int)> refuse;
    int editorsCreated = 0;
    std::vector<Drawn> drawn;
};

// A window with a grid of 4 columns and 10 rows of 50x16 cells (one fixed row and column), a
// second control to take the focus away, and recorders on the grid's events.
class GridFixture : public ::testing::Test {
public:
    // Tables of cases run it again for each case: it starts everything afresh.
    void SetUp() override
    {
        reports.clear();
        onReport = nullptr;
        window = std::make_unique<QWidget>();
        window->resize(400, 300);
        grid = new ProbeGrid(window.get());
        grid->setGeometry(0, 0, 300, 200);
        other = new QLineEdit(window.get());
        other->setGeometry(0, 250, 100, 20);
        grid->SetColCount(4);
        grid->SetRowCount(10);
        grid->SetDefaultColWidth(50);
        grid->SetDefaultRowHeight(16);
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 4; ++c)
                grid->SetCells(c, r, QStringLiteral("%1.%2").arg(c).arg(r));
        grid->OnSetEditText = [this](QObject* sender, int c, int r, const QString& v) {
            EXPECT_EQ(sender, grid);
            // The grid stores the text before it reports it.
            EXPECT_EQ(grid->Cells(c, r), v);
            reports.push_back({c, r, v});
            if (onReport)
                onReport(c, r, v);
        };
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        grid->setFocus();
        ASSERT_TRUE(grid->hasFocus());
        grid->asked.clear();
    }

    void Editable(TGridOptions extra = {})
    {
        grid->SetBaseOptions(grid->BaseOptions() + TGridOptions{goEditing} + extra);
    }
    // Keys go where the keyboard focus is, as they would from a real keyboard.
    static void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, mods);
    }
    static void Type(const QString& text)
    {
        for (QChar ch : text)
            QTest::keyClicks(QApplication::focusWidget(), QString(ch));
    }
    // Opens the editor with F2 on a fill that shows text and posts a limit of n characters.
    void OpenWithLimit(const QString& text, int n)
    {
        grid->OnGetEditText = [this, text, n](QObject*, int, int, QString& v) {
            v = text;
            grid->InplaceEditor()->SetTextLimit(n);
        };
        Key(Qt::Key_F2);
    }
    TGridCoord Current() const { return {grid->Col(), grid->Row()}; }
    QString EditorText() const { return grid->InplaceEditor() ? grid->InplaceEditor()->text() : QString(); }

    std::unique_ptr<QWidget> window;
    ProbeGrid* grid = nullptr;
    QLineEdit* other = nullptr;
    std::vector<Report> reports;
    std::function<void(int, int, const QString&)> onReport;
};

// ------------------------------------------------------------------------------ navigation

TEST_F(GridFixture, StartsOnTheFirstNonFixedCell)
{
    EXPECT_EQ(Current(), (TGridCoord{1, 1}));
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 1, 1, 1}));
    EXPECT_EQ(grid->BaseOptions(),
              (TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect}));
    EXPECT_EQ(grid->Options(), grid->BaseOptions());
}

TEST_F(GridFixture, KeysMoveTheCurrentCellWithinTheNonFixedCells)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        TGridCoord from, to;
    };
    const Case cases[] = {
        {Qt::Key_Down, {}, {1, 1}, {1, 2}},
        {Qt::Key_Up, {}, {1, 2}, {1, 1}},
        {Qt::Key_Right, {}, {1, 1}, {2, 1}},
        {Qt::Key_Left, {}, {2, 1}, {1, 1}},
        {Qt::Key_Up, {}, {1, 1}, {1, 1}},
        {Qt::Key_Left, {}, {1, 1}, {1, 1}},
        {Qt::Key_End, {}, {1, 3}, {3, 3}},
        {Qt::Key_Home, {}, {3, 3}, {1, 3}},
        {Qt::Key_End, Qt::ControlModifier, {1, 3}, {3, 9}},
        {Qt::Key_Home, Qt::ControlModifier, {3, 9}, {1, 1}},
        {Qt::Key_Down, {}, {2, 9}, {2, 9}},
        {Qt::Key_Right, {}, {3, 4}, {3, 4}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(grid->FocusCell(c.from.X, c.from.Y));
        grid->asked.clear();
        Key(c.key, c.mods);
        EXPECT_EQ(Current(), c.to) << "key " << c.key << " from " << c.from.X << "," << c.from.Y;
        // A key that cannot move asks nothing; a move asks exactly for its target.
        if (c.to == c.from)
            EXPECT_TRUE(grid->asked.empty());
        else
            EXPECT_EQ(grid->asked, (std::vector<TGridCoord>{c.to}));
    }
}

TEST_F(GridFixture, PageKeysMoveByTheVisibleRowsAndScrollTheCellIntoView)
{
    grid->SetRowCount(100);
    const int page = grid->VisibleRowCount();
    ASSERT_GT(page, 3);
    Key(Qt::Key_PageDown);
    EXPECT_EQ(grid->Row(), 1 + page);
    Key(Qt::Key_PageDown);
    EXPECT_EQ(grid->Row(), 1 + 2 * page);
    EXPECT_GT(grid->TopRow(), 1);
    EXPECT_FALSE(grid->CellRect(1, grid->Row()).IsEmpty());
    EXPECT_LE(grid->CellRect(1, grid->Row()).Bottom, grid->viewport()->height());
    Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid->Row(), 99);
    EXPECT_FALSE(grid->CellRect(3, 99).IsEmpty());
    EXPECT_TRUE(grid->CellRect(1, 1).IsEmpty());
    // The fixed row stays in place while the rest scrolls.
    EXPECT_EQ(grid->CellRect(1, 0), (TRect{51, 0, 101, 16}));
    Key(Qt::Key_PageUp);
    EXPECT_EQ(grid->Row(), 99 - page);
    Key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(grid->TopRow(), 1);
}

TEST_F(GridFixture, SelectCellRefusalKeepsTheCurrentCell)
{
    grid->refuse = [](int c, int r) { return c == 2 && r == 1; };
    Key(Qt::Key_Right);
    EXPECT_EQ(Current(), (TGridCoord{1, 1}));
    EXPECT_EQ(grid->asked, (std::vector<TGridCoord>{{2, 1}}));
    EXPECT_FALSE(grid->FocusCell(2, 1));
    grid->SetCol(2);
    EXPECT_EQ(grid->Col(), 1);
    // OnSelectCell answers for the plain grid.
    grid->refuse = nullptr;
    grid->OnSelectCell = [](QObject*, int c, int, bool& can) { can = c != 3; };
    Key(Qt::Key_End);
    EXPECT_EQ(grid->Col(), 1);
    Key(Qt::Key_Right);
    EXPECT_EQ(grid->Col(), 2);
}

TEST_F(GridFixture, MouseClickSelectsAndNeverMakesAFixedCellCurrent)
{
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(51 + 51 + 10, 17 + 17 + 5));
    EXPECT_EQ(Current(), (TGridCoord{2, 2}));
    EXPECT_EQ(grid->asked, (std::vector<TGridCoord>{{2, 2}}));
    grid->asked.clear();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(10, 17 + 5));  // fixed column
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(60, 5));       // fixed row
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(290, 190));    // no cell
    EXPECT_EQ(Current(), (TGridCoord{2, 2}));
    EXPECT_TRUE(grid->asked.empty());
    EXPECT_EQ(grid->MouseCoord(5, 5), (TGridCoord{0, 0}));
    EXPECT_EQ(grid->MouseCoord(290, 5), (TGridCoord{-1, -1}));
}

TEST_F(GridFixture, RangeSelectionByShiftArrowsAndDragging)
{
    Key(Qt::Key_Down, Qt::ShiftModifier);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(Current(), (TGridCoord{2, 2}));
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 1, 2, 2}));
    Key(Qt::Key_Down);
    EXPECT_EQ(grid->Selection(), (TGridRect{2, 3, 2, 3}));

    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, QPoint(60, 20));
    QMouseEvent move(QEvent::MouseMove, QPointF(160, 60), grid->viewport()->mapToGlobal(QPointF(160, 60)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &move);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, QPoint(160, 60));
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 1, 3, 3}));
    EXPECT_EQ(Current(), (TGridCoord{3, 3}));

    // Without goRangeSelect the selection is the current cell whatever Shift says.
    grid->SetBaseOptions(grid->BaseOptions() - goRangeSelect);
    Key(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(grid->Selection(), (TGridRect{3, 2, 3, 2}));
}

TEST_F(GridFixture, RowSelectSelectsTheWholeRowAndLeftRightDoNotMove)
{
    grid->SetBaseOptions(grid->BaseOptions() + goRowSelect);
    Key(Qt::Key_Down);
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 2, 3, 2}));
    Key(Qt::Key_Right);
    EXPECT_EQ(grid->Col(), 1);
}

TEST_F(GridFixture, SetSelectionMovesThroughSelectCell)
{
    grid->SetSelection({1, 2, 3, 4});
    EXPECT_EQ(grid->asked, (std::vector<TGridCoord>{{1, 2}}));
    EXPECT_EQ(Current(), (TGridCoord{1, 2}));
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 2, 3, 4}));
    grid->refuse = [](int, int) { return true; };
    grid->SetSelection({1, 1, 2, 2});
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 2, 3, 4}));
}

TEST_F(GridFixture, TabMovesBetweenCellsOnlyWithGoTabs)
{
    Key(Qt::Key_Tab);
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(Current(), (TGridCoord{1, 1}));

    grid->setFocus();
    grid->SetBaseOptions(grid->BaseOptions() + goTabs);
    grid->FocusCell(3, 1);
    Key(Qt::Key_Tab);
    EXPECT_EQ(Current(), (TGridCoord{1, 2}));  // wraps to the next row
    EXPECT_TRUE(grid->hasFocus());
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Current(), (TGridCoord{3, 1}));
    EXPECT_EQ(grid->Selection(), (TGridRect{3, 1, 3, 1}));
}

// OnKeyDown sees every key first, with the editor closed or open over the cell, and a key it sets to
// 0 does nothing more.
TEST_F(GridFixture, KeyDownSeesKeysFirstAndMaySwallowThem)
{
    struct Case {
        const char* editor;
        bool open;  // F2 opens the editor first, and OnKeyDown sees it too
        std::vector<Qt::Key> keys;
        std::vector<quint16> seen;
        TGridCoord current;
    };
    const Case cases[] = {
        {"closed", false, {Qt::Key_Down, Qt::Key_F11, Qt::Key_Right}, {VK_DOWN, VK_F11, VK_RIGHT}, {2, 1}},
        {"open", true, {Qt::Key_F11, Qt::Key_F12, Qt::Key_Down}, {VK_F2, VK_F11, VK_F12, VK_DOWN}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.editor);
        SetUp();
        std::vector<quint16> seen;
        grid->OnKeyDown = [&](QObject*, quint16& key, TShiftState) {
            seen.push_back(key);
            if (key == VK_DOWN)
                key = 0;
        };
        if (c.open) {
            Editable();
            Key(Qt::Key_F2);
            ASSERT_TRUE(grid->InplaceEditor()->hasFocus());
        }
        for (const Qt::Key key : c.keys)
            Key(key);
        EXPECT_EQ(seen, c.seen);
        EXPECT_EQ(grid->EditorMode(), c.open);
        EXPECT_EQ(Current(), c.current);
    }
}

TEST_F(GridFixture, SettingCountsBelowTheFixedOnesIsRefused)
{
    EXPECT_THROW(grid->SetFixedRows(10), Exception);
    EXPECT_THROW(grid->SetFixedCols(-1), Exception);
    EXPECT_EQ(grid->FixedRows(), 1);
    grid->FocusCell(3, 9);
    grid->SetRowCount(5);
    grid->SetColCount(3);
    EXPECT_EQ(Current(), (TGridCoord{2, 4}));
    EXPECT_EQ(grid->Cells(3, 9), QStringLiteral("3.9"));  // texts survive outside the counts
}

// Texts inside the counts and outside them are kept apart; every change of counts moves them, and
// each cell must still read its own text afterwards, through Cells and through CellsView.
TEST_F(GridFixture, EveryCellKeepsItsTextThroughChangesOfCounts)
{
    std::map<std::pair<int, int>, QString> expected;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 4; ++c)
            expected[{c, r}] = QStringLiteral("%1.%2").arg(c).arg(r);
    auto set = [&](int c, int r, const QString& text) {
        grid->SetCells(c, r, text);
        if (text.isEmpty())
            expected.erase({c, r});
        else
            expected[{c, r}] = text;
    };
    auto check = [&](const char* step) {
        SCOPED_TRACE(step);
        for (int r = -1; r < 16; ++r) {
            for (int c = -1; c < 9; ++c) {
                const auto found = expected.find({c, r});
                const QString want = found == expected.end() ? QString() : found->second;
                ASSERT_EQ(grid->Cells(c, r), want) << c << "," << r;
                ASSERT_EQ(grid->CellsView(c, r).toString(), want) << c << "," << r;
            }
        }
    };
    struct Step {
        const char* name;
        std::function<void()> run;
    };
    const Step steps[] = {
        {"as filled", [] {}},
        {"outside the counts",
         [&] {
             set(6, 12, QStringLiteral("far"));
             set(4, 3, QStringLiteral("right"));
         }},
        {"fewer columns", [&] { grid->SetColCount(2); }},
        {"fewer rows", [&] { grid->SetRowCount(3); }},
        {"set while small",
         [&] {
             set(1, 1, QStringLiteral("small"));
             set(3, 8, QStringLiteral("hidden"));
         }},
        {"emptied inside and outside",
         [&] {
             set(0, 2, QString());
             set(3, 9, QString());
             set(6, 12, QStringLiteral(""));
         }},
        {"more columns than before", [&] { grid->SetColCount(7); }},
        {"more rows than before", [&] { grid->SetRowCount(14); }},
        {"set in the new space",
         [&] {
             set(5, 13, QStringLiteral("new"));
             set(4, 3, QString());
         }},
        {"back to the start",
         [&] {
             grid->SetColCount(4);
             grid->SetRowCount(10);
         }},
        {"negative cells take no text",
         [&] {
             grid->SetCells(-1, 2, QStringLiteral("x"));
             grid->SetCells(2, -1, QStringLiteral("x"));
         }},
    };
    for (const Step& step : steps) {
        step.run();
        check(step.name);
    }
}

// The editor closes on its cell when the grid shrinks under it; a report that fails there still
// leaves the current cell inside the grid and the editor closed, and the error passes on.
TEST_F(GridFixture, ShrinkingUnderTheEditorClosesItWithItsReportEvenWhenTheReportFails)
{
    Editable();
    grid->FocusCell(2, 9);
    Key(Qt::Key_F2);
    ASSERT_TRUE(grid->EditorMode());
    Type(QStringLiteral("x"));
    reports.clear();
    onReport = [](int, int, const QString&) { throw std::runtime_error("report refused"); };

    EXPECT_THROW(grid->SetRowCount(5), std::runtime_error);
    EXPECT_EQ(Current(), (TGridCoord{2, 4}));
    EXPECT_FALSE(grid->EditorMode());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], (Report{2, 9, QStringLiteral("x")}));

    onReport = nullptr;
    EXPECT_TRUE(grid->FocusCell(1, 3));
    EXPECT_EQ(reports.size(), 1u);
}

// ---------------------------------------------------------------------------------- editing

TEST_F(GridFixture, EditingNeedsGoEditingWithoutGoRowSelect)
{
    struct Case {
        TGridOptions options;
        bool editable;
    };
    const Case cases[] = {
        {{}, false},
        {{goEditing}, true},
        {{goEditing, goRowSelect}, false},
        {{goRowSelect}, false},
        {{goEditing, goAlwaysShowEditor}, true},
    };
    for (const Case& c : cases) {
        grid->SetBaseOptions(c.options);
        grid->SetEditorMode(false);
        grid->setFocus();
        for (Qt::Key open : {Qt::Key_F2, Qt::Key_Return, Qt::Key_5}) {
            grid->SetEditorMode(c.options.contains(goAlwaysShowEditor));
            if (c.options.contains(goAlwaysShowEditor))
                continue;
            Key(open);
            EXPECT_EQ(grid->EditorMode(), c.editable) << "options " << c.options.bits() << " key " << open;
            grid->SetEditorMode(false);
        }
        EXPECT_EQ(grid->CanEditModify(), c.editable);
    }
    // goRowSelect drops goAlwaysShowEditor; goAlwaysShowEditor alone shows the editor.
    grid->SetBaseOptions({goEditing, goAlwaysShowEditor});
    EXPECT_TRUE(grid->EditorMode());
    grid->SetEditorMode(false);
    grid->SetBaseOptions({goEditing, goAlwaysShowEditor, goRowSelect});
    EXPECT_EQ(grid->BaseOptions(), (TGridOptions{goEditing, goRowSelect}));
    EXPECT_FALSE(grid->EditorMode());
}

TEST_F(GridFixture, EditorIsCreatedOnceWhenEditingFirstStarts)
{
    Editable();
    EXPECT_EQ(grid->InplaceEditor(), nullptr);
    Key(Qt::Key_Down);
    EXPECT_EQ(grid->editorsCreated, 0);
    Key(Qt::Key_F2);
    ASSERT_NE(grid->InplaceEditor(), nullptr);
    TInplaceEdit* first = grid->InplaceEditor();
    Key(Qt::Key_Return);
    Key(Qt::Key_Down);
    Key(Qt::Key_Return);
    Key(Qt::Key_Return);
    EXPECT_EQ(grid->editorsCreated, 1);
    EXPECT_EQ(grid->InplaceEditor(), first);
    EXPECT_EQ(first->parentWidget(), grid->viewport());
}

TEST_F(GridFixture, EnterAndF2ToggleTheEditorWhichTakesTheFocus)
{
    Editable();
    Key(Qt::Key_Return);
    ASSERT_TRUE(grid->EditorMode());
    EXPECT_TRUE(grid->InplaceEditor()->hasFocus());
    EXPECT_TRUE(grid->InplaceEditor()->isVisible());
    EXPECT_EQ(grid->InplaceEditor()->geometry(), grid->CellRect(1, 1).ToQRect());
    EXPECT_EQ(EditorText(), QStringLiteral("1.1"));
    EXPECT_EQ(grid->InplaceEditor()->selectedText(), QStringLiteral("1.1"));
    Key(Qt::Key_Return);
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_FALSE(grid->InplaceEditor()->isVisible());
    EXPECT_TRUE(grid->hasFocus());
    Key(Qt::Key_F2);
    EXPECT_TRUE(grid->EditorMode());
    Key(Qt::Key_F2);
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_TRUE(grid->hasFocus());
}

TEST_F(GridFixture, TheFillAsksOnGetEditTextAndIsNeverReported)
{
    Editable();
    std::vector<Report> asked;
    grid->OnGetEditText = [&](QObject*, int c, int r, QString& v) {
        asked.push_back({c, r, v});
        v = QStringLiteral("shown");
    };
    Key(Qt::Key_F2);
    EXPECT_EQ(asked, (std::vector<Report>{{1, 1, QStringLiteral("1.1")}}));
    EXPECT_EQ(EditorText(), QStringLiteral("shown"));
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("1.1"));
}

// Opening and closing without a change still reports the text once, at closing.
TEST_F(GridFixture, ClosingWithoutChangeReportsTheTextOnce)
{
    Editable();
    Key(Qt::Key_F2);
    Key(Qt::Key_Return);
    EXPECT_EQ(reports, (std::vector<Report>{{1, 1, QStringLiteral("1.1")}}));
}

TEST_F(GridFixture, EveryUserChangeIsReportedAndClosingReportsOnceMore)
{
    Editable();
    grid->SetCells(2, 3, QStringLiteral("7"));
    grid->FocusCell(2, 3);
    Type(QStringLiteral("12"));  // the first digit opens the editor and replaces the text
    ASSERT_TRUE(grid->EditorMode());
    Key(Qt::Key_Backspace);
    Type(QStringLiteral("4"));
    Key(Qt::Key_Return);
    const std::vector<Report> expected{
        {2, 3, QStringLiteral("1")},  {2, 3, QStringLiteral("12")}, {2, 3, QStringLiteral("1")},
        {2, 3, QStringLiteral("14")}, {2, 3, QStringLiteral("14")},
    };
    EXPECT_EQ(reports, expected);
    EXPECT_EQ(grid->Cells(2, 3), QStringLiteral("14"));
    EXPECT_FALSE(grid->EditorMode());
}

// Escape in the open editor puts back the text its cell had when the editor opened. The Windows
// grid's editor drops Escape and keeps what was typed; here it is taken back as a change the user
// makes (an undo of the whole edit): reported like any change, the cell updated first, the editor
// left open with the text selected.
TEST_F(GridFixture, EscapePutsBackTheTextTheCellHadWhenTheEditorOpened)
{
    Editable();
    grid->SetCells(2, 3, QStringLiteral("7"));
    grid->FocusCell(2, 3);
    Key(Qt::Key_Escape);  // no editor open: nothing to put back
    EXPECT_FALSE(grid->EditorMode());
    Type(QStringLiteral("12"));
    Key(Qt::Key_Escape);
    EXPECT_TRUE(grid->EditorMode());
    EXPECT_EQ(EditorText(), QStringLiteral("7"));
    EXPECT_EQ(grid->Cells(2, 3), QStringLiteral("7"));
    Key(Qt::Key_Escape);        // the text is back already: no change, no report
    Type(QStringLiteral("5"));  // the put-back text is selected, so a digit replaces it
    Key(Qt::Key_Escape);
    Key(Qt::Key_Return);
    const std::vector<Report> expected{
        {2, 3, QStringLiteral("1")}, {2, 3, QStringLiteral("12")}, {2, 3, QStringLiteral("7")},
        {2, 3, QStringLiteral("5")}, {2, 3, QStringLiteral("7")},  {2, 3, QStringLiteral("7")},
    };
    EXPECT_EQ(reports, expected);
    EXPECT_FALSE(grid->EditorMode());
}

TEST_F(GridFixture, EscapeKeepsTheOpeningTextThroughRefillsAndFollowsAnAlwaysShownEditor)
{
    Editable();
    grid->SetCells(2, 3, QStringLiteral("7"));
    grid->FocusCell(2, 3);
    // A handler that sets the edited cell refills the editor; the text to put back stays the one
    // the cell had when the editor opened.
    onReport = [this](int c, int r, const QString& v) {
        if (v == QStringLiteral("99"))
            grid->SetCells(c, r, QStringLiteral("50"));
    };
    Type(QStringLiteral("99"));
    ASSERT_EQ(EditorText(), QStringLiteral("50"));
    Key(Qt::Key_Escape);
    EXPECT_EQ(EditorText(), QStringLiteral("7"));
    EXPECT_EQ(grid->Cells(2, 3), QStringLiteral("7"));

    // A key-down handler that swallows Escape keeps the typed text.
    grid->OnKeyDown = [](QObject*, quint16& key, TShiftState) {
        if (key == VK_ESCAPE)
            key = 0;
    };
    Type(QStringLiteral("4"));
    Key(Qt::Key_Escape);
    EXPECT_EQ(EditorText(), QStringLiteral("4"));
    grid->OnKeyDown = nullptr;

    // An editor that follows the selection opens anew on each cell.
    Key(Qt::Key_Return);
    grid->SetBaseOptions(grid->BaseOptions() + TGridOptions{goAlwaysShowEditor});
    Key(Qt::Key_Down);
    ASSERT_TRUE(grid->EditorMode());
    const QString below = grid->Cells(2, 4);
    Type(QStringLiteral("3"));
    Key(Qt::Key_Escape);
    EXPECT_EQ(EditorText(), below);
    EXPECT_EQ(grid->Cells(2, 4), below);
}

TEST_F(GridFixture, BackspaceOnAClosedCellOpensTheEditorEmpty)
{
    Editable();
    Key(Qt::Key_Backspace);
    ASSERT_TRUE(grid->EditorMode());
    EXPECT_EQ(EditorText(), QString());
    EXPECT_EQ(reports, (std::vector<Report>{{1, 1, QString()}}));
}

TEST_F(GridFixture, MovingAwayReportsTheFinalTextForTheCellLeft)
{
    struct Case {
        const char* name;
        std::function<void(GridFixture&)> leave;
        TGridCoord after;
    };
    const Case cases[] = {
        {"down arrow", [](GridFixture&) { Key(Qt::Key_Down); }, {1, 2}},
        {"page down", [](GridFixture&) { Key(Qt::Key_PageDown); }, {1, 9}},
        {"mouse",
         [](GridFixture& f) { QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {}, QPoint(120, 60)); },
         {2, 3}},
        {"right arrow at the end of the text", [](GridFixture&) { Key(Qt::Key_Right); }, {2, 1}},
    };
    Editable();
    for (const Case& c : cases) {
        grid->FocusCell(1, 1);
        grid->setFocus();
        reports.clear();
        Type(QStringLiteral("9"));
        c.leave(*this);
        EXPECT_EQ(reports, (std::vector<Report>{{1, 1, QStringLiteral("9")}, {1, 1, QStringLiteral("9")}})) << c.name;
        EXPECT_EQ(Current(), c.after) << c.name;
        EXPECT_FALSE(grid->EditorMode()) << c.name;
        EXPECT_TRUE(grid->hasFocus()) << c.name;
    }
}

TEST_F(GridFixture, LeftArrowInsideTheTextMovesTheCursorNotTheCell)
{
    Editable();
    grid->FocusCell(2, 1);
    Type(QStringLiteral("12"));
    Key(Qt::Key_Left);
    EXPECT_TRUE(grid->EditorMode());
    EXPECT_EQ(grid->InplaceEditor()->cursorPosition(), 1);
    Key(Qt::Key_Home);
    EXPECT_EQ(grid->InplaceEditor()->cursorPosition(), 0);
    Key(Qt::Key_End);
    EXPECT_EQ(grid->InplaceEditor()->cursorPosition(), 2);
    EXPECT_EQ(Current(), (TGridCoord{2, 1}));
    Key(Qt::Key_Home);
    Key(Qt::Key_Left);  // from the start of the text the cell moves
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(Current(), (TGridCoord{1, 1}));
    EXPECT_EQ(reports.size(), 3u);
    // Left at the first value column has nowhere to go: the editor stays.
    Type(QStringLiteral("5"));
    Key(Qt::Key_Home);
    Key(Qt::Key_Left);
    EXPECT_TRUE(grid->EditorMode());
    Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(Current(), (TGridCoord{3, 9}));
    EXPECT_FALSE(grid->EditorMode());
}

TEST_F(GridFixture, FocusLeavingTheGridReportsOnceAndClosesTheEditor)
{
    Editable();
    int exits = 0, enters = 0;
    grid->OnExit = [&](QObject*) { ++exits; };
    grid->OnEnter = [&](QObject*) { ++enters; };
    Type(QStringLiteral("35"));
    ASSERT_TRUE(grid->InplaceEditor()->hasFocus());
    other->setFocus();
    ASSERT_TRUE(other->hasFocus());
    EXPECT_EQ(reports, (std::vector<Report>{
                           {1, 1, QStringLiteral("3")}, {1, 1, QStringLiteral("35")}, {1, 1, QStringLiteral("35")}}));
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(exits, 1);
    // Coming back raises OnEnter once; moving between the grid and its editor raises nothing.
    grid->setFocus();
    Key(Qt::Key_F2);
    Key(Qt::Key_F2);
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(grid->hasFocus());
}

TEST_F(GridFixture, AnotherWindowTakingTheFocusIsNotLeavingTheGrid)
{
    Editable();
    Type(QStringLiteral("6"));
    QLineEdit dialog;
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.setFocus();
    ASSERT_TRUE(dialog.hasFocus());
    EXPECT_TRUE(grid->EditorMode());
    EXPECT_EQ(reports.size(), 1u);
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_TRUE(grid->InplaceEditor()->hasFocus());
    other->setFocus();
    EXPECT_EQ(reports, (std::vector<Report>{{1, 1, QStringLiteral("6")}, {1, 1, QStringLiteral("6")}}));
}

TEST_F(GridFixture, ClearingTheFocusCommitsTheEdit)
{
    Editable();
    Type(QStringLiteral("4"));
    QApplication::focusWidget()->clearFocus();
    EXPECT_EQ(reports, (std::vector<Report>{{1, 1, QStringLiteral("4")}, {1, 1, QStringLiteral("4")}}));
    EXPECT_FALSE(grid->EditorMode());
}

// A handler that sets the current cell while the editor is open on it refills the editor
// at once, and that refill is not reported.
TEST_F(GridFixture, HandlerSettingTheEditedCellRefillsTheEditorWithoutAReport)
{
    Editable();
    int fills = 0;
    grid->OnGetEditText = [&](QObject*, int, int, QString&) { ++fills; };
    onReport = [this](int c, int r, const QString& v) {
        if (v.toInt() > 255)
            grid->SetCells(c, r, QStringLiteral("255"));
    };
    Type(QStringLiteral("300"));
    EXPECT_EQ(EditorText(), QStringLiteral("255"));
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("255"));
    EXPECT_EQ(fills, 2);
    EXPECT_EQ(reports.size(), 3u);
    EXPECT_TRUE(grid->EditorMode());
    // Setting another cell leaves the editor alone.
    grid->SetCells(2, 1, QStringLiteral("x"));
    EXPECT_EQ(EditorText(), QStringLiteral("255"));
    Key(Qt::Key_Return);
    EXPECT_EQ(reports.back(), (Report{1, 1, QStringLiteral("255")}));
    EXPECT_EQ(reports.size(), 4u);
}

// The closing report of a cell being left comes when the grid's current cell is already the new
// one. A handler that sets the cell left (a clamp) is not setting the current cell, so nothing
// refills the editor from it; with goAlwaysShowEditor the editor is filled for the new cell once.
TEST_F(GridFixture, SettingTheCellLeftFromItsClosingReportRefillsNothing)
{
    struct Case {
        const char* what;
        TGridOptions extra;
        std::vector<Report> fills;
        bool open;
    };
    const Case cases[] = {
        {"editor closes", {}, {{1, 1, QStringLiteral("1.1")}}, false},
        {"editor follows", {goAlwaysShowEditor}, {{1, 1, QStringLiteral("1.1")}, {1, 2, QStringLiteral("1.2")}}, true},
    };
    for (const Case& c : cases) {
        SetUp();
        std::vector<Report> fills;
        grid->OnGetEditText = [&](QObject*, int col, int row, QString& v) { fills.push_back({col, row, v}); };
        Editable(c.extra);
        Type(QStringLiteral("7"));
        onReport = [this](int col, int row, const QString& v) {
            if (row == 1 && grid->Row() == 2)
                grid->SetCells(col, row, v + QStringLiteral("!"));
        };
        Key(Qt::Key_Down);
        EXPECT_EQ(fills, c.fills) << c.what;
        EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("7!")) << c.what;
        EXPECT_EQ(grid->EditorMode(), c.open) << c.what;
        if (c.open) {
            EXPECT_EQ(EditorText(), QStringLiteral("1.2")) << c.what;
        }
    }
}

TEST_F(GridFixture, KeyPressSeesEveryCharacterAndMayDiscardIt)
{
    Editable();
    std::vector<QChar> seen;
    grid->OnKeyPress = [&](QObject*, QChar& key) {
        seen.push_back(key);
        const bool passes = key == QChar(8) || key == QChar(13) || (key >= QLatin1Char('0') && key <= QLatin1Char('9'));
        if (!passes)
            key = QChar(0);
    };
    Type(QStringLiteral("a"));  // discarded before it could open the editor
    EXPECT_FALSE(grid->EditorMode());
    Type(QStringLiteral("1b2"));
    Key(Qt::Key_V, Qt::ControlModifier);  // the paste character is discarded too
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Return);
    EXPECT_EQ(seen, (std::vector<QChar>{QLatin1Char('a'), QLatin1Char('1'), QLatin1Char('b'), QLatin1Char('2'),
                                        QChar(22), QChar(8), QChar(13)}));
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("1"));
    EXPECT_EQ(reports, (std::vector<Report>{{1, 1, QStringLiteral("1")},
                                            {1, 1, QStringLiteral("12")},
                                            {1, 1, QStringLiteral("1")},
                                            {1, 1, QStringLiteral("1")}}));
}

// Text committed by an input method reaches OnKeyPress character by character, as typed text
// does, and what passes goes in under the limit.
TEST_F(GridFixture, ComposedTextPassesKeyPressCharacterByCharacter)
{
    Editable();
    QString seen;
    grid->OnKeyPress = [&](QObject*, QChar& key) {
        seen += key;
        if (key == QLatin1Char('x'))
            key = QLatin1Char('7');
        else if (key < QLatin1Char('0') || key > QLatin1Char('9'))
            key = QChar(0);
    };
    OpenWithLimit(QString(), 3);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("1a\uff12x34"));
    QApplication::sendEvent(grid->InplaceEditor(), &commit);
    EXPECT_EQ(seen, QStringLiteral("1a\uff12x34"));
    EXPECT_EQ(EditorText(), QStringLiteral("173"));
    EXPECT_EQ(reports, (std::vector<Report>{{1, 1, QStringLiteral("173")}}));
}

TEST_F(GridFixture, KeyPressMayReplaceTheCharacter)
{
    Editable();
    grid->OnKeyPress = [](QObject*, QChar& key) {
        if (key == QLatin1Char('x'))
            key = QLatin1Char('7');
    };
    Type(QStringLiteral("x1x"));
    EXPECT_EQ(EditorText(), QStringLiteral("717"));
}

TEST_F(GridFixture, SelectCellRefusalKeepsTheEditorOpenWithoutAReport)
{
    Editable();
    grid->refuse = [](int, int r) { return r == 2; };
    Type(QStringLiteral("5"));
    Key(Qt::Key_Down);
    EXPECT_TRUE(grid->EditorMode());
    EXPECT_EQ(Current(), (TGridCoord{1, 1}));
    EXPECT_EQ(reports.size(), 1u);
}

// A derived grid applies the next cell's options from SelectCell while the editor is still
// open on the old cell: that must neither close nor report the edit before the move.
TEST_F(GridFixture, OptionsChangedWhileEditingLeaveTheEditorOpenUntilItMoves)
{
    Editable();
    grid->refuse = [this](int, int r) {
        grid->SetBaseOptions(r == 2 ? TGridOptions{goVertLine} : TGridOptions{goVertLine, goEditing});
        return true;
    };
    Type(QStringLiteral("5"));
    Key(Qt::Key_Down);  // refused after applying options without goEditing
    EXPECT_TRUE(grid->EditorMode());
    EXPECT_EQ(reports.size(), 1u);
    grid->refuse = [this](int, int r) {
        grid->SetBaseOptions(r == 2 ? TGridOptions{goVertLine} : TGridOptions{goVertLine, goEditing});
        return false;
    };
    Key(Qt::Key_Down);
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(reports, (std::vector<Report>{{1, 1, QStringLiteral("5")}, {1, 1, QStringLiteral("5")}}));
    Key(Qt::Key_F2);  // row 2 cannot be edited
    EXPECT_FALSE(grid->EditorMode());
    Key(Qt::Key_Up);
    Key(Qt::Key_F2);
    EXPECT_TRUE(grid->EditorMode());
}

TEST_F(GridFixture, EditorAppliesItsOwnInputModeWhenItGetsTheFocus)
{
    Editable();
    Key(Qt::Key_F2);
    TInplaceEdit* editor = grid->InplaceEditor();
    Key(Qt::Key_F2);
    editor->SetImeMode(imDisable);
    editor->setAttribute(Qt::WA_InputMethodEnabled, true);
    Key(Qt::Key_F2);
    ASSERT_TRUE(editor->hasFocus());
    EXPECT_FALSE(editor->testAttribute(Qt::WA_InputMethodEnabled));
    editor->SetImeMode(imHira);  // applied at once while focused
    EXPECT_TRUE(editor->testAttribute(Qt::WA_InputMethodEnabled));
}

TEST_F(GridFixture, AlwaysShownEditorFollowsTheSelection)
{
    grid->SetBaseOptions(grid->BaseOptions() + TGridOptions{goEditing, goAlwaysShowEditor});
    ASSERT_TRUE(grid->EditorMode());
    std::vector<Report> filled;
    grid->OnGetEditText = [&](QObject*, int c, int r, QString& v) { filled.push_back({c, r, v}); };
    Type(QStringLiteral("8"));
    Key(Qt::Key_Down);
    EXPECT_TRUE(grid->EditorMode());
    EXPECT_EQ(reports, (std::vector<Report>{{1, 1, QStringLiteral("8")}, {1, 1, QStringLiteral("8")}}));
    EXPECT_EQ(filled, (std::vector<Report>{{1, 2, QStringLiteral("1.2")}}));
    EXPECT_EQ(EditorText(), QStringLiteral("1.2"));
    EXPECT_EQ(grid->InplaceEditor()->geometry(), grid->CellRect(1, 2).ToQRect());
}

TEST_F(GridFixture, ClickOnTheCurrentCellOfAFocusedGridOpensTheEditor)
{
    Editable();
    other->setFocus();
    // Clicks through the window, so that the application gives the focus as for a real click.
    const QPoint current = grid->viewport()->mapTo(window.get(), QPoint(60, 20));
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, current);
    ASSERT_TRUE(grid->hasFocus());
    EXPECT_FALSE(grid->EditorMode());  // the click that brought the focus only selects
    QCoreApplication::processEvents();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, current, 300);
    EXPECT_TRUE(grid->EditorMode());
    EXPECT_TRUE(grid->InplaceEditor()->hasFocus());
    EXPECT_TRUE(reports.empty());
}

TEST_F(GridFixture, ScrollingTheEditorOutOfViewKeepsTheEditAndTheFocus)
{
    Editable();
    grid->SetRowCount(100);
    Key(Qt::Key_F2);
    grid->SetTopRow(50);
    EXPECT_TRUE(grid->EditorMode());
    EXPECT_FALSE(grid->InplaceEditor()->isVisible());
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_TRUE(reports.empty());
    Type(QStringLiteral("7"));
    EXPECT_EQ(grid->TopRow(), 1);
    EXPECT_TRUE(grid->InplaceEditor()->isVisible());
    EXPECT_TRUE(grid->InplaceEditor()->hasFocus());
    // The editor lost its selection with the focus, so the digit goes after the text.
    EXPECT_EQ(reports, (std::vector<Report>{{1, 1, QStringLiteral("1.17")}}));
}

// ----------------------------------------------------------------------------- text limit

TEST_F(GridFixture, TextLimitTakesEffectAfterTheFillAndNeverCutsLoadedText)
{
    Editable();
    grid->SetCells(1, 1, QStringLiteral("12345"));
    grid->OnGetEditText = [this](QObject*, int, int, QString&) { grid->InplaceEditor()->SetTextLimit(3); };
    Key(Qt::Key_F2);
    TInplaceEdit* editor = grid->InplaceEditor();
    EXPECT_EQ(editor->TextLimit(), -1);  // queued, not yet in force
    QCoreApplication::processEvents();
    EXPECT_EQ(editor->TextLimit(), 3);
    EXPECT_EQ(EditorText(), QStringLiteral("12345"));
    Key(Qt::Key_End);
    Type(QStringLiteral("6"));
    EXPECT_EQ(EditorText(), QStringLiteral("12345"));
    EXPECT_TRUE(reports.empty());
    Key(Qt::Key_Backspace);
    EXPECT_EQ(EditorText(), QStringLiteral("1234"));
    editor->selectAll();
    Type(QStringLiteral("9876"));
    EXPECT_EQ(EditorText(), QStringLiteral("987"));
    EXPECT_EQ(reports, (std::vector<Report>{{1, 1, QStringLiteral("1234")},
                                            {1, 1, QStringLiteral("9")},
                                            {1, 1, QStringLiteral("98")},
                                            {1, 1, QStringLiteral("987")}}));
}

// A posted limit is in force before the user's next input reaches the editor, even when that
// input arrives in the same turn of the event loop (Qt handles a batch of queued input before
// posted calls), and it holds for every key that types, chords with Alt included.
TEST_F(GridFixture, LimitHoldsForKeysThatArriveBeforeThePostedCallRuns)
{
    Editable();
    OpenWithLimit(QString(), 3);
    TInplaceEdit* editor = grid->InplaceEditor();
    ASSERT_EQ(editor->TextLimit(), -1);
    for (char c : {'1', '2'})
        QTest::keyClick(editor, c);
    QTest::keyClick(editor, '3', Qt::AltModifier);
    QTest::keyClick(editor, '4', Qt::AltModifier);
    QTest::keyClick(editor, '5');
    EXPECT_EQ(EditorText(), QStringLiteral("123"));
    EXPECT_EQ(editor->TextLimit(), 3);
}

// Every way of pasting takes the first line of the clipboard's text, cut to what fits under the
// limit, and is reported like typing. Qt 6.4 gives the standard context menu's entries no object
// names, so the test finds the menu's paste entry as a user does, by its caption and the paste
// shortcut shown beside it.
TEST_F(GridFixture, PastedTextIsCutToTheLimit)
{
    const auto viaMenu = [](TInplaceEdit* editor) {
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(2, 2), editor->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(editor, &menuEvent);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        const QString caption = QCoreApplication::translate("QLineEdit", "&Paste");
        const QString shortcut = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
        QAction* paste = nullptr;
        for (QAction* a : menu->actions())
            if (a->text().section(QLatin1Char('\t'), 0, 0) == caption ||
                a->text().section(QLatin1Char('\t'), 1) == shortcut)
                paste = a;
        ASSERT_NE(paste, nullptr);
        paste->trigger();
        menu->close();
    };
    struct Case {
        const char* how;
        std::function<void(TInplaceEdit*)> paste;
    };
    const Case cases[] = {
        {"Ctrl+V", [](TInplaceEdit*) { Key(Qt::Key_V, Qt::ControlModifier); }},
        {"Shift+Insert", [](TInplaceEdit*) { Key(Qt::Key_Insert, Qt::ShiftModifier); }},
        {"context menu", viaMenu},
    };
    for (const Case& c : cases) {
        SetUp();
        Editable();
        OpenWithLimit(QStringLiteral("1"), 4);
        QCoreApplication::processEvents();
        Key(Qt::Key_End);
        QGuiApplication::clipboard()->setText(QStringLiteral("23456\n789"));
        if (QGuiApplication::clipboard()->text() != QStringLiteral("23456\n789"))
            GTEST_SKIP() << "no clipboard on this platform";
        c.paste(grid->InplaceEditor());
        QCoreApplication::processEvents();
        EXPECT_EQ(EditorText(), QStringLiteral("1234")) << c.how;
        EXPECT_EQ(reports, (std::vector<Report>{{1, 1, QStringLiteral("1234")}})) << c.how;
        // A popup menu taking the focus is not the focus leaving the grid.
        EXPECT_TRUE(grid->EditorMode()) << c.how;
    }
}

TEST_F(GridFixture, EveryFillStartsWithoutALimit)
{
    Editable();
    grid->OnGetEditText = [this](QObject*, int, int r, QString&) {
        if (r == 1)
            grid->InplaceEditor()->SetTextLimit(1);
    };
    Key(Qt::Key_F2);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->InplaceEditor()->TextLimit(), 1);
    Key(Qt::Key_Down);
    Key(Qt::Key_F2);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->InplaceEditor()->TextLimit(), -1);
    Type(QStringLiteral("123"));
    EXPECT_EQ(EditorText(), QStringLiteral("123"));
}

// ---------------------------------------------------------------------------------- painting

class PaintFixture : public GridFixture {
protected:
    std::set<int> RowsDrawn() const
    {
        std::set<int> rows;
        for (const Drawn& d : grid->drawn)
            rows.insert(d.row);
        return rows;
    }
    const Drawn* Find(int c, int r) const
    {
        for (const Drawn& d : grid->drawn)
            if (d.col == c && d.row == r)
                return &d;
        return nullptr;
    }
};

TEST_F(PaintFixture, PaintingVisitsOnlyTheVisibleCells)
{
    grid->SetRowCount(321);
    grid->drawn.clear();
    grid->RenderToImage();
    const int shown = (grid->viewport()->height() + 16) / 17;  // rows started inside the viewport
    EXPECT_EQ(RowsDrawn().size(), static_cast<size_t>(shown));
    EXPECT_EQ(*RowsDrawn().rbegin(), shown - 1);
    EXPECT_EQ(grid->drawn.size(), static_cast<size_t>(shown * 4));

    grid->SetTopRow(200);
    grid->drawn.clear();
    grid->RenderToImage();
    const std::set<int> rows = RowsDrawn();
    EXPECT_TRUE(rows.count(0));  // the fixed row stays
    EXPECT_TRUE(rows.count(200));
    EXPECT_FALSE(rows.count(199));
    EXPECT_EQ(rows.size(), static_cast<size_t>(shown));
}

TEST_F(PaintFixture, DrawStatesMarkFixedSelectedAndFocusedCells)
{
    Key(Qt::Key_Right, Qt::ShiftModifier);
    grid->drawn.clear();
    grid->RenderToImage();
    ASSERT_NE(Find(0, 0), nullptr);
    EXPECT_EQ(Find(0, 0)->state, (TGridDrawState{gdFixed}));
    EXPECT_EQ(Find(1, 0)->state, (TGridDrawState{gdFixed}));
    EXPECT_EQ(Find(1, 1)->state, (TGridDrawState{gdSelected}));
    EXPECT_EQ(Find(2, 1)->state, (TGridDrawState{gdSelected, gdFocused}));
    EXPECT_EQ(Find(3, 1)->state, TGridDrawState{});
    // Focused only while the grid (or its editor) is the window's focus widget.
    other->setFocus();
    grid->drawn.clear();
    grid->RenderToImage();
    EXPECT_EQ(Find(2, 1)->state, (TGridDrawState{gdSelected}));
}

TEST_F(PaintFixture, TheCurrentCellIsSkippedWhileTheEditorIsOverIt)
{
    Editable();
    Key(Qt::Key_F2);
    grid->drawn.clear();
    grid->RenderToImage();
    EXPECT_EQ(Find(1, 1), nullptr);
    EXPECT_NE(Find(2, 1), nullptr);
    Key(Qt::Key_Return);
    grid->drawn.clear();
    grid->RenderToImage();
    EXPECT_NE(Find(1, 1), nullptr);
}

TEST_F(PaintFixture, TheWindowShowsWhatThePaintingLoopDraws)
{
    grid->SetCells(2, 2, QStringLiteral("WWW"));
    const QImage rendered = grid->RenderToImage();
    const QImage shown = grid->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), rendered.size());
    EXPECT_TRUE(shown == rendered);
}

// A paint of part of the viewport draws again only the cells that meet it, each whole with the lines
// to its right and below it, and leaves the rest of its image as it was; after a change, the cells
// the change touched come out as a whole paint draws them.
TEST_F(PaintFixture, APaintOfARegionDrawsTheCellsMeetingItAsAWholePaintWould)
{
    struct Case {
        const char* what;
        std::function<void(PaintFixture&)> change;
        std::vector<QRect> region;
        std::set<std::pair<int, int>> drawn;
    };
    auto cell = [this](int c, int r) { return grid->CellRect(c, r).ToQRect(); };
    const Case cases[] = {
        {"a cell's new text",
         [](PaintFixture& f) { f.grid->SetCells(2, 2, QStringLiteral("WWW")); },
         {cell(2, 2)},
         {{2, 2}}},
        {"the current cell moves",
         [](PaintFixture&) { Key(Qt::Key_Right); },
         {cell(1, 1), cell(2, 1)},
         {{1, 1}, {2, 1}}},
        {"two cells apart, not the cells between them",
         [](PaintFixture& f) {
             f.grid->SetCells(1, 1, QStringLiteral("x"));
             f.grid->SetCells(3, 4, QStringLiteral("y"));
         },
         {cell(1, 1), cell(3, 4)},
         {{1, 1}, {3, 4}}},
        {"the line between two cells belongs to the left one",
         [](PaintFixture&) {},
         {QRect(cell(1, 2).right() + 1, cell(1, 2).top(), 1, 1)},
         {{1, 2}}},
        {"a fixed cell", [](PaintFixture& f) { f.grid->SetCells(0, 3, QStringLiteral("z")); }, {cell(0, 3)}, {{0, 3}}},
        {"beyond the last column", [](PaintFixture&) {}, {QRect(260, 10, 20, 20)}, {}},
    };
    const int line = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        QImage image = grid->RenderToImage();
        c.change(*this);
        QRegion region;
        for (const QRect& rect : c.region)
            region += rect;
        grid->drawn.clear();
        grid->RepaintInto(&image, region);
        std::set<std::pair<int, int>> drawn;
        for (const Drawn& d : grid->drawn)
            drawn.insert({d.col, d.row});
        EXPECT_EQ(drawn, c.drawn);
        const QImage whole = grid->RenderToImage();
        EXPECT_TRUE(image == whole);

        // Painted into an image of one colour: the cells drawn, and what lies beyond the last column
        // where the region meets it, are as a whole paint has them; every other pixel keeps its colour.
        QImage marked(whole.size(), QImage::Format_RGB32);
        marked.fill(Qt::magenta);
        grid->RepaintInto(&marked, region);
        QImage expected(whole.size(), QImage::Format_RGB32);
        expected.fill(Qt::magenta);
        QRegion painted;
        const int right = grid->CellRect(3, 0).Right + line;
        if (const QRect beyond(right, 0, whole.width() - right, whole.height()); region.intersects(beyond))
            painted += beyond;
        for (const auto& [col, row] : c.drawn)
            painted += cell(col, row).adjusted(0, 0, line, line);
        for (const QRect& rect : painted) {
            for (int y = rect.top(); y <= rect.bottom() && y < whole.height(); ++y)
                for (int x = rect.left(); x <= rect.right() && x < whole.width(); ++x)
                    expected.setPixel(x, y, whole.pixel(x, y));
        }
        EXPECT_TRUE(marked == expected);
    }
}

// The viewport's paint events draw what the grid invalidated, not the whole grid.
TEST_F(PaintFixture, AChangedCellIsTheOneDrawnAgain)
{
    QCoreApplication::processEvents();
    grid->drawn.clear();
    grid->SetCells(2, 3, QStringLiteral("WWW"));
    QCoreApplication::processEvents();
    ASSERT_EQ(grid->drawn.size(), 1u);
    EXPECT_EQ(grid->drawn[0].col, 2);
    EXPECT_EQ(grid->drawn[0].row, 3);
}

TEST_F(PaintFixture, CellRectanglesLeaveRoomForTheGridLines)
{
    EXPECT_EQ(grid->CellRect(0, 0), (TRect{0, 0, 50, 16}));
    EXPECT_EQ(grid->CellRect(2, 1), (TRect{102, 17, 152, 33}));
    grid->SetColWidths(1, 20);
    grid->SetRowHeights(1, 30);
    EXPECT_EQ(grid->CellRect(2, 2), (TRect{72, 48, 122, 64}));
    grid->SetBaseOptions({});
    EXPECT_EQ(grid->CellRect(2, 2), (TRect{70, 46, 120, 62}));
}

TEST_F(PaintFixture, GridLinesAreBlackBetweenFixedCellsAndSilverBetweenTheOthers)
{
    const QImage image = grid->RenderToImage();
    EXPECT_EQ(QColorToColor(image.pixelColor(50, 5)), clBlack);     // after the fixed column
    EXPECT_EQ(QColorToColor(image.pixelColor(60, 16)), clBlack);    // under the fixed row
    EXPECT_EQ(QColorToColor(image.pixelColor(101, 20)), clSilver);  // between two value cells
    EXPECT_EQ(QColorToColor(image.pixelColor(120, 33)), clSilver);
    grid->SetBaseOptions({goFixedVertLine, goFixedHorzLine});
    const QImage plain = grid->RenderToImage();
    EXPECT_EQ(QColorToColor(plain.pixelColor(50, 5)), clBlack);
    EXPECT_NE(QColorToColor(plain.pixelColor(101, 20)), clSilver);
}

TEST_F(PaintFixture, DefaultDrawingFillsCellsAndRaisesOnDrawCell)
{
    grid->SetColor(clWhite);
    grid->SetFixedColor(clSilver);
    other->setFocus();  // unfocused: the current cell shows the selection colour
    std::vector<std::tuple<int, int, TRect>> raised;
    grid->OnDrawCell = [&](QObject*, int c, int r, TRect rect, TGridDrawState) { raised.push_back({c, r, rect}); };
    grid->drawn.clear();
    const QImage image = grid->RenderToImage();
    EXPECT_EQ(raised.size(), grid->drawn.size());
    EXPECT_TRUE(std::find(raised.begin(), raised.end(), std::tuple<int, int, TRect>{2, 1, {102, 17, 152, 33}}) !=
                raised.end());
    EXPECT_EQ(QColorToColor(image.pixelColor(148, 30)), clWhite);
    EXPECT_EQ(QColorToColor(image.pixelColor(25, 8)), clSilver);
    EXPECT_EQ(image.pixelColor(98, 30), ColorToQColor(clHighlight));
    // Nothing of the grid is drawn beyond its last column.
    EXPECT_EQ(QColorToColor(image.pixelColor(250, 10)), clWhite);
    // Without default drawing the cells are left to DrawCell.
    grid->SetDefaultDrawing(false);
    grid->OnDrawCell = nullptr;
    QImage blank = grid->RenderToImage();
    EXPECT_EQ(blank.pixelColor(25, 8), QColor(Qt::black));
}

// ------------------------------------------------------------------- errors at Qt's entry points

// A handler that raises where Qt called into the grid: the error reaches the application's report,
// nothing crosses Qt's event loop, and the interrupted operation stops there.
TEST_F(GridFixture, ErrorsOfHandlersGoToTheApplicationReportAndStopTheirOperation)
{
    struct Case {
        const char* what;
        std::function<void(GridFixture&)> arm;  // makes one handler raise "boom"
        std::function<void(GridFixture&)> act;
        std::function<void(GridFixture&)> check;
    };
    const auto boom = [] { throw std::runtime_error("boom"); };
    const Case cases[] = {
        {"OnKeyDown: no move",
         [=](GridFixture& f) { f.grid->OnKeyDown = [=](QObject*, quint16&, TShiftState) { boom(); }; },
         [](GridFixture&) { Key(Qt::Key_Down); },
         [](GridFixture& f) {
             EXPECT_EQ(f.Current(), (TGridCoord{1, 1}));
         }},
        {"OnSelectCell by key: no move",
         [=](GridFixture& f) { f.grid->OnSelectCell = [=](QObject*, int, int, bool&) { boom(); }; },
         [](GridFixture&) { Key(Qt::Key_Right); },
         [](GridFixture& f) {
             EXPECT_EQ(f.Current(), (TGridCoord{1, 1}));
         }},
        {"OnSelectCell by mouse: no move",
         [=](GridFixture& f) { f.grid->OnSelectCell = [=](QObject*, int, int, bool&) { boom(); }; },
         [](GridFixture& f) { QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {}, QPoint(120, 40)); },
         [](GridFixture& f) {
             EXPECT_EQ(f.Current(), (TGridCoord{1, 1}));
         }},
        {"OnKeyPress: nothing typed", [=](GridFixture& f) { f.grid->OnKeyPress = [=](QObject*, QChar&) { boom(); }; },
         [](GridFixture&) { Type(QStringLiteral("5")); }, [](GridFixture& f) { EXPECT_FALSE(f.grid->EditorMode()); }},
        {"OnGetEditText: the editor does not open",
         [=](GridFixture& f) { f.grid->OnGetEditText = [=](QObject*, int, int, QString&) { boom(); }; },
         [](GridFixture&) { Key(Qt::Key_F2); },
         [](GridFixture& f) {
             EXPECT_FALSE(f.grid->EditorMode());
             EXPECT_FALSE(f.grid->InplaceEditor()->isVisible());
             EXPECT_TRUE(f.grid->hasFocus());
             // The current cell is painted, not left to an editor that is not there.
             f.grid->drawn.clear();
             f.grid->RenderToImage();
             bool current = false;
             for (const Drawn& d : f.grid->drawn)
                 current = current || (d.col == 1 && d.row == 1);
             EXPECT_TRUE(current);
         }},
        {"OnSetEditText while typing: the text stays, the edit goes on",
         [=](GridFixture& f) { f.grid->OnSetEditText = [=](QObject*, int, int, const QString&) { boom(); }; },
         [](GridFixture&) { Type(QStringLiteral("7")); },
         [](GridFixture& f) {
             EXPECT_TRUE(f.grid->EditorMode());
             EXPECT_EQ(f.EditorText(), QStringLiteral("7"));
         }},
        {"OnSetEditText at Enter: the editor closes all the same",
         [=](GridFixture& f) {
             Key(Qt::Key_F2);
             f.grid->OnSetEditText = [=](QObject*, int, int, const QString&) { boom(); };
         },
         [](GridFixture&) { Key(Qt::Key_Return); },
         [](GridFixture& f) {
             EXPECT_FALSE(f.grid->EditorMode());
             EXPECT_TRUE(f.grid->hasFocus());
         }},
        {"OnExit: the focus still leaves", [=](GridFixture& f) { f.grid->OnExit = [=](QObject*) { boom(); }; },
         [](GridFixture& f) { f.other->setFocus(); }, [](GridFixture& f) { EXPECT_TRUE(f.other->hasFocus()); }},
        {"OnDrawCell: the paint stops at the first cell",
         [=](GridFixture& f) {
             f.grid->OnDrawCell = [=](QObject*, int, int, TRect, TGridDrawState) { boom(); };
             f.grid->drawn.clear();
         },
         [](GridFixture& f) {
             f.grid->viewport()->repaint();
             QCoreApplication::processEvents();  // the report comes once the paint is over
         },
         [](GridFixture& f) { EXPECT_EQ(f.grid->drawn.size(), 1u); }},
    };
    QStringList errors;
    SetApplicationExceptionHandler([&](const std::exception& e) { errors << QString::fromUtf8(e.what()); });
    for (const Case& c : cases) {
        SetUp();
        Editable();
        c.arm(*this);
        errors.clear();
        EXPECT_NO_THROW(c.act(*this)) << c.what;
        EXPECT_EQ(errors, QStringList{QStringLiteral("boom")}) << c.what;
        c.check(*this);
    }
    SetApplicationExceptionHandler(nullptr);
}

}  // namespace
