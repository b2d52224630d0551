// What the outside-text tests share: the save they must leave alone, and the check that a message
// is one line with no control character in it.
#pragma once

#include "CliFixture.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace savecli::testing_support {

inline constexpr std::size_t kLimit = std::size_t{1} << 20;  // as the manual page gives it

// No control character reaches the terminal, and the message is one line.
inline void ExpectOneSafeLine(const std::string& text)
{
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_TRUE(text.empty() || text.back() == '\n') << text;
    const bool controls = std::any_of(text.begin(), text.end() - 1, [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F;
    });
    EXPECT_FALSE(controls) << text;
}

class OutsideTextTest : public CliTest {
protected:
    void SetUp() override
    {
        CliTest::SetUp();
        bytes = SaveBytes({1, 2}, 31);
        file = Write("game.srm", bytes);
    }
    Bytes bytes;
    std::string file;
};

}  // namespace savecli::testing_support
