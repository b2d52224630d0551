// The file services of Linux and other POSIX systems; Windows has its own (WindowsFileServices.cpp).
#ifndef _WIN32
#include "savedata/FileServices.h"
#include "savedata/PosixSystemCalls.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace savedata {

namespace {

// The kind, permission bits and size of a file, by path or (with an empty path) of an open file.
struct FileFacts {
    mode_t mode = 0;
    std::uint64_t size = 0;
};

// Asks for nothing but type, mode and size. Asking for the file's times (as stat and fstat do) makes
// Linux give the next write a fine-grained new time, which dirties the inode, and the save's flush
// then waits for a journal commit as well: half as long again on a disk whose flush takes 0.1 ms.
int Facts(int dirFd, const char* path, int flags, FileFacts& facts)
{
    struct statx info {};
    if (::statx(dirFd, path, flags, STATX_TYPE | STATX_MODE | STATX_SIZE, &info) == 0) {
        facts = {static_cast<mode_t>(info.stx_mode), info.stx_size};
        return 0;
    }
    if (errno != ENOSYS)
        return errno;
    struct stat old {};  // a kernel without statx
    const int result = path[0] == '\0' ? ::fstat(dirFd, &old) : ::fstatat(dirFd, path, &old, flags);
    if (result != 0)
        return errno;
    facts = {old.st_mode, static_cast<std::uint64_t>(old.st_size)};
    return 0;
}

class PosixFiles final : public FileServices {
    // Opens an existing file with `access` (O_RDWR or O_RDONLY) and learns its size and mode; 0 or an
    // errno, with nothing left open.
    static int Open(const std::filesystem::path& path, int access, OpenedFile& file, mode_t& mode)
    {
        // No O_CREAT, no O_TRUNC: the save file must already exist and keep its length.
        // O_NONBLOCK keeps a FIFO or device swapped in after the size test from hanging the window.
        // O_NOATIME: the save reads the slot's old bytes just before it writes the new ones, and an
        // access time set by that read would cost its flush a journal commit. Only the file's owner
        // (or root) may ask for it; anyone else opens it as usual.
        const int flags = access | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
        int fd = ::open(path.c_str(), flags | O_NOATIME);
        if (fd < 0 && errno == EPERM)
            fd = ::open(path.c_str(), flags);
        if (fd < 0)
            return errno;
        FileFacts info;
        if (const int error = Facts(fd, "", AT_EMPTY_PATH, info); error != 0) {
            ::close(fd);
            return error;
        }
        file.handle = fd;
        file.size = info.size;
        mode = info.mode;
        return 0;
    }

public:
    std::optional<std::uint64_t> RegularFileSize(const std::filesystem::path& path) override
    {
        // The name is looked up without opening it, so a FIFO or a device never blocks here.
        FileFacts facts;
        if (Facts(AT_FDCWD, path.c_str(), 0, facts) != 0 || !S_ISREG(facts.mode))
            return std::nullopt;
        return facts.size;
    }

    int OpenExisting(const std::filesystem::path& path, OpenedFile& file) override
    {
        OpenedFile opened;
        mode_t mode = 0;
        if (const int error = Open(path, O_RDWR, opened, mode); error != 0)
            return error;
        // Root may open any file for writing, permission bits or not. A file that grants nobody the
        // right to write is read-only, whoever runs the editor, as a Windows read-only file is even
        // for an administrator; judged on the opened file, so a rename in between cannot slip by.
        if ((mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
            ::close(opened.handle);
            return EACCES;
        }
        file = opened;
        return 0;
    }

    int OpenReadOnly(const std::filesystem::path& path, OpenedFile& file) override
    {
        mode_t mode = 0;
        return Open(path, O_RDONLY, file, mode);
    }

    int SizeOf(FileHandle handle, std::uint64_t& size) override
    {
        FileFacts facts;
        if (const int error = Facts(handle, "", AT_EMPTY_PATH, facts); error != 0)
            return error;
        size = facts.size;
        return 0;
    }

    IoResult ReadAt(FileHandle handle, std::span<std::uint8_t> bytes, std::uint64_t offset) override
    {
        const ssize_t n =
            PosixFileServicesCalls().pread(handle, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (n < 0)
            return {0, errno};
        return {static_cast<std::size_t>(n), 0};
    }

    IoResult WriteAt(FileHandle handle, std::span<const std::uint8_t> bytes, std::uint64_t offset) override
    {
        const ssize_t n =
            PosixFileServicesCalls().pwrite(handle, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (n < 0)
            return {0, errno};
        return {static_cast<std::size_t>(n), 0};
    }

    int Flush(FileHandle handle) override { return PosixFileServicesCalls().fsync(handle) == 0 ? 0 : errno; }

    // Linux releases the descriptor even when close() reports an error, so it is never retried.
    int Close(FileHandle handle) override { return PosixFileServicesCalls().close(handle) == 0 ? 0 : errno; }
};

}  // namespace

PosixSystemCalls& PosixFileServicesCalls()
{
    static PosixSystemCalls calls{::pread, ::pwrite, ::fsync, ::close};
    return calls;
}

FileServices& PosixFileServices()
{
    static PosixFiles files;
    return files;
}

}  // namespace savedata

#endif  // !_WIN32
