#pragma once

#include "savedata/FileServices.h"

#include <array>
#include <cstddef>
#include <functional>

namespace savedata {

// File services for tests: passes every call to real services, except that a chosen step fails with
// a chosen errno, and reads and writes can be cut short. Test I/O failures through this: root passes
// every permission check but the one of a file that grants nobody write permission.
class FaultInjectingFileServices final : public FileServices {
public:
    explicit FaultInjectingFileServices(FileServices& real = SystemFileServices());

    // After `skip` further calls of `step` have gone through, the next `times` calls fail with `error`
    // (times < 0: every call from then on). A failing Close still releases the handle.
    void FailAt(FileStep step, int error, int skip = 0, int times = 1);
    // After `skip` further calls of `step` (Read or Write) have gone through, the next `times` calls
    // move no byte and report no error (times < 0: every call from then on), as a file system that
    // stops making progress does.
    void MoveNothingAt(FileStep step, int skip = 0, int times = -1);
    // Every read and write moves at most `maxBytes` bytes (0: no limit).
    void LimitTransfer(std::size_t maxBytes) { maxTransfer_ = maxBytes; }
    int Calls(FileStep step) const { return calls_[Index(step)]; }
    // Runs `change` (another program cutting the file short, say) right before every size query of an
    // open file: the moment after the save's last read and before its write.
    void BeforeSizeOf(std::function<void()> change) { beforeSizeOf_ = std::move(change); }

    std::optional<std::uint64_t> RegularFileSize(const std::filesystem::path& path) override;
    int OpenExisting(const std::filesystem::path& path, OpenedFile& file) override;
    int OpenReadOnly(const std::filesystem::path& path, OpenedFile& file) override;  // a step Open as well
    int SizeOf(FileHandle handle, std::uint64_t& size) override;                     // a step Size as well
    IoResult ReadAt(FileHandle handle, std::span<std::uint8_t> bytes, std::uint64_t offset) override;
    IoResult WriteAt(FileHandle handle, std::span<const std::uint8_t> bytes, std::uint64_t offset) override;
    int Flush(FileHandle handle) override;
    int Close(FileHandle handle) override;

private:
    struct Fault {
        int error = 0;
        int skip = 0;
        int times = 0;
    };
    static constexpr std::size_t kSteps = 6;
    static std::size_t Index(FileStep step) { return static_cast<std::size_t>(step); }
    int Injected(FileStep step);    // counts the call; the errno to fail with, or 0
    static bool Due(Fault& fault);  // whether this call of a fault's step is one that fails
    bool MovesNothing(FileStep step) { return Due(stalls_[Index(step)]); }

    FileServices& real_;
    std::array<Fault, kSteps> faults_{};
    std::array<Fault, kSteps> stalls_{};  // error unused: the call moves nothing instead
    std::array<int, kSteps> calls_{};
    std::size_t maxTransfer_ = 0;
    std::function<void()> beforeSizeOf_;
};

}  // namespace savedata
