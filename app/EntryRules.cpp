#include "app/EntryRules.h"

#include "savedata/NameTables.h"

#include <array>

namespace EntryRules {

namespace {

constexpr std::uint32_t kLargestItemCode = savedata::ItemNames.size() - 1;  // 319

struct RowRange {
    int first;
    int last;
    CellRule rule;
};

// Rows of sGrid1 and sGrid2, one rule for both; the companion grid simply has no rows past 19.
constexpr std::array<RowRange, 7> kStatRows{{
    {2, 5, {5, 65535}},                                           // current/max HP and TP
    {6, 6, {7, 9999999}},                                         // EXP
    {7, 7, {5, 65535}},                                           // STR
    {kFirstEquipmentRow, kLastEquipmentRow, {3, kLargestItemCode}},  // equipment codes
    {24, 24, {1, 8}},                                             // number of stars
    {1, 1, {3, 255}},                                             // LV
    {8, 23, {3, 255}},                                            // CON .. evasion, the range values
}};
constexpr CellRule kOtherRow{3, 255};

struct InventoryColumn {
    int col;
    CellRule rule;
};
constexpr std::array<InventoryColumn, 2> kInventoryColumns{{
    {kInventoryCodeCol, {3, kLargestItemCode}},
    {kInventoryCountCol, {2, 15}},
}};

struct SoubiOffset {
    int gridTag;
    int offset;  // label number = row + offset
};
// sGrid1 rows 13..19 name lblSoubi1..7, sGrid2 rows 13..19 lblSoubi8..14.
constexpr std::array<SoubiOffset, 2> kSoubiOffsets{{{1, -12}, {2, -5}}};

}  // namespace

CellRule StatRowRule(int row)
{
    for (const RowRange& range : kStatRows) {
        if (row >= range.first && row <= range.last)
            return range.rule;
    }
    return kOtherRow;
}

std::optional<CellRule> RuleOf(int gridTag, int col, int row)
{
    if (gridTag != kInventoryGridTag)
        return StatRowRule(row);
    for (const InventoryColumn& column : kInventoryColumns) {
        if (column.col == col)
            return column.rule;
    }
    return std::nullopt;
}

bool IsEquipmentRow(int row)
{
    return row >= kFirstEquipmentRow && row <= kLastEquipmentRow;
}

std::optional<int> SoubiLabelNumber(int gridTag, int row)
{
    if (!IsEquipmentRow(row))
        return std::nullopt;
    for (const SoubiOffset& entry : kSoubiOffsets) {
        if (entry.gridTag == gridTag)
            return row + entry.offset;
    }
    return std::nullopt;
}

}  // namespace EntryRules
