// The outside text that only Linux has: a device that never ends, and a file name that holds
// terminal controls.
#include "OutsideTextFixture.h"

namespace savecli::testing_support {
namespace {

using ::testing::HasSubstr;

TEST_F(OutsideTextTest, ADeviceWithoutEndIsReadOnlyUpToTheLimit)
{
    EXPECT_EQ(Run({"load", file, "--slot", "1", "/dev/zero"}), kError);
    EXPECT_EQ(err, "solmerica-save: /dev/zero: is longer than 1048576 bytes (1 MiB), the most a document may hold; "
                   "nothing was written\n");
    EXPECT_EQ(out, "");
    EXPECT_EQ(Read(file), bytes);
}

// The path of a save file is shown as the shell would need it quoted, so that it can be pasted back.
TEST_F(OutsideTextTest, APathWithControlsIsShownQuotedForTheShell)
{
    const std::string odd = Write("a\x1b]0;pwned\x07.srm", bytes);
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"load", odd, "--slot", "3"}, {"dump", odd, "--slot", "3"}}) {
        SCOPED_TRACE(args[0]);
        EXPECT_EQ(Run(args, "{}"), kError);
        EXPECT_THAT(err, HasSubstr("$'"));
        EXPECT_THAT(err, HasSubstr("a\\x1b]0;pwned\\x07.srm': slot 3 holds no save"));
        ExpectOneSafeLine(err);
    }
    EXPECT_EQ(Run({"load", odd, "--slot", "1"}, R"({"world": {"money": 4321}})"), kSuccess) << err;
    EXPECT_THAT(out, HasSubstr("a\\x1b]0;pwned\\x07.srm': slot 1 written"));
    ExpectOneSafeLine(out);
}

}  // namespace
}  // namespace savecli::testing_support
