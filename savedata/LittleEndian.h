#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace savedata {

// Unsigned little-endian numbers of 1..4 bytes inside a slot: byte k carries the weight 256^k.
constexpr std::uint32_t ReadLE(std::span<const std::uint8_t> bytes, std::size_t offset, int width)
{
    std::uint32_t value = 0;
    for (int k = width - 1; k >= 0; --k)
        value = (value << 8) | bytes[offset + static_cast<std::size_t>(k)];
    return value;
}

// Keeps the low `width` bytes of a value too large for the field.
constexpr void WriteLE(std::span<std::uint8_t> bytes, std::size_t offset, int width, std::uint32_t value)
{
    for (int k = 0; k < width; ++k) {
        bytes[offset + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(value & 0xFFu);
        value >>= 8;
    }
}

constexpr void SetBits(std::uint8_t& byte, std::uint8_t mask, bool on)
{
    byte = static_cast<std::uint8_t>(on ? (byte | mask) : (byte & ~mask));
}

}  // namespace savedata
