#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>

#include "FakeFieldView.h"
#include "savedata/FieldMap.h"

namespace savedata {
namespace {

using testing_support::FakeFieldView;
using SlotBytes = std::array<std::uint8_t, kSlotSize>;

void FullLoad(SaveFile& save, FakeFieldView& view) {
    WalkCommonFields(save, view, Direction::Load);
    TransferSkillMastery(save, view, Direction::Load);
    WalkCompanionFields(save, view, Direction::Load);
    view.FillSpellList(view.chara);  // the spell-list refresh, which then loads the flags
    TransferCompanionSpells(save, view, Direction::Load);
}

std::uint32_t Word(const SlotBytes& s, int at) { return s[static_cast<std::size_t>(at)] | s[static_cast<std::size_t>(at) + 1] << 8; }

// The oracle: every byte that a Load followed by a Store without an edit may change, and how. Every
// other byte of the slot, and every byte of the other two slots, must stay as it was.
SlotBytes ExpectedAfterRoundTrip(const SlotBytes& before, int companionNo) {
    SlotBytes e = before;
    auto at = [&e](int offset) -> std::uint8_t& { return e[static_cast<std::size_t>(offset)]; };
    auto was = [&before](int offset) { return before[static_cast<std::size_t>(offset)]; };

    // Valuables: bits 21..23 of the 24-bit field at 1209 belong to no item and are cleared.
    at(1211) &= 0x1F;

    // Food: the sum of the three words, shown at most 62000 and held to 60000 by its box, is written
    // back in the game's split: 2200 and 22200 over three words, anything else into the first word.
    const std::uint32_t food = std::min(Word(before, 2343) + Word(before, 2345) + Word(before, 2347), 60000u);
    std::array<std::uint32_t, 3> words{food, 0, 0};
    if (food == 2200) words = {200, 2000, 0};
    if (food == 22200) words = {200, 2000, 20000};
    for (int w = 0; w < 3; ++w) {
        at(2343 + 2 * w) = static_cast<std::uint8_t>(words[static_cast<std::size_t>(w)]);
        at(2344 + 2 * w) = static_cast<std::uint8_t>(words[static_cast<std::size_t>(w)] >> 8);
    }

    // World state: a nibble above 2 becomes 2; the past (1) sets bit 2 of byte 1361.
    if ((was(2354) & 0x0F) > 2) at(2354) = static_cast<std::uint8_t>((was(2354) & 0xF0) | 2);
    if ((was(2354) & 0x0F) == 1) at(1361) |= 0x04;

    // Event item 3, shown checked for 2 or more: 255 and the side-effect bits set, or the bits cleared.
    const bool midgard = was(1376) >= 2;
    if (midgard) at(1376) = 255;
    const std::pair<int, std::uint8_t> sideBits[] = {{1374, 0x06}, {1375, 0x04}, {1391, 0x60}, {1397, 0x04}};
    for (const auto& [offset, mask] : sideBits) {
        at(offset) = static_cast<std::uint8_t>(midgard ? was(offset) | mask : was(offset) & ~mask);
    }

    // Event item 4 unchecked (bit 6 of 1379 clear) clears bit 4 of byte 1382.
    if ((was(1379) & 0x40) == 0) at(1382) &= static_cast<std::uint8_t>(~0x10);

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

std::string Differences(const std::array<std::uint8_t, kImageSize>& actual, const std::array<std::uint8_t, kImageSize>& expected) {
    std::ostringstream out;
    int shown = 0;
    for (std::size_t i = 0; i < kImageSize && shown < 20; ++i) {
        if (actual[i] == expected[i]) continue;
        out << " [slot " << i / kSlotSize + 1 << " offset " << i % kSlotSize << ": " << int{actual[i]} << " expected "
            << int{expected[i]} << "]";
        ++shown;
    }
    return out.str();
}

struct Image {
    std::array<std::uint8_t, kImageSize> bytes;
    std::int32_t slotBase;
    int companionNo;
    int skillIndex;
};

std::vector<Image> Images() {
    std::vector<Image> images;
    Image plain{};
    plain.companionNo = 2;
    images.push_back(plain);  // all zero
    plain.bytes.fill(0xFF);
    plain.slotBase = 2560;
    plain.companionNo = 5;
    plain.skillIndex = 18;
    images.push_back(plain);

    std::mt19937 random(20240601);
    for (int n = 0; n < 300; ++n) {
        Image image{};
        for (auto& b : image.bytes) b = static_cast<std::uint8_t>(random());
        image.slotBase = static_cast<std::int32_t>(random() % 3) * 2560;
        image.companionNo = 2 + static_cast<int>(random() % 4);
        image.skillIndex = static_cast<int>(random() % 37);
        images.push_back(image);
    }
    return images;
}

TEST(RoundTripTest, LoadThenStoreChangesOnlyWhatTheRulesSay) {
    for (const Image& image : Images()) {
        SaveFile save;
        save.SaveImage = image.bytes;
        save.SlotBase = image.slotBase;
        FakeFieldView view;
        view.companionNo = image.companionNo;
        view.skillIndex = image.skillIndex;

        SlotBytes slot;
        std::copy_n(image.bytes.begin() + image.slotBase, kSlotSize, slot.begin());
        auto expected = image.bytes;
        const SlotBytes expectedSlot = ExpectedAfterRoundTrip(slot, image.companionNo);
        std::copy(expectedSlot.begin(), expectedSlot.end(), expected.begin() + image.slotBase);

        FullLoad(save, view);
        StoreSequence(save, view);
        ASSERT_EQ(save.SaveImage, expected) << "slot base " << image.slotBase << ", companion " << image.companionNo
                                            << Differences(save.SaveImage, expected);

        // What one round trip leaves, a second one keeps.
        FakeFieldView again;
        again.companionNo = image.companionNo;
        again.skillIndex = image.skillIndex;
        FullLoad(save, again);
        StoreSequence(save, again);
        ASSERT_EQ(save.SaveImage, expected) << "second round trip" << Differences(save.SaveImage, expected);
    }
}

}  // namespace
}  // namespace savedata
