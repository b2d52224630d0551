#pragma once

#include <cstdint>
#include <optional>

// The limits of typed values in the three grids: how many characters a cell's in-place editor takes
// and the largest value a finished edit keeps. The edit boxes' limits are savedata's kEditBoxLimits.
namespace EntryRules {

struct CellRule {
    int editorLength;       // characters the in-place editor accepts
    std::uint32_t largest;  // a finished edit is clamped to this
};

// Grid Tags: 1 sGrid1 (lead character), 2 sGrid2 (companion), 3 sGrid3 (inventory).
inline constexpr int kInventoryGridTag = 3;
inline constexpr int kInventoryCodeCol = 1;
inline constexpr int kInventoryCountCol = 2;
inline constexpr int kInventoryNameCol = 3;
inline constexpr int kStatValueCol = 1;
inline constexpr int kFirstEquipmentRow = 13;  // rows 13..19 of both character grids hold item codes
inline constexpr int kLastEquipmentRow = 19;

// The rule of a cell; nullopt for a column of the inventory grid that takes no edit. The character
// grids go by row alone (row 0 and unknown rows fall under the rule of row 1).
std::optional<CellRule> RuleOf(int gridTag, int col, int row);

// The rule of a row of the character grids (sGrid1, sGrid2).
CellRule StatRowRule(int row);

// The label showing the item name of an equipment row, by grid Tag: lblSoubi<row + offset>.
std::optional<int> SoubiLabelNumber(int gridTag, int row);

bool IsEquipmentRow(int row);

}  // namespace EntryRules
