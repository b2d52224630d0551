/*
 * Checks what assistive technology reads from a string grid through Qt's accessibility interfaces.
 * The fixture fills a small grid and fetches its table interface, from which the tests reach cells
 * by child index or by table row and column. Two coordinate systems meet here: grid coordinates
 * are column first and count the headers, while table coordinates are row first and start after
 * them. Cell objects are made on demand and then kept, so the tests compare them by pointer. The
 * announcement tests add a listener and count the events that the grid's changes raise.
 */
#include "platform/GridAccessible.h"

#include "platform/GridCellAccessible.h"
#include "platform/StringGrid.h"
#include "tests/AccessibleAnnouncements.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

// GoogleTest finds this through argument-dependent lookup, so it must stand in QString's own
// namespace, the global one, and not in the unnamed namespace below.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// A grid of 3 scrollable columns and 5 scrollable rows under a header row and column, tall enough
// for the header and two rows: the rows below are scrolled out of view.
class GridAccessibleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The factory must be in place before the interface is first queried, or Qt would answer
        // with another kind of interface and the cast below would give null.
        GridAccessible::InstallFactory();
        grid.SetColCount(4);
        grid.SetRowCount(6);
        grid.SetDefaultRowHeight(20);
        const char* const heads[] = {"", "値", "コード", "名前"};
        for (int col = 0; col < 4; ++col)
            grid.SetCells(col, 0, QString::fromUtf8(heads[col]));
        for (int row = 1; row < 6; ++row) {
            // The number is padded with zeros to three digits, so row 4 is headed 持物004.
            grid.SetCells(0, row, QStringLiteral("持物%1").arg(row, 3, 10, QLatin1Char('0')));
            // Column first, then row: the text 2-4 stands in grid column 2, row 4.
            for (int col = 1; col < 4; ++col)
                grid.SetCells(col, row, QStringLiteral("%1-%2").arg(col).arg(row));
        }
        grid.setAccessibleName(QStringLiteral("イベント・アイテム"));
        grid.resize(300, 66);
        grid.show();
        // Qt's accessibility cache owns the interface, so the fixture borrows it and does not
        // delete it.
        table = dynamic_cast<GridAccessible*>(QAccessible::queryAccessibleInterface(&grid));
        ASSERT_NE(table, nullptr);
    }

    // Takes grid coordinates, headers included. Asking makes the cell if it does not exist yet,
    // which raises CellsMade, so tests that count cells must mind when they call this.
    QAccessibleInterface* CellAt(int col, int row) { return table->child(table->IndexOf(col, row)); }
    // The grid's window takes the keyboard focus, on a real display as offscreen.
    void Activate()
    {
        // A failed assertion leaves only this function, so callers check HasFatalFailure
        // afterwards.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        grid.activateWindow();
        QApplication::setActiveWindow(&grid);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    }

    TStringGrid grid;
    GridAccessible* table = nullptr;
};

TEST_F(GridAccessibleTest, IsATableOfTheScrollableCellsNamedAsTheGridIs)
{
    EXPECT_EQ(table->role(), QAccessible::Table);
    EXPECT_EQ(table->text(QAccessible::Name), QStringLiteral("イベント・アイテム"));
    ASSERT_NE(table->tableInterface(), nullptr);
    EXPECT_EQ(table->tableInterface()->rowCount(), 5);
    EXPECT_EQ(table->tableInterface()->columnCount(), 3);
    // Children include the headers, 6 rows of 4, while the table's own counts above leave them
    // out.
    EXPECT_EQ(table->childCount(), 24);
    // A change of counts shows at once.
    grid.SetRowCount(321);
    EXPECT_EQ(table->tableInterface()->rowCount(), 320);
    EXPECT_EQ(table->childCount(), 321 * 4);
}

TEST_F(GridAccessibleTest, EveryChildIsACellNamedByItsTextOrAHeader)
{
    struct Case {
        int col, row;
        QAccessible::Role role;
        const char* name;
        // Whether the child offers the table cell interface, which headers do not.
        bool tableCell;
    };
    const Case cases[] = {
        {0, 0, QAccessible::ColumnHeader, "", false},     {1, 0, QAccessible::ColumnHeader, "値", false},
        {3, 0, QAccessible::ColumnHeader, "名前", false}, {0, 1, QAccessible::RowHeader, "持物001", false},
        {0, 5, QAccessible::RowHeader, "持物005", false}, {1, 1, QAccessible::Cell, "1-1", true},
        {3, 5, QAccessible::Cell, "3-5", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cell " << c.col << "," << c.row);
        const int index = table->IndexOf(c.col, c.row);
        QAccessibleInterface* cell = table->child(index);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->role(), c.role);
        EXPECT_EQ(cell->text(QAccessible::Name), QString::fromUtf8(c.name));
        EXPECT_EQ(cell->tableCellInterface() != nullptr, c.tableCell);
        EXPECT_EQ(cell->parent(), table);
        // The index must lead back to the child it came from.
        EXPECT_EQ(table->indexOfChild(cell), index);
        // Asked again, the same object: assistive technology keeps its reference.
        EXPECT_EQ(table->child(index), cell);
    }
    EXPECT_EQ(table->child(-1), nullptr);
    // With 24 children the last index is 23.
    EXPECT_EQ(table->child(24), nullptr);
}

TEST_F(GridAccessibleTest, TheFixedRowAndColumnHeadTheTable)
{
    QAccessibleTableInterface* t = table->tableInterface();
    EXPECT_EQ(t->columnDescription(0), QStringLiteral("値"));
    EXPECT_EQ(t->columnDescription(2), QStringLiteral("名前"));
    EXPECT_EQ(t->rowDescription(0), QStringLiteral("持物001"));
    EXPECT_EQ(t->rowDescription(4), QStringLiteral("持物005"));

    QAccessibleInterface* cell = t->cellAt(3, 1);  // grid column 2, row 4
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("2-4"));
    QAccessibleTableCellInterface* c = cell->tableCellInterface();
    EXPECT_EQ(c->rowIndex(), 3);
    EXPECT_EQ(c->columnIndex(), 1);
    EXPECT_EQ(c->rowExtent(), 1);
    EXPECT_EQ(c->columnExtent(), 1);
    EXPECT_EQ(c->table(), table);
    ASSERT_EQ(c->columnHeaderCells().size(), 1);
    EXPECT_EQ(c->columnHeaderCells().first()->text(QAccessible::Name), QStringLiteral("コード"));
    ASSERT_EQ(c->rowHeaderCells().size(), 1);
    EXPECT_EQ(c->rowHeaderCells().first()->text(QAccessible::Name), QStringLiteral("持物004"));

    // Table rows run from 0 to 4 and columns from 0 to 2, so these are the first row and column
    // past the end, then a negative row.
    EXPECT_EQ(t->cellAt(5, 0), nullptr);
    EXPECT_EQ(t->cellAt(0, 3), nullptr);
    EXPECT_EQ(t->cellAt(-1, 0), nullptr);
}

TEST_F(GridAccessibleTest, CellsAreMadeOnlyWhenAskedFor)
{
    grid.SetRowCount(321);
    QAccessibleTableInterface* t = table->tableInterface();
    // Reading the shape, the headers' texts and the selection makes no cell.
    EXPECT_EQ(t->rowCount(), 320);
    EXPECT_EQ(t->columnDescription(1), QStringLiteral("コード"));
    // Table row 200 is grid row 201, which was added by the new count and has no header text.
    EXPECT_EQ(t->rowDescription(200), QStringLiteral(""));
    EXPECT_EQ(t->selectedCellCount(), 1);
    EXPECT_EQ(table->CellsMade(), 0);
    // One cell and its two headers.
    QAccessibleInterface* cell = t->cellAt(299, 2);
    ASSERT_NE(cell, nullptr);
    // Called for their effect: each makes one header cell, so the total becomes three.
    cell->tableCellInterface()->columnHeaderCells();
    cell->tableCellInterface()->rowHeaderCells();
    EXPECT_EQ(table->CellsMade(), 3);
}

TEST_F(GridAccessibleTest, TheCursorCellIsSelectedAndFocusedAndARangeIsSelected)
{
    ASSERT_TRUE(grid.FocusCell(2, 3));
    QAccessibleInterface* current = CellAt(2, 3);
    EXPECT_TRUE(current->state().selected);
    EXPECT_TRUE(current->state().focused);
    EXPECT_TRUE(current->state().selectable);
    EXPECT_TRUE(current->tableCellInterface()->isSelected());
    EXPECT_FALSE(CellAt(1, 1)->state().selected);
    EXPECT_FALSE(CellAt(1, 1)->state().focused);
    // Header cells are never selected, even beside the cursor.
    EXPECT_FALSE(CellAt(2, 0)->state().selected);
    EXPECT_FALSE(CellAt(2, 0)->state().selectable);
    EXPECT_EQ(table->tableInterface()->selectedCellCount(), 1);
    ASSERT_EQ(table->tableInterface()->selectedCells().size(), 1);
    EXPECT_EQ(table->tableInterface()->selectedCells().first(), current);

    // A range from (1,2) to the cursor at (3,5): six cells, the last three rows whole.
    ASSERT_TRUE(grid.FocusCell(1, 2));
    // The false keeps the other end of the selection at (1,2) instead of moving it along with the
    // cursor.
    ASSERT_TRUE(grid.FocusCell(3, 5, false));
    QAccessibleTableInterface* t = table->tableInterface();
    // Columns 1 to 3 over rows 2 to 5 make 3 times 4, or 12 cells.
    EXPECT_EQ(t->selectedCellCount(), 12);
    EXPECT_EQ(t->selectedCells().size(), 12);
    // Grid rows 2 to 5 are table rows 1 to 4, and each is whole because the range spans all three
    // scrollable columns.
    EXPECT_EQ(t->selectedRows(), (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(t->selectedRowCount(), 4);
    EXPECT_TRUE(t->isRowSelected(1));
    EXPECT_FALSE(t->isRowSelected(0));
    // Grid row 1 lies outside the range, so no column is selected from top to bottom.
    EXPECT_EQ(t->selectedColumnCount(), 0);
    EXPECT_FALSE(t->isColumnSelected(0));
    EXPECT_TRUE(CellAt(1, 2)->state().selected);
    // Selection and focus part here: the cell where the range began is selected, but only the
    // cursor's cell has the focus.
    EXPECT_FALSE(CellAt(1, 2)->state().focused);
    EXPECT_TRUE(CellAt(3, 5)->state().focused);

    // The selection is the user's: assistive technology cannot change it.
    EXPECT_FALSE(t->selectRow(0));
    EXPECT_FALSE(t->selectColumn(0));
    EXPECT_FALSE(t->unselectRow(1));
    EXPECT_FALSE(t->unselectColumn(0));
    // A false answer alone would not prove that nothing moved, so the range itself is compared:
    // left, top, right, bottom.
    EXPECT_EQ(grid.Selection(), (TGridRect{1, 2, 3, 5}));
}

TEST_F(GridAccessibleTest, ACellLiesWhereItIsDrawnAndOffScreenWhenScrolledAway)
{
    QAccessibleInterface* shown = CellAt(2, 1);
    const QRect drawn = grid.CellRect(2, 1).ToQRect();
    // CellRect counts from the viewport's corner and the interface answers in screen coordinates,
    // so the mapping goes through the viewport, not the grid.
    EXPECT_EQ(shown->rect(), QRect(grid.viewport()->mapToGlobal(drawn.topLeft()), drawn.size()));
    EXPECT_FALSE(shown->state().offscreen);
    EXPECT_EQ(table->childAt(shown->rect().center().x(), shown->rect().center().y()), shown);

    QAccessibleInterface* below = CellAt(2, 5);
    EXPECT_TRUE(below->rect().isEmpty());
    EXPECT_TRUE(below->state().offscreen);
    // Scrolling changes what the cell objects already held report: the same two are asked again
    // and have swapped places.
    grid.SetTopRow(4);
    EXPECT_FALSE(below->rect().isEmpty());
    EXPECT_FALSE(below->state().offscreen);
    EXPECT_TRUE(shown->state().offscreen);
}

TEST_F(GridAccessibleTest, ACellOutsideTheCountsIsInvalidUntilTheGridGrowsBack)
{
    QAccessibleInterface* last = CellAt(3, 5);
    // Rows now end at 3, so the cell in row 5 has no place in the grid. Its object must outlive
    // the change, since the test goes on using the pointer.
    grid.SetRowCount(4);
    EXPECT_FALSE(last->isValid());
    EXPECT_EQ(table->indexOfChild(last), -1);
    grid.SetRowCount(6);
    EXPECT_TRUE(last->isValid());
    EXPECT_EQ(CellAt(3, 5), last);
}

TEST_F(GridAccessibleTest, TheEditorIsNamedByItsRowAndColumnHeaders)
{
    EXPECT_EQ(GridAccessible::EditorName(grid, 2, 3), QStringLiteral("持物003 コード"));
    // An empty header leaves only the other.
    EXPECT_EQ(GridAccessible::EditorName(grid, 0, 0), QStringLiteral(""));
    // With the row header emptied, the name is the column header alone, without the space that
    // joins the two.
    grid.SetCells(0, 4, QString());
    EXPECT_EQ(GridAccessible::EditorName(grid, 1, 4), QStringLiteral("値"));
}

TEST_F(GridAccessibleTest, TheOpenEditorIsNamedByItsCellAndReadsItsText)
{
    Activate();
    if (HasFatalFailure())
        return;
    grid.setFocus();
    ASSERT_TRUE(grid.FocusCell(2, 3));
    // The always-shown editor opens without a key press. It is created on first use, so it is
    // fetched only after this.
    grid.SetBaseOptions(grid.BaseOptions() + goEditing + goAlwaysShowEditor);
    TInplaceEdit* editor = grid.InplaceEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(grid.EditorMode());
    QAccessibleInterface* edit = QAccessible::queryAccessibleInterface(editor);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(QAccessible::Name), QStringLiteral("持物003 コード"));
    ASSERT_NE(edit->textInterface(), nullptr);
    EXPECT_EQ(edit->textInterface()->text(0, edit->textInterface()->characterCount()), QStringLiteral("2-3"));
    // While the editor is open, it is the focused child in place of the cell under it.
    EXPECT_EQ(table->focusChild(), edit);
    // The editor follows the cursor, and its name with it.
    ASSERT_TRUE(grid.FocusCell(3, 4));
    // The interface fetched before the move answers for the new cell, so the name is worked out
    // when asked, not fixed at opening.
    EXPECT_EQ(edit->text(QAccessible::Name), QStringLiteral("持物004 名前"));
    EXPECT_EQ(edit->textInterface()->text(0, edit->textInterface()->characterCount()), QStringLiteral("3-4"));
    // Closed, the focus is back on the grid and its current cell is the focused child.
    grid.SetBaseOptions(grid.BaseOptions() - goAlwaysShowEditor);
    grid.SetEditorMode(false);
    EXPECT_EQ(table->focusChild(), CellAt(3, 4));
}

// ---- announcements ----

using testing_support::Announcement;
using testing_support::AnnouncementListener;
using testing_support::Announcements;

// Qt raises announcements only while assistive technology listens, as on the accessibility bus (the
// run platform.accessibility_bus); offscreen nobody listens and these skip.
class GridAnnouncementTest : public GridAccessibleTest {
protected:
    // The order matters: the base makes the grid, the listener must exist before the bridge is
    // awaited, and only then can the test tell whether anyone listens. Clearing the log comes
    // last, so that activating and focusing the grid do not count as the test's own events.
    void SetUp() override
    {
        GridAccessibleTest::SetUp();
        listener.emplace();
        AnnouncementListener::AwaitBridge();
        // A fatal failure in the base SetUp returns only from there, and table may then be null.
        if (HasFatalFailure())
            return;
        if (!AnnouncementListener::Listening())
            GTEST_SKIP() << "no assistive technology listens";
        grid.SetBaseOptions(grid.BaseOptions() + goEditing);
        Activate();
        if (HasFatalFailure())
            return;
        grid.setFocus();
        Announcements().clear();
    }
    void TearDown() override { listener.reset(); }

    // Targets are compared by pointer, which works because a cell asked for again is the same
    // object.
    static int Count(QAccessible::Event type, const QAccessibleInterface* target)
    {
        int n = 0;
        for (const Announcement& heard : Announcements())
            n += heard.type == type && heard.target == target ? 1 : 0;
        return n;
    }
    // Counts the type whatever its target, so a zero shows that no cell at all was announced.
    static int Count(QAccessible::Event type)
    {
        int n = 0;
        for (const Announcement& heard : Announcements())
            n += heard.type == type ? 1 : 0;
        return n;
    }
    // Searches from the newest event back; null when no focus was announced.
    static QAccessibleInterface* LastFocus()
    {
        for (auto it = Announcements().rbegin(); it != Announcements().rend(); ++it)
            if (it->type == QAccessible::Focus)
                return it->target;
        return nullptr;
    }

    std::optional<AnnouncementListener> listener;
};

TEST_F(GridAnnouncementTest, MovingTheCursorFocusesTheNewCell)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int col, row;
    };
    // The cases form one path from (1,1), each starting where the one before ended, so their order
    // cannot change.
    const Case cases[] = {
        {Qt::Key_Down, Qt::NoModifier, 1, 2},
        {Qt::Key_Right, Qt::NoModifier, 2, 2},
        {Qt::Key_End, Qt::ControlModifier, 3, 5},  // scrolls the grid to it
        {Qt::Key_Home, Qt::ControlModifier, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "to " << c.col << "," << c.row);
        Announcements().clear();
        QTest::keyClick(&grid, c.key, c.modifiers);
        ASSERT_EQ(grid.Col(), c.col);
        ASSERT_EQ(grid.Row(), c.row);
        EXPECT_EQ(LastFocus(), CellAt(c.col, c.row));
        // Exactly one, so a focus announced twice for the same move fails.
        EXPECT_EQ(Count(QAccessible::Focus, CellAt(c.col, c.row)), 1);
    }
    // A key that moves nothing, and a move the grid refuses, announce nothing.
    Announcements().clear();
    // The last case left the cursor at (1,1), and above it is only the header row.
    QTest::keyClick(&grid, Qt::Key_Up);
    grid.OnSelectCell = [](QObject*, int, int, bool& canSelect) { canSelect = false; };
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(Count(QAccessible::Focus), 0);
    // Nor a move made while the focus is elsewhere.
    grid.OnSelectCell = nullptr;
    grid.clearFocus();
    // Cleared after the focus has left, so events from leaving are not counted against the move.
    Announcements().clear();
    ASSERT_TRUE(grid.FocusCell(2, 2));
    EXPECT_EQ(Count(QAccessible::Focus), 0);
}

TEST_F(GridAnnouncementTest, AChangedTextRenamesItsCellWhereSomeoneCanReadIt)
{
    // A shown cell.
    grid.SetCells(2, 1, QStringLiteral("x"));
    EXPECT_EQ(Count(QAccessible::NameChanged, CellAt(2, 1)), 1);
    // The same text again changes nothing.
    grid.SetCells(2, 1, QStringLiteral("x"));
    // The log is not cleared in between, so the count staying at 1 means no second event.
    EXPECT_EQ(Count(QAccessible::NameChanged, CellAt(2, 1)), 1);
    // A cell scrolled away that nobody has read is read afresh when asked for: nothing is made for it.
    grid.SetRowCount(100);
    // The rest depends on this row being out of view, so the test stops if it is not.
    ASSERT_TRUE(grid.CellRect(2, 99).IsEmpty());
    const int made = table->CellsMade();
    grid.SetCells(2, 99, QStringLiteral("y"));
    EXPECT_EQ(table->CellsMade(), made);
    // Still the one event from cell (2,1), counted over all targets.
    EXPECT_EQ(Count(QAccessible::NameChanged), 1);
    // Once read, it is announced wherever it is.
    QAccessibleInterface* below = CellAt(2, 99);
    EXPECT_EQ(below->text(QAccessible::Name), QStringLiteral("y"));
    grid.SetCells(2, 99, QStringLiteral("z"));
    EXPECT_EQ(Count(QAccessible::NameChanged, below), 1);
}

TEST_F(GridAnnouncementTest, ATypedValueRenamesItsCell)
{
    QTest::keyClicks(&grid, QStringLiteral("42"));
    // The first digit opened the editor and gave it the focus, so Return must go to the focused
    // widget rather than to the grid.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(grid.Cells(1, 1), QStringLiteral("42"));
    // At least one, because the grid stores the text at each keystroke and the cell may be renamed
    // to 4 before 42.
    EXPECT_GE(Count(QAccessible::NameChanged, CellAt(1, 1)), 1);
    EXPECT_EQ(CellAt(1, 1)->text(QAccessible::Name), QStringLiteral("42"));
}

}  // namespace
