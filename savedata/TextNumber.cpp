#include "savedata/TextNumber.h"

#include <cstdint>
#include <limits>

namespace savedata {

namespace {

template <typename Char>
int DigitValue(Char c, int base)
{
    int d = -1;
    if (c >= '0' && c <= '9')
        d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
        d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
        d = c - 'A' + 10;
    return d;
}

// One rule for both kinds of text: only ASCII characters take part, so a UTF-16 text converts exactly
// as its UTF-8 form does.
template <typename Char>
std::int32_t ParseInt(std::basic_string_view<Char> text)
{
    // What the window shows is plain digits, and a store reads a thousand of them: up to nine digits
    // stay below 2^31 and need none of the steps below, which give the same value for them.
    constexpr std::size_t kSafeDigits = 9;
    if (!text.empty() && text.size() <= kSafeDigits) {
        std::int32_t value = 0;
        std::size_t k = 0;
        for (; k < text.size() && text[k] >= '0' && text[k] <= '9'; ++k)
            value = value * 10 + (text[k] - '0');
        if (k == text.size())
            return value;
    }

    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;  // only blanks lead; trailing ones make the text invalid
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i == text.size())
        return 0;  // no digits at all

    // The magnitude may reach 2^31 only for a negative number; anything beyond is out of range.
    const std::uint64_t limit =
        static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()) + (negative ? 1 : 0);
    std::uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const int d = DigitValue(text[i], base);
        if (d < 0)
            return 0;
        magnitude = magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
        if (magnitude > limit)
            return 0;
    }
    const auto value = static_cast<std::int64_t>(magnitude);
    return static_cast<std::int32_t>(negative ? -value : value);
}

template <typename Char>
std::uint32_t ParseValue(std::basic_string_view<Char> text)
{
    const std::int32_t n = ParseInt(text);
    return n < 0 ? 0u : static_cast<std::uint32_t>(n);
}

}  // namespace

std::int32_t StrToIntDef0(std::string_view text) { return ParseInt(text); }
std::int32_t StrToIntDef0(std::u16string_view text) { return ParseInt(text); }
std::uint32_t TextToValue(std::string_view text) { return ParseValue(text); }
std::uint32_t TextToValue(std::u16string_view text) { return ParseValue(text); }

std::string ValueToText(std::uint32_t value) { return std::to_string(value); }

}  // namespace savedata
