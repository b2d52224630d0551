// Fuzzes the way of a save file from disk and back: a file of random contents and size (0 to 16 KiB)
// is measured, read, scanned, loaded into a window, stored, sealed and written, with an I/O fault
// injected at a random step. Whatever happens: the file keeps its length and every byte outside the
// slot written; a slot that reaches the file is sealed; a save that fails leaves the slot as it was or
// whole; every fault met is reported, and none ends in a success.
#include "FuzzInput.h"
#include "savedata/FieldMap.h"
#include "savedata/SaveFile.h"
#include "tests/savedata/WindowLikeView.h"
#include "testsupport/FaultInjectingFileServices.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace savedata;
using testing_support::WindowLikeView;
using Bytes = std::vector<std::uint8_t>;

// One file for the whole run, in memory where the system offers it, so that fsync costs nothing.
const std::filesystem::path& FilePath()
{
    static const std::filesystem::path path = [] {
        const std::filesystem::path shm("/dev/shm");
        const auto folder = std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path();
        return folder / ("fuzz_filepath-" + std::to_string(::getpid()) + ".srm");
    }();
    return path;
}

// Removes the file after each input: libFuzzer ends its runs without running static destructors.
struct RemoveAfterInput {
    ~RemoveAfterInput()
    {
        std::error_code ignored;
        std::filesystem::remove(FilePath(), ignored);
    }
};

void WriteFile(const Bytes& bytes)
{
    std::ofstream out(FilePath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes ReadFile()
{
    std::ifstream in(FilePath(), std::ios::binary);
    return Bytes{std::istreambuf_iterator<char>(in), {}};
}

bool Sealed(const Bytes& file, std::size_t at)
{
    unsigned sum = 0;
    for (std::size_t k = 0; k <= kChecksumOffset; ++k)
        sum += file[at + k];
    return sum % 256 == 0;
}

constexpr FileStep kSteps[] = {FileStep::Size,  FileStep::Open,  FileStep::Read,
                               FileStep::Write, FileStep::Flush, FileStep::Close};
constexpr int kErrors[] = {EIO, ENOSPC, EACCES, EINTR, EROFS};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    const std::size_t fileSize = static_cast<std::size_t>(in.Int(0, 16384));
    const bool faulty = in.Byte() % 4 != 0;
    const FileStep step = kSteps[in.Byte() % std::size(kSteps)];
    const int error = kErrors[in.Byte() % std::size(kErrors)];
    const int skip = in.Int(0, 3);
    // A step interrupted for ever would be repeated for ever, which no system does.
    const int times = error == EINTR ? in.Int(1, 3) : in.Int(-1, 3);
    const std::size_t transfer = in.Byte() % 2 == 0 ? 0 : static_cast<std::size_t>(in.Int(1, 4096));
    const int slotPick = in.Int(0, 2), companion = in.Int(2, 5), skill = in.Int(0, 36);
    const std::uint8_t signatures = in.Byte();

    // The contents: the input's remaining bytes over and over, with the slots' signatures where the
    // input says so, since random bytes almost never spell one.
    Bytes file(fileSize);
    for (std::size_t i = 0; i < fileSize; ++i)
        file[i] = in.Remaining() == 0 ? 0 : in.Rest()[i % in.Remaining()];
    for (std::size_t n = 0; n < kSlotCount; ++n) {
        const std::size_t at = kImageOffset + n * kSlotSize;
        if ((signatures >> n & 1) != 0 && at + kSlotSignature.size() <= fileSize)
            std::copy(kSlotSignature.begin(), kSlotSignature.end(), file.begin() + static_cast<std::ptrdiff_t>(at));
    }
    const RemoveAfterInput remover;
    WriteFile(file);

    FaultInjectingFileServices files;
    if (faulty)
        files.FailAt(step, error, skip, times);
    // A fault is met when a call of its step is made after the skipped ones; an interrupted read or
    // write is repeated, so it is no failure of the transfer.
    const auto met = [&] { return faulty && times != 0 && files.Calls(step) > skip; };
    const auto repeated = [&] { return error == EINTR && (step == FileStep::Read || step == FileStep::Write); };

    SaveFile save(files);
    save.SaveFileName = FilePath();
    const std::uint32_t measured = save.GetSaveFileSize();
    if (!met() && measured != fileSize)
        std::abort();
    if (measured < kMinFileSize) {  // refused as not supported: a report of its own
        if (ReadFile() != file)
            std::abort();
        return 0;
    }
    try {
        save.ReadSaveImage();
    } catch (const FileError&) {
        if (!met() || ReadFile() != file)
            std::abort();
        return 0;
    }
    if (met() && !repeated())
        std::abort();  // a fault met while reading, and yet a success
    if (!std::equal(save.SaveImage.begin(), save.SaveImage.end(), file.begin() + kImageOffset))
        std::abort();
    if (save.ScanSaveSlots() == 0) {
        if (ReadFile() != file)
            std::abort();
        return 0;
    }
    // Any slot that holds a save, as a slot switch makes it current.
    for (int n = 0; n < 3; ++n) {
        const int candidate = (slotPick + n) % 3;
        if (HasSlotSignature(
                std::span<const std::uint8_t, kSlotSize>(save.SaveImage.data() + candidate * kSlotSize, kSlotSize))) {
            save.SlotBase = candidate * static_cast<std::int32_t>(kSlotSize);
            break;
        }
    }

    WindowLikeView view(companion, skill);
    LoadSequence(save, view);
    StoreSequence(save, view);
    save.SealSlot();
    const std::size_t at = kImageOffset + static_cast<std::size_t>(save.SlotBase);
    const Bytes wanted(save.CurrentSlot().begin(), save.CurrentSlot().end());

    // Writes cut short from here on. (Reads are left whole: a short read of the slots is refused
    // today, and looping over short reads is another change.)
    files.LimitTransfer(transfer);
    const bool readFaultMet = met();
    bool saved = true;
    try {
        if (!save.WriteCurrentSlot())
            std::abort();  // nothing but this save writes the file
    } catch (const FileError&) {
        saved = false;
    }
    const Bytes after = ReadFile();
    if (after.size() != file.size())
        std::abort();
    for (std::size_t i = 0; i < file.size(); ++i) {
        if ((i < at || i >= at + kSlotSize) && after[i] != file[i])
            std::abort();
    }
    const bool old = std::equal(file.begin() + static_cast<std::ptrdiff_t>(at),
                                file.begin() + static_cast<std::ptrdiff_t>(at + kSlotSize),
                                after.begin() + static_cast<std::ptrdiff_t>(at));
    const bool whole = std::equal(wanted.begin(), wanted.end(), after.begin() + static_cast<std::ptrdiff_t>(at));
    if (saved) {
        if (!whole || !Sealed(after, at))
            std::abort();
        if (met() && !readFaultMet && !repeated())
            std::abort();  // a fault met while saving, and yet a success
    } else {
        if (!met() && !readFaultMet)
            std::abort();  // a failure no fault explains
        // Left as it was, or whole when only the flush or close failed; never half old, half new. A
        // fault that keeps failing can also defeat the putting back, so only a single fault is judged.
        if (times == 1 && !old && !whole)
            std::abort();
    }
    return 0;
}
