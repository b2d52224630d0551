#pragma once

#include "savedata/FieldView.h"

namespace savedata {

// How many of its repeated things the window shows: the companion positions that rdoChara2..5 select
// (their Tags, kFirstCompanion..kLastCompanion), the equipment slots of a party record (rows
// kFirstEquipmentRow..kLastEquipmentRow), and the places of the inventory, rows 1..320 of sGrid3.
inline constexpr int kCompanionPositions = kLastCompanion - kFirstCompanion + 1;
inline constexpr int kEquipmentSlots = kLastEquipmentRow - kFirstEquipmentRow + 1;
inline constexpr int kInventoryPlaces = 320;

}  // namespace savedata
