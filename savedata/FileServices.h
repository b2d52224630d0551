#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace savedata {

// The steps of a file transfer, as named in FileError and chosen by the fault-injecting services.
enum class FileStep { Size, Open, Read, Write, Flush, Close };
std::string_view FileStepName(FileStep step);  // "size", "open", "read", "write", "fsync", "close"

// An input/output failure at one step of a transfer on one file. what() is "<step>: <the system's
// text>"; the window builds its own report from the step, the path and the error number.
class FileError : public std::runtime_error {
public:
    // Text from the system (SystemErrorText) for a system error value.
    FileError(FileStep step, int errorNumber, std::filesystem::path path = {});
    // A failure without an errno: the file is shorter than the transfer needs.
    FileError(FileStep step, std::string_view text, std::filesystem::path path = {});
    FileStep Step() const noexcept { return step_; }
    // The system's error value (errno, or a Windows error code); 0 for a file shorter than needed.
    int ErrorNumber() const noexcept { return errorNumber_; }
    const std::string& Cause() const noexcept { return cause_; }  // what() without the step
    const std::filesystem::path& Path() const noexcept { return path_; }

private:
    FileStep step_;
    int errorNumber_;
    std::string cause_;
    std::filesystem::path path_;
};

// An open file as the system names it: a descriptor on Linux, a HANDLE on Windows.
#ifdef _WIN32
using FileHandle = void*;
#else
using FileHandle = int;
#endif

// Outcome of one positioned read or write: bytes moved, or the system's error value of the failure
// (0 on success): errno on Linux, a Windows error code on Windows.
struct IoResult {
    std::size_t count = 0;
    int error = 0;
};

// An opened file: its handle and its length at the moment of opening.
struct OpenedFile {
#ifdef _WIN32
    FileHandle handle = nullptr;
#else
    FileHandle handle = -1;
#endif
    std::uint64_t size = 0;
};

// The operating system's file services as the save file uses them. Each call is one system call's
// worth of work and reports the system's error values instead of throwing (errno on Linux, Windows
// error codes on Windows; SystemErrors.h says what each means); SaveFile decides what is an error.
class FileServices {
public:
    virtual ~FileServices() = default;
    // Size of a regular file by a directory look-up, opening nothing; nullopt for a missing path, a
    // directory, a FIFO or any other non-regular file. Never blocks.
    virtual std::optional<std::uint64_t> RegularFileSize(const std::filesystem::path& path) = 0;
    // Opens an existing file for reading and writing, sharing it for reading and writing with other
    // programs; never creates or truncates. Returns 0 or an error value; NotPermitted for a file
    // that grants nobody write permission (or has the read-only attribute), also for root or an
    // administrator.
    virtual int OpenExisting(const std::filesystem::path& path, OpenedFile& file) = 0;
    // Opens an existing file for reading only, to look at it: a file that nobody may write opens too.
    virtual int OpenReadOnly(const std::filesystem::path& path, OpenedFile& file) = 0;
    // The length of an open file now: another program may have cut it short since it was opened.
    // 0 or an error value.
    virtual int SizeOf(FileHandle handle, std::uint64_t& size) = 0;
    virtual IoResult ReadAt(FileHandle handle, std::span<std::uint8_t> bytes, std::uint64_t offset) = 0;
    virtual IoResult WriteAt(FileHandle handle, std::span<const std::uint8_t> bytes, std::uint64_t offset) = 0;
    virtual int Flush(FileHandle handle) = 0;  // fsync or FlushFileBuffers; 0 or an error value
    virtual int Close(FileHandle handle) = 0;  // 0 or an error value; the handle is gone either way
};

// The real services of the system the program is built for: PosixFileServices on Linux,
// WindowsFileServices on Windows.
FileServices& SystemFileServices();
#ifdef _WIN32
FileServices& WindowsFileServices();
#else
FileServices& PosixFileServices();
#endif

}  // namespace savedata
