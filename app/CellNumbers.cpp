#include "app/CellNumbers.h"

#include "app/Utf8.h"
#include "savedata/TextNumber.h"

#include <limits>

void CellNumbers::Write(TStringGrid& grid, int col, int row, const QString& text, std::optional<std::uint32_t> value)
{
    const quint64 before = grid.TextsVersion();
    grid.SetCells(col, row, text);
    const bool alone = grid.TextsVersion() == before + 1;  // no handler changed cells meanwhile
    if (epoch_ == 0 || before != version_ || !alone)
        Restart(grid);
    else
        version_ = grid.TextsVersion();
    // A number beyond the signed 32-bit range shows a text that reads back as 0, not as itself.
    constexpr std::uint32_t kLargestReadBack = std::numeric_limits<std::int32_t>::max();
    if (const std::size_t index = IndexOf(grid, col, row); alone && index != kOutside)
        entries_[index] = value && *value <= kLargestReadBack ? Entry{epoch_, *value} : Entry{};
}

void CellNumbers::Restart(const TStringGrid& grid)
{
    version_ = grid.TextsVersion();
    const std::size_t cells = static_cast<std::size_t>(grid.ColCount()) * static_cast<std::size_t>(grid.RowCount());
    // Epoch 0 marks an entry as unknown, so when the count comes round to it every entry is cleared.
    if (++epoch_ == 0) {
        entries_.assign(cells, Entry{});
        epoch_ = 1;
    }
    entries_.resize(cells);
}

std::uint32_t CellNumbers::Parse(const TStringGrid& grid, int col, int row, std::size_t index)
{
    const std::uint32_t value = savedata::TextToValue(Utf16(grid.CellsView(col, row)));
    if (index != kOutside)
        entries_[index] = {epoch_, value};
    return value;
}
