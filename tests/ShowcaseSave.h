// A save that looks like one from a game in progress: what the README's pictures and the look
// tests show, so that every page has numbers, names and check marks to draw.
#pragma once

#include "savedata/SaveFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <utility>
#include <vector>

namespace showcase {

inline void Put(std::vector<std::uint8_t>& bytes, std::size_t at, unsigned value, int width)
{
    for (int k = 0; k < width; ++k)
        bytes[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(value >> (8 * k));
}

// Slot 1 of a player some forty levels in, with a companion, a stocked inventory and a few events.
inline std::vector<std::uint8_t> ShowcaseSave()
{
    std::vector<std::uint8_t> bytes(8192, 0);
    const std::size_t s = savedata::kImageOffset;
    std::copy(savedata::kSlotSignature.begin(), savedata::kSlotSignature.end(), bytes.begin() + s);
    // The rows group the fields that the comments name; the formatter would split them.
    // clang-format off
    const std::initializer_list<std::pair<std::size_t, std::pair<unsigned, int>>> fields = {
        {8, {13, 1}}, {9, {41, 1}}, {12, {1520, 3}},                                  // time, encounters
        {73, {1850, 2}}, {77, {1764, 2}}, {79, {420, 2}}, {83, {388, 2}}, {85, {42, 1}},  // HP, TP, level
        {86, {185, 2}}, {88, {120, 1}}, {89, {95, 1}}, {90, {61, 1}}, {91, {48, 1}}, {92, {57, 1}},
        {93, {128, 2}}, {95, {190, 2}}, {97, {202, 2}}, {99, {222, 2}}, {101, {229, 2}},  // equipment
        {103, {80, 2}}, {105, {99, 2}}, {107, {345678, 3}},
        {550, {85, 1}},                                                                // mastery of skill 0
        {1209, {0x0001FF, 3}},                                                         // valuables
        {2299, {3, 2}}, {2301, {120, 1}}, {2302, {88, 1}}, {2303, {123456, 3}}, {2343, {1200, 2}},
        {2354, {1, 1}}, {2362, {5, 1}},                                                // past world, title
        // Companion position 2: Mint (character code 2), with her spell-kind bit.
        {118, {2, 1}}, {119, {1, 1}}, {120, {1210, 2}}, {124, {1180, 2}}, {126, {610, 2}}, {130, {590, 2}},
        {132, {40, 1}}, {133, {74, 2}}, {135, {81, 1}}, {136, {88, 1}}, {137, {70, 1}}, {138, {55, 1}},
        {139, {50, 1}}, {140, {159, 2}}, {142, {193, 2}}, {146, {218, 2}}, {150, {81, 2}}, {154, {301234, 3}},
    };
    // clang-format on
    for (const auto& [offset, value] : fields)
        Put(bytes, s + offset, value.first, value.second);
    for (std::size_t skill = 0; skill < 9; ++skill)
        bytes[s + 353 + skill] = 1;
    for (std::size_t spell = 0; spell < 10; ++spell)
        bytes[s + 390 + spell] = 1;
    const unsigned inventory[][2] = {{242, 15}, {243, 12}, {244, 9}, {236, 8}, {237, 3}, {241, 5}, {245, 10},
                                     {246, 7},  {247, 4},  {249, 2}, {251, 1}, {61, 6},  {62, 3},  {68, 1},
                                     {103, 1},  {114, 1},  {144, 1}, {156, 1}, {180, 1}, {199, 1}, {210, 1}};
    for (std::size_t i = 0; i < std::size(inventory); ++i) {
        bytes[s + 569 + i] = static_cast<std::uint8_t>(inventory[i][0]);
        bytes[s + 889 + i] = static_cast<std::uint8_t>(inventory[i][1]);
    }
    return bytes;
}

}  // namespace showcase
