#pragma once

#include "savedata/FileServices.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace savedata {

inline constexpr std::size_t kSlotSize = 2560, kSlotCount = 3, kImageSize = 7680, kImageOffset = 256,
                             kMinFileSize = 8192;
inline constexpr std::array<std::uint8_t, 5> kSlotSignature{0x54, 0x61, 0x6C, 0x65, 0xB0};
inline constexpr std::size_t kSlotIndexOffset = 5;
inline constexpr std::size_t kChecksumOffset = 2394;  // bytes 0..2393 and this one sum to a multiple of 256

// Pure helpers over one slot's bytes.
bool HasSlotSignature(std::span<const std::uint8_t, kSlotSize> slot);
std::uint8_t SlotChecksum(std::span<const std::uint8_t, kSlotSize> slot);  // the byte that completes the sum

enum class OpenMode { ReadWrite, ReadOnly };

struct SlotScanResult {
    std::array<bool, 3> valid{};
    int current = 0;  // 1..3, 0 = none
};

// The loaded save file: the in-memory copy of its three slots, the current slot and the file's path.
class SaveFile {
public:
    explicit SaveFile(FileServices& files = SystemFileServices());

    std::array<std::uint8_t, kImageSize> SaveImage{};
    std::int32_t SlotBase = 0;           // 0, 2560 or 5120
    std::filesystem::path SaveFileName;  // empty: no file loaded

    std::uint32_t GetSaveFileSize() const;  // 0 for a missing path, a directory, a FIFO, any non-regular file
    // Throws FileError; SaveImage is untouched when it fails. ReadWrite opens the file as a save does,
    // so a file that nobody may write fails here, before any change; ReadOnly only looks at it.
    void ReadSaveImage(OpenMode mode = OpenMode::ReadWrite);
    int ScanSaveSlots(SlotScanResult* result = nullptr);  // 1 or 0; sets SlotBase to the first valid slot
    void SealSlot();
    // Writes the current slot in place, unless the file's slot no longer holds what this copy last
    // read from or wrote to it: another program (an emulator flushing its battery memory) wrote it
    // since. Then nothing is written, what the file holds there counts as read, and the result is
    // false, so that a second call writes unless the slot changes yet again. Throws FileError; a
    // write that fails part-way puts back what the slot held before it.
    [[nodiscard]] bool WriteCurrentSlot();
    std::span<std::uint8_t, kSlotSize> CurrentSlot();  // throws std::logic_error for a SlotBase not 0/2560/5120
    std::span<const std::uint8_t, kSlotSize> CurrentSlot() const;
    int CurrentSlotNumber() const;  // 1..3
    // Slot n (1..3) of SaveImage, and making it the current one; std::out_of_range for any other n.
    std::span<std::uint8_t, kSlotSize> Slot(int number);
    std::span<const std::uint8_t, kSlotSize> Slot(int number) const;
    void SelectSlot(int number);

private:
    void ReadWhole(FileHandle handle, std::span<std::uint8_t> bytes, std::uint64_t position,
                   std::string_view endedEarly);
    void WriteWhole(FileHandle handle, std::span<const std::uint8_t> bytes, std::uint64_t position);

    FileServices* files_;
    // The three slots as the file held them when last read or written here.
    std::array<std::uint8_t, kImageSize> onDisk_{};
};

}  // namespace savedata
