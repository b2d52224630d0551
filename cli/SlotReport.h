#pragma once

#include "savedata/SaveFile.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <ostream>

namespace savecli {

// The seal of one slot: the slot index byte and the checksum byte, as found and as sealing makes them.
struct Seal {
    std::uint8_t index, expectedIndex;
    std::uint8_t checksum, expectedChecksum;
    bool Right() const { return index == expectedIndex && checksum == expectedChecksum; }
};
Seal SealOf(const savedata::SaveFile& save, int slot);

// `info`: the file's size and, per slot, whether it holds a save, its seal, and the lead's level,
// the play time and the money as the window shows them.
nlohmann::ordered_json Info(const savedata::SaveFile& save, std::uint64_t size);
void PrintInfo(const nlohmann::ordered_json& info, std::ostream& out);

// `check`: one line for the file, naming each slot that holds a save and is sealed wrong, or saying
// that there is none; true when there is none.
bool Check(const savedata::SaveFile& save, std::ostream& out);

// Whether `seal` would write: a slot that holds a save (every such slot, or only `slot`) is sealed wrong.
bool NeedsSeal(const savedata::SaveFile& save, std::optional<int> slot);

// `seal`: reseals the slots that hold a save (or only `slot`) and writes each slot whose seal changed,
// with the window's safe write. Prints what changed.
void SealSlots(savedata::SaveFile& save, std::optional<int> slot, std::ostream& out);

}  // namespace savecli
