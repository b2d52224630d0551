/*
 * Applies input modes to line edits and checks whether each leaves the input method enabled, from
 * both starting states.
 */
#include "platform/ImeMode.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

TEST(ImeModeTest, ModesSwitchTheInputMethodOfAWidget)
{
    struct Case {
        TImeMode mode;
        bool enabledAfter;  // starting from enabled-with-no-hints and from disabled
        bool disabledStaysDisabled;
    };
    // Two starting states tell a mode that sets the attribute from one that leaves it: imDontCare
    // keeps both edits as they were, while imDisable turns both off.
    const Case cases[] = {
        {imDisable, false, true}, {imDontCare, true, true}, {imClose, true, false},
        {imOpen, true, false},    {imHira, true, false},    {imSAlpha, true, false},
    };
    for (const Case& c : cases) {
        QLineEdit on, off;
        on.setAttribute(Qt::WA_InputMethodEnabled, true);
        off.setAttribute(Qt::WA_InputMethodEnabled, false);
        ApplyImeMode(&on, c.mode);
        ApplyImeMode(&off, c.mode);
        EXPECT_EQ(on.testAttribute(Qt::WA_InputMethodEnabled), c.enabledAfter) << "mode " << c.mode;
        EXPECT_EQ(!off.testAttribute(Qt::WA_InputMethodEnabled), c.disabledStaysDisabled) << "mode " << c.mode;
    }
    QLineEdit alpha;
    ApplyImeMode(&alpha, imAlpha);
    EXPECT_TRUE(alpha.inputMethodHints() & Qt::ImhPreferLatin);
    // A null widget must be accepted; returning without a crash is the check.
    ApplyImeMode(nullptr, imOpen);
}

}  // namespace
