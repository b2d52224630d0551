/*
 * Checks the seal command end to end: a save is built in memory, single bytes are flipped to break
 * a slot's seal, the command runs on the file, and the bytes read back are compared with those
 * written before. Byte differences are reported relative to the slot under test, so a write that
 * strays into another slot stands out. Runs of check before or after sealing confirm which slots
 * count as broken. Where the number or the failure of opens, writes and flushes matters, an
 * injected file service counts the calls or makes them fail.
 */
#include "CliFixture.h"
#include "testsupport/FaultInjectingFileServices.h"

#include <gmock/gmock.h>

#include <cerrno>

namespace savecli::testing_support {
namespace {

using ::testing::HasSubstr;

// Offsets of the slot that differ between two files of the same size.
std::vector<std::size_t> ChangedSlotOffsets(const Bytes& before, const Bytes& after, int slot)
{
    // Both files must have the same size, because the loop runs to the end of the first and
    // indexes the second without a bound of its own.
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i] == after[i])
            continue;
        // Adding 100000 keeps a change outside the slot from passing for an offset inside it. For
        // slot 2, a change in its byte 2394 gives 2394, while one at file offset 50, in front of
        // that slot, gives 100050.
        changed.push_back(i >= FileOffset(slot) && i < FileOffset(slot + 1) ? i - FileOffset(slot) : 100000 + i);
    }
    return changed;
}

struct HexEditCase {
    const char* name;
    int slot;
    std::size_t offset;  // the byte changed, as a hex editor would
};

class SealAfterHexEdit : public CliTest, public ::testing::WithParamInterface<HexEditCase> {};

TEST_P(SealAfterHexEdit, CheckFailsSealMendsOnlyIndexAndChecksumCheckPasses)
{
    const HexEditCase c = GetParam();
    Bytes bytes = SaveBytes({1, 2, 3});
    // XOR with a nonzero value changes the byte whatever the random save put there, so no case can
    // leave the seal right by chance.
    bytes[FileOffset(c.slot, c.offset)] ^= 0x5A;
    const std::string file = Write("edited.srm", bytes);

    EXPECT_EQ(Run({"check", file}), kAnswerNo);
    EXPECT_THAT(out, HasSubstr("slot " + std::to_string(c.slot) + ":"));
    EXPECT_EQ(Read(file), bytes) << "check writes nothing";

    ASSERT_EQ(Run({"seal", file}), kSuccess) << err;
    EXPECT_THAT(out, HasSubstr("slot " + std::to_string(c.slot) + ": sealed"));
    const Bytes sealed = Read(file);
    // Any subset of the two seal bytes may differ, since one of them can be right already. A
    // change in another slot arrives as 100000 or more and fails here too.
    for (const std::size_t offset : ChangedSlotOffsets(bytes, sealed, c.slot)) {
        EXPECT_TRUE(offset == savedata::kSlotIndexOffset || offset == savedata::kChecksumOffset)
            << "changed byte " << offset;
    }
    EXPECT_EQ(Run({"check", file}), kSuccess) << out;
}

// Offsets 2393 and 2394 are neighbours on either side of the end of the summed range, so a sum
// that stops one byte early or runs one too far is caught.
INSTANTIATE_TEST_SUITE_P(Bytes, SealAfterHexEdit,
                         ::testing::Values(HexEditCase{"slot1_money", 1, 2303}, HexEditCase{"slot2_level", 2, 85},
                                           HexEditCase{"slot3_index_byte", 3, 5},
                                           HexEditCase{"slot3_checksum_byte", 3, 2394},
                                           HexEditCase{"slot1_last_summed_byte", 1, 2393}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(CliTest, SealOfOneSlotLeavesTheOthersBroken)
{
    Bytes bytes = SaveBytes({1, 2});
    bytes[FileOffset(1, 100)] ^= 1;
    bytes[FileOffset(2, 100)] ^= 1;
    const std::string file = Write("two.srm", bytes);
    ASSERT_EQ(Run({"seal", file, "--slot", "2"}), kSuccess) << err;
    const Bytes after = Read(file);
    const auto changed = ChangedSlotOffsets(bytes, after, 2);
    // Flipping the lowest bit of one summed byte moves the sum by one, so the checksum must
    // change. Exactly one entry also proves that slot 1 was left alone.
    ASSERT_EQ(changed.size(), 1u);  // the index byte was right already
    EXPECT_EQ(changed[0], savedata::kChecksumOffset);
    EXPECT_EQ(Run({"check", file}), kAnswerNo);
    EXPECT_THAT(out, HasSubstr("slot 1:"));
    EXPECT_THAT(out, ::testing::Not(HasSubstr("slot 2:")));
}

TEST_F(CliTest, SealOfARightSlotWritesNothing)
{
    const std::string file = Write("right.srm", SaveBytes({3}));
    savedata::FaultInjectingFileServices files;
    ASSERT_EQ(Run({"seal", file}, {}, files), kSuccess) << err;
    EXPECT_THAT(out, HasSubstr("already sealed right"));
    // Comparing contents would miss a rewrite with identical bytes, so the write calls are counted
    // instead.
    EXPECT_EQ(files.Calls(savedata::FileStep::Write), 0);
}

// A save that may not be written (its read-write open refused) is only looked at when every seal
// that `seal` would touch is right already, so it succeeds; a wrong seal makes the refusal the error.
TEST_F(CliTest, SealNeedsWriteAccessOnlyWhenItWrites)
{
    Bytes slot2Wrong = SaveBytes({1, 2});
    slot2Wrong[FileOffset(2, 40)] ^= 1;
    struct Case {
        const char* name;
        Bytes bytes;
        std::vector<std::string> options;
        int status;
    };
    const Case cases[] = {
        {"every slot right", SaveBytes({1, 3}), {}, kSuccess},
        {"the chosen slot right, another wrong", slot2Wrong, {"--slot", "1"}, kSuccess},
        {"a slot wrong", slot2Wrong, {}, kError},
    };
    for (const Case& c : cases) {
        const std::string file = Write("unwritable.srm", c.bytes);
        // A new service for each case starts the count of opens afresh, so the first open succeeds
        // every time.
        savedata::FaultInjectingFileServices files;
        files.FailAt(savedata::FileStep::Open, savedata::SystemErrorFor(savedata::FileProblem::NotPermitted), 1,
                     -1);  // every open after the first, read-only look
        std::vector<std::string> args{"seal", file};
        args.insert(args.end(), c.options.begin(), c.options.end());
        EXPECT_EQ(Run(args, {}, files), c.status) << c.name << ": " << err;
        EXPECT_EQ(Read(file), c.bytes) << c.name;
        if (c.status == kSuccess)
            EXPECT_THAT(out, HasSubstr("already sealed right")) << c.name;
        else
            EXPECT_THAT(err, HasSubstr(file)) << c.name;
    }
}

// The window's safe write: a failure part-way puts the old slot back, and the command reports it.
TEST_F(CliTest, SealWhoseWriteFailsReportsItAndLeavesTheFileAsItWas)
{
    Bytes bytes = SaveBytes({1});
    bytes[FileOffset(1, 300)] ^= 0xFF;
    const std::string file = Write("fail.srm", bytes);
    for (const auto step : {savedata::FileStep::Write, savedata::FileStep::Flush}) {
        savedata::FaultInjectingFileServices files;
        // Short transfers force a slot, longer than 2000 bytes, through several write calls.
        // Letting one write pass and failing the next stops the command midway, while the flush
        // case fails at the first flush.
        files.LimitTransfer(1000);
        files.FailAt(step, savedata::SystemErrorFor(savedata::FileProblem::Medium),
                     step == savedata::FileStep::Write ? 1 : 0);
        EXPECT_EQ(Run({"seal", file}, {}, files), kError);
        EXPECT_THAT(err, HasSubstr(file));
        EXPECT_THAT(err, HasSubstr("not written"));
        if (step == savedata::FileStep::Write) {
            EXPECT_EQ(Read(file), bytes);
        }
    }
}

}  // namespace
}  // namespace savecli::testing_support
