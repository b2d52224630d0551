/*
 * Reports on the seals of a save file's slots and rewrites the wrong ones. SealOf is the base of
 * it all: it sets the bytes found in a slot against those that sealing would give, and Info,
 * Check, NeedsSeal and SealSlots act on the result. PrintInfo only formats the JSON that Info
 * builds. Slots are numbered from 1 here, while the index byte stored in a slot counts from 0.
 */
#include "cli/SlotReport.h"

#include "cli/SaveAccess.h"
#include "savedata/FieldView.h"
#include "savedata/PathText.h"
#include "savedata/SlotView.h"

#include <cstdio>

namespace savecli {

using savedata::SlotView;

namespace {

using savedata::kSlotCount;
using savedata::kSlotSize;

std::string Hex(std::uint8_t byte)
{
    // Two digits at least, so 10 becomes "0x0A"; a byte needs four characters and the terminator.
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", byte);
    return text;
}

// What a slot's seal is and should be, in one line.
std::string DescribeSeal(const Seal& seal)
{
    // Empty when both bytes are right, so callers ask Right() first. When both are wrong the parts
    // are joined, as in "index byte 0, expected 2; checksum byte 0x0A, expected 0x1F".
    std::string text;
    if (seal.index != seal.expectedIndex) {
        text += "index byte " + std::to_string(seal.index) + ", expected " + std::to_string(seal.expectedIndex);
    }
    if (seal.checksum != seal.expectedChecksum) {
        if (!text.empty())
            text += "; ";
        text += "checksum byte " + Hex(seal.checksum) + ", expected " + Hex(seal.expectedChecksum);
    }
    return text;
}

}  // namespace

Seal SealOf(const savedata::SaveFile& save, int slot)
{
    // The checksum that sealing writes is over the slot with its index byte already set.
    std::array<std::uint8_t, kSlotSize> sealed{};
    const auto bytes = save.Slot(slot);
    std::copy(bytes.begin(), bytes.end(), sealed.begin());
    // Slot 3 must hold index 2. The byte is set in the copy alone, so `bytes` still gives the
    // values as found.
    sealed[savedata::kSlotIndexOffset] = static_cast<std::uint8_t>(slot - 1);
    return Seal{bytes[savedata::kSlotIndexOffset], static_cast<std::uint8_t>(slot - 1),
                bytes[savedata::kChecksumOffset], savedata::SlotChecksum(sealed)};
}

// `size` comes from the caller and is reported as given.
nlohmann::ordered_json Info(const savedata::SaveFile& save, std::uint64_t size)
{
    nlohmann::ordered_json info;
    info["file"] = savedata::Utf8FromPath(save.SaveFileName);
    info["size"] = size;
    info["slots"] = nlohmann::ordered_json::array();
    for (int slot = 1; slot <= static_cast<int>(kSlotCount); ++slot) {
        nlohmann::ordered_json entry;
        entry["slot"] = slot;
        entry["save"] = SlotHoldsSave(save, slot);
        // An empty slot gets only "slot" and "save". PrintInfo relies on this and tests "save"
        // before it reads the other keys.
        if (SlotHoldsSave(save, slot)) {
            entry["sealed"] = SealOf(save, slot).Right();
            // Selecting a slot changes the save, which is const here, so each slot is shown from
            // its own copy.
            savedata::SaveFile shown = save;
            SelectSlot(shown, slot);
            const SlotView view = ShowSlot(shown);
            entry["level"] = view.CellValue(savedata::kLeadGrid, savedata::kValueColumn, savedata::kLevelRow);
            entry["time"] = {{"hours", view.EditValue(savedata::kHoursBox)},
                             {"minutes", view.EditValue(savedata::kMinutesBox)}};
            entry["money"] = view.EditValue(savedata::kMoneyBox);
        }
        info["slots"].push_back(entry);
    }
    return info;
}

void PrintInfo(const nlohmann::ordered_json& info, std::ostream& out)
{
    out << info["file"].get<std::string>() << ": " << info["size"].get<std::uint64_t>() << " bytes\n";
    for (const auto& slot : info["slots"]) {
        out << "slot " << slot["slot"].get<int>() << ": ";
        if (!slot["save"].get<bool>()) {
            out << "no save\n";
            continue;
        }
        char time[32];
        // Minutes are padded to two digits: 5 hours and 7 minutes print as "5:07".
        std::snprintf(time, sizeof time, "%u:%02u", slot["time"]["hours"].get<unsigned>(),
                      slot["time"]["minutes"].get<unsigned>());
        out << (slot["sealed"].get<bool>() ? "sealed" : "SEAL WRONG") << ", LV " << slot["level"].get<unsigned>()
            << ", time " << time << ", " << slot["money"].get<unsigned>() << " Gald\n";
    }
}

// A file without any save throws, so a result of true means that at least one save was found and
// each one is sealed right.
bool Check(const savedata::SaveFile& save, std::ostream& out)
{
    std::string wrong;
    int saves = 0;
    for (int slot = 1; slot <= static_cast<int>(kSlotCount); ++slot) {
        if (!SlotHoldsSave(save, slot))
            continue;
        ++saves;
        const Seal seal = SealOf(save, slot);
        if (seal.Right())
            continue;
        // The separator goes in front of every entry but the first, which leaves `wrong` empty
        // exactly when no seal is wrong.
        wrong += (wrong.empty() ? "" : "; ") + ("slot " + std::to_string(slot) + ": " + DescribeSeal(seal));
    }
    if (saves == 0)
        throw CommandError(AboutFile(save.SaveFileName, "no slot holds a save"));
    out << AboutFile(save.SaveFileName, wrong.empty() ? "every save is sealed right" : wrong) << '\n';
    return wrong.empty();
}

// A chosen slot that is empty or out of range gives false here, with no error; SealSlots is where
// an empty one is reported.
bool NeedsSeal(const savedata::SaveFile& save, std::optional<int> slot)
{
    for (int n = 1; n <= static_cast<int>(kSlotCount); ++n) {
        if ((!slot || *slot == n) && SlotHoldsSave(save, n) && !SealOf(save, n).Right())
            return true;
    }
    return false;
}

void SealSlots(savedata::SaveFile& save, std::optional<int> slot, std::ostream& out)
{
    // The slots are settled before any is written, so a request with nothing to seal throws with
    // the file untouched.
    std::vector<int> slots;
    if (slot) {
        SelectSlot(save, *slot);  // an error for a slot without a save
        slots.push_back(*slot);
    } else {
        for (int n = 1; n <= static_cast<int>(kSlotCount); ++n) {
            if (SlotHoldsSave(save, n))
                slots.push_back(n);
        }
        if (slots.empty())
            throw CommandError(AboutFile(save.SaveFileName, "no slot holds a save"));
    }
    for (const int n : slots) {
        // Taken before the write, because the closing message tells what the seal was.
        const Seal seal = SealOf(save, n);
        if (seal.Right()) {
            out << AboutFile(save.SaveFileName, "slot " + std::to_string(n) + ": already sealed right") << '\n';
            continue;
        }
        // Done for each slot in turn, since the list may hold several and a save has one current
        // slot.
        SelectSlot(save, n);
        try {
            WriteSlot(save, n, [] {});
        } catch (const savedata::FileError& e) {
            // The file error is passed on with the file and slot named. It also ends the loop:
            // slots earlier in the list have been dealt with and reported, later ones are not
            // tried.
            throw CommandError(
                AboutFile(save.SaveFileName, std::string("slot ") + std::to_string(n) + " not written: " + e.what()));
        }
        out << AboutFile(save.SaveFileName, "slot " + std::to_string(n) + ": sealed (was " + DescribeSeal(seal) + ")")
            << '\n';
    }
}

}  // namespace savecli
