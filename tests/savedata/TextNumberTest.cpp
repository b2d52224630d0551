#include "savedata/TextNumber.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace savedata {
namespace {

struct TextCase {
    const char* text;
    std::int32_t number;
};
void PrintTo(const TextCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

// The UTF-16 form of a UTF-8 text of the Basic Multilingual Plane, as the window's controls hold it.
std::u16string Utf16Of(std::string_view utf8)
{
    std::u16string text;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : 3;
        char32_t c = length == 1 ? b : length == 2 ? b & 0x1Fu : b & 0x0Fu;
        for (int k = 1; k < length; ++k)
            c = c << 6 | (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3Fu);
        text.push_back(static_cast<char16_t>(c));
        i += static_cast<std::size_t>(length);
    }
    return text;
}

class StrToIntDef0Test : public testing::TestWithParam<TextCase> {};

TEST_P(StrToIntDef0Test, ConvertsLikeTheRunTimeLibrary)
{
    EXPECT_EQ(StrToIntDef0(GetParam().text), GetParam().number) << '"' << GetParam().text << '"';
    // The window's own texts are UTF-16, and read exactly as their UTF-8 form does.
    EXPECT_EQ(StrToIntDef0(Utf16Of(GetParam().text)), GetParam().number) << "UTF-16 \"" << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Texts, StrToIntDef0Test,
    testing::Values(TextCase{"", 0}, TextCase{"0", 0}, TextCase{"007", 7}, TextCase{"65535", 65535},
                    // Nine digits and fewer, ten and more, leading zeros beyond nine places.
                    TextCase{"999999999", 999999999}, TextCase{"1234567890", 1234567890}, TextCase{"000000000042", 42},
                    TextCase{"12345678a", 0}, TextCase{"1234567 ", 0}, TextCase{"   42", 42}, TextCase{"+7", 7},
                    TextCase{"-5", -5}, TextCase{"$1F", 31}, TextCase{"0x1f", 31}, TextCase{"0X1F", 31},
                    TextCase{"-$10", -16}, TextCase{"-0x10", -16}, TextCase{" +5", 5}, TextCase{"-0", 0},
                    // Anything that is not wholly a number reads as 0.
                    TextCase{"$", 0}, TextCase{"0x", 0}, TextCase{"-", 0}, TextCase{"12a", 0}, TextCase{"12 ", 0},
                    TextCase{"1 2", 0}, TextCase{"abc", 0}, TextCase{"1F", 0}, TextCase{"１２", 0}, TextCase{"--1", 0},
                    // Only blanks may lead, and only before the sign; a bare x is no hexadecimal prefix.
                    TextCase{"   ", 0}, TextCase{"\t7", 0}, TextCase{"+ 5", 0}, TextCase{"0x1F ", 0},
                    TextCase{"x1F", 0},
                    // The signed 32-bit range, and no wrap-around beyond it.
                    TextCase{"2147483647", std::numeric_limits<std::int32_t>::max()}, TextCase{"2147483648", 0},
                    TextCase{"-2147483648", std::numeric_limits<std::int32_t>::min()}, TextCase{"-2147483649", 0},
                    TextCase{"$7FFFFFFF", std::numeric_limits<std::int32_t>::max()}, TextCase{"$80000000", 0},
                    TextCase{"4294967296", 0}, TextCase{"99999999999999999999999", 0}));

TEST(TextToValueTest, NegativeNumbersReadAsZero)
{
    EXPECT_EQ(TextToValue("-5"), 0u);
    EXPECT_EQ(TextToValue("-2147483648"), 0u);
    EXPECT_EQ(TextToValue("2147483647"), 2147483647u);
    EXPECT_EQ(TextToValue(" 300"), 300u);
    EXPECT_EQ(TextToValue(u"-5"), 0u);
    EXPECT_EQ(TextToValue(u"2147483647"), 2147483647u);
    EXPECT_EQ(TextToValue(u" 300"), 300u);
}

}  // namespace
}  // namespace savedata
