/*
 * Checks what the command line says when it is misused and when it is asked for help. The usage
 * cases are a table: each row's arguments run against a real save file, and the message must hold
 * the row's fragments in order while out stays empty and the file keeps its bytes. The help test
 * reads the command list once, then asks every command in it for its own help.
 */
#include "CliFixture.h"

#include <gmock/gmock.h>

namespace savecli::testing_support {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// An argument that is exactly FILE stands for the path of the save written by the test; inside
// says it is plain text to look for.
struct Usage {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> says;  // in the message, in this order
};

class UsageErrorTest : public CliTest, public ::testing::WithParamInterface<Usage> {};

// A usage error names what was typed, suggests the command meant, and points at the right --help;
// one message that starts with the program's name, exit 2, the file untouched.
TEST_P(UsageErrorTest, NamesWhatWasTypedAndWhereToReadOn)
{
    const Bytes bytes = SaveBytes({1});
    const std::string file = Write("x.srm", bytes);
    std::vector<std::string> args;
    for (const std::string& a : GetParam().args)
        args.push_back(a == "FILE" ? file : a);
    EXPECT_EQ(Run(args), kError);
    EXPECT_THAT(err, StartsWith("solmerica-save: "));
    std::size_t at = 0;
    for (const std::string& part : GetParam().says) {
        const auto found = err.find(part, at);
        EXPECT_NE(found, std::string::npos) << "\"" << part << "\" in: " << err;
        // The search goes on behind the part just found, which enforces the order: in the
        // slot_out_of_range row the 4 must follow --slot. After a miss the position stays, so
        // later parts are still looked for.
        at = found == std::string::npos ? at : found + part.size();
    }
    EXPECT_EQ(out, "");
    EXPECT_EQ(Read(file), bytes);
}

// For --slots=1 the quoted name must close right after --slots, so the value may not be repeated
// as part of the option's name.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, UsageErrorTest,
    ::testing::Values(
        Usage{"misspelt_command", {"infp", "FILE"}, {"'infp'", "did you mean 'info'?", "'solmerica-save --help'"}},
        Usage{"far_from_any_command", {"mend", "FILE"}, {"'mend' is not a subcommand", "'solmerica-save --help'"}},
        Usage{"unknown_option", {"info", "--bogus", "FILE"}, {"'--bogus'", "'solmerica-save info --help'"}},
        Usage{"unknown_option_with_value", {"load", "FILE", "--slots=1"}, {"'--slots'", "solmerica-save load --help"}},
        Usage{"missing_file", {"check"}, {"FILE is required", "'solmerica-save check --help'"}},
        Usage{"slot_out_of_range", {"dump", "FILE", "--slot", "4"}, {"--slot", "4", "'solmerica-save dump --help'"}},
        Usage{"no_command", {}, {"subcommand is required", "info, check", "'solmerica-save --help'"}}),
    [](const auto& p) { return std::string(p.param.name); });

// The list of commands has a short line each; every command's help ends with its examples.
TEST_F(CliTest, HelpListsEachCommandInALineAndEndsWithExamples)
{
    ASSERT_EQ(Run({"--help"}), kSuccess);
    const auto top = Lines(out);
    for (const std::string& line : top)
        EXPECT_LE(line.size(), 80u) << "no word broken on a terminal of 80 columns: " << line;
    for (const char* command : {"info", "check", "seal", "dump", "load", "diff", "fields", "schema"}) {
        // rfind with position 0 only tests the start of the line. The space after the name keeps a
        // longer word with the same beginning from counting.
        const auto listed = std::count_if(top.begin(), top.end(), [&](const std::string& line) {
            return line.rfind(std::string("  ") + command + " ", 0) == 0;
        });
        EXPECT_EQ(listed, 1) << command;

        ASSERT_EQ(Run({command, "--help"}), kSuccess) << command;
        const auto lines = Lines(out);
        const auto examples = std::find(lines.begin(), lines.end(), "Examples:");
        ASSERT_NE(examples, lines.end()) << command;
        // The distance includes the heading itself, so at most three lines may follow it.
        EXPECT_LE(lines.end() - examples, 4) << command << ": one or two examples, last";
        EXPECT_THAT(out.substr(out.find("Examples:")), HasSubstr(std::string("solmerica-save ") + command)) << command;
    }
    ASSERT_EQ(Run({"load", "--help"}), kSuccess);
    EXPECT_THAT(out, HasSubstr("jq"));
}

}  // namespace
}  // namespace savecli::testing_support
