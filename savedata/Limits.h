#pragma once

#include "savedata/FieldView.h"
#include "savedata/NameTables.h"

#include <array>
#include <cstdint>
#include <optional>

namespace savedata {

// The largest mastery, in percent: what the mastery box takes and the all-masteries command writes.
inline constexpr std::uint32_t kFullMastery = 100;

// What each edit box txtValue1..txtValue10 takes, one row a box: the characters it accepts (the form
// builds the box with it) and the largest value it keeps. The window clamps every change of a box to
// that value; the walks rely on the clamp when they put values into boxes, and the companion's
// documents state it as the box's limit.
struct BoxRule {
    int box;  // its Tag
    int textLength;
    std::uint32_t largest;
};
inline constexpr std::array<BoxRule, kBoxCount> kBoxRules{{
    {kMasteryBox, 3, kFullMastery},
    {kBoxX, 3, 255},
    {kBoxY, 3, 255},
    {kBoxZ, 5, 65535},
    {kHoursBox, 3, 255},
    {kMinutesBox, 3, 255},
    {kMoneyBox, 9, 16777215},
    {kFoodBox, 5, 60000},
    {kEncounterBox, 9, 16777215},
    {kItemCountBox, 2, 15},
}};

// The largest value of each box by its Tag (index 0 is unused), read from kBoxRules.
inline constexpr std::array<std::uint32_t, kBoxCount + 1> kEditBoxLimits = [] {
    std::array<std::uint32_t, kBoxCount + 1> limits{};  // no box has Tag 0
    for (const BoxRule& rule : kBoxRules)
        limits[static_cast<std::size_t>(rule.box)] = rule.largest;
    return limits;
}();

// The row of the box with this Tag; nullptr for a Tag no box has.
constexpr const BoxRule* BoxRuleOf(int tag)
{
    for (const BoxRule& rule : kBoxRules) {
        if (rule.box == tag)
            return &rule;
    }
    return nullptr;
}

// The limit of the box with this Tag; nullopt for Tag 0 or above 10 (such a box is left as typed).
constexpr std::optional<std::uint32_t> EditBoxLimit(int tag)
{
    if (tag < 1 || tag >= static_cast<int>(kEditBoxLimits.size()))
        return std::nullopt;
    return kEditBoxLimits[static_cast<std::size_t>(tag)];
}

// The limits of a grid cell: how many characters its in-place editor takes and the largest value a
// finished edit keeps. Every front end that takes a typed value for a cell clamps it with these.
struct CellRule {
    int editorLength;       // characters the in-place editor accepts
    std::uint32_t largest;  // a finished edit is clamped to this
};

namespace cell_limits {

inline constexpr auto kLargestItemCode = static_cast<std::uint32_t>(ItemNames.size() - 1);  // 319

struct RowRange {
    int first;
    int last;
    CellRule rule;
};
// Rows of sGrid1 and sGrid2, one rule for both; the companion grid simply has no rows past 19.
inline constexpr std::array<RowRange, 7> kStatRows{{
    {kCurrentHpRow, kMaxTpRow, {5, 65535}},                          // current/max HP and TP
    {kExperienceRow, kExperienceRow, {7, 9999999}},                  // EXP
    {kStrengthRow, kStrengthRow, {5, 65535}},                        // STR
    {kFirstEquipmentRow, kLastEquipmentRow, {3, kLargestItemCode}},  // equipment codes
    {kStarsRow, kStarsRow, {1, 8}},                                  // number of stars
    {kLevelRow, kLevelRow, {3, 255}},                                // LV
    {kConstitutionRow, kLastRangeRow, {3, 255}},                     // CON .. evasion, the range values
}};
inline constexpr CellRule kOtherRow{3, 255};

struct InventoryColumn {
    int col;
    CellRule rule;
};
// Columns of sGrid3: the item code and the count; the name column takes no edit.
inline constexpr std::array<InventoryColumn, 2> kInventoryColumns{{
    {kCodeColumn, {3, kLargestItemCode}},
    {kCountColumn, {2, 15}},
}};

}  // namespace cell_limits

// The rule of a row of the character grids (sGrid1, sGrid2); row 0 and unknown rows fall under the
// rule of row 1.
constexpr CellRule StatRowRule(int row)
{
    for (const cell_limits::RowRange& range : cell_limits::kStatRows) {
        if (row >= range.first && row <= range.last)
            return range.rule;
    }
    return cell_limits::kOtherRow;
}

// The rule of a cell of grid 1..3 (sGrid1..sGrid3); nullopt for a column of the inventory grid that
// takes no edit. The character grids go by row alone.
constexpr std::optional<CellRule> CellRuleOf(int grid, int col, int row)
{
    if (grid != kInventoryGrid)
        return StatRowRule(row);
    for (const cell_limits::InventoryColumn& column : cell_limits::kInventoryColumns) {
        if (column.col == col)
            return column.rule;
    }
    return std::nullopt;
}

}  // namespace savedata
