#pragma once

#include <cstdint>
#include <optional>

// Where the window's grids keep the values that typing enters. The limits themselves (editor length,
// largest value) are savedata's CellRuleOf and StatRowRule, beside the edit boxes' kEditBoxLimits, so
// that every front end clamps a typed value by one table.
namespace EntryRules {

// Grid Tags: 1 sGrid1 (lead character), 2 sGrid2 (companion), 3 sGrid3 (inventory).
inline constexpr int kInventoryGridTag = 3;
inline constexpr int kInventoryCodeCol = 1;
inline constexpr int kInventoryCountCol = 2;
inline constexpr int kInventoryNameCol = 3;
inline constexpr int kStatValueCol = 1;
inline constexpr int kFirstEquipmentRow = 13;  // rows 13..19 of both character grids hold item codes
inline constexpr int kLastEquipmentRow = 19;

// The label showing the item name of an equipment row, by grid Tag: lblSoubi<row + offset>.
std::optional<int> SoubiLabelNumber(int gridTag, int row);

bool IsEquipmentRow(int row);

}  // namespace EntryRules
