#include "platform/GridAccessible.h"

#include "platform/GridCellAccessible.h"
#include "platform/StringGrid.h"

#include <QAccessible>

#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// A grid of 3 scrollable columns and 5 scrollable rows under a header row and column, tall enough
// for the header and two rows: the rows below are scrolled out of view.
class GridAccessibleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GridAccessible::InstallFactory();
        grid.SetColCount(4);
        grid.SetRowCount(6);
        grid.SetDefaultRowHeight(20);
        const char* const heads[] = {"", "値", "コード", "名前"};
        for (int col = 0; col < 4; ++col)
            grid.SetCells(col, 0, QString::fromUtf8(heads[col]));
        for (int row = 1; row < 6; ++row) {
            grid.SetCells(0, row, QStringLiteral("持物%1").arg(row, 3, 10, QLatin1Char('0')));
            for (int col = 1; col < 4; ++col)
                grid.SetCells(col, row, QStringLiteral("%1-%2").arg(col).arg(row));
        }
        grid.setAccessibleName(QStringLiteral("イベント・アイテム"));
        grid.resize(300, 66);
        grid.show();
        table = dynamic_cast<GridAccessible*>(QAccessible::queryAccessibleInterface(&grid));
        ASSERT_NE(table, nullptr);
    }

    QAccessibleInterface* CellAt(int col, int row) { return table->child(table->IndexOf(col, row)); }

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
        EXPECT_EQ(table->indexOfChild(cell), index);
        // Asked again, the same object: assistive technology keeps its reference.
        EXPECT_EQ(table->child(index), cell);
    }
    EXPECT_EQ(table->child(-1), nullptr);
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
    EXPECT_EQ(t->rowDescription(200), QStringLiteral(""));
    EXPECT_EQ(t->selectedCellCount(), 1);
    EXPECT_EQ(table->CellsMade(), 0);
    // One cell and its two headers.
    QAccessibleInterface* cell = t->cellAt(299, 2);
    ASSERT_NE(cell, nullptr);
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
    ASSERT_TRUE(grid.FocusCell(3, 5, false));
    QAccessibleTableInterface* t = table->tableInterface();
    EXPECT_EQ(t->selectedCellCount(), 12);
    EXPECT_EQ(t->selectedCells().size(), 12);
    EXPECT_EQ(t->selectedRows(), (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(t->selectedRowCount(), 4);
    EXPECT_TRUE(t->isRowSelected(1));
    EXPECT_FALSE(t->isRowSelected(0));
    EXPECT_EQ(t->selectedColumnCount(), 0);
    EXPECT_FALSE(t->isColumnSelected(0));
    EXPECT_TRUE(CellAt(1, 2)->state().selected);
    EXPECT_FALSE(CellAt(1, 2)->state().focused);
    EXPECT_TRUE(CellAt(3, 5)->state().focused);

    // The selection is the user's: assistive technology cannot change it.
    EXPECT_FALSE(t->selectRow(0));
    EXPECT_FALSE(t->selectColumn(0));
    EXPECT_FALSE(t->unselectRow(1));
    EXPECT_FALSE(t->unselectColumn(0));
    EXPECT_EQ(grid.Selection(), (TGridRect{1, 2, 3, 5}));
}

TEST_F(GridAccessibleTest, ACellLiesWhereItIsDrawnAndOffScreenWhenScrolledAway)
{
    QAccessibleInterface* shown = CellAt(2, 1);
    const QRect drawn = grid.CellRect(2, 1).ToQRect();
    EXPECT_EQ(shown->rect(), QRect(grid.viewport()->mapToGlobal(drawn.topLeft()), drawn.size()));
    EXPECT_FALSE(shown->state().offscreen);
    EXPECT_EQ(table->childAt(shown->rect().center().x(), shown->rect().center().y()), shown);

    QAccessibleInterface* below = CellAt(2, 5);
    EXPECT_TRUE(below->rect().isEmpty());
    EXPECT_TRUE(below->state().offscreen);
    grid.SetTopRow(4);
    EXPECT_FALSE(below->rect().isEmpty());
    EXPECT_FALSE(below->state().offscreen);
    EXPECT_TRUE(shown->state().offscreen);
}

TEST_F(GridAccessibleTest, ACellOutsideTheCountsIsInvalidUntilTheGridGrowsBack)
{
    QAccessibleInterface* last = CellAt(3, 5);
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
    grid.SetCells(0, 4, QString());
    EXPECT_EQ(GridAccessible::EditorName(grid, 1, 4), QStringLiteral("値"));
}

}  // namespace
