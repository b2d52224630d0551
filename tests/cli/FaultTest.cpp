#include "CliFixture.h"

#include <gmock/gmock.h>

#include <fstream>

namespace savecli::testing_support {
namespace {

using ::testing::HasSubstr;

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
