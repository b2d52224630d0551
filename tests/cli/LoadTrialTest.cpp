#include "CliFixture.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <filesystem>

namespace savecli::testing_support {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

// A save as the window leaves it: loaded once, so that a load that changes no value changes no byte.
class LoadTrialTest : public CliTest {
protected:
    void SetUp() override
    {
        CliTest::SetUp();
        file = Write("game.srm", SaveBytes({1, 2}, 40));
        EXPECT_EQ(Run({"load", file, "--slot", "2"}, "{}"), kSuccess) << err;
        bytes = Read(file);
        // A time long past, so that a write would show.
        fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(24));
        mtime = fs::last_write_time(file);
    }
    void ExpectUntouched()
    {
        EXPECT_EQ(Read(file), bytes);
        EXPECT_EQ(fs::last_write_time(file), mtime);
    }
    std::string file;
    Bytes bytes;
    fs::file_time_type mtime;
};

TEST_F(LoadTrialTest, ALoadThatChangesNoByteWritesNothing)
{
    for (const char* document : {"{}", R"({"lead": {}})", R"({"world": {"time": {}}, "inventory": []})"}) {
        EXPECT_EQ(Run({"load", file, "--slot", "2"}, document), kSuccess) << err;
        EXPECT_THAT(out, HasSubstr("slot 2 unchanged; nothing written")) << document;
        ExpectUntouched();
    }
    // The dump of the slot is such a document too.
    ASSERT_EQ(Run({"dump", file, "--slot", "2"}), kSuccess);
    EXPECT_EQ(Run({"load", file, "--slot", "2"}, out), kSuccess) << err;
    EXPECT_THAT(out, HasSubstr("unchanged"));
    ExpectUntouched();
}

TEST_F(LoadTrialTest, DryRunPrintsTheChangesAndWritesNothing)
{
    ASSERT_EQ(Run({"dump", file, "--slot", "2"}), kSuccess);
    const auto shown = nlohmann::json::parse(out);
    const int level = shown["lead"]["level"].get<int>() == 9 ? 10 : 9;
    std::size_t place = 0;  // one whose count 16 brings down to 15 changes
    while (shown["inventory"][place]["count"] == 15)
        ++place;
    std::string inventory;
    for (std::size_t i = 0; i < place; ++i)
        inventory += "{}, ";
    const std::string document =
        R"({"lead": {"level": )" + std::to_string(level) + R"(}, "inventory": [)" + inventory + R"({"count": 16}]})";
    const std::string count = "/inventory/" + std::to_string(place) + "/count";
    EXPECT_EQ(Run({"load", file, "--slot", "2", "--dry-run"}, document), kSuccess) << err;
    EXPECT_THAT(out,
                HasSubstr("slot 2: /lead/level: " + shown["lead"]["level"].dump() + " → " + std::to_string(level)));
    EXPECT_THAT(out, HasSubstr(count));
    EXPECT_THAT(out, HasSubstr("→ 15"));
    EXPECT_THAT(err, HasSubstr("warning: <stdin>: " + count + ": 16 is above its limit; 15 is stored"));
    ExpectUntouched();

    // Without --dry-run the same document writes what the trial showed.
    const std::string trial = out;
    ASSERT_EQ(Run({"load", file, "--slot", "2"}, document), kSuccess) << err;
    ASSERT_EQ(Run({"diff", Write("before.srm", bytes), file, "--slot", "2"}), kAnswerNo);
    EXPECT_EQ(out, trial);
}

struct Document {
    const char* name;
    const char* text;
    const char* says;
};

class DocumentFormTest : public LoadTrialTest, public ::testing::WithParamInterface<Document> {};

// A key twice in an object is an error that names it; nothing is written.
TEST_P(DocumentFormTest, DuplicateKeysAreRefused)
{
    EXPECT_EQ(Run({"load", file, "--slot", "2"}, GetParam().text), kError);
    EXPECT_THAT(err, HasSubstr(std::string("<stdin>: ") + GetParam().says + ": appears twice"));
    EXPECT_THAT(err, HasSubstr("nothing was written"));
    ExpectUntouched();
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DocumentFormTest,
    ::testing::Values(Document{"top", R"({"world": {}, "world": {}})", "/world"},
                      Document{"inner", R"({"world": {"money": 1, "food": 2, "money": 3}})", "/world/money"},
                      Document{"in_an_entry", R"({"inventory": [{}, {"code": 1, "code": 2}]})", "/inventory/1/code"},
                      Document{"after_nested_entries", R"({"lead": {"skills": [{"learned": true}, {}], "skills": []}})",
                               "/lead/skills"}),
    [](const auto& p) { return std::string(p.param.name); });

// A number whose value is whole is that number, however written; a fraction is still refused.
TEST_F(LoadTrialTest, WholeValuedNumbersAreTakenAsThoseNumbers)
{
    const std::string plain = Write("plain.srm", bytes);
    ASSERT_EQ(Run({"load", plain, "--slot", "2"}, R"({"lead": {"level": 5}, "world": {"money": 1000}})"), kSuccess)
        << err;
    ASSERT_EQ(Run({"load", file, "--slot", "2"}, R"({"lead": {"level": 5.0}, "world": {"money": 1e3}})"), kSuccess)
        << err;
    EXPECT_EQ(Read(file), Read(plain));
    EXPECT_EQ(Run({"load", file, "--slot", "2"}, R"({"lead": {"level": 5.5}})"), kError);
    EXPECT_THAT(err, HasSubstr("/lead/level: must be a whole number (5.5)"));
    EXPECT_EQ(Run({"load", file, "--slot", "2"}, R"({"world": {"money": -1e3}})"), kError);
    EXPECT_THAT(err, HasSubstr("/world/money: must not be negative"));
}

}  // namespace
}  // namespace savecli::testing_support
