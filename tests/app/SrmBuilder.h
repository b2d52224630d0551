#pragma once

#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <vector>

// A save file built byte by byte in a test: slots marked as holding a save, fields put at slot
// offsets, written into a temporary folder and read back after the form has saved.
class SrmBuilder {
public:
    static constexpr int kSlotSize = 2560;
    static constexpr int kFirstSlot = 256;

    explicit SrmBuilder(std::size_t size = 8192, std::uint8_t fill = 0) : bytes(size, fill) {}

    // Puts the five signature bytes at the start of slot n (1..3).
    SrmBuilder& Valid(int slot);
    // A little-endian field at a slot offset.
    SrmBuilder& Put(int slot, int offset, int width, std::uint32_t value);
    // Fills every byte of the file with a pattern that differs from byte to byte, then marks slots.
    SrmBuilder& Pattern();

    static std::size_t FileOffset(int slot, int offset) { return kFirstSlot + (slot - 1) * kSlotSize + offset; }
    QString WriteTo(const QTemporaryDir& dir, const QString& name) const;

    std::vector<std::uint8_t> bytes;
};

std::vector<std::uint8_t> ReadBytes(const QString& path);
std::uint32_t FieldOf(const std::vector<std::uint8_t>& file, int slot, int offset, int width);
// The sum of slot bytes 0..2394 modulo 256; a sealed slot sums to 0.
int SlotSum(const std::vector<std::uint8_t>& file, int slot);
