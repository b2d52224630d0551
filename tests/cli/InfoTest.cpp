#include "CliFixture.h"
#include "savedata/LittleEndian.h"
#include "testsupport/FaultInjectingFileServices.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

namespace savecli::testing_support {
namespace {

using ::testing::HasSubstr;

TEST_F(CliTest, InfoShowsEachSlotAsTheWindowWould)
{
    Bytes bytes = SaveBytes({2, 3}, 11, 9000);
    // Slot 2: level 12, time 3:07, money 123456; the food words make no difference here.
    const auto slot2 = std::span<std::uint8_t>(bytes).subspan(FileOffset(2), savedata::kSlotSize);
    slot2[85] = 12;
    slot2[8] = 3;
    slot2[9] = 7;
    savedata::WriteLE(slot2, 2303, 3, 123456);
    // Recomputed seal for slot 2; slot 3 keeps a broken one.
    std::uint32_t sum = 0;
    for (std::size_t k = 0; k < savedata::kChecksumOffset; ++k)
        sum += slot2[k];
    slot2[savedata::kChecksumOffset] = static_cast<std::uint8_t>(0u - sum);
    bytes[FileOffset(3, 5)] = 0;
    const std::string file = Write("info.srm", bytes);

    ASSERT_EQ(Run({"info", "--json", file}), kSuccess) << err;
    const auto info = nlohmann::json::parse(out);
    EXPECT_EQ(info["size"], 9000);
    ASSERT_EQ(info["slots"].size(), 3u);
    EXPECT_EQ(info["slots"][0], (nlohmann::json{{"slot", 1}, {"save", false}}));
    EXPECT_EQ(info["slots"][1]["sealed"], true);
    EXPECT_EQ(info["slots"][1]["level"], 12);
    EXPECT_EQ(info["slots"][1]["time"], (nlohmann::json{{"hours", 3}, {"minutes", 7}}));
    EXPECT_EQ(info["slots"][1]["money"], 123456);
    EXPECT_EQ(info["slots"][2]["sealed"], false);

    ASSERT_EQ(Run({"info", file}), kSuccess) << err;
    EXPECT_THAT(out, HasSubstr("9000 bytes"));
    EXPECT_THAT(out, HasSubstr("slot 1: no save"));
    EXPECT_THAT(out, HasSubstr("slot 2: sealed, LV 12, time 3:07, 123456 Gald"));
    EXPECT_THAT(out, HasSubstr("slot 3: SEAL WRONG"));
}

// A file that nobody may write can still be looked at; only the commands that write refuse it.
TEST_F(CliTest, ReadOnlyFileCanBeInspectedButNotSealed)
{
    Bytes bytes = SaveBytes({1});
    bytes[FileOffset(1, 40)] ^= 1;
    const std::string file = Write("readonly.srm", bytes);
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    EXPECT_EQ(Run({"info", file}), kSuccess) << err;
    EXPECT_EQ(Run({"check", file}), kAnswerNo) << err;
    EXPECT_EQ(Run({"seal", file}), kError);
    EXPECT_THAT(err, HasSubstr(file));
    EXPECT_EQ(Read(file), bytes);
    // Windows deletes no read-only file, and the folder goes after the test.
    std::filesystem::permissions(file, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
}

// Inspection reads through the file services, so their failures reach it: each is an error that
// names the file and says what failed, with nothing printed on stdout.
TEST_F(CliTest, InspectionReportsAFailedReadOfTheFile)
{
    struct Fault {
        savedata::FileStep step;
        int error;
        std::string says;
    };
    using savedata::FileProblem, savedata::SystemErrorFor, savedata::SystemErrorText;
    const int denied = SystemErrorFor(FileProblem::NotPermitted), failed = SystemErrorFor(FileProblem::Medium);
    const std::string file = Write("faulty.srm", SaveBytes({1}));
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"info", file}, {"check", file}, {"dump", file, "--slot", "1"}}) {
        for (const Fault& fault :
             {Fault{savedata::FileStep::Open, denied, "cannot be opened for reading: " + SystemErrorText(denied)},
              Fault{savedata::FileStep::Read, failed, "read: " + SystemErrorText(failed)}}) {
            SCOPED_TRACE(args[0] + " " + fault.says);
            savedata::FaultInjectingFileServices files;
            files.FailAt(fault.step, fault.error);
            EXPECT_EQ(Run(args, {}, files), kError);
            EXPECT_EQ(err, "solmerica-save: " + file + ": " + fault.says + "\n");
            EXPECT_EQ(out, "");
        }
    }
}

}  // namespace
}  // namespace savecli::testing_support
