// The save file on Linux and other POSIX systems: FIFOs, access times, permission bits and a second
// user, which Windows does not have (WindowsSaveFileTest.cpp holds its twins).
#include "SaveFileFixture.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace savedata {
namespace {

using namespace testing_files;

// A FIFO must never be opened by the size look-up: opening it for reading would block the window.
TEST_F(SaveFileTest, PathsThatAreNoRegularFileHaveSizeZero)
{
    const fs::path fifo = dir_ / "名前付き パイプ";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
    WriteFile(Bytes(8192));
    const fs::path link = dir_ / "リンク";
    fs::create_symlink(fifo, link);

    for (const fs::path& path : {dir_ / "ない.srm", dir_, fifo, link, fs::path{}}) {
        SaveFile save;
        save.SaveFileName = path;
        EXPECT_EQ(save.GetSaveFileSize(), 0u) << path;
    }
}

TEST_F(SaveFileTest, ReadingAFifoFailsInsteadOfBlocking)
{
    const fs::path fifo = dir_ / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
    SaveFile save;
    save.SaveFileName = fifo;
    EXPECT_THROW(save.ReadSaveImage(), FileError);
}

// The save reads the slot's old bytes right before it writes; an access time set by that read would
// make its flush wait for a journal commit besides the data.
TEST_F(SaveFileTest, ReadingAndSavingLeaveTheAccessTimeAlone)
{
    SaveFile save = OpenedSave(PatternFile(8192, 21));
    // An access time older than the modification time is the one every kind of mount updates on a read.
    const timespec times[2] = {{1000000000, 0}, {0, UTIME_NOW}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path_.c_str(), times, 0), 0);
    save.ReadSaveImage();
    save.SealSlot();
    EXPECT_TRUE(save.WriteCurrentSlot());
    struct stat info {};
    ASSERT_EQ(::stat(path_.c_str(), &info), 0);
    EXPECT_EQ(info.st_atim.tv_sec, 1000000000);
}

// Only the owner may keep the access time as it is; anyone else allowed to write the file still
// reads and saves it.
TEST_F(SaveFileTest, SomeoneWhoIsNotTheOwnerStillReadsAndSaves)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    const Bytes file = PatternFile(8192, 22);
    WriteFile(file);
    fs::permissions(path_, fs::perms{0666});
    fs::permissions(dir_, fs::perms{0777});
    fs::permissions(dir_.parent_path(), fs::perms{0777});
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        if (::setresgid(kNobody, kNobody, kNobody) != 0 || ::setresuid(kNobody, kNobody, kNobody) != 0)
            ::_exit(2);
        try {
            SaveFile save;
            save.SaveFileName = path_;
            save.ReadSaveImage();
            save.SaveImage[100] ^= 0xFF;
            save.SealSlot();
            if (!save.WriteCurrentSlot())
                ::_exit(1);
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 2) << "could not become another user";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the other user's read or save failed";
    EXPECT_NE(ReadFile(), file);
}

// A file that grants nobody the right to write is read-only, also for root, whom the system lets
// open it anyway: neither reading (which opens for writing too) nor writing may get through.
TEST_F(SaveFileTest, AFileNobodyMayWriteIsNeitherReadNorWritten)
{
    const Bytes file = PatternFile(8192, 15);
    SaveFile save = OpenedSave(file);
    const auto before = save.SaveImage;
    std::fill(save.SaveImage.begin(), save.SaveImage.begin() + kSlotSize, 0x5A);
    const auto edited = save.SaveImage;

    for (const fs::perms mode : {fs::perms{0444}, fs::perms{0555}, fs::perms{0}}) {
        SCOPED_TRACE(static_cast<int>(mode));
        fs::permissions(path_, mode);
        const auto written = RaisedFileError([&] { static_cast<void>(save.WriteCurrentSlot()); });
        ASSERT_TRUE(written) << "a read-only file was written";
        EXPECT_EQ(written->Step(), FileStep::Open);
        EXPECT_EQ(written->ErrorNumber(), EACCES);
        fs::permissions(path_, fs::perms{0644});
        EXPECT_EQ(ReadFile(), file);
        fs::permissions(path_, mode);

        const auto read = RaisedFileError([&] { save.ReadSaveImage(); });
        ASSERT_TRUE(read) << "a read-only file was opened";
        EXPECT_EQ(read->Step(), FileStep::Open);
        EXPECT_EQ(read->ErrorNumber(), EACCES);
        EXPECT_EQ(save.SaveImage, edited);
    }
    // One write permission bit, whoever it is for, makes the file writable again.
    for (const fs::perms mode : {fs::perms{0644}, fs::perms{0464}, fs::perms{0446}}) {
        SCOPED_TRACE(static_cast<int>(mode));
        fs::permissions(path_, mode);
        save.ReadSaveImage();
        EXPECT_EQ(save.SaveImage, before);
    }
}

// Looking at a save needs no right to write it: the read-only open takes what the other refuses.
TEST_F(SaveFileTest, AReadOnlyReadTakesAFileNobodyMayWrite)
{
    const Bytes file = PatternFile(8192, 16);
    WriteFile(file);
    fs::permissions(path_, fs::perms{0444});
    FaultInjectingFileServices files;
    SaveFile save(files);
    save.SaveFileName = path_;
    save.ReadSaveImage(OpenMode::ReadOnly);
    EXPECT_TRUE(std::equal(save.SaveImage.begin(), save.SaveImage.end(), file.begin() + kImageOffset));
    EXPECT_EQ(files.Calls(FileStep::Open), 1) << "the read went past the file services";
    fs::permissions(path_, fs::perms{0644});
}

}  // namespace
}  // namespace savedata
