/*
 * Feeds the program save files and command lines that it must turn down, and checks the exit
 * status, the message and that the file keeps its bytes. One group of tests puts a bad path
 * through a shared table of commands; the other takes whole argument lists as test parameters.
 * Both put what they need in the fixture's temporary folder, call Run, and then look at out and
 * err, which hold the output of the latest run alone. Help and version requests close the set as
 * the cases that must succeed.
 */
#include "CliFixture.h"

#include <gmock/gmock.h>

namespace savecli::testing_support {
namespace {

using ::testing::HasSubstr;

// Every command that takes a save file, with the arguments around the path.
struct Command {
    const char* name;
    // The path goes between the two lists: seal_slot becomes `seal <path> --slot 1`.
    std::vector<std::string> before, after;
};

const std::vector<Command>& Commands()
{
    static const std::vector<Command> commands{
        {"info", {"info"}, {}}, {"info_json", {"info", "--json"}, {}},    {"check", {"check"}, {}},
        {"seal", {"seal"}, {}}, {"seal_slot", {"seal"}, {"--slot", "1"}},
    };
    return commands;
}

class BadFileTest : public CliTest {
protected:
    // Runs every command on the path; each must fail with status 2, name the file and the problem,
    // print nothing on stdout and leave the file (when there is one) byte for byte as it was.
    void ExpectRefusedByEveryCommand(const std::string& path, const std::string& says)
    {
        // A missing file or a directory leaves this empty. If a command then created a file with
        // content at a missing path, the comparison below would fail against the empty bytes.
        const Bytes before = std::filesystem::is_regular_file(path) ? Read(path) : Bytes{};
        for (const Command& c : Commands()) {
            std::vector<std::string> args = c.before;
            args.push_back(path);
            args.insert(args.end(), c.after.begin(), c.after.end());
            EXPECT_EQ(Run(args), kError) << c.name;
            EXPECT_THAT(err, HasSubstr(path)) << c.name;
            EXPECT_THAT(err, HasSubstr(says)) << c.name;
            // The first newline must also be the last character, so a second line or a missing
            // line end fails. An empty err would pass here, because both sides wrap to the same
            // value, but the substring checks above rule it out.
            EXPECT_EQ(err.find('\n'), err.size() - 1) << c.name << ": one line: " << err;
            EXPECT_EQ(out, "") << c.name;
            if (std::filesystem::is_regular_file(path)) {
                EXPECT_EQ(Read(path), before) << c.name;
            }
        }
    }
};

TEST_F(BadFileTest, MissingFile) { ExpectRefusedByEveryCommand(Path("missing.srm"), "no such file"); }

TEST_F(BadFileTest, Directory)
{
    std::filesystem::create_directory(Path("folder.srm"));
    ExpectRefusedByEveryCommand(Path("folder.srm"), "is a directory");
}

TEST_F(BadFileTest, OneByteShort)
{
    // All three slots are signed and sealed, so the length is what is left to refuse: 8192 - 1 =
    // 8191 bytes.
    ExpectRefusedByEveryCommand(Write("short.srm", SaveBytes({1, 2, 3}, 7, savedata::kMinFileSize - 1)), "8191 bytes");
}

TEST_F(BadFileTest, Empty) { ExpectRefusedByEveryCommand(Write("empty.srm", {}), "0 bytes"); }

TEST_F(BadFileTest, NoSlotHoldsASave)
{
    // Full length, so the size check passes and the refusal has to come from the missing
    // signatures.
    const std::string file = Write("blank.srm", Bytes(savedata::kMinFileSize, 0));
    const Bytes before = Read(file);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"check", file}, {"seal", file}, {"seal", file, "--slot", "2"}}) {
        EXPECT_EQ(Run(args), kError) << args[0];
        EXPECT_THAT(err, HasSubstr(file));
        // Either wording is accepted for all three command lines; the test does not pin which one
        // belongs to which.
        EXPECT_THAT(err, ::testing::AnyOf(HasSubstr("no slot holds a save"), HasSubstr("slot 2 holds no save")));
        EXPECT_EQ(Read(file), before);
    }
    // info only reports: a file without a save is still a file it can describe.
    EXPECT_EQ(Run({"info", file}), kSuccess) << err;
    EXPECT_THAT(out, HasSubstr("slot 2: no save"));
}

TEST_F(BadFileTest, SlotWithoutASave)
{
    Bytes bytes = SaveBytes({1, 3});
    bytes[FileOffset(3, 9)] ^= 1;  // a broken seal, so that a seal would have something to write
    const std::string file = Write("two.srm", bytes);
    // Slot 3 has the broken seal but slot 2 is asked for, so unchanged bytes also show that the
    // command did not turn to another slot.
    EXPECT_EQ(Run({"seal", file, "--slot", "2"}), kError);
    EXPECT_THAT(err, HasSubstr("slot 2 holds no save"));
    EXPECT_EQ(Read(file), bytes);
}

// The word FILE in args stands for the path of a real save, name becomes the test's suffix, and
// says is a part of the expected message.
struct BadArguments {
    const char* name;
    std::vector<std::string> args;
    const char* says;
};

class BadArgumentsTest : public CliTest, public ::testing::WithParamInterface<BadArguments> {};

TEST_P(BadArgumentsTest, ErrorStatusAndNothingWritten)
{
    Bytes bytes = SaveBytes({1});
    // With the seal broken, a seal command that ran in spite of its bad arguments would change the
    // file and fail the last check.
    bytes[FileOffset(1, 9)] ^= 1;
    const std::string file = Write("save.srm", bytes);
    std::vector<std::string> args;
    // The parameter values are built before the temporary folder exists, so the path can be filled
    // in no earlier than here.
    for (const std::string& a : GetParam().args)
        args.push_back(a == "FILE" ? file : a);
    EXPECT_EQ(Run(args), kError);
    EXPECT_THAT(err, HasSubstr(GetParam().says));
    EXPECT_EQ(Read(file), bytes);
}

// 0 and 4 are the nearest values outside the slot range 1..3. The names may hold just letters,
// digits and underscores, as GoogleTest demands of parameter names.
INSTANTIATE_TEST_SUITE_P(CommandLine, BadArgumentsTest,
                         ::testing::Values(BadArguments{"no_command", {}, "subcommand is required"},
                                           BadArguments{"unknown_command", {"mend", "FILE"}, "subcommand"},
                                           BadArguments{"no_file", {"check"}, "FILE is required"},
                                           BadArguments{"slot_zero", {"seal", "FILE", "--slot", "0"}, "--slot"},
                                           BadArguments{"slot_four", {"seal", "FILE", "--slot", "4"}, "--slot"},
                                           BadArguments{
                                               "slot_not_a_number", {"seal", "FILE", "--slot", "one"}, "--slot"},
                                           BadArguments{"unknown_option", {"seal", "FILE", "--all"}, "--all"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(CliTest, HelpForEveryCommandAndVersionExitZero)
{
    for (const char* command : {"info", "check", "seal", "dump", "load", "diff", "fields"}) {
        EXPECT_EQ(Run({command, "--help"}), kSuccess) << command;
        EXPECT_THAT(out, HasSubstr(std::string("solmerica-save ") + command)) << command;
    }
    EXPECT_EQ(Run({"--help"}), kSuccess);
    EXPECT_EQ(Run({"--version"}), kSuccess);
    // This sees the version text, since the second Run replaced the help text in out.
    EXPECT_THAT(out, ::testing::StartsWith("solmerica-save "));
}

}  // namespace
}  // namespace savecli::testing_support
