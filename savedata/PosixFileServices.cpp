#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "savedata/FileServices.h"

namespace savedata {

namespace {

class PosixFiles final : public FileServices {
public:
    std::optional<std::uint64_t> RegularFileSize(const std::filesystem::path& path) override {
        // stat() looks the name up without opening it, so a FIFO or a device never blocks here.
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
        return static_cast<std::uint64_t>(info.st_size);
    }

    int OpenExisting(const std::filesystem::path& path, OpenedFile& file) override {
        // No O_CREAT, no O_TRUNC: the save file must already exist and keep its length.
        // O_NONBLOCK keeps a FIFO or device swapped in after the size test from hanging the window.
        const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd < 0) return errno;
        struct stat info {};
        if (::fstat(fd, &info) != 0) {
            const int error = errno;
            ::close(fd);
            return error;
        }
        // Root may open any file for writing, permission bits or not. A file that grants nobody the
        // right to write is read-only, whoever runs the editor, as a Windows read-only file is even
        // for an administrator; judged on the opened file, so a rename in between cannot slip by.
        if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
            ::close(fd);
            return EACCES;
        }
        file.handle = fd;
        file.size = static_cast<std::uint64_t>(info.st_size);
        return 0;
    }

    IoResult ReadAt(FileHandle handle, std::span<std::uint8_t> bytes, std::uint64_t offset) override {
        const ssize_t n = ::pread(handle, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (n < 0) return {0, errno};
        return {static_cast<std::size_t>(n), 0};
    }

    IoResult WriteAt(FileHandle handle, std::span<const std::uint8_t> bytes, std::uint64_t offset) override {
        const ssize_t n = ::pwrite(handle, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (n < 0) return {0, errno};
        return {static_cast<std::size_t>(n), 0};
    }

    int Flush(FileHandle handle) override { return ::fsync(handle) == 0 ? 0 : errno; }

    // Linux releases the descriptor even when close() reports an error, so it is never retried.
    int Close(FileHandle handle) override { return ::close(handle) == 0 ? 0 : errno; }
};

}  // namespace

FileServices& PosixFileServices() {
    static PosixFiles files;
    return files;
}

}  // namespace savedata
