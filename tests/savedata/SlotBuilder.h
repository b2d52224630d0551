#pragma once

#include "savedata/LittleEndian.h"
#include "savedata/SaveFile.h"

#include <cstdint>
#include <initializer_list>

namespace savedata::testing_support {

// Writes the bytes a case needs into the current slot of a SaveFile, so each case shows its bytes.
class SlotBuilder {
public:
    explicit SlotBuilder(SaveFile& save) : slot_(save.CurrentSlot()) {}
    SlotBuilder& Bytes(int offset, std::initializer_list<std::uint8_t> bytes)
    {
        std::size_t k = static_cast<std::size_t>(offset);
        for (const std::uint8_t b : bytes)
            slot_[k++] = b;
        return *this;
    }
    SlotBuilder& Number(int offset, int width, std::uint32_t value)
    {
        WriteLE(slot_, static_cast<std::size_t>(offset), width, value);
        return *this;
    }

private:
    std::span<std::uint8_t, kSlotSize> slot_;
};

}  // namespace savedata::testing_support
