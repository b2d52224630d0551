/*
 * Works out where the cells of one grid axis land in the viewport and how far it can scroll. Each
 * method walks from position 0 over the fixed cells, then from the first scrollable one, adding
 * size and line width, so all must step alike. The sizes are only viewed, so their storage must
 * outlive the object.
 */
#include "platform/GridAxis.h"

#include <algorithm>

int GridAxis::LineWidth(Direction direction, TGridOptions options, int gridLineWidth)
{
    // Either option makes room after every cell, fixed or not.
    const bool lines = direction == Cols ? (options.contains(goFixedVertLine) || options.contains(goVertLine))
                                         : (options.contains(goFixedHorzLine) || options.contains(goHorzLine));
    return lines ? gridLineWidth : 0;
}

GridAxis::GridAxis(int count, int fixed, int first, std::span<const int> sizes, int defaultSize, int lineWidth,
                   int extent)
    : count_(count), fixed_(fixed), first_(first), sizes_(sizes), defaultSize_(defaultSize), lineWidth_(lineWidth),
      extent_(extent)
{}

int GridAxis::SizeOf(int index) const
{
    if (index < 0 || index >= static_cast<int>(sizes_.size()))
        return defaultSize_;
    return sizes_[static_cast<std::size_t>(index)];
}

std::vector<GridAxis::Span> GridAxis::VisibleSpans() const
{
    std::vector<Span> spans;
    int pos = 0;
    for (int i = 0; i < fixed_ && pos < extent_; ++i) {
        spans.push_back({i, pos, SizeOf(i)});
        pos += SizeOf(i) + lineWidth_;
    }
    for (int i = first_; i < count_ && pos < extent_; ++i) {
        spans.push_back({i, pos, SizeOf(i)});
        pos += SizeOf(i) + lineWidth_;
    }
    return spans;
}

int GridAxis::CellStart(int index) const
{
    if (index < 0 || index >= count_)
        return -1;
    int pos = 0;
    for (int i = 0; i < fixed_; ++i) {
        if (i == index)
            return pos < extent_ ? pos : -1;
        pos += SizeOf(i) + lineWidth_;
    }
    if (index < first_)
        return -1;
    for (int i = first_; i < index; ++i) {
        pos += SizeOf(i) + lineWidth_;
        if (pos >= extent_)
            return -1;
    }
    return pos < extent_ ? pos : -1;
}

int GridAxis::FullyVisibleCount() const
{
    int pos = 0;
    for (int i = 0; i < fixed_; ++i)
        pos += SizeOf(i) + lineWidth_;
    int n = 0;
    // A cell's trailing line need not fit.
    for (int i = first_; i < count_ && pos + SizeOf(i) <= extent_; ++i) {
        pos += SizeOf(i) + lineWidth_;
        ++n;
    }
    return n;
}

int GridAxis::FirstShowingLast(int index) const
{
    int avail = extent_;
    for (int i = 0; i < fixed_; ++i)
        avail -= SizeOf(i) + lineWidth_;
    int first = index;
    int used = SizeOf(index);
    while (first - 1 >= fixed_ && used + lineWidth_ + SizeOf(first - 1) <= avail) {
        used += lineWidth_ + SizeOf(first - 1);
        --first;
    }
    return first;
}

int GridAxis::MaxFirst() const { return std::max(fixed_, FirstShowingLast(count_ - 1)); }
