#pragma once

#include <array>
#include <cstdint>

// The stat presets of the six buttons "能力推奨", "能力最強", "能力最弱": values for rows 1..12 of a
// character grid. A button's Tag finds its row of the buttons' table: the grid and the preset.
namespace Presets {

inline constexpr int kRows = 12;
using Values = std::array<std::uint32_t, kRows>;  // index 0 is row 1

int GridNumberOf(int buttonTag);        // 1 or 2 for the six buttons; 0 for a Tag no button has
const Values& PresetOf(int buttonTag);  // 1, 4 recommended; 2, 5 strongest; any other weakest

}  // namespace Presets
