#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace savedata {

// Largest value of each edit box txtValue1..txtValue10, by its Tag (index 0 is unused). The window
// clamps every change of a box to it; the walks rely on that clamp when they put values into boxes.
inline constexpr std::array<std::uint32_t, 11> kEditBoxLimits{
    0,         // no box has Tag 0
    100,       // txtValue1  mastery %
    255,       // txtValue2  position X
    255,       // txtValue3  position Y
    65535,     // txtValue4  position Z
    255,       // txtValue5  time, hours
    255,       // txtValue6  time, minutes
    16777215,  // txtValue7  money
    60000,     // txtValue8  food
    16777215,  // txtValue9  encounter value
    15,        // txtValue10 count for every held item
};

// The limit of the box with this Tag; nullopt for Tag 0 or above 10 (such a box is left as typed).
constexpr std::optional<std::uint32_t> EditBoxLimit(int tag) {
    if (tag < 1 || tag >= static_cast<int>(kEditBoxLimits.size())) return std::nullopt;
    return kEditBoxLimits[static_cast<std::size_t>(tag)];
}

}  // namespace savedata
