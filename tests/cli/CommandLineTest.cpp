// The command line's own forms: standard input named by "-", "--" before a name that starts with
// "-", what diff refuses, and an error nobody foresaw.
#include "CliFixture.h"
#include "testsupport/ForwardingFileServices.h"

#include <gmock/gmock.h>

#include <stdexcept>

namespace savecli::testing_support {
namespace {

using ::testing::HasSubstr;

constexpr std::size_t kLevel = 85;
constexpr const char* kLevel42 = R"({"lead": {"level": 42}})";

class CommandLineTest : public CliTest {
protected:
    void SetUp() override
    {
        CliTest::SetUp();
        file = Write("game.srm", SaveBytes({1}, 50));
    }
    unsigned Level() const { return Read(file)[FileOffset(1, kLevel)]; }

    std::string file;
};

TEST_F(CommandLineTest, ADashIsStandardInput)
{
    ASSERT_EQ(Run({"load", file, "--slot", "1", "-"}, kLevel42), kSuccess) << err;
    EXPECT_THAT(out, HasSubstr("slot 1 written"));
    EXPECT_EQ(Level(), 42u);
}

// After "--" a name that starts with "-" is a document, not an option.
TEST_F(CommandLineTest, ADocumentNamedLikeAnOptionFollowsTwoDashes)
{
    WriteText("-edit.json", kLevel42);
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(file).parent_path());
    const int status = Run({"load", file, "--slot", "1", "--", "-edit.json"});
    std::filesystem::current_path(before);
    ASSERT_EQ(status, kSuccess) << err;
    EXPECT_THAT(out, HasSubstr("slot 1 written"));
    EXPECT_EQ(Level(), 42u);
}

struct Refusal {
    const char* name;
    std::vector<std::string> args;  // A and B stand for two files
    std::string says;
};
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class DiffRefuses : public CliTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(DiffRefuses, WithAnErrorAndWithoutComparing)
{
    const std::string a = Write("a.srm", SaveBytes({1}, 51)), b = Write("b.srm", SaveBytes({1}, 52));
    std::vector<std::string> args;
    for (const std::string& arg : GetParam().args)
        args.push_back(arg == "A" ? a : arg == "B" ? b : arg);
    EXPECT_EQ(Run(args), kError);
    EXPECT_THAT(err, HasSubstr(GetParam().says));
    EXPECT_EQ(out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, DiffRefuses,
    ::testing::Values(
        Refusal{"other_slot_without_slot", {"diff", "A", "--other-slot", "2"}, "--other-slot needs --slot"},
        // A chosen slot must hold a save, even where neither file has one there.
        Refusal{"slot_empty_in_both", {"diff", "A", "B", "--slot", "2"}, "slot 2 holds no save"},
        Refusal{"other_slot_empty", {"diff", "A", "--slot", "1", "--other-slot", "3"}, "slot 3 holds no save"}),
    [](const auto& p) { return std::string(p.param.name); });

// The real file services, except that opening a file throws what no command foresees.
class ThrowingFiles final : public savedata::ForwardingFileServices {
public:
    int OpenExisting(const std::filesystem::path&, savedata::OpenedFile&) override
    {
        throw std::runtime_error("out of handles");
    }
    int OpenReadOnly(const std::filesystem::path&, savedata::OpenedFile&) override
    {
        throw std::runtime_error("out of handles");
    }
};

// Whatever else stops a command is an error, exit 2, never a success nor an abort.
TEST_F(CommandLineTest, AnUnforeseenExceptionIsAnError)
{
    const Bytes bytes = Read(file);
    ThrowingFiles files;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"info", file}, {"check", file}, {"load", file, "--slot", "1"}}) {
        EXPECT_EQ(Run(args, kLevel42, files), kError) << args[0];
        EXPECT_EQ(err, "solmerica-save: out of handles\n") << args[0];
    }
    EXPECT_EQ(Read(file), bytes);
}

}  // namespace
}  // namespace savecli::testing_support
