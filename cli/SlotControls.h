#pragma once

// The controls of the window that the companion reads and fills, by the numbers FieldView takes.
namespace savecli::controls {

inline constexpr int kLeadGrid = 1, kCompanionGrid = 2, kInventoryGrid = 3;
inline constexpr int kValueColumn = 1, kCountColumn = 2, kNameColumn = 3;
inline constexpr int kMasteryBox = 1, kBoxX = 2, kBoxY = 3, kBoxZ = 4, kHoursBox = 5, kMinutesBox = 6,
                     kMoneyBox = 7, kFoodBox = 8, kEncounterBox = 9;
inline constexpr int kLevelRow = 1, kFirstEquipmentRow = 13, kFirstRangeRow = 20, kStarsRow = 24;
inline constexpr int kLeadSoubiLabel = 1, kCompanionSoubiLabel = 8;

}  // namespace savecli::controls
