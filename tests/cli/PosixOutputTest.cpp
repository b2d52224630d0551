// The companion on Linux: its standard output on /dev/full, a device that Windows does not have (the
// Windows build proves the same promise with a closed pipe, in WindowsCommandLineTest.cpp).
#include "CliFixture.h"

#include <gmock/gmock.h>

#include <fstream>

namespace savecli::testing_support {
namespace {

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

}  // namespace
}  // namespace savecli::testing_support
