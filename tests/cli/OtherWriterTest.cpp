// Another program (an emulator left running) writing the save while a command that writes it runs:
// the command's change is made on the slot as the other program left it, never over it.
#include "CliFixture.h"
#include "savedata/LittleEndian.h"
#include "testsupport/ForwardingFileServices.h"

#include <gmock/gmock.h>

#include <functional>

namespace savecli::testing_support {
namespace {

using ::testing::HasSubstr;

constexpr std::size_t kLevel = 85, kMoney = 2303;

// The real file services, with another program writing the file right before the opens it chooses
// (counted from 1: the command's read is the first open, its write the second).
class OtherWriterFiles final : public savedata::ForwardingFileServices {
public:
    OtherWriterFiles(std::function<bool(int)> before, std::function<void()> write)
        : before_(std::move(before)), write_(std::move(write))
    {}

    int OpenExisting(const std::filesystem::path& path, savedata::OpenedFile& file) override
    {
        Opening();
        return Real().OpenExisting(path, file);
    }
    int OpenReadOnly(const std::filesystem::path& path, savedata::OpenedFile& file) override
    {
        Opening();
        return Real().OpenReadOnly(path, file);
    }

    int opens = 0;

private:
    void Opening()
    {
        if (before_(++opens))
            write_();
    }

    std::function<bool(int)> before_;
    std::function<void()> write_;
};

class OtherWriterTest : public CliTest {
protected:
    // The other program's save in slot 1: its money set to `money`, sealed, the rest of the file as it is.
    void OtherProgramSaves(std::uint32_t money)
    {
        Bytes bytes = Read(file);
        const auto slot1 = std::span<std::uint8_t>(bytes).subspan(FileOffset(1), savedata::kSlotSize);
        savedata::WriteLE(slot1, kMoney, 3, money);
        std::uint32_t sum = 0;
        for (std::size_t k = 0; k < savedata::kChecksumOffset; ++k)
            sum += slot1[k];
        slot1[savedata::kChecksumOffset] = static_cast<std::uint8_t>(0u - sum);
        Write("game.srm", bytes);
        written = bytes;
    }

    // The other program empties slot 1: its signature broken, as a game's "delete" leaves it.
    void OtherProgramEmpties()
    {
        Bytes bytes = Read(file);
        bytes[FileOffset(1)] = 0x00;
        Write("game.srm", bytes);
        written = bytes;
    }

    std::string file;
    Bytes written;  // the other program's last write
};

struct Command {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    unsigned level;  // the lead's level in slot 1 afterwards
    int writeOpen;   // the command's open that writes: seal looks at the file read-only first
};
void PrintTo(const Command& c, std::ostream* os) { *os << c.name; }

class OtherWriterCommandTest : public OtherWriterTest, public ::testing::WithParamInterface<Command> {};

// The other program saves between the command's read and its write: the write finds the slot
// changed, writes nothing, and the command reads the file again and makes its change on that.
TEST_P(OtherWriterCommandTest, TheChangeIsMadeOnWhatTheOtherProgramWrote)
{
    Bytes bytes = SaveBytes({1, 3}, 5);
    bytes[FileOffset(1, kLevel)] = 10;
    bytes[FileOffset(1, savedata::kChecksumOffset)] ^= 0x55;  // a seal to mend for the seal command
    file = Write("game.srm", bytes);
    const int writeOpen = GetParam().writeOpen;
    OtherWriterFiles files([writeOpen](int open) { return open == writeOpen; }, [this] { OtherProgramSaves(777); });

    std::vector<std::string> args = GetParam().args;
    args.insert(args.begin() + 1, file);
    ASSERT_EQ(Run(args, GetParam().input, files), kSuccess) << err;
    EXPECT_EQ(files.opens, writeOpen + 2) << "read, refused write, read again, write";

    const Bytes after = Read(file);
    const auto slot1 = std::span<const std::uint8_t>(after).subspan(FileOffset(1), savedata::kSlotSize);
    EXPECT_EQ(savedata::ReadLE(slot1, kMoney, 3), 777u) << "the other program's save was lost";
    EXPECT_EQ(slot1[kLevel], GetParam().level);
    EXPECT_EQ(Run({"check", file}), kSuccess) << out;
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (i < FileOffset(1) || i >= FileOffset(2)) {
            ASSERT_EQ(after[i], written[i]) << "file offset " << i;
        }
    }
}

// The other program empties the slot between the command's read and its write: read again, the
// slot holds no save, and the command stops with that error instead of writing into it.
TEST_P(OtherWriterCommandTest, ASlotEmptiedInBetweenIsNotWritten)
{
    Bytes bytes = SaveBytes({1, 3}, 5);
    bytes[FileOffset(1, kLevel)] = 10;
    bytes[FileOffset(1, savedata::kChecksumOffset)] ^= 0x55;
    file = Write("game.srm", bytes);
    const int writeOpen = GetParam().writeOpen;
    OtherWriterFiles files([writeOpen](int open) { return open == writeOpen; }, [this] { OtherProgramEmpties(); });

    std::vector<std::string> args = GetParam().args;
    args.insert(args.begin() + 1, file);
    EXPECT_EQ(Run(args, GetParam().input, files), kError);
    EXPECT_EQ(err, "solmerica-save: " + file + ": slot 1 holds no save\n");
    EXPECT_EQ(files.opens, writeOpen + 1) << "read, refused write, read again, and no further write";
    EXPECT_EQ(Read(file), written);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, OtherWriterCommandTest,
    ::testing::Values(Command{"load", {"load", "--slot", "1"}, R"({"lead": {"level": 42}})", 42, 2},
                      Command{"seal", {"seal", "--slot", "1"}, "", 10, 3}),
    [](const auto& p) { return std::string(p.param.name); });

// A slot that changes again before every write is not raced: the command gives up with an error and
// the file holds what the other program wrote last.
TEST_F(OtherWriterTest, ASlotThatKeepsChangingIsNotWritten)
{
    file = Write("game.srm", SaveBytes({1}, 6));
    std::uint32_t money = 100;
    OtherWriterFiles files([](int open) { return open % 2 == 0; }, [&] { OtherProgramSaves(++money); });
    EXPECT_EQ(Run({"load", file, "--slot", "1"}, R"({"lead": {"level": 42}})", files), kError);
    EXPECT_THAT(err, HasSubstr(file));
    EXPECT_THAT(err, HasSubstr("keeps changing"));
    EXPECT_EQ(Read(file), written);
}

}  // namespace
}  // namespace savecli::testing_support
