#include "cli/SaveAccess.h"

#include "savedata/PathText.h"

#include <system_error>

namespace savecli {

namespace fs = std::filesystem;
using savedata::kMinFileSize;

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

}  // namespace

std::string AboutFile(const fs::path& path, std::string_view what)
{
    return AboutFile(savedata::Utf8FromPath(path), what);
}

std::string AboutFile(const std::string& name, std::string_view what)
{
    std::string message = name;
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
    const bool inspect = access == Access::Inspect;
    try {
        save.ReadSaveImage(inspect ? savedata::OpenMode::ReadOnly : savedata::OpenMode::ReadWrite);
    } catch (const savedata::FileError& e) {
        // Inspection speaks of opening for reading and of a file cut short in its own words; the
        // system's reason follows, so a user can tell a missing permission from a vanished file.
        if (inspect && e.Step() == savedata::FileStep::Open)
            throw CommandError(AboutFile(path, "cannot be opened for reading: " + e.Cause()));
        if (inspect && e.ErrorNumber() == 0)
            throw CommandError(AboutFile(path, e.Cause()));
        throw CommandError(AboutFile(path, e.what()));
    }
    return save;
}

bool SlotHoldsSave(const savedata::SaveFile& save, int slot) { return savedata::HasSlotSignature(save.Slot(slot)); }

void SelectSlot(savedata::SaveFile& save, int slot)
{
    if (slot < 1 || slot > static_cast<int>(savedata::kSlotCount)) {
        throw CommandError(
            AboutFile(save.SaveFileName, "there is no slot " + std::to_string(slot) + "; slots are 1, 2 and 3"));
    }
    if (!SlotHoldsSave(save, slot)) {
        throw CommandError(AboutFile(save.SaveFileName, "slot " + std::to_string(slot) + " holds no save"));
    }
    save.SelectSlot(slot);
}

void WriteSlot(savedata::SaveFile& save, int slot, const std::function<void()>& change)
{
    // A slot rewritten again between each read and write is another program saving without pause;
    // the command gives up rather than race it.
    constexpr int kAttempts = 3;
    for (int attempt = 1;; ++attempt) {
        save.SealSlot();
        if (save.WriteCurrentSlot())
            return;
        if (attempt == kAttempts) {
            throw CommandError(AboutFile(save.SaveFileName, "slot " + std::to_string(slot) +
                                                                " keeps changing under another program; "
                                                                "nothing was written"));
        }
        save.ReadSaveImage();
        SelectSlot(save, slot);
        change();
    }
}

}  // namespace savecli
