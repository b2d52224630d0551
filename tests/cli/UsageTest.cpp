/*
 * Runs solmerica-save with wrong, odd and help-seeking command lines and checks its exit status,
 * the text it prints and that the save file stays as it was. Two tables of cases drive the two
 * parameterised tests. The arguments of a case go through WithFile, which puts in the path of a
 * save just written, then to Run, after which out and err hold what was printed. ExpectInOrder
 * then looks for the case's phrases there. The last test takes no table and reads the help texts
 * line by line.
 */
#include "CliFixture.h"

#include <gmock/gmock.h>

namespace savecli::testing_support {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// The arguments with `file` for each FILE.
std::vector<std::string> WithFile(const std::vector<std::string>& args, const std::string& file)
{
    std::vector<std::string> with;
    // Only an argument that is exactly FILE is replaced, so a longer one containing the word stays
    // as typed. An empty list gives an empty list, which the no_command case relies on.
    for (const std::string& a : args)
        with.push_back(a == "FILE" ? file : a);
    return with;
}

// Each of `parts` is in `printed`, in this order.
void ExpectInOrder(const std::string& printed, const std::vector<std::string>& parts)
{
    std::size_t at = 0;
    for (const std::string& part : parts) {
        const auto found = printed.find(part, at);
        EXPECT_NE(found, std::string::npos) << "\"" << part << "\" in: " << printed;
        // The next search starts just past this match, so one piece of text cannot serve two
        // parts: after "--slot", the "4" must come later in the message. On a miss the position
        // stays put, and the remaining parts are still looked for and reported.
        at = found == std::string::npos ? at : found + part.size();
    }
}

// The table is built before any test has written its save, so args can only hold the word FILE in
// place of a path. In says the word is literal: WithFile is applied to args alone.
struct Usage {
    // Becomes the last part of the test's name, so it must be unique in its table and made of
    // letters, digits and underscores.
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
    EXPECT_EQ(Run(WithFile(GetParam().args, file)), kError);
    EXPECT_THAT(err, StartsWith("solmerica-save: "));
    ExpectInOrder(err, GetParam().says);
    EXPECT_EQ(out, "");
    // Compares against the bytes kept from before the run, so a command that wrote to the save
    // before failing would show here.
    EXPECT_EQ(Read(file), bytes);
}

// The quotes in the phrases matter: '--slots' closes right after the name, so the message must
// leave out the "=1" that was typed with it.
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

struct Shape {
    const char* name;
    std::vector<std::string> args;  // FILE stands for a save file
    // Also picks the stream to read: kSuccess means the phrases are sought in out, another status
    // means err.
    int status;
    std::vector<std::string> says;  // in what it printed (the error, or the help), in this order
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Shape.
// Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

class CommandLineShapeTest : public CliTest, public ::testing::WithParamInterface<Shape> {};

// What comes first decides: a word that names no command is refused whatever follows it, and help or
// the version asked first is given whatever follows. In a command, an argument typed as an unknown
// option is refused before anything else is looked at; a letter after a known flag ("-qx"), a value
// joined to its option ("--slot=-z") and anything after "--" are not options of their own.
TEST_P(CommandLineShapeTest, IsRefusedOrAnsweredAsTyped)
{
    const Bytes bytes = SaveBytes({1});
    const std::string file = Write("x.srm", bytes);
    EXPECT_EQ(Run(WithFile(GetParam().args, file)), GetParam().status);
    const std::string& printed = GetParam().status == kSuccess ? out : err;
    // The other stream must be empty: help comes with no error text, and a refusal prints nothing
    // to standard output.
    EXPECT_EQ((GetParam().status == kSuccess ? err : out), "");
    ExpectInOrder(printed, GetParam().says);
    EXPECT_EQ(Read(file), bytes);
}

// Being one phrase, it must appear unbroken, line feeds included, so the suggestion and the
// pointer to --help stay adjacent lines whatever was typed after the wrong word.
constexpr const char* kInfooRefused =
    "'infoo' is not a subcommand; did you mean 'info'?\nsee 'solmerica-save --help'\n";

// Several cases work as pairs that differ in one detail. "-qx" starts with a known flag, so only
// "-x" is reported, while "-xq" is reported whole. With "--slot -z --bogus" the message names
// '-z', and with "--bogus --slot -z" it names '--bogus': the leftmost wins. In "--slot x -z" the
// bad value stands first, yet '-z' is what gets reported.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, CommandLineShapeTest,
    ::testing::Values(
        Shape{"unknown_command_then_help", {"infoo", "--help"}, kError, {kInfooRefused}},
        Shape{"help_then_unknown_command", {"--help", "infoo"}, kSuccess, {"Usage: solmerica-save [OPTIONS]"}},
        Shape{"unknown_command_then_version", {"infoo", "--version"}, kError, {kInfooRefused}},
        Shape{"version_then_unknown_command", {"--version", "infoo"}, kSuccess, {"solmerica-save "}},
        Shape{"unknown_command_then_command", {"infoo", "info", "FILE"}, kError, {kInfooRefused}},
        Shape{"option_then_word", {"-x", "infoo"}, kError, {"a subcommand is required: info,"}},
        Shape{"dash_first", {"-"}, kError, {"a subcommand is required: info,"}},
        Shape{"empty_word_first", {""}, kError, {"'' is not a subcommand\n"}},
        Shape{"empty_word_after_help", {"--help", ""}, kSuccess, {"Usage: solmerica-save [OPTIONS]"}},
        Shape{"empty_word_after_file", {"info", "FILE", "--", ""}, kError, {"not expected", "info --help"}},
        Shape{"unknown_option_then_help", {"info", "--help", "-x"}, kError, {"unknown option '-x' for info"}},
        Shape{"unknown_letter_after_flag",
              {"check", "-qx", "FILE"},
              kError,
              {"The following argument was not expected: -x", "'solmerica-save check --help'"}},
        Shape{"unknown_flag_apart", {"check", "-q", "-x", "FILE"}, kError, {"unknown option '-x' for check"}},
        Shape{"unknown_letter_first", {"check", "-xq", "FILE"}, kError, {"unknown option '-xq' for check"}},
        Shape{"nameless_option", {"dump", "FILE", "-=1"}, kError, {"unknown option '-' for dump"}},
        Shape{"standard_input_is_no_option",
              {"info", "-", "--bogus", "-="},
              kError,
              {"unknown option '--bogus' for info"}},
        Shape{"unknown_letter_after_help", {"info", "-hx"}, kSuccess, {"Usage: solmerica-save info"}},
        Shape{"option_as_value", {"dump", "FILE", "--slot", "-z"}, kError, {"unknown option '-z' for dump"}},
        Shape{"negative_value", {"dump", "FILE", "--slot", "-1"}, kError, {"unknown option '-1' for dump"}},
        Shape{"option_joined_as_value", {"dump", "FILE", "--slot=-z"}, kError, {"--slot: Value -z not in range"}},
        Shape{"first_of_two_unknown", {"dump", "FILE", "--slot", "-z", "--bogus"}, kError, {"'-z' for dump"}},
        Shape{"first_of_two_unknown_swapped",
              {"dump", "FILE", "--bogus", "--slot", "-z"},
              kError,
              {"'--bogus' for dump"}},
        Shape{"unknown_option_before_bad_slot",
              {"dump", "FILE", "--slot", "x", "-z"},
              kError,
              {"unknown option '-z' for dump"}},
        Shape{"dashed_file_after_two_dashes", {"info", "--", "-1"}, kError, {"-1: no such file"}},
        Shape{"option_after_two_dashes",
              {"info", "FILE", "--", "--bogus"},
              kError,
              {"The following argument was not expected: --bogus", "info --help"}},
        Shape{"option_after_two_pluses",
              {"info", "FILE", "++", "--bogus"},
              kError,
              {"unknown option '--bogus' for info"}},
        Shape{"version_after_two_pluses",
              {"info", "FILE", "++", "--version"},
              kError,
              {"unknown option '--version' for info"}},
        Shape{"names_without_its_command",
              {"names"},
              kError,
              {"a subcommand is required: info,", "'solmerica-save names --help'"}},
        Shape{"names_misspelt", {"names", "itemz"}, kError, {"a subcommand is required", "names --help"}},
        Shape{"names_unknown_option", {"names", "items", "--bogus"}, kError, {"unknown option '--bogus' for names"}},
        Shape{"names_negative_character", {"names", "spells", "-3"}, kError, {"unknown option '-3' for names"}}),
    [](const auto& p) { return std::string(p.param.name); });

// The list of commands has a short line each; every command's help ends with its examples.
TEST_F(CliTest, HelpListsEachCommandInALineAndEndsWithExamples)
{
    ASSERT_EQ(Run({"--help"}), kSuccess);
    // Taken before the loop, because each Run there replaces the contents of out.
    const auto top = Lines(out);
    for (const std::string& line : top)
        EXPECT_LE(line.size(), 80u) << "no word broken on a terminal of 80 columns: " << line;
    for (const char* command : {"info", "check", "seal", "dump", "load", "diff", "fields", "schema"}) {
        const auto listed = std::count_if(top.begin(), top.end(), [&](const std::string& line) {
            // rfind with position 0 is a prefix test. The space after the name keeps a longer word
            // that begins with it from counting.
            return line.rfind(std::string("  ") + command + " ", 0) == 0;
        });
        EXPECT_EQ(listed, 1) << command;

        ASSERT_EQ(Run({command, "--help"}), kSuccess) << command;
        const auto lines = Lines(out);
        const auto examples = std::find(lines.begin(), lines.end(), "Examples:");
        // Must stop the test here, since the checks below need the heading to exist: substr throws
        // when find has returned npos.
        ASSERT_NE(examples, lines.end()) << command;
        // The distance counts the heading itself, so 4 allows "Examples:" and at most three lines
        // after it.
        EXPECT_LE(lines.end() - examples, 4) << command << ": one or two examples, last";
        EXPECT_THAT(out.substr(out.find("Examples:")), HasSubstr(std::string("solmerica-save ") + command)) << command;
    }
    // Run again because out now holds the help of the loop's last command, schema.
    ASSERT_EQ(Run({"load", "--help"}), kSuccess);
    EXPECT_THAT(out, HasSubstr("jq"));
}

}  // namespace
}  // namespace savecli::testing_support
