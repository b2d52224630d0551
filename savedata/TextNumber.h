#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace savedata {

// The run-time library's text-to-int32 conversion: leading blanks, a sign, decimal or hex with '$' or 0x/0X;
// anything else, or out of int32 range, gives 0.
std::int32_t StrToIntDef0(std::string_view text);
// The same for UTF-16 text, which the window's controls hold: no conversion to UTF-8 on the way.
std::int32_t StrToIntDef0(std::u16string_view text);
// The display value: StrToIntDef0, negative becomes 0.
std::uint32_t TextToValue(std::string_view text);
std::uint32_t TextToValue(std::u16string_view text);
// A value as the window shows it: decimal, no sign, separators or leading zeros.
std::string ValueToText(std::uint32_t value);

}  // namespace savedata
