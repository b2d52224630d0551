// The geometry of a grid's axis, without a widget: which cells a viewport shows, where each starts,
// and how far the scrollable ones may go.
#include "platform/GridAxis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct AxisCase {
    const char* name;
    int count, fixed, first;
    std::vector<int> sizes;
    int defaultSize, lineWidth, extent;
    std::vector<int> shownStarts;  // VisibleSpans' starts, by cell index (-1: not shown), for 0..count-1
    int fullyVisible;
    int maxFirst;
};

std::vector<int> Starts(const GridAxis& axis, int count)
{
    std::vector<int> starts(static_cast<std::size_t>(count), -1);
    for (const GridAxis::Span& span : axis.VisibleSpans()) {
        EXPECT_EQ(span.size, axis.SizeOf(span.index)) << "cell " << span.index;
        starts.at(static_cast<std::size_t>(span.index)) = span.start;
    }
    return starts;
}

class GridAxisTest : public ::testing::TestWithParam<AxisCase> {};

TEST_P(GridAxisTest, ShowsPlacesAndScrollsItsCells)
{
    const AxisCase& c = GetParam();
    const GridAxis axis(c.count, c.fixed, c.first, c.sizes, c.defaultSize, c.lineWidth, c.extent);
    EXPECT_EQ(Starts(axis, c.count), c.shownStarts);
    // A cell starts where the visible spans put it, and nowhere when they leave it out.
    for (int i = -1; i <= c.count; ++i) {
        const bool inside = i >= 0 && i < c.count;
        EXPECT_EQ(axis.CellStart(i), inside ? c.shownStarts[static_cast<std::size_t>(i)] : -1) << "cell " << i;
    }
    EXPECT_EQ(axis.FullyVisibleCount(), c.fullyVisible);
    EXPECT_EQ(axis.MaxFirst(), c.maxFirst);
    // From MaxFirst the last cell is wholly shown, and from one cell earlier it is not.
    const GridAxis atMax(c.count, c.fixed, c.maxFirst, c.sizes, c.defaultSize, c.lineWidth, c.extent);
    const int last = c.count - 1;
    if (c.maxFirst > c.fixed) {
        EXPECT_LE(atMax.CellStart(last) + atMax.SizeOf(last), c.extent);
        const GridAxis before(c.count, c.fixed, c.maxFirst - 1, c.sizes, c.defaultSize, c.lineWidth, c.extent);
        const int start = before.CellStart(last);
        EXPECT_TRUE(start < 0 || start + before.SizeOf(last) > c.extent);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Axes, GridAxisTest,
    ::testing::Values(
        // One fixed cell of 10, lines of 1: cells 3, 4, 5 follow it; 5 starts inside but is cut.
        AxisCase{"ScrolledWithACutCell",
                 10,
                 1,
                 3,
                 std::vector<int>(10, 10),
                 10,
                 1,
                 35,
                 {0, -1, -1, 11, 22, 33, -1, -1, -1, -1},
                 2,
                 8},
        // Sizes of their own, the cells past the list at the default size; no lines.
        AxisCase{"OwnSizesAndDefault", 6, 1, 1, {5, 7, 3}, 20, 0, 40, {0, 5, 12, 15, 35, -1}, 3, 5},
        // Everything fits: nothing to scroll.
        AxisCase{"AllFit", 3, 1, 1, {10, 10, 10}, 10, 1, 1000, {0, 11, 22}, 2, 1},
        // No fixed cells, a thick line.
        AxisCase{"NoFixedCells", 5, 0, 0, std::vector<int>(5, 8), 8, 3, 30, {0, 11, 22, -1, -1}, 3, 2},
        // The viewport is narrower than the fixed cells: only what starts inside is shown.
        AxisCase{
            "NarrowerThanTheFixedCells", 6, 3, 3, std::vector<int>(6, 10), 10, 1, 15, {0, 11, -1, -1, -1, -1}, 0, 5}),
    [](const ::testing::TestParamInfo<AxisCase>& param) { return std::string(param.param.name); });

TEST(GridAxisLineTest, ADirectionWithoutLineOptionsLeavesNoRoomForLines)
{
    struct Case {
        TGridOptions options;
        int cols, rows;
    };
    const Case cases[] = {
        {{}, 0, 0},
        {{goVertLine}, 2, 0},
        {{goFixedVertLine}, 2, 0},
        {{goHorzLine}, 0, 2},
        {{goFixedHorzLine}, 0, 2},
        {{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine}, 2, 2},
        {{goEditing, goRowSelect}, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GridAxis::LineWidth(GridAxis::Cols, c.options, 2), c.cols);
        EXPECT_EQ(GridAxis::LineWidth(GridAxis::Rows, c.options, 2), c.rows);
    }
}

}  // namespace
