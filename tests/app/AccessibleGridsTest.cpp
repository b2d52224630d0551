// The form's three grids as assistive technology reads them: tables named by their pages, headed
// by the stat labels and item places and by the column captions, every cell named by what it shows.
#include "FormFixture.h"
#include "platform/GridAccessible.h"

#include <QAccessible>

namespace {

class AccessibleGridsTest : public FormTest {
protected:
    QAccessibleInterface* TableOf(int n) const { return QAccessible::queryAccessibleInterface(Grid(n)); }
};

TEST_F(AccessibleGridsTest, EachGridIsATableNamedByItsPageWithItsHeaders)
{
    struct Case {
        int grid;
        const char* name;
        int rows, columns;
        std::vector<const char*> columnHeaders;
        const char* firstRowHeader;
        const char* lastRowHeader;
    };
    const Case cases[] = {
        {1, "クレス設定", 24, 1, {"値"}, "LV", "★の数"},
        {2, "仲間キャラ設定", 19, 1, {"値"}, "LV", "そのた2"},
        {3, "イベント・アイテム", 320, 3, {"Code", "数", "アイテム名"}, "持物001", "持物320"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QAccessibleInterface* table = TableOf(c.grid);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->role(), QAccessible::Table);
        EXPECT_EQ(table->text(QAccessible::Name), QString::fromUtf8(c.name));
        QAccessibleTableInterface* t = table->tableInterface();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->rowCount(), c.rows);
        EXPECT_EQ(t->columnCount(), c.columns);
        for (int col = 0; col < c.columns; ++col)
            EXPECT_EQ(t->columnDescription(col), QString::fromUtf8(c.columnHeaders[static_cast<std::size_t>(col)]));
        EXPECT_EQ(t->rowDescription(0), QString::fromUtf8(c.firstRowHeader));
        EXPECT_EQ(t->rowDescription(c.rows - 1), QString::fromUtf8(c.lastRowHeader));
    }
}

TEST_F(AccessibleGridsTest, EveryCellReadsAsTheGridShowsIt)
{
    Open(SrmBuilder().Pattern().WriteTo(dir, "pattern.srm"));
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        TStrColGrid* grid = Grid(n);
        QAccessibleTableInterface* t = TableOf(n)->tableInterface();
        for (int row = 0; row < t->rowCount(); ++row) {
            for (int col = 0; col < t->columnCount(); ++col) {
                QAccessibleInterface* cell = t->cellAt(row, col);
                ASSERT_NE(cell, nullptr);
                ASSERT_EQ(cell->text(QAccessible::Name), grid->Cells(col + 1, row + 1)) << row << "," << col;
            }
        }
    }
    // The pattern gives the inventory's names: the reading is of real items, not of empty places.
    EXPECT_NE(TableOf(3)->tableInterface()->cellAt(0, 2)->text(QAccessible::Name), QString());
}

}  // namespace
