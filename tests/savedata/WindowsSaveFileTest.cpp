// The save file on Windows: the twins of the POSIX tests in Windows' terms — a file another program
// holds open, with or without sharing it, the read-only attribute, and the directory search's wildcards.
#include "SaveFileFixture.h"
#include "savedata/PathText.h"
#include "tests/windows/ChildProcess.h"

namespace savedata {
namespace {

using namespace testing_files;
using windows_testing::ChildProcess;

// The file held open by another program until the holder goes.
class HeldFile {
public:
    HeldFile(const fs::path& path, bool shared)
        : holder_(L"hold-file.exe", shared ? std::vector<std::wstring>{L"--share", path.wstring()}
                                           : std::vector<std::wstring>{path.wstring()})
    {
        held_ = holder_.ReadLine() == "held";
    }
    bool Held() const { return held_; }

private:
    ChildProcess holder_;
    bool held_ = false;
};

// A program that shares the file with nobody keeps the editor out, and the error says so; nothing of
// the file changes. Once it lets go, the same save goes through.
TEST_F(SaveFileTest, AFileAnotherProgramHoldsWithoutSharingIsNeitherReadNorWritten)
{
    const Bytes file = PatternFile(8192, 71);
    SaveFile save = OpenedSave(file);
    std::fill(save.SaveImage.begin(), save.SaveImage.begin() + kSlotSize, 0x3C);
    save.SealSlot();
    {
        const HeldFile holder(path_, false);
        ASSERT_TRUE(holder.Held());
        const auto written = RaisedFileError([&] { static_cast<void>(save.WriteCurrentSlot()); });
        ASSERT_TRUE(written) << "a file held without sharing was written";
        EXPECT_EQ(written->Step(), FileStep::Open);
        EXPECT_EQ(ProblemOf(written->ErrorNumber()), FileProblem::InUse) << written->what();
        for (const OpenMode mode : {OpenMode::ReadWrite, OpenMode::ReadOnly}) {
            const auto read = RaisedFileError([&] { save.ReadSaveImage(mode); });
            ASSERT_TRUE(read) << "a file held without sharing was read";
            EXPECT_EQ(ProblemOf(read->ErrorNumber()), FileProblem::InUse) << read->what();
        }
    }
    EXPECT_EQ(ReadFile(), file);
    EXPECT_TRUE(save.WriteCurrentSlot());
    EXPECT_NE(ReadFile(), file);
}

// An emulator keeps its save file open while the game runs, sharing it: the editor reads and saves
// it all the same, and what the emulator wrote meanwhile is seen by the compare before the write.
TEST_F(SaveFileTest, AFileAnotherProgramHoldsAndSharesIsReadAndWritten)
{
    const Bytes file = PatternFile(8192, 72);
    WriteFile(file);
    const HeldFile holder(path_, true);
    ASSERT_TRUE(holder.Held());
    SaveFile save;
    save.SaveFileName = path_;
    save.ReadSaveImage();
    std::fill(save.SaveImage.begin(), save.SaveImage.begin() + kSlotSize, 0x4D);
    save.SealSlot();
    EXPECT_TRUE(save.WriteCurrentSlot());
    const Bytes now = ReadFile();
    EXPECT_TRUE(std::equal(now.begin() + SlotAt(1), now.begin() + SlotAt(2), save.SaveImage.begin()));
}

// The read-only attribute keeps a file from being written, for an administrator too; a look at it
// needs no right to write.
TEST_F(SaveFileTest, AFileWithTheReadOnlyAttributeIsOnlyLookedAt)
{
    const Bytes file = PatternFile(8192, 73);
    SaveFile save = OpenedSave(file);
    std::fill(save.SaveImage.begin(), save.SaveImage.begin() + kSlotSize, 0x5E);
    ASSERT_TRUE(SetFileAttributesW(path_.c_str(), FILE_ATTRIBUTE_READONLY));

    const auto written = RaisedFileError([&] { static_cast<void>(save.WriteCurrentSlot()); });
    ASSERT_TRUE(written) << "a read-only file was written";
    EXPECT_EQ(written->Step(), FileStep::Open);
    EXPECT_EQ(ProblemOf(written->ErrorNumber()), FileProblem::NotPermitted) << written->what();
    const auto read = RaisedFileError([&] { save.ReadSaveImage(); });
    ASSERT_TRUE(read) << "a read-only file was opened for writing";
    EXPECT_EQ(ProblemOf(read->ErrorNumber()), FileProblem::NotPermitted) << read->what();

    save.ReadSaveImage(OpenMode::ReadOnly);
    EXPECT_TRUE(std::equal(save.SaveImage.begin(), save.SaveImage.end(), file.begin() + kImageOffset));
    ASSERT_TRUE(SetFileAttributesW(path_.c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(ReadFile(), file);
}

// The size comes from a directory search, whose wildcards would find some other file: a name that holds
// one names no file. Folders have no size either.
TEST_F(SaveFileTest, TheSizeLookUpTakesNoWildcardAndNoFolder)
{
    WriteFile(Bytes(8192));
    for (const fs::path& path : {dir_ / "*.srm", dir_ / "ソルメリカ セーブ.sr?", dir_, dir_ / "ない.srm"}) {
        SaveFile save;
        save.SaveFileName = path;
        EXPECT_EQ(save.GetSaveFileSize(), 0u) << Utf8FromPath(path);
    }
    SaveFile save;
    save.SaveFileName = path_;
    EXPECT_EQ(save.GetSaveFileSize(), 8192u);
}

}  // namespace
}  // namespace savedata
