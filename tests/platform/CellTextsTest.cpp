// A grid's text store, without a widget: after any mix of stores and changes of counts, every cell,
// inside the counts or outside them, holds the text last stored in it.
#include "platform/CellTexts.h"

#include <QString>

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <utility>

namespace {

// Turns the pointer from TextOf into a value the scan can compare: null reads as an empty string.
// A pointer to an empty string fails the expectation but still returns, so the scan goes on.
QString Read(const CellTexts& texts, int col, int row)
{
    const QString* text = texts.TextOf(col, row);
    EXPECT_TRUE(text == nullptr || !text->isEmpty()) << "an empty cell holds no text";
    return text ? *text : QString();
}

TEST(CellTextsTest, EveryCellKeepsItsLastTextThroughChangesOfCounts)
{
    // The fixed seed gives the same steps on each run, so a failing step number can be reproduced.
    std::mt19937 random(16);
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    int cols = 4, rows = 3;
    CellTexts texts(cols, rows);
    std::map<std::pair<int, int>, QString> expected;
    const QString samples[] = {QStringLiteral("1"), QStringLiteral("（なし）"), QString(), QStringLiteral(""),
                               QStringLiteral("9999999")};
    for (int step = 0; step < 4000; ++step) {
        if (pick(8) == 0) {
            cols = 1 + pick(7);
            rows = 1 + pick(7);
            texts.Resize(cols, rows);
        } else {
            // Both run from -1 to 7 while the counts run from 1 to 7, so stores fall before,
            // inside and beyond the grid.
            const int col = pick(9) - 1, row = pick(9) - 1;
            const QString& text = samples[pick(std::size(samples))];
            const bool stored = texts.Store(col, row, text);
            EXPECT_EQ(stored, col >= 0 && row >= 0);
            // A refused store must stay out of the map, since the scan also reads row and column
            // -1 and wants them empty.
            if (stored)
                expected[{col, row}] = text;
        }
        if (step % 50 == 49) {
            for (int row = -1; row < 9; ++row) {
                for (int col = -1; col < 9; ++col) {
                    const auto found = expected.find({col, row});
                    const QString want = found == expected.end() ? QString() : found->second;
                    ASSERT_EQ(Read(texts, col, row), want)
                        << "cell " << col << "," << row << " at " << cols << "x" << rows << ", step " << step;
                }
            }
        }
    }
}

}  // namespace
