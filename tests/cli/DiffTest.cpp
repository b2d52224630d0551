#include "CliFixture.h"
#include "savedata/LittleEndian.h"

#include <gmock/gmock.h>

namespace savecli::testing_support {
namespace {

using ::testing::ElementsAre;

// Writes a little-endian value at an offset of slot `slot` of a file's bytes.
void Put(Bytes& bytes, int slot, int offset, int width, std::uint32_t value)
{
    savedata::WriteLE(std::span<std::uint8_t>(bytes).subspan(FileOffset(slot)), static_cast<std::size_t>(offset), width,
                      value);
}

class DiffTest : public CliTest {
protected:
    // Two saves that differ in five values of slot 1, set in an order unlike the walks'.
    void SetUp() override
    {
        CliTest::SetUp();
        before = SaveBytes({1, 2}, 30);
        Put(before, 1, 2303, 3, 1000);    // money
        Put(before, 1, 85, 1, 5);         // lead level
        Put(before, 1, 8, 1, 1);          // play time, hours
        Put(before, 1, 165 + 14, 1, 10);  // position 3's level
        Put(before, 1, 569 + 2, 1, 5);    // inventory place 3: !エメラルド, count 3
        Put(before, 1, 889 + 2, 1, 0x03);
        after = before;
        Put(after, 1, 2303, 3, 2000);
        Put(after, 1, 85, 1, 7);
        Put(after, 1, 8, 1, 2);
        Put(after, 1, 165 + 14, 1, 11);
        Put(after, 1, 889 + 2, 1, 0x04);
    }
    Bytes before, after;
};

TEST_F(DiffTest, ListsEachChangeByNameInTheOrderOfTheWalks)
{
    const std::string a = Write("before.srm", before), b = Write("after.srm", after);
    ASSERT_EQ(Run({"diff", a, b, "--slot", "1"}), kAnswerNo) << err;
    EXPECT_THAT(Lines(out), ElementsAre("slot 1: /world/time/hours: 1 → 2", "slot 1: /lead/level: 5 → 7",
                                        "slot 1: /inventory/2/count (!エメラルド): 3 → 4",
                                        "slot 1: /world/money: 1000 → 2000", "slot 1: /companions/1/level: 10 → 11"));
    // Without --slot every slot that holds a save is compared; slot 2 is the same in both.
    ASSERT_EQ(Run({"diff", a, b}), kAnswerNo) << err;
    EXPECT_EQ(Lines(out).size(), 5u);
    EXPECT_EQ(Run({"diff", a, a, "--slot", "1"}), kSuccess) << err;
    EXPECT_EQ(out, "");
    EXPECT_EQ(Read(a), before);
    EXPECT_EQ(Read(b), after);
}

TEST_F(DiffTest, TwoSlotsOfOneFileAndASaveOnOneSideOnly)
{
    Bytes both = before;
    std::copy_n(after.begin() + static_cast<std::ptrdiff_t>(FileOffset(1)), savedata::kSlotSize,
                both.begin() + static_cast<std::ptrdiff_t>(FileOffset(2)));
    const std::string file = Write("both.srm", both);
    ASSERT_EQ(Run({"diff", file, "--slot", "1", "--other-slot", "2"}), kAnswerNo) << err;
    EXPECT_EQ(Lines(out).size(), 5u);
    EXPECT_THAT(out, ::testing::HasSubstr("slot 1 / 2: /lead/level: 5 → 7"));

    Bytes third = before;
    third[FileOffset(3)] = 0x54;
    std::copy(savedata::kSlotSignature.begin(), savedata::kSlotSignature.end(),
              third.begin() + static_cast<std::ptrdiff_t>(FileOffset(3)));
    const std::string a = Write("a.srm", before), c = Write("c.srm", third);
    ASSERT_EQ(Run({"diff", a, c}), kAnswerNo) << err;
    EXPECT_THAT(Lines(out), ElementsAre("slot 3: a save only in " + c));
}

}  // namespace
}  // namespace savecli::testing_support
