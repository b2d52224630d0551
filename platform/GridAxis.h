#pragma once
// The geometry of one axis of a grid, its columns or its rows, as Qt keeps it in a header view
// apart from the widget: the sizes of the cells, the fixed ones pinned at the start, the first
// scrollable one shown, and where each lands in a viewport of a given extent. A view over the grid's
// own numbers, made when asked, so that it never holds a copy of them.

#include "platform/Types.h"

#include <span>
#include <vector>

class GridAxis {
public:
    enum Direction { Cols, Rows };
    // A cell shown in the viewport: its index, where it starts and its size.
    struct Span {
        int index;
        int start;
        int size;
    };

    // The width of the line after each cell of a direction. The Windows grid leaves no room for the
    // lines of a direction whose both options are off.
    static int LineWidth(Direction direction, TGridOptions options, int gridLineWidth);

    // `sizes` holds the size of each cell; a cell beyond it has `defaultSize`.
    GridAxis(int count, int fixed, int first, std::span<const int> sizes, int defaultSize, int lineWidth, int extent);

    int SizeOf(int index) const;
    int LineWidth() const { return lineWidth_; }
    // The cells shown: the fixed ones, then from the first scrollable one, while they start inside.
    std::vector<Span> VisibleSpans() const;
    // Where the cell starts in the viewport; -1 for a cell that is not shown.
    int CellStart(int index) const;
    // Scrollable cells that fit wholly in the viewport from the first one shown.
    int FullyVisibleCount() const;
    // The first scrollable cell that shows index as the last wholly visible cell.
    int FirstShowingLast(int index) const;
    // The first scrollable cell that shows the rest of the axis to its end.
    int MaxFirst() const;

private:
    int count_;
    int fixed_;
    int first_;
    std::span<const int> sizes_;
    int defaultSize_;
    int lineWidth_;
    int extent_;
};
