/*
 * Loads and stores many save images without an edit and compares the whole result with the image
 * that ExpectedAfterRoundTrip predicts. Images supplies the cases, each with its slot, companion
 * and skill selection. A second pass then checks that the first result is stable.
 */
#include "RoundTripOracle.h"
#include "WindowLikeView.h"
#include "savedata/FieldMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>

namespace savedata {
namespace {

using testing_support::WindowLikeView;

// Records a non-fatal failure, so the round trip carries on and the byte comparison still runs.
void FailOnMisuse(const std::string& what) { ADD_FAILURE() << what; }

std::string Differences(const std::array<std::uint8_t, kImageSize>& actual,
                        const std::array<std::uint8_t, kImageSize>& expected)
{
    std::ostringstream out;
    int shown = 0;
    // Stops after 20 differences to keep the failure message readable.
    for (std::size_t i = 0; i < kImageSize && shown < 20; ++i) {
        if (actual[i] == expected[i])
            continue;
        // Slots print from 1, offsets from 0. The int conversion matters: a uint8_t would be
        // streamed as a character.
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

std::vector<Image> Images()
{
    std::vector<Image> images;
    Image plain{};
    plain.companionNo = 2;
    images.push_back(plain);  // all zero
    // With all bits set the food words sum to 196605, which is capped to 60000, and character
    // nibble 15 maps to 7, which has no spell list, so all 32 spell bytes become 0.
    plain.bytes.fill(0xFF);
    plain.slotBase = 2560;
    plain.companionNo = 5;
    plain.skillIndex = 18;
    images.push_back(plain);

    // The fixed seed produces the same images on every run, so a failure can be reproduced.
    std::mt19937 random(20240601);
    for (int n = 0; n < 300; ++n) {
        Image image{};
        for (auto& b : image.bytes)
            b = static_cast<std::uint8_t>(random());
        image.slotBase = static_cast<std::int32_t>(random() % 3) * 2560;
        // Companions run from 2 to 5; the oracle's spell offset, 390 + 32 * (companionNo - 2),
        // starts at 2.
        image.companionNo = 2 + static_cast<int>(random() % 4);
        image.skillIndex = static_cast<int>(random() % 37);
        images.push_back(image);
    }
    return images;
}

TEST(RoundTripTest, LoadThenStoreChangesOnlyWhatTheRulesSay)
{
    for (const Image& image : Images()) {
        SaveFile save;
        save.SaveImage = image.bytes;
        save.SlotBase = image.slotBase;
        WindowLikeView view(image.companionNo, image.skillIndex, FailOnMisuse);

        SlotBytes slot;
        std::copy_n(image.bytes.begin() + image.slotBase, kSlotSize, slot.begin());
        // Starting from the full image means a stray write into another slot also fails.
        auto expected = image.bytes;
        const SlotBytes expectedSlot = ExpectedAfterRoundTrip(slot, image.companionNo);
        std::copy(expectedSlot.begin(), expectedSlot.end(), expected.begin() + image.slotBase);

        LoadSequence(save, view);
        StoreSequence(save, view);
        ASSERT_EQ(save.SaveImage, expected) << "slot base " << image.slotBase << ", companion " << image.companionNo
                                            << Differences(save.SaveImage, expected);

        // What one round trip leaves, a second one keeps.
        WindowLikeView again(image.companionNo, image.skillIndex, FailOnMisuse);
        // The expectation is deliberately not recomputed, and the new view carries nothing over
        // from the first pass.
        LoadSequence(save, again);
        StoreSequence(save, again);
        ASSERT_EQ(save.SaveImage, expected) << "second round trip" << Differences(save.SaveImage, expected);
    }
}

}  // namespace
}  // namespace savedata
