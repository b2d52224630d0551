#include "cli/SaveAccess.h"

#include <fstream>
#include <system_error>

namespace savecli {

namespace fs = std::filesystem;
using savedata::kImageOffset;
using savedata::kImageSize;
using savedata::kMinFileSize;
using savedata::kSlotSize;

namespace {

// Why a path cannot be a save file, before anything is opened; empty when it may be one.
std::string NotASaveFile(const fs::path& path, savedata::FileServices& files)
{
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found)
        return "no such file";
    if (error)
        return error.message();
    if (status.type() == fs::file_type::directory)
        return "is a directory, not a save file";
    const auto size = files.RegularFileSize(path);
    if (!size)
        return "is not a regular file";
    if (*size < kMinFileSize) {
        return std::to_string(*size) + " bytes; a save memory file holds at least " + std::to_string(kMinFileSize);
    }
    return {};
}

void ReadForInspection(savedata::SaveFile& save)
{
    std::ifstream in(save.SaveFileName, std::ios::binary);
    if (!in)
        throw CommandError(AboutFile(save.SaveFileName, "cannot be opened for reading"));
    in.seekg(static_cast<std::streamoff>(kImageOffset));
    in.read(reinterpret_cast<char*>(save.SaveImage.data()), static_cast<std::streamsize>(kImageSize));
    if (in.gcount() != static_cast<std::streamsize>(kImageSize)) {
        throw CommandError(AboutFile(save.SaveFileName, "the file ends before its third save slot"));
    }
}

}  // namespace

std::string AboutFile(const fs::path& path, std::string_view what)
{
    std::string message = path.string();
    message += ": ";
    message += what;
    return message;
}

savedata::SaveFile ReadSave(const fs::path& path, Access access, savedata::FileServices& files)
{
    if (const std::string why = NotASaveFile(path, files); !why.empty())
        throw CommandError(AboutFile(path, why));
    savedata::SaveFile save(files);
    save.SaveFileName = path;
    if (access == Access::Inspect) {
        ReadForInspection(save);
    } else {
        try {
            save.ReadSaveImage();
        } catch (const savedata::FileError& e) {
            throw CommandError(AboutFile(path, e.what()));
        }
    }
    return save;
}

bool SlotHoldsSave(const savedata::SaveFile& save, int slot)
{
    const auto base = static_cast<std::size_t>(slot - 1) * kSlotSize;
    return savedata::HasSlotSignature(
        std::span<const std::uint8_t, kSlotSize>(save.SaveImage.data() + base, kSlotSize));
}

void SelectSlot(savedata::SaveFile& save, int slot)
{
    if (slot < 1 || slot > static_cast<int>(savedata::kSlotCount)) {
        throw CommandError(
            AboutFile(save.SaveFileName, "there is no slot " + std::to_string(slot) + "; slots are 1, 2 and 3"));
    }
    if (!SlotHoldsSave(save, slot)) {
        throw CommandError(AboutFile(save.SaveFileName, "slot " + std::to_string(slot) + " holds no save"));
    }
    save.SlotBase = static_cast<std::int32_t>(static_cast<std::size_t>(slot - 1) * kSlotSize);
}

}  // namespace savecli
