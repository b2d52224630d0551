// The file services of Windows; Linux has its own (PosixFileServices.cpp).
#ifdef _WIN32
#include "savedata/FileServices.h"
#include "savedata/SystemErrors.h"

#include <algorithm>
#include <limits>
#include <windows.h>

namespace savedata {

namespace {

// One call moves at most this much; SaveFile continues a short transfer, so a larger span is simply
// taken in pieces.
constexpr std::size_t kMaxTransfer = std::numeric_limits<DWORD>::max() / 2;

OVERLAPPED At(std::uint64_t offset)
{
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return at;
}

int LastError()
{
    const DWORD error = GetLastError();
    // A failure that names no error must still be one.
    return error != 0 ? static_cast<int>(error) : SystemErrorFor(FileProblem::Medium);
}

class WindowsFiles final : public FileServices {
    // Opens an existing file with `access` and learns its size; 0 or an error code, with nothing
    // left open.
    static int Open(const std::filesystem::path& path, DWORD access, OpenedFile& file)
    {
        // OPEN_EXISTING: the save file must already exist and keep its length. An emulator may hold the
        // file open as it runs; sharing reading and writing with it lets the editor in, and the slot's
        // compare-before-write sees what the emulator wrote.
        const HANDLE handle = CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE)
            return LastError();
        // A named pipe or a device swapped in for the file is no save; a read from it could wait for ever.
        if (GetFileType(handle) != FILE_TYPE_DISK) {
            CloseHandle(handle);
            return ERROR_NOT_SUPPORTED;
        }
        BY_HANDLE_FILE_INFORMATION facts{};
        if (!GetFileInformationByHandle(handle, &facts)) {
            const int error = LastError();
            CloseHandle(handle);
            return error;
        }
        // Windows refuses to open a read-only file for writing, but Wine, run by root, lets it through;
        // judged on the opened file, so a rename in between cannot slip by either.
        if ((access & GENERIC_WRITE) != 0 && (facts.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
            CloseHandle(handle);
            return ERROR_ACCESS_DENIED;
        }
        file.handle = handle;
        file.size = (static_cast<std::uint64_t>(facts.nFileSizeHigh) << 32) | facts.nFileSizeLow;
        return 0;
    }

public:
    std::optional<std::uint64_t> RegularFileSize(const std::filesystem::path& path) override
    {
        // A directory search, as the size of a file is learnt without opening it. Its wildcards would
        // find some other file, so a name that holds one is no file at all.
        const std::wstring name = path.filename().native();
        if (name.empty() || name.find_first_of(L"*?") != std::wstring::npos)
            return std::nullopt;
        WIN32_FIND_DATAW found{};
        const HANDLE search = FindFirstFileW(path.c_str(), &found);
        if (search == INVALID_HANDLE_VALUE)
            return std::nullopt;
        FindClose(search);
        if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0)
            return std::nullopt;
        return (static_cast<std::uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
    }

    // A file with the read-only attribute is refused with ERROR_ACCESS_DENIED, for an administrator
    // too, as the contract asks.
    int OpenExisting(const std::filesystem::path& path, OpenedFile& file) override
    {
        return Open(path, GENERIC_READ | GENERIC_WRITE, file);
    }

    int OpenReadOnly(const std::filesystem::path& path, OpenedFile& file) override
    {
        return Open(path, GENERIC_READ, file);
    }

    int SizeOf(FileHandle handle, std::uint64_t& size) override
    {
        LARGE_INTEGER length{};
        if (!GetFileSizeEx(handle, &length))
            return LastError();
        size = static_cast<std::uint64_t>(length.QuadPart);
        return 0;
    }

    IoResult ReadAt(FileHandle handle, std::span<std::uint8_t> bytes, std::uint64_t offset) override
    {
        OVERLAPPED at = At(offset);
        DWORD moved = 0;
        const DWORD asked = static_cast<DWORD>(std::min(bytes.size(), kMaxTransfer));
        if (!ReadFile(handle, bytes.data(), asked, &moved, &at)) {
            // Reading at or past the end is no error: nothing is read, as on Linux.
            if (GetLastError() == ERROR_HANDLE_EOF)
                return {0, 0};
            return {0, LastError()};
        }
        return {moved, 0};
    }

    IoResult WriteAt(FileHandle handle, std::span<const std::uint8_t> bytes, std::uint64_t offset) override
    {
        OVERLAPPED at = At(offset);
        DWORD moved = 0;
        const DWORD asked = static_cast<DWORD>(std::min(bytes.size(), kMaxTransfer));
        if (!WriteFile(handle, bytes.data(), asked, &moved, &at))
            return {0, LastError()};
        return {moved, 0};
    }

    int Flush(FileHandle handle) override { return FlushFileBuffers(handle) ? 0 : LastError(); }

    // The handle is gone whether or not CloseHandle reports an error, so it is never retried.
    int Close(FileHandle handle) override { return CloseHandle(handle) ? 0 : LastError(); }
};

}  // namespace

FileServices& WindowsFileServices()
{
    static WindowsFiles files;
    return files;
}

}  // namespace savedata

#endif  // _WIN32
