#include "platform/StringGrid.h"

#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Sized like the inventory grid: four columns that fit the width, many rows that do not.
struct ScrollBarCase {
    int widths[4];
    bool horizontalShown;
};

class ScrollBars : public ::testing::TestWithParam<ScrollBarCase> {};

TEST_P(ScrollBars, AppearOnlyWhereTheCellsDoNotFit)
{
    TStringGrid grid;
    grid.resize(245, 157);
    grid.SetColCount(4);
    grid.SetRowCount(321);
    grid.SetFixedCols(1);
    grid.SetFixedRows(1);
    grid.SetDefaultRowHeight(16);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    // Widths set after the grid is shown, so a bar shown for the earlier widths must go again.
    for (int c = 0; c < 4; ++c)
        grid.SetColWidths(c, GetParam().widths[c]);
    QCoreApplication::processEvents();

    EXPECT_EQ(grid.horizontalScrollBar()->isVisible(), GetParam().horizontalShown);
    EXPECT_TRUE(grid.verticalScrollBar()->isVisible());
    EXPECT_EQ(grid.TopRow(), 1);
    EXPECT_EQ(grid.LeftCol(), 1);
}

INSTANTIATE_TEST_SUITE_P(Widths, ScrollBars,
                         ::testing::Values(ScrollBarCase{{54, 32, 31, 104}, false},
                                           ScrollBarCase{{54, 90, 90, 104}, true}));

}  // namespace
