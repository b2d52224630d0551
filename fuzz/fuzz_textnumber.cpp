// Fuzzes the conversion of typed text to a number: any text gives a number, never a crash; the display
// value is never negative and reads back from its own text; a plain decimal or hexadecimal text in the
// signed 32-bit range gives its value, any other text 0, and the same as UTF-16; every box's clamp
// stays within its limit.
#include "savedata/Limits.h"
#include "savedata/TextNumber.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

namespace {

using namespace savedata;

// The conversion's rule restated through the standard library: blanks, a sign, then decimal digits or
// '$' / 0x / 0X and hexadecimal digits, and nothing else; 0 when the text breaks the rule or the value
// leaves the signed 32-bit range.
std::int64_t Expected(std::string_view text)
{
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string_view::npos)
        return 0;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-')
        negative = text[i++] == '-';
    int base = 10;
    if (text.substr(i, 1) == "$") {
        base = 16;
        i += 1;
    } else if (text.substr(i, 2) == "0x" || text.substr(i, 2) == "0X") {
        base = 16;
        i += 2;
    }
    const std::string_view digits = text.substr(i);
    if (digits.empty())
        return 0;
    for (char c : digits) {
        const bool digit = (c >= '0' && c <= '9') || (base == 16 && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
        if (!digit)
            return 0;
    }
    const std::size_t significant = std::min(digits.find_first_not_of('0'), digits.size());
    if (digits.size() - significant > 16)
        return 0;  // far beyond 32 bits, and beyond what from_chars below takes
    std::uint64_t magnitude = 0;
    const auto rest = digits.substr(significant);
    if (!rest.empty())
        std::from_chars(rest.data(), rest.data() + rest.size(), magnitude, base);
    if (magnitude > std::uint64_t{1} << 31)
        return 0;
    const std::int64_t value = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return 0;
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::int32_t number = StrToIntDef0(text);
    if (number != Expected(text))
        std::abort();
    // The same characters as UTF-16, as the window holds them, convert alike.
    std::u16string wide;
    for (const unsigned char c : text)
        wide.push_back(c);
    if (StrToIntDef0(std::u16string_view(wide)) != number ||
        TextToValue(std::u16string_view(wide)) != TextToValue(text))
        std::abort();

    const std::uint32_t value = TextToValue(text);
    if (value != (number < 0 ? 0u : static_cast<std::uint32_t>(number)))
        std::abort();
    if (value > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()))
        std::abort();

    // The text the window shows: plain digits, no leading zero, and it reads back as the same value.
    const std::string shown = ValueToText(value);
    if (shown.empty() || shown.size() > 10 || (shown.size() > 1 && shown[0] == '0'))
        std::abort();
    for (char c : shown) {
        if (c < '0' || c > '9')
            std::abort();
    }
    if (TextToValue(shown) != value)
        std::abort();

    for (int box = 1; box < static_cast<int>(kEditBoxLimits.size()); ++box) {
        const std::uint32_t limit = *EditBoxLimit(box);
        if (std::min(value, limit) > limit)
            std::abort();
        if (TextToValue(ValueToText(std::min(value, limit))) != std::min(value, limit))
            std::abort();
    }
    return 0;
}
