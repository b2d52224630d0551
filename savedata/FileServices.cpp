/*
 * Turns a failed transfer step and its cause into one exception message, and picks the platform's
 * file services at compile time.
 */
#include "savedata/FileServices.h"

#include "savedata/SystemErrors.h"

#include <array>
#include <utility>

namespace savedata {

namespace {

// Indexed by the value of FileStep, so the order must match its enumerators: Flush, value 4, gives
// "fsync".
constexpr std::array<std::string_view, 6> kStepNames{"size", "open", "read", "write", "fsync", "close"};

std::string Describe(FileStep step, std::string_view text)
{
    std::string message(FileStepName(step));
    message += ": ";
    message += text;
    return message;
}

}  // namespace

FileServices& SystemFileServices()
{
#ifdef _WIN32
    return WindowsFileServices();
#else
    return PosixFileServices();
#endif
}

std::string_view FileStepName(FileStep step) { return kStepNames.at(static_cast<std::size_t>(step)); }

FileError::FileError(FileStep step, int errorNumber, std::filesystem::path path)
    : FileError(step, SystemErrorText(errorNumber), std::move(path))
{
    // The constructor delegated to has set this to 0, so the system's number must be stored
    // afterwards.
    errorNumber_ = errorNumber;
}

FileError::FileError(FileStep step, std::string_view text, std::filesystem::path path)
    : std::runtime_error(Describe(step, text)), step_(step), errorNumber_(0), cause_(text), path_(std::move(path))
{}

}  // namespace savedata
