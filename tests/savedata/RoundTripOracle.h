#pragma once
// What a load followed by a store without an edit does to a slot: the round-trip property of the
// field map, shared by the round-trip test and the field map's fuzz target.
#include "savedata/SaveFile.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace savedata {

using SlotBytes = std::array<std::uint8_t, kSlotSize>;

inline std::uint32_t SlotWord(const SlotBytes& s, int at)
{
    return s[static_cast<std::size_t>(at)] | s[static_cast<std::size_t>(at) + 1] << 8;
}

// The oracle: every byte that a Load followed by a Store without an edit may change, and how. Every
// other byte of the slot, and every byte of the other two slots, must stay as it was.
inline SlotBytes ExpectedAfterRoundTrip(const SlotBytes& before, int companionNo)
{
    SlotBytes e = before;
    auto at = [&e](int offset) -> std::uint8_t& { return e[static_cast<std::size_t>(offset)]; };
    auto was = [&before](int offset) { return before[static_cast<std::size_t>(offset)]; };

    // Valuables: bits 21..23 of the 24-bit field at 1209 belong to no item and are cleared.
    at(1211) &= 0x1F;

    // Food: the sum of the three words, shown at most 62000 and held to 60000 by its box, is written
    // back in the game's split: 2200 and 22200 over three words, anything else into the first word.
    const std::uint32_t food =
        std::min(SlotWord(before, 2343) + SlotWord(before, 2345) + SlotWord(before, 2347), 60000u);
    std::array<std::uint32_t, 3> words{food, 0, 0};
    if (food == 2200)
        words = {200, 2000, 0};
    if (food == 22200)
        words = {200, 2000, 20000};
    for (int w = 0; w < 3; ++w) {
        at(2343 + 2 * w) = static_cast<std::uint8_t>(words[static_cast<std::size_t>(w)]);
        at(2344 + 2 * w) = static_cast<std::uint8_t>(words[static_cast<std::size_t>(w)] >> 8);
    }

    // World state: a nibble above 2 becomes 2; the past (1) sets bit 2 of byte 1361.
    if ((was(2354) & 0x0F) > 2)
        at(2354) = static_cast<std::uint8_t>((was(2354) & 0xF0) | 2);
    if ((was(2354) & 0x0F) == 1)
        at(1361) |= 0x04;

    // Event item 3, shown checked for 2 or more: 255 and the side-effect bits set, or the bits cleared.
    const bool midgard = was(1376) >= 2;
    if (midgard)
        at(1376) = 255;
    const std::pair<int, std::uint8_t> sideBits[] = {{1374, 0x06}, {1375, 0x04}, {1391, 0x60}, {1397, 0x04}};
    for (const auto& [offset, mask] : sideBits) {
        at(offset) = static_cast<std::uint8_t>(midgard ? was(offset) | mask : was(offset) & ~mask);
    }

    // Event item 4 unchecked (bit 6 of 1379 clear) clears bit 4 of byte 1382.
    if ((was(1379) & 0x40) == 0)
        at(1382) &= static_cast<std::uint8_t>(~0x10);

    // The companion shown: its character decides the spell-kind bits and the length of its spell list.
    const int record = 71 + 47 * (companionNo - 1);
    const int charaOfCode[16] = {0, 7, 1, 3, 4, 6, 2, 5, 7, 7, 7, 7, 7, 7, 7, 7};
    const int chara = charaOfCode[was(record) & 0x0F];
    const bool characterBit7 = chara == 2 || chara == 3;
    const bool kindBit0 = chara == 1 || chara == 2;
    at(record) = static_cast<std::uint8_t>(characterBit7 ? was(record) | 0x80 : was(record) & 0x7F);
    at(record + 1) = static_cast<std::uint8_t>(kindBit0 ? was(record + 1) | 0x01 : was(record + 1) & 0xFE);

    // Spell flags of that position: a non-zero byte within the list gains bit 0, everything else is 0.
    const int listLength = chara == 1 ? 18 : chara == 2 ? 12 : chara == 3 ? 24 : 0;
    const int spells = 390 + 32 * (companionNo - 2);
    for (int i = 0; i < 32; ++i) {
        const std::uint8_t b = was(spells + i);
        at(spells + i) = i < listLength && b != 0 ? static_cast<std::uint8_t>(b | 0x01) : 0;
    }
    return e;
}

}  // namespace savedata
