#pragma once

#include "platform/StringGrid.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// The numbers a grid's cells show, as the walks last wrote or read them, for as long as nothing else
// has changed the grid's texts. A store right after a load (a save, a slot switch) then reads the
// numbers from one small array instead of parsing some 700 texts spread over the heap; any other
// change of the grid's texts (typing, a preset, the inventory keys) forgets them all, and the next
// reads parse the texts again.
class CellNumbers {
public:
    // The number cell (col, row) shows, by the display rule: remembered, or read from its text.
    std::uint32_t Read(const TStringGrid& grid, int col, int row)
    {
        Follow(grid);
        const std::size_t index = IndexOf(grid, col, row);
        if (index != kOutside && entries_[index].epoch == epoch_)
            return entries_[index].value;
        return Parse(grid, col, row, index);
    }
    // Sets the cell's text through the grid; `value` is the number the text shows, if it is one.
    void Write(TStringGrid& grid, int col, int row, const QString& text, std::optional<std::uint32_t> value);

private:
    struct Entry {
        std::uint32_t epoch = 0;  // the entry holds while it is of the current epoch; 0 never is
        std::uint32_t value = 0;
    };
    static constexpr std::size_t kOutside = static_cast<std::size_t>(-1);

    // Starts a new epoch, which forgets every entry, when the grid's texts have changed since. A
    // change of the grid's counts changes its texts' version too, so the entries always match them.
    void Follow(const TStringGrid& grid)
    {
        if (grid.TextsVersion() != version_ || epoch_ == 0)
            Restart(grid);
    }
    void Restart(const TStringGrid& grid);
    std::uint32_t Parse(const TStringGrid& grid, int col, int row, std::size_t index);
    // The entry of a cell, or kOutside for a cell outside the grid's counts.
    static std::size_t IndexOf(const TStringGrid& grid, int col, int row)
    {
        if (col < 0 || row < 0 || col >= grid.ColCount() || row >= grid.RowCount())
            return kOutside;
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(grid.ColCount()) + static_cast<std::size_t>(col);
    }

    quint64 version_ = 0;      // the grid's TextsVersion that the entries of the epoch hold for
    std::uint32_t epoch_ = 0;  // nothing is known until the first Follow starts an epoch
    std::vector<Entry> entries_;  // by cell, row by row, inside the grid's counts
};
