// What a careless script or a hostile document can hand the companion: a document without end, one
// with a NUL byte after it, keys and names that hold terminal controls or run to megabytes, a save
// file cut short while a command writes it, memory that runs out. Each is one line on stderr and the
// status of an error, and the save file is never changed by it.
#include "OutsideTextFixture.h"
#include "cli/SaveAccess.h"
#include "testsupport/FaultInjectingFileServices.h"
#include "testsupport/ForwardingFileServices.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <new>

namespace savecli::testing_support {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(ShownTextTest, ControlCharactersAreEscapedAndLongTextIsCut)
{
    struct Case {
        const char* name;
        std::string text;
        std::string shown;
    };
    const std::string a64(64, 'a');
    std::string kana64;
    for (int i = 0; i < 64; ++i)
        kana64 += "あ";
    const Case cases[] = {
        {"plain", "money", "money"},
        {"terminal title", "\x1b]0;pwned\x07x", "\\u001b]0;pwned\\u0007x"},
        {"a forged second line", "a\nsolmerica-save: b\r", "a\\u000asolmerica-save: b\\u000d"},
        {"NUL and DEL", std::string("a\0b\x7f", 4), "a\\u0000b\\u007f"},
        {"a C1 control (CSI)",
         "a\xc2\x9b"
         "2J",
         "a\\u009b2J"},
        {"bytes that are no UTF-8",
         "a\xff"
         "x\xc3",
         "a\\xffx\\xc3"},
        {"Japanese", "アイテム", "アイテム"},
        {"exactly the longest", a64, a64},
        {"one beyond the longest", a64 + "b", a64 + "…"},
        {"far beyond, in characters not bytes", kana64 + "いいい", kana64 + "…"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Shown(c.text), c.shown);
    }
}

TEST(ShownTextTest, APathIsQuotedAsTheShellNeedsItOnlyWhenItHoldsControls)
{
    struct Case {
        const char* path;
        const char* shown;
    };
    const Case cases[] = {
        {"/tmp/game.srm", "/tmp/game.srm"},
        {"/tmp/セーブ データ.srm", "/tmp/セーブ データ.srm"},
        {"/tmp/a\x1b]0;x\x07.srm", "$'/tmp/a\\x1b]0;x\\x07.srm'"},
        {"/tmp/it's\n.srm", "$'/tmp/it\\'s\\x0a.srm'"},
        {"/tmp/back\\slash\t", "$'/tmp/back\\\\slash\\x09'"},
        {"/tmp/\xff.srm", "$'/tmp/\\xff.srm'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShownPath(c.path), c.shown) << c.path;
}

// The document is read up to its limit and no further: a document one byte over the limit is
// refused in one line that names the limit.
TEST_F(OutsideTextTest, ADocumentBeyondTheLimitIsRefusedWithoutReadingOn)
{
    const std::string atLimit = "{}" + std::string(kLimit - 2, ' ');
    struct Case {
        const char* name;
        std::string path;  // empty: standard input
        std::string text;
        int status;
    };
    const Case cases[] = {
        {"a file one byte over", WriteText("over.json", atLimit + " "), "", kError},
        {"standard input one byte over", "", atLimit + " ", kError},
        {"a file at the limit", WriteText("at.json", atLimit), "", kSuccess},
        {"standard input at the limit", "", atLimit, kSuccess},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Run({"load", file, "--slot", "1", "--dry-run", c.path.empty() ? "-" : c.path}, c.text), c.status)
            << err;
        if (c.status == kError) {
            EXPECT_EQ(err, "solmerica-save: " + (c.path.empty() ? std::string("<stdin>") : c.path) +
                               ": is longer than 1048576 bytes (1 MiB), the most a document may hold; "
                               "nothing was written\n");
            EXPECT_EQ(out, "");
        }
        EXPECT_EQ(Read(file), bytes);
    }
}

// Within the size limit, a document nested or filled far beyond any real one is refused as it is
// read, before its values take memory that the JSON library would need again to free them.
TEST_F(OutsideTextTest, ADocumentNestedOrFilledBeyondAnyRealOneIsRefusedAsItIsRead)
{
    const auto repeated = [](const std::string& piece, std::size_t times) {
        std::string text;
        for (std::size_t i = 0; i < times; ++i)
            text += piece;
        return text;
    };
    std::string keys;
    for (int i = 0; i < 4097; ++i)
        keys += (i == 0 ? "" : ",") + ("\"k" + std::to_string(i) + "\":1");
    struct Case {
        const char* name;
        std::string document;
        std::string says;
    };
    const Case cases[] = {
        {"an array of 300 000 entries", "[" + repeated("0,", 300000) + "0]", "/: has more than 4096 entries"},
        {"inventory of 4097 entries", R"({"inventory": [)" + repeated("{},", 4096) + "{}]}",
         "/inventory: has more than 4096 entries"},
        {"4097 keys", "{" + keys + "}", "/: has more than 4096 keys"},
        {"nested 100 000 deep", repeated("[", 100000) + repeated("]", 100000),
         "/" + repeated("0/", 63) + "0: is nested deeper than 64 levels"},
        {"4096 entries are only too many places", R"({"inventory": [)" + repeated("{},", 4095) + "{}]}",
         "/inventory: has 4096 entries; there are 320"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Run({"load", file, "--slot", "1"}, c.document), kError);
        EXPECT_THAT(err, HasSubstr("<stdin>: " + c.says)) << err;
        ExpectOneSafeLine(err);
        EXPECT_EQ(Read(file), bytes);
    }
}

// The document ends at its closing brace; only white space may follow. The parser would take a NUL
// byte for the end of its input, so a NUL and anything after it is refused as other text is.
TEST_F(OutsideTextTest, ANulByteAfterTheDocumentIsTrailingTextLikeAnyOther)
{
    using namespace std::string_literals;
    struct Case {
        const char* name;
        std::string document;
        const char* says;  // empty: taken
    };
    const Case cases[] = {
        {"NUL and garbage", "{\"world\":{\"money\":5}}\0garbage"s,
         "line 1, column 22: syntax error while parsing value - invalid literal; last read: '<U+0000>'; expected "
         "end of input"},
        {"a lone NUL at the end", "{\"world\":{\"money\":5}}\n\0"s, "line 2, column 1:"},
        {"NUL after white space", "{\"world\":{\"money\":5}}  \n \0 "s, "line 2, column 2:"},
        {"text instead of the NUL", "{\"world\":{\"money\":5}}garbage", "expected end of input"},
        {"NUL within a string", "{\"world\":{\"mo\0ney\":5}}"s, "control character U+0000 (NUL) must be escaped"},
        {"NUL before the end", "{\"world\":{\"money\":5}\0}"s, "unexpected end of input"},
        {"white space only after it", "{\"world\":{\"money\":5}} \r\n\t ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int status = Run({"load", file, "--slot", "1", "--dry-run"}, c.document);
        if (std::string_view(c.says).empty()) {
            EXPECT_EQ(status, kSuccess) << err;
            EXPECT_THAT(out, HasSubstr("money"));
            continue;
        }
        EXPECT_EQ(status, kError);
        EXPECT_THAT(err, HasSubstr("<stdin>: does not parse as JSON: parse error at "));
        EXPECT_THAT(err, HasSubstr(c.says));
        ExpectOneSafeLine(err);
        EXPECT_EQ(out, "");
    }
    EXPECT_EQ(Run({"load", file, "--slot", "1"}, "{\"world\":{\"money\":5}}\0garbage"s), kError);
    EXPECT_EQ(Read(file), bytes);
}

// A key, a name or a typed command from outside is repeated with its controls shown and cut to a readable
// length, so that a document can neither retitle the terminal nor forge a line of its own.
TEST_F(OutsideTextTest, OutsideTextInAMessageShowsItsControlsAndIsCut)
{
    const std::string longKey(100000, 'k');
    struct Case {
        const char* name;
        std::string document;
        std::string says;
    };
    const Case cases[] = {
        {"a key that retitles the terminal", R"({"\u001b]0;pwned\u0007x": 1})",
         "/\\u001b]0;pwned\\u0007x: unknown key"},
        {"a key with a forged line", R"({"world": {"a\nsolmerica-save: fine\r": 1}})",
         "/world/a\\u000asolmerica-save: fine\\u000d: unknown key"},
        {"a key given twice", R"({"\u009b2J": 1, "\u009b2J": 2})", "/\\u009b2J: appears twice"},
        {"a name that does not match", R"({"inventory": [{"code": 5, "name": "\u001b[31mred"}]})",
         "\"\\u001b[31mred\" does not match"},
        {"a raw control in a key", "{\"\x1b]0;pwned\x07x\": 1}", "last read: '\"<U+001B>'"},
        {"a key of 100 000 bytes", "{\"" + longKey + "\": 1}", "/" + std::string(64, 'k') + "…: unknown key"},
        {"an unclosed string of 100 000 bytes", "{\"" + longKey, "last read: '\"" + std::string(63, 'k') + "…'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Run({"load", file, "--slot", "1"}, c.document), kError);
        EXPECT_THAT(err, HasSubstr(c.says));
        ExpectOneSafeLine(err);
        EXPECT_LT(err.size(), 400u);
        EXPECT_EQ(Read(file), bytes);
    }

    EXPECT_EQ(Run({"unknown\x1b[2J"}), kError);
    EXPECT_THAT(err, Not(HasSubstr("\x1b")));
}

// Another program cuts the save short after the command's last read and before its write: the
// slot is not written past the new end, and the command says that the file changed under it.
TEST_F(OutsideTextTest, AFileCutShortUnderAWritingCommandIsNotLengthened)
{
    Bytes unsealed = bytes;
    unsealed[FileOffset(2, 40)] ^= 1;
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string input;
        std::string says;
    };
    const Case cases[] = {
        {"load", {"load", file, "--slot", "1"}, R"({"world": {"money": 4321}})", "slot not written: "},
        {"seal", {"seal", file, "--slot", "2"}, "", "slot 2 not written: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write("game.srm", unsealed);
        savedata::FaultInjectingFileServices files;
        const Bytes cut(unsealed.begin(), unsealed.begin() + 100);
        files.BeforeSizeOf([&] { Write("game.srm", cut); });
        EXPECT_EQ(Run(c.args, c.input, files), kError);
        EXPECT_EQ(err, "solmerica-save: " + file + ": " + c.says +
                           "write: the file changed under this program: another program cut it short since it was "
                           "read; nothing was written\n");
        EXPECT_THAT(out, Not(HasSubstr("written")));
        EXPECT_EQ(Read(file), cut);
    }
}

// Real services, except that opening a file finds no memory left.
class NoMemoryFiles final : public savedata::ForwardingFileServices {
public:
    int OpenExisting(const std::filesystem::path&, savedata::OpenedFile&) override { throw std::bad_alloc(); }
    int OpenReadOnly(const std::filesystem::path&, savedata::OpenedFile&) override { throw std::bad_alloc(); }
};

TEST_F(OutsideTextTest, MemoryThatRunsOutIsOneLineAndAnError)
{
    NoMemoryFiles files;
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"info", file}, {"dump", file, "--slot", "1"}, {"load", file, "--slot", "1"}, {"seal", file}}) {
        SCOPED_TRACE(args[0]);
        EXPECT_EQ(Run(args, "{}", files), kError);
        EXPECT_EQ(err, "solmerica-save: out of memory\n");
    }
    EXPECT_EQ(Read(file), bytes);
}

}  // namespace
}  // namespace savecli::testing_support
