#include "CliFixture.h"

#include <gmock/gmock.h>

#include <fstream>

namespace savecli::testing_support {
namespace {

using ::testing::HasSubstr;

// Output that cannot be written is an error, never a silent success: each command that prints,
// with its standard output on a full device.
TEST_F(CliTest, OutputThatCannotBeWrittenIsAWriteError)
{
    const std::string file = Write("game.srm", SaveBytes({1, 2}));
    const std::string other = Write("other.srm", SaveBytes({1, 2}, 9));
    const std::vector<std::vector<std::string>> commands{
        {"info", file},
        {"info", "--json", file},
        {"check", file},
        {"dump", file, "--slot", "1"},
        {"diff", file, other},
        {"fields"},
        {"fields", "--json"},
        {"schema"},
        {"--help"},
        {"dump", "--help"},
    };
    for (const auto& args : commands) {
        std::vector<const char*> argv{"solmerica-save"};
        for (const auto& a : args)
            argv.push_back(a.c_str());
        std::ofstream full("/dev/full");
        ASSERT_TRUE(full) << "/dev/full";
        std::istringstream in;
        std::ostringstream errors;
        const int status = savecli::Run(static_cast<int>(argv.size()), argv.data(), {in, full, errors});
        EXPECT_EQ(status, kError) << args[0];
        EXPECT_THAT(errors.str(), ::testing::StartsWith("solmerica-save: write error: ")) << args[0];
    }
}

// A document path that names a directory, or a file nobody may read, is an error like the others.
TEST_F(CliTest, ADocumentThatCannotBeReadIsAnErrorThatNamesWhy)
{
    const Bytes bytes = SaveBytes({1});
    const std::string file = Write("game.srm", bytes);
    std::filesystem::create_directory(Path("somedir"));
    EXPECT_EQ(Run({"load", file, "--slot", "1", Path("somedir")}), kError);
    EXPECT_EQ(err, "solmerica-save: " + Path("somedir") + ": is a directory, not a document\n");
    EXPECT_EQ(Run({"load", file, "--slot", "1", Path("missing.json")}), kError);
    EXPECT_EQ(err, "solmerica-save: " + Path("missing.json") +
                       ": cannot be opened for reading: No such file or directory\n");
    EXPECT_EQ(out, "");
    EXPECT_EQ(Read(file), bytes);
}

}  // namespace
}  // namespace savecli::testing_support
