/*
 * Splits a grid's texts between a dense array for cells inside the counts and a hash for those
 * beyond them. Reads and stores choose the place by comparing the indices with the counts, so a
 * text must always lie on the side that the current counts say. Resize restores that rule by
 * moving texts both ways.
 */
#include "platform/CellTexts.h"

#include <cstddef>
#include <utility>

namespace {

// The column takes the high 32 bits and the row the low ones: column 2, row 5 gives 0x200000005.
qint64 CellKey(int col, int row) { return (static_cast<qint64>(col) << 32) | static_cast<quint32>(row); }
int KeyCol(qint64 key) { return static_cast<int>(key >> 32); }
int KeyRow(qint64 key) { return static_cast<int>(key & 0xFFFFFFFF); }
// Where a cell inside counts of `cols` columns keeps its text: row by row.
std::size_t InsideIndex(int col, int row, int cols)
{
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(col);
}

}  // namespace

CellTexts::CellTexts(int cols, int rows)
    : cols_(cols), rows_(rows), inside_(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows))
{}

const QString* CellTexts::TextOf(int col, int row) const
{
    if (col < 0 || row < 0)
        return nullptr;
    if (col < cols_ && row < rows_) {
        const QString& text = inside_[InsideIndex(col, row, cols_)];
        return text.isNull() ? nullptr : &text;
    }
    const auto found = outside_.constFind(CellKey(col, row));
    return found == outside_.cend() ? nullptr : &*found;
}

bool CellTexts::Store(int col, int row, const QString& text)
{
    if (col < 0 || row < 0)
        return false;
    // An empty string becomes a null one here, because TextOf and Resize recognise an empty cell
    // by isNull().
    if (col < cols_ && row < rows_)
        inside_[InsideIndex(col, row, cols_)] = text.isEmpty() ? QString() : text;
    else if (text.isEmpty())
        outside_.remove(CellKey(col, row));
    else
        outside_.insert(CellKey(col, row), text);
    return true;
}

void CellTexts::Resize(int cols, int rows)
{
    std::vector<QString> inside(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows));
    // Runs before the array's leavers enter the hash, so it walks only cells that were outside the
    // old counts.
    for (auto it = outside_.begin(); it != outside_.end();) {
        const int col = KeyCol(it.key()), row = KeyRow(it.key());
        if (col < cols && row < rows) {
            inside[InsideIndex(col, row, cols)] = std::move(it.value());
            it = outside_.erase(it);
        } else {
            ++it;
        }
    }
    for (int row = 0; row < rows_; ++row) {
        for (int col = 0; col < cols_; ++col) {
            QString& text = inside_[InsideIndex(col, row, cols_)];
            if (text.isNull())
                continue;
            // From 3 columns by 2 rows to 2 by 4, cell (1, 1) moves from index 4 to 3, while (2,
            // 1) goes to the hash.
            if (col < cols && row < rows)
                inside[InsideIndex(col, row, cols)] = std::move(text);
            else
                outside_.insert(CellKey(col, row), std::move(text));
        }
    }
    inside_ = std::move(inside);
    cols_ = cols;
    rows_ = rows;
}
