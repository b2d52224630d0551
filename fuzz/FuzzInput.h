/*
 * Turns raw bytes into bounded integers and short strings through one shared read position, so the
 * order of calls decides which bytes a value gets.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Takes values off the front of a fuzzer's input; an exhausted input gives zeros and empty texts.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    int Int(int lowest, int highest)
    {
        const auto span = static_cast<unsigned>(highest - lowest + 1);
        const unsigned raw = static_cast<unsigned>(Byte()) | static_cast<unsigned>(Byte()) << 8;
        // Needs highest >= lowest, or the span may be zero. Int(-1, 5) has span 7, so raw 268
        // leaves 2 and gives 1.
        return lowest + static_cast<int>(raw % span);
    }
    std::string Text()
    {
        const std::size_t length = Byte() % 12;
        std::string text;
        for (std::size_t i = 0; i < length && pos_ < size_; ++i)
            text += static_cast<char>(data_[pos_++]);
        return text;
    }
    std::size_t Remaining() const { return size_ - pos_; }
    const std::uint8_t* Rest() const { return data_ + pos_; }

private:
    // Borrowed, not copied: the buffer must outlive this object.
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};
