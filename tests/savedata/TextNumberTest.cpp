#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "savedata/TextNumber.h"

namespace savedata {
namespace {

struct TextCase {
    const char* text;
    std::int32_t number;
};
void PrintTo(const TextCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class StrToIntDef0Test : public testing::TestWithParam<TextCase> {};

TEST_P(StrToIntDef0Test, ConvertsLikeTheRunTimeLibrary) {
    EXPECT_EQ(StrToIntDef0(GetParam().text), GetParam().number) << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Texts, StrToIntDef0Test,
    testing::Values(TextCase{"", 0}, TextCase{"0", 0}, TextCase{"007", 7}, TextCase{"65535", 65535},
                    TextCase{"   42", 42}, TextCase{"+7", 7}, TextCase{"-5", -5}, TextCase{"$1F", 31},
                    TextCase{"0x1f", 31}, TextCase{"0X1F", 31}, TextCase{"-$10", -16},
                    TextCase{"-0x10", -16}, TextCase{" +5", 5}, TextCase{"-0", 0},
                    // Anything that is not wholly a number reads as 0.
                    TextCase{"$", 0}, TextCase{"0x", 0}, TextCase{"-", 0}, TextCase{"12a", 0}, TextCase{"12 ", 0},
                    TextCase{"1 2", 0}, TextCase{"abc", 0}, TextCase{"1F", 0}, TextCase{"１２", 0},
                    TextCase{"--1", 0},
                    // Only blanks may lead, and only before the sign; a bare x is no hexadecimal prefix.
                    TextCase{"   ", 0}, TextCase{"\t7", 0}, TextCase{"+ 5", 0}, TextCase{"0x1F ", 0},
                    TextCase{"x1F", 0},
                    // The signed 32-bit range, and no wrap-around beyond it.
                    TextCase{"2147483647", std::numeric_limits<std::int32_t>::max()}, TextCase{"2147483648", 0},
                    TextCase{"-2147483648", std::numeric_limits<std::int32_t>::min()}, TextCase{"-2147483649", 0},
                    TextCase{"$7FFFFFFF", std::numeric_limits<std::int32_t>::max()}, TextCase{"$80000000", 0},
                    TextCase{"4294967296", 0}, TextCase{"99999999999999999999999", 0}));

TEST(TextToValueTest, NegativeNumbersReadAsZero) {
    EXPECT_EQ(TextToValue("-5"), 0u);
    EXPECT_EQ(TextToValue("-2147483648"), 0u);
    EXPECT_EQ(TextToValue("2147483647"), 2147483647u);
    EXPECT_EQ(TextToValue(" 300"), 300u);
}

}  // namespace
}  // namespace savedata
