// The companion as a player meets it on Windows: solmerica-save.exe started with a wide command line,
// its output read through pipes. A Japanese file name must survive the command line both ways, the
// output must be UTF-8 bytes whatever the console's code page, and /… must be a path.
#include "CliFixture.h"
#include "savedata/NameTables.h"
#include "tests/windows/ChildProcess.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

namespace savecli::testing_support {
namespace {

using ::testing::HasSubstr;
using windows_testing::ChildProcess;

std::wstring Wide(const std::string& utf8) { return savedata::PathFromUtf8(utf8).wstring(); }

class WindowsCommandLineTest : public CliTest {
protected:
    // Runs solmerica-save.exe with `args` (UTF-8, passed on as UTF-16) and `input` on its standard input.
    int RunProgram(const std::vector<std::string>& args, const std::string& input = {}, bool closedOutput = false)
    {
        std::vector<std::wstring> wide;
        for (const std::string& a : args)
            wide.push_back(Wide(a));
        ChildProcess program(L"solmerica-save.exe", wide, closedOutput);
        return program.Finish(out, err, input);
    }
};

TEST_F(WindowsCommandLineTest, AJapaneseFileNameGoesThroughEveryCommand)
{
    Bytes bytes = SaveBytes({1});
    bytes[FileOffset(1, 200)] ^= 0x01;  // a seal to mend
    const std::string file = Write("ソルメリカ セーブ.srm", bytes);

    ASSERT_EQ(RunProgram({"info", file}), kSuccess) << err;
    EXPECT_THAT(out, HasSubstr(file)) << "the name is not printed as UTF-8";
    ASSERT_EQ(RunProgram({"seal", file}), kSuccess) << err;
    EXPECT_THAT(out, HasSubstr(file + ": slot 1: sealed"));
    ASSERT_EQ(RunProgram({"dump", file, "--slot", "1"}), kSuccess) << err;
    nlohmann::json document = nlohmann::json::parse(out);
    document["world"]["money"] = 54321;
    const std::string edit = WriteText("編集 データ.json", document.dump());
    ASSERT_EQ(RunProgram({"load", file, "--slot", "1", edit}), kSuccess) << err;
    EXPECT_EQ(out, file + ": slot 1 written\n");
    ASSERT_EQ(RunProgram({"dump", file, "--slot", "1"}), kSuccess) << err;
    EXPECT_EQ(nlohmann::json::parse(out)["world"]["money"], 54321);
    EXPECT_EQ(RunProgram({"check", file}), kSuccess) << out << err;
}

// Through a pipe the output is the bytes Linux writes: UTF-8, and a bare line feed.
TEST_F(WindowsCommandLineTest, OutputThroughAPipeIsUtf8)
{
    ASSERT_EQ(RunProgram({"names", "items"}), kSuccess) << err;
    EXPECT_THAT(out, HasSubstr(std::string(savedata::ItemName(1))));
    EXPECT_EQ(out.find('\r'), std::string::npos) << "text mode turned line feeds into CR LF";
    ASSERT_EQ(RunProgram({"load", Path("ない.srm"), "--slot", "1"}, "{}"), kError);
    EXPECT_THAT(err, HasSubstr(Path("ない.srm")));
}

// A document on standard input is taken byte for byte, a carriage return or a Ctrl+Z among them.
TEST_F(WindowsCommandLineTest, StandardInputIsReadAsItIs)
{
    const std::string file = Write("game.srm", SaveBytes({1}));
    ASSERT_EQ(RunProgram({"load", file, "--slot", "1", "-"}, "{\"world\":\r\n{\"money\":777}}\r\n"), kSuccess) << err;
    ASSERT_EQ(RunProgram({"dump", file, "--slot", "1"}), kSuccess) << err;
    EXPECT_EQ(nlohmann::json::parse(out)["world"]["money"], 777);
    EXPECT_EQ(RunProgram({"load", file, "--slot", "1", "-"}, "{\"world\":{\"money\":1}}\x1A"), kError)
        << "a Ctrl+Z ended the document";
}

// Output that cannot be written (a closed pipe) is an error, never a silent success.
TEST_F(WindowsCommandLineTest, OutputToAClosedPipeIsAWriteError)
{
    EXPECT_EQ(RunProgram({"names", "items"}, {}, true), kError);
    EXPECT_THAT(err, HasSubstr("solmerica-save: write error"));
}

// /… is a path, as a Windows user may type one; CLI11 would take it for an option.
TEST_F(WindowsCommandLineTest, ASlashArgumentIsAPathNotAnOption)
{
    EXPECT_EQ(RunProgram({"info", "/slot"}), kError);
    EXPECT_THAT(err, HasSubstr("/slot: no such file"));
}

// A file with the read-only attribute is looked at but never written.
TEST_F(WindowsCommandLineTest, AReadOnlyFileIsCheckedButNotSealedOrLoaded)
{
    Bytes bytes = SaveBytes({1});
    bytes[FileOffset(1, 40)] ^= 1;
    const std::string file = Write("読み取り専用.srm", bytes);
    ASSERT_TRUE(SetFileAttributesW(Wide(file).c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(RunProgram({"check", file}), kAnswerNo) << err;
    EXPECT_EQ(RunProgram({"seal", file}), kError);
    EXPECT_THAT(err, HasSubstr(file));
    EXPECT_EQ(RunProgram({"load", file, "--slot", "1", "-"}, "{\"world\":{\"money\":5}}"), kError);
    EXPECT_THAT(err, HasSubstr(file));
    ASSERT_TRUE(SetFileAttributesW(Wide(file).c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(Read(file), bytes);
}

// Another program that shares the file with nobody: the command says so and leaves the file alone.
TEST_F(WindowsCommandLineTest, AFileHeldWithoutSharingIsLeftAlone)
{
    Bytes bytes = SaveBytes({1});
    bytes[FileOffset(1, 40)] ^= 1;
    const std::string file = Write("held.srm", bytes);
    {
        ChildProcess holder(L"hold-file.exe", {Wide(file)});
        ASSERT_EQ(holder.ReadLine(), "held");
        EXPECT_EQ(RunProgram({"seal", file}), kError);
        EXPECT_THAT(err, HasSubstr(file));
        EXPECT_THAT(err, HasSubstr(savedata::SystemErrorText(ERROR_SHARING_VIOLATION)));
    }
    EXPECT_EQ(Read(file), bytes);
}

}  // namespace
}  // namespace savecli::testing_support
