#include "savedata/SaveFile.h"

#include "savedata/SystemErrors.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <string>

namespace savedata {

namespace {

// An open save file that is closed on every path. Close() reports a failed close; the destructor
// (reached only when a step before it has already failed) closes quietly, since that step's error
// is the one the user needs to see.
class OpenFile {
public:
    OpenFile(FileServices& files, const std::filesystem::path& path, OpenMode mode = OpenMode::ReadWrite)
        : files_(files), path_(path)
    {
        const int error =
            mode == OpenMode::ReadWrite ? files_.OpenExisting(path, file_) : files_.OpenReadOnly(path, file_);
        if (error != 0)
            throw FileError(FileStep::Open, error, path);
        open_ = true;
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile()
    {
        if (open_)
            files_.Close(file_.handle);
    }

    FileHandle Handle() const { return file_.handle; }
    std::uint64_t Size() const { return file_.size; }

    void Close()
    {
        open_ = false;
        if (const int error = files_.Close(file_.handle); error != 0)
            throw FileError(FileStep::Close, error, path_);
    }

private:
    FileServices& files_;
    std::filesystem::path path_;
    OpenedFile file_;
    bool open_ = false;
};

constexpr std::string_view kCutShortUnderUs =
    "the file changed under this program: another program cut it short since it was read; nothing was written";

// Where slot n (1..3) starts in SaveImage.
std::size_t SlotBaseOf(int number)
{
    if (number < 1 || number > static_cast<int>(kSlotCount))
        throw std::out_of_range("there is no save slot " + std::to_string(number));
    return static_cast<std::size_t>(number - 1) * kSlotSize;
}

}  // namespace

bool HasSlotSignature(std::span<const std::uint8_t, kSlotSize> slot)
{
    return std::equal(kSlotSignature.begin(), kSlotSignature.end(), slot.begin());
}

std::uint8_t SlotChecksum(std::span<const std::uint8_t, kSlotSize> slot)
{
    const std::uint32_t sum = std::accumulate(slot.begin(), slot.begin() + kChecksumOffset, std::uint32_t{0});
    return static_cast<std::uint8_t>(0u - sum);
}

SaveFile::SaveFile(FileServices& files) : files_(&files) {}

std::uint32_t SaveFile::GetSaveFileSize() const
{
    const auto size = files_->RegularFileSize(SaveFileName);
    // Like the directory search it stands for, only the low 32 bits of the size count.
    return size ? static_cast<std::uint32_t>(*size) : 0u;
}

void SaveFile::ReadSaveImage(OpenMode mode)
{
    OpenFile file(*files_, SaveFileName, mode);
    // Read into a scratch copy so that a failure leaves the slots of the file loaded before intact.
    std::array<std::uint8_t, kImageSize> image{};
    ReadWhole(file.Handle(), image, kImageOffset, "the file ends before its third save slot");
    file.Close();
    SaveImage = image;
    onDisk_ = image;
}

int SaveFile::ScanSaveSlots(SlotScanResult* result)
{
    SlotScanResult scan;
    for (int n = 1; n <= static_cast<int>(kSlotCount); ++n)
        scan.valid[static_cast<std::size_t>(n - 1)] = HasSlotSignature(Slot(n));
    const auto first = std::find(scan.valid.begin(), scan.valid.end(), true);
    if (first != scan.valid.end()) {
        scan.current = static_cast<int>(first - scan.valid.begin()) + 1;
        SelectSlot(scan.current);
    }
    if (result != nullptr)
        *result = scan;
    return scan.current != 0 ? 1 : 0;
}

void SaveFile::SealSlot()
{
    const auto slot = CurrentSlot();
    slot[kSlotIndexOffset] = static_cast<std::uint8_t>(CurrentSlotNumber() - 1);
    slot[kChecksumOffset] = SlotChecksum(slot);
}

bool SaveFile::WriteCurrentSlot()
{
    const int number = CurrentSlotNumber();
    const std::span<const std::uint8_t, kSlotSize> slot = Slot(number);
    const std::span<std::uint8_t, kSlotSize> onDisk(onDisk_.data() + SlotBaseOf(number), kSlotSize);
    const std::uint64_t position = kImageOffset + static_cast<std::uint64_t>(SlotBaseOf(number));
    OpenFile file(*files_, SaveFileName);
    // A write past the end would lengthen a file that another program has cut short since it was read.
    if (file.Size() < position + kSlotSize)
        throw FileError(FileStep::Write, kCutShortUnderUs, SaveFileName);
    // What the file holds in the slot now: compared with what was last read or written, and put back
    // when a write fails part-way, since a slot half old and half new would be neither save, and the
    // game would take its sum for a broken one.
    std::array<std::uint8_t, kSlotSize> previous{};
    ReadWhole(file.Handle(), previous, position, "the file ends before the save slot");
    if (!std::equal(previous.begin(), previous.end(), onDisk.begin())) {
        std::copy(previous.begin(), previous.end(), onDisk.begin());
        file.Close();
        return false;
    }
    // A file cut short since it was opened would grow again under a write past its new end, with
    // zeros before the slot. This look and the write are microseconds apart; nothing closes that
    // gap short of a lock that the other program does not take.
    std::uint64_t size = 0;
    if (const int error = files_->SizeOf(file.Handle(), size); error != 0)
        throw FileError(FileStep::Size, error, SaveFileName);
    if (size < position + kSlotSize)
        throw FileError(FileStep::Write, kCutShortUnderUs, SaveFileName);
    try {
        WriteWhole(file.Handle(), slot, position);
    } catch (const FileError&) {
        try {
            WriteWhole(file.Handle(), previous, position);
        } catch (const FileError&) {
            // The first failure is the one to report; the slot may now be half-written.
        }
        throw;
    }
    // From here every reader of the file sees the new slot, even when the flush or close fails, so
    // the next save must not take it for another program's write.
    std::copy(slot.begin(), slot.end(), onDisk.begin());
    if (const int error = files_->Flush(file.Handle()); error != 0)
        throw FileError(FileStep::Flush, error, SaveFileName);
    file.Close();
    return true;
}

void SaveFile::ReadWhole(FileHandle handle, std::span<std::uint8_t> bytes, std::uint64_t position,
                         std::string_view endedEarly)
{
    // A read may return fewer bytes than asked without being at the end (a network or FUSE file
    // system, a signal); only a read that returns nothing has reached the end of the file.
    std::size_t done = 0;
    while (done < bytes.size()) {
        const IoResult result = files_->ReadAt(handle, bytes.subspan(done), position + done);
        if (result.error != 0 && ProblemOf(result.error) == FileProblem::Interrupted)
            continue;
        if (result.error != 0)
            throw FileError(FileStep::Read, result.error, SaveFileName);
        if (result.count == 0)
            throw FileError(FileStep::Read, endedEarly, SaveFileName);
        done += std::min(result.count, bytes.size() - done);
    }
}

void SaveFile::WriteWhole(FileHandle handle, std::span<const std::uint8_t> bytes, std::uint64_t position)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const IoResult result = files_->WriteAt(handle, bytes.subspan(done), position + done);
        if (result.error != 0 && ProblemOf(result.error) == FileProblem::Interrupted)
            continue;
        if (result.error != 0)
            throw FileError(FileStep::Write, result.error, SaveFileName);
        if (result.count == 0)  // no progress: never spin
            throw FileError(FileStep::Write, SystemErrorFor(FileProblem::Medium), SaveFileName);
        done += std::min(result.count, bytes.size() - done);
    }
}

std::span<std::uint8_t, kSlotSize> SaveFile::CurrentSlot() { return Slot(CurrentSlotNumber()); }

std::span<const std::uint8_t, kSlotSize> SaveFile::CurrentSlot() const { return Slot(CurrentSlotNumber()); }

int SaveFile::CurrentSlotNumber() const
{
    if (SlotBase < 0 || SlotBase % static_cast<std::int32_t>(kSlotSize) != 0 ||
        SlotBase >= static_cast<std::int32_t>(kImageSize))
        throw std::logic_error("SlotBase is not the start of a save slot");
    return SlotBase / static_cast<std::int32_t>(kSlotSize) + 1;
}

std::span<std::uint8_t, kSlotSize> SaveFile::Slot(int number)
{
    return std::span<std::uint8_t, kSlotSize>(SaveImage.data() + SlotBaseOf(number), kSlotSize);
}

std::span<const std::uint8_t, kSlotSize> SaveFile::Slot(int number) const
{
    return std::span<const std::uint8_t, kSlotSize>(SaveImage.data() + SlotBaseOf(number), kSlotSize);
}

void SaveFile::SelectSlot(int number) { SlotBase = static_cast<std::int32_t>(SlotBaseOf(number)); }

}  // namespace savedata
