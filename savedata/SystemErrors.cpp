/*
 * Translates system error numbers to FileProblem and back through one table, picked at compile
 * time for Windows or POSIX, and turns a number into readable text. Several numbers may share a
 * problem, so going there and back can change the number but not a listed problem. SaveFile uses
 * both directions: its read and write loops retry on Interrupted, and a write that makes no
 * progress is reported with the number for Medium.
 */
#include "savedata/SystemErrors.h"

#ifdef _WIN32
#include <windows.h>
// Windows' code for a full disk quota, which MinGW-w64's headers leave out.
#ifndef ERROR_DISK_QUOTA_EXCEEDED
#define ERROR_DISK_QUOTA_EXCEEDED 1295L
#endif
#else
#include <cerrno>
#include <system_error>
#endif

#include <algorithm>
#include <iterator>

namespace savedata {

namespace {

struct ProblemRow {
    int error;
    FileProblem problem;
};

// The first row of each problem is the value that stands for it.
#ifdef _WIN32
constexpr ProblemRow kProblems[] = {
    // Windows has no interrupted calls; a value no call returns keeps the row's place.
    {-1, FileProblem::Interrupted},
    {ERROR_ACCESS_DENIED, FileProblem::NotPermitted},
    {ERROR_PRIVILEGE_NOT_HELD, FileProblem::NotPermitted},
    {ERROR_WRITE_PROTECT, FileProblem::ReadOnlyMedium},
    {ERROR_FILE_NOT_FOUND, FileProblem::Missing},
    {ERROR_PATH_NOT_FOUND, FileProblem::Missing},
    {ERROR_BAD_NETPATH, FileProblem::Missing},
    {ERROR_DISK_FULL, FileProblem::DiskFull},
    {ERROR_HANDLE_DISK_FULL, FileProblem::DiskFull},
    {ERROR_DISK_QUOTA_EXCEEDED, FileProblem::QuotaFull},
    {ERROR_IO_DEVICE, FileProblem::Medium},
    {ERROR_CRC, FileProblem::Medium},
    {ERROR_READ_FAULT, FileProblem::Medium},
    {ERROR_WRITE_FAULT, FileProblem::Medium},
    {ERROR_GEN_FAILURE, FileProblem::Medium},
    {ERROR_SECTOR_NOT_FOUND, FileProblem::Medium},
    {ERROR_DEVICE_NOT_CONNECTED, FileProblem::Medium},
    {ERROR_NOT_READY, FileProblem::Medium},
    {ERROR_SHARING_VIOLATION, FileProblem::InUse},
    {ERROR_LOCK_VIOLATION, FileProblem::InUse},
    {ERROR_DIRECTORY, FileProblem::IsDirectory},
};
#else
// EACCES and EPERM both become NotPermitted, and SystemErrorFor(NotPermitted) gives EACCES because
// its row comes first; swapping the two would change that answer.
constexpr ProblemRow kProblems[] = {
    {EINTR, FileProblem::Interrupted},    {EACCES, FileProblem::NotPermitted}, {EPERM, FileProblem::NotPermitted},
    {EROFS, FileProblem::ReadOnlyMedium}, {ENOENT, FileProblem::Missing},      {ENOSPC, FileProblem::DiskFull},
    {EDQUOT, FileProblem::QuotaFull},     {EIO, FileProblem::Medium},          {EBUSY, FileProblem::InUse},
    {ETXTBSY, FileProblem::InUse},        {EISDIR, FileProblem::IsDirectory},
};
#endif

}  // namespace

FileProblem ProblemOf(int systemError)
{
    const auto row = std::find_if(std::begin(kProblems), std::end(kProblems),
                                  [&](const ProblemRow& r) { return r.error == systemError; });
    // A number without a row, 0 included, comes out as Other, so success has to be ruled out
    // before asking.
    return row != std::end(kProblems) ? row->problem : FileProblem::Other;
}

int SystemErrorFor(FileProblem problem)
{
    const auto row = std::find_if(std::begin(kProblems), std::end(kProblems),
                                  [&](const ProblemRow& r) { return r.problem == problem; });
    // Other has no row and yields 0, the number that the file services return for success.
    return row != std::end(kProblems) ? row->error : 0;
}

std::string SystemErrorText(int systemError)
{
#ifdef _WIN32
    // English where the system has it, as strerror speaks on Linux; the user's language otherwise.
    const DWORD code = static_cast<DWORD>(systemError);
    // No arguments are passed for placeholders such as %1, so the message must keep them as they
    // stand.
    constexpr DWORD kFlags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK;
    wchar_t text[512];
    DWORD length = FormatMessageW(kFlags, nullptr, code, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), text,
                                  static_cast<DWORD>(std::size(text)), nullptr);
    if (length == 0)
        length = FormatMessageW(kFlags, nullptr, code, 0, text, static_cast<DWORD>(std::size(text)), nullptr);
    // "Access is denied. " becomes "Access is denied". Testing length first keeps the index from
    // running below the start of the buffer.
    while (length > 0 && (text[length - 1] == L' ' || text[length - 1] == L'.' || text[length - 1] == L'\r' ||
                          text[length - 1] == L'\n'))
        --length;
    if (length == 0)
        return "Windows error " + std::to_string(code);
    // The first call only measures. As the length is given, no terminator is counted, and the
    // string gets exactly the bytes that the second call writes.
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), utf8.data(), bytes, nullptr, nullptr);
    return utf8;
#else
    return std::generic_category().message(systemError);
#endif
}

}  // namespace savedata
