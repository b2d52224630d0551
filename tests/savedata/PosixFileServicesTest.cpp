// The POSIX file services on real files: the system calls a save makes, the errors they report, and
// a FIFO put in the place of the save file. POSIX only: these speak of descriptors, fsync and FIFOs.
#ifndef _WIN32

#include "savedata/FileServices.h"
#include "savedata/PosixSystemCalls.h"
#include "savedata/SaveFile.h"
#include "testsupport/ForwardingFileServices.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace savedata {
namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<std::uint8_t>;

// One system call the services made, and the descriptor it was made on.
struct SystemCall {
    std::string name;
    int fd;
};

// While it lives, the services' system calls are noted in order, and any of them can be made to fail
// with an errno after doing its work or not; the calls are put back as they were at its end.
class SystemCallsSeen {
public:
    SystemCallsSeen() : real_(PosixFileServicesCalls())
    {
        current_ = this;
        PosixSystemCalls& through = PosixFileServicesCalls();
        through.pread = [](int fd, void* buffer, size_t count, off_t offset) -> ssize_t {
            return current_->Seen("pread", fd) ? current_->real_.pread(fd, buffer, count, offset) : -1;
        };
        through.pwrite = [](int fd, const void* buffer, size_t count, off_t offset) -> ssize_t {
            return current_->Seen("pwrite", fd) ? current_->real_.pwrite(fd, buffer, count, offset) : -1;
        };
        through.fsync = [](int fd) { return current_->Seen("fsync", fd) ? current_->real_.fsync(fd) : -1; };
        through.close = [](int fd) {
            // Linux releases the descriptor even when close reports an error.
            const bool succeeds = current_->Seen("close", fd);
            const int result = current_->real_.close(fd);
            return succeeds ? result : -1;
        };
    }
    SystemCallsSeen(const SystemCallsSeen&) = delete;
    SystemCallsSeen& operator=(const SystemCallsSeen&) = delete;
    ~SystemCallsSeen()
    {
        PosixFileServicesCalls() = real_;
        current_ = nullptr;
    }

    // Every call of `name` from now on fails with `error` (0: none fails).
    void Fail(const std::string& name, int error) { failing_[name] = error; }

    std::vector<SystemCall> calls;

private:
    // Notes the call; false, with errno set, when it is to fail.
    bool Seen(const char* name, int fd)
    {
        calls.push_back({name, fd});
        if (const auto it = failing_.find(name); it != failing_.end() && it->second != 0) {
            errno = it->second;
            return false;
        }
        return true;
    }

    static inline SystemCallsSeen* current_ = nullptr;
    PosixSystemCalls real_;
    std::map<std::string, int> failing_;
};

int OpenDescriptors()
{
    return static_cast<int>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator{}));
}

class PosixFileServicesTest : public testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / ("savedata-posix-" + std::to_string(::getpid())) / info->name();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = dir_ / "game.srm";
    }
    void TearDown() override { fs::remove_all(dir_.parent_path()); }

    void WriteFile(const Bytes& bytes) const
    {
        std::ofstream(path_, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    Bytes ReadFile() const
    {
        std::ifstream in(path_, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    // A save read from a file of 8192 bytes of 0x11, its slot 1 then changed to 0xA5 in memory.
    SaveFile ChangedSave() const
    {
        WriteFile(Bytes(8192, 0x11));
        SaveFile save;
        save.SaveFileName = path_;
        save.ReadSaveImage();
        std::fill(save.SaveImage.begin(), save.SaveImage.begin() + kSlotSize, 0xA5);
        return save;
    }

    fs::path dir_;
    fs::path path_;
};

// The new slot is on the disk once the save says so: its writes are followed by an fsync of the
// same descriptor before it is closed.
TEST_F(PosixFileServicesTest, ASaveIsFlushedAfterItsWritesAndBeforeItsClose)
{
    SaveFile save = ChangedSave();
    SystemCallsSeen seen;
    ASSERT_TRUE(save.WriteCurrentSlot());

    std::vector<std::string> order;
    int fd = -1;
    for (const SystemCall& c : seen.calls) {
        if (fd == -1)
            fd = c.fd;
        EXPECT_EQ(c.fd, fd) << c.name << " on another descriptor";
        if (order.empty() || order.back() != c.name)
            order.push_back(c.name);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"pread", "pwrite", "fsync", "close"}));
    Bytes expected(8192, 0x11);
    std::fill(expected.begin() + kImageOffset, expected.begin() + kImageOffset + kSlotSize, 0xA5);
    EXPECT_EQ(ReadFile(), expected);
}

// What a system call reports comes back as the error of its step, with the system's errno, and no
// descriptor is left open.
TEST_F(PosixFileServicesTest, EachCallsErrorIsTheErrorOfItsStep)
{
    struct Case {
        const char* call;
        int error;
        FileStep step;
    };
    for (const Case& c : {Case{"pread", EIO, FileStep::Read}, Case{"pwrite", ENOSPC, FileStep::Write},
                          Case{"fsync", EIO, FileStep::Flush}, Case{"close", EINTR, FileStep::Close}}) {
        SCOPED_TRACE(c.call);
        SaveFile save = ChangedSave();
        const int descriptors = OpenDescriptors();
        SystemCallsSeen seen;
        seen.Fail(c.call, c.error);
        try {
            static_cast<void>(save.WriteCurrentSlot());
            ADD_FAILURE() << "the failure was not reported";
        } catch (const FileError& e) {
            EXPECT_EQ(e.Step(), c.step);
            EXPECT_EQ(e.ErrorNumber(), c.error);
            EXPECT_EQ(e.Path(), path_);
        }
        EXPECT_EQ(OpenDescriptors(), descriptors);
    }
}

// File services that put a FIFO in the place of the save file right after its size was looked up,
// as another program could between the two.
class FifoAfterTheSize final : public ForwardingFileServices {
public:
    FifoAfterTheSize() : ForwardingFileServices(PosixFileServices()) {}
    std::optional<std::uint64_t> RegularFileSize(const fs::path& path) override
    {
        const auto size = Real().RegularFileSize(path);
        fs::remove(path);
        if (::mkfifo(path.c_str(), 0600) != 0)
            ADD_FAILURE() << "mkfifo: " << std::strerror(errno);
        return size;
    }
};

// Opening a FIFO for reading waits for a writer unless asked not to; a look at the file must fail
// instead of hanging. Should the open block after all, a writer is let in so the test can end.
TEST_F(PosixFileServicesTest, AFifoSwappedInAfterTheSizeDoesNotBlockAReadOnlyOpen)
{
    WriteFile(Bytes(8192, 0x11));
    FifoAfterTheSize files;
    SaveFile save(files);
    save.SaveFileName = path_;
    ASSERT_EQ(save.GetSaveFileSize(), 8192u);

    auto read = std::async(std::launch::async, [&save] {
        try {
            save.ReadSaveImage(OpenMode::ReadOnly);
        } catch (const FileError& e) {
            return std::string(e.what());
        }
        return std::string("read");
    });
    const bool blocked = read.wait_for(std::chrono::seconds(10)) != std::future_status::ready;
    if (blocked) {
        const int writer = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    }
    const std::string outcome = read.get();
    EXPECT_FALSE(blocked) << "the read-only open waited for a writer";
    EXPECT_NE(outcome, "read") << "a FIFO was read as a save file";
}

}  // namespace
}  // namespace savedata

#endif  // _WIN32
