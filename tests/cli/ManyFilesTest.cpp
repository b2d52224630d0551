#include "CliFixture.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace savecli::testing_support {
namespace {

using ::testing::HasSubstr;

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// `check` over several files: a line for each file it could read, an error line for each it could
// not, and the worst answer as the status; --quiet keeps the status and prints nothing.
TEST_F(CliTest, CheckOfSeveralFilesAnswersForEachWithTheWorstStatus)
{
    Bytes twoWrong = SaveBytes({1, 2, 3});
    twoWrong[FileOffset(1, 40)] ^= 1;
    twoWrong[FileOffset(3, 40)] ^= 1;
    const std::string right = Write("right.srm", SaveBytes({2}));
    const std::string alsoRight = Write("also-right.srm", SaveBytes({1, 3}, 9));
    const std::string wrong = Write("wrong.srm", twoWrong);
    const std::string missing = Path("missing.srm");
    struct Case {
        std::vector<std::string> files;
        int status;
        std::vector<std::string> lines;  // what each line of stdout starts with
    };
    const Case cases[] = {
        {{right, alsoRight}, kSuccess, {right + ": every save", alsoRight + ": every save"}},
        {{right, wrong}, kAnswerNo, {right + ": every save", wrong + ": slot 1: "}},
        {{wrong, missing, right}, kError, {wrong + ": slot 1: ", right + ": every save"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"check"};
        args.insert(args.end(), c.files.begin(), c.files.end());
        EXPECT_EQ(Run(args), c.status) << out << err;
        const auto lines = Lines(out);
        ASSERT_EQ(lines.size(), c.lines.size()) << out;
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i].rfind(c.lines[i], 0), 0u) << lines[i];
        const bool missingNamed = std::find(c.files.begin(), c.files.end(), missing) != c.files.end();
        EXPECT_EQ(err.find(missing + ": no such file") != std::string::npos, missingNamed) << err;

        args.insert(args.begin() + 1, "--quiet");
        EXPECT_EQ(Run(args), c.status);
        EXPECT_EQ(out, "");
    }
    // Both wrong slots of a file on its one line.
    Run({"check", wrong});
    EXPECT_THAT(out, HasSubstr("; slot 3: "));
}

// `info` over several files: each file's report in turn, as text or as one JSON object per file
// (a stream that jq reads as it is), and a file that cannot be read does not hide the others.
TEST_F(CliTest, InfoOfSeveralFilesReportsEach)
{
    const std::string first = Write("first.srm", SaveBytes({1}));
    const std::string second = Write("second.srm", SaveBytes({2, 3}));
    const std::string missing = Path("missing.srm");

    ASSERT_EQ(Run({"info", first, second}), kSuccess) << err;
    EXPECT_EQ(out.find(first + ": 8192 bytes\nslot 1: sealed"), 0u) << out;
    EXPECT_THAT(out, HasSubstr(second + ": 8192 bytes\nslot 1: no save\nslot 2: sealed"));

    ASSERT_EQ(Run({"info", "--json", first, missing, second}), kError);
    EXPECT_THAT(err, HasSubstr(missing));
    std::istringstream stream(out);
    std::vector<std::string> files;
    while (stream >> std::ws, stream.peek() != EOF) {
        nlohmann::json report;
        stream >> report;
        files.push_back(report.at("file"));
        EXPECT_EQ(report.at("slots").size(), 3u);
    }
    EXPECT_EQ(files, (std::vector<std::string>{first, second}));
}

}  // namespace
}  // namespace savecli::testing_support
