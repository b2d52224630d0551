/*
 * Checks the platform layer's value types and conversions against fixed results: option sets,
 * colours, rectangles, exceptions, key codes and component state. Each test builds its own values,
 * so the tests can run in any order. The exception is the application palette, which is shared by
 * the whole process: the test that replaces it must put it back. A QApplication has to exist
 * before the palette and widget tests run.
 */
#include "platform/Types.h"

#include "platform/Component.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>

#include <gtest/gtest.h>

namespace {

TEST(TSetTest, SetOperationsFollowSetAlgebra)
{
    const TGridOptions a{goEditing, goTabs, goRowSelect};
    const TGridOptions b{goTabs, goHorzLine};
    EXPECT_TRUE((a * b) == TGridOptions{goTabs});
    EXPECT_TRUE((a + b) == (TGridOptions{goEditing, goTabs, goRowSelect, goHorzLine}));
    // Removing an option that is absent from the left set has no effect: b also holds goHorzLine,
    // which a lacks, and only goTabs goes.
    EXPECT_TRUE((a - b) == (TGridOptions{goEditing, goRowSelect}));
    EXPECT_TRUE((a - goRowSelect) == (TGridOptions{goEditing, goTabs}));
    EXPECT_TRUE(TGridOptions{}.empty());
    EXPECT_FALSE(a.contains(goHorzLine));
    // The highest option must not fall off the end of the bit set.
    TGridOptions all{goThumbTracking};
    all += goFixedVertLine;
    EXPECT_TRUE(all.contains(goThumbTracking));
    EXPECT_TRUE(all.contains(goFixedVertLine));
}

// The palette stands in for the Windows colour table: Windows system colours follow it at the time
// of the call.
TEST(ColorTest, SystemColoursResolveThroughTheCurrentPalette)
{
    const QPalette saved = QApplication::palette();
    QPalette p = saved;
    struct Case {
        TColor color;
        QPalette::ColorRole role;
        QRgb rgb;
    };
    // Each role gets a different colour, so a system colour resolved through the wrong role cannot
    // match by chance.
    const Case cases[] = {
        {clWindow, QPalette::Base, 0x102030},
        {clWindowText, QPalette::Text, 0x203040},
        {clBtnFace, QPalette::Button, 0x304050},
        {clHighlight, QPalette::Highlight, 0x405060},
        {clHighlightText, QPalette::HighlightedText, 0x506070},
        {clBtnHighlight, QPalette::Light, 0x607080},
        {clBtnShadow, QPalette::Dark, 0x708090},
    };
    for (const Case& c : cases)
        p.setColor(QPalette::Active, c.role, QColor(c.rgb));
    QApplication::setPalette(p);
    // QColor::rgb() carries an opaque alpha byte that the table lacks; the mask turns 0xFF102030
    // into 0x102030 before comparing.
    for (const Case& c : cases)
        EXPECT_EQ(ColorToQColor(c.color).rgb() & 0xFFFFFF, c.rgb) << "system colour " << (c.color & 0xFF);
    // The expectations above do not end the test when they fail, so this restore is still reached.
    QApplication::setPalette(saved);
    // A colour remembered from the earlier lookup would show here as 0x102030.
    EXPECT_EQ(ColorToQColor(clWindow), saved.color(QPalette::Active, QPalette::Base));
}

TEST(ColorTest, ConcreteColoursAreBlueGreenRed)
{
    EXPECT_EQ(ColorToQColor(clSilver), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(ColorToQColor(clGray), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(ColorToQColor(clRed), QColor(255, 0, 0));
    EXPECT_EQ(ColorToQColor(clBlue), QColor(0, 0, 255));
    // Red sits in the lowest byte: 0x123456 gives red 0x56, green 0x34 and blue 0x12.
    EXPECT_EQ(ColorToQColor(0x123456), QColor(0x56, 0x34, 0x12));
    EXPECT_EQ(QColorToColor(QColor(0x56, 0x34, 0x12)), 0x123456);
    // System colours are negative, which keeps them apart from concrete colours in the range 0 to
    // 0xFFFFFF.
    EXPECT_LT(clWindow, 0);
    EXPECT_LT(clBtnFace, 0);
}

TEST(RectTest, RightAndBottomAreExclusive)
{
    const TRect r{0, 0, 50, 16};
    EXPECT_EQ(r.Width(), 50);
    EXPECT_EQ(r.Height(), 16);
    EXPECT_EQ(r.ToQRect(), QRect(0, 0, 50, 16));
    // QRect::right() is left + width - 1, so it gives 49 where the exclusive right edge is 50.
    EXPECT_EQ(r.ToQRect().right(), 49);
    // The edges come from position plus size: 3 + 10 = 13 and 4 + 5 = 9.
    EXPECT_TRUE(TRect::FromQRect(QRect(3, 4, 10, 5)) == (TRect{3, 4, 13, 9}));
    EXPECT_TRUE(r.Contains(49, 15));
    EXPECT_FALSE(r.Contains(50, 15));
}

TEST(ExceptionTest, MessageKeepsJapaneseText)
{
    const QString text = QStringLiteral("範囲が不正です");
    try {
        throw ERangeError(text);
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), text);
        // what() must yield the message as UTF-8 bytes; the text is outside Latin-1, so a narrower
        // conversion would lose it.
        EXPECT_STREQ(e.what(), text.toUtf8().constData());
    }
}

TEST(VirtualKeyTest, QtKeysMapToWindowsVirtualKeyCodes)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        quint16 vk;
    };
    // Several Qt keys may share one code, as Return and keypad Enter do, while the keypad modifier
    // alone separates '7' from VK_NUMPAD0 + 7. A key without a counterpart gives 0.
    const Case cases[] = {
        {Qt::Key_F11, {}, VK_F11},
        {Qt::Key_F12, {}, VK_F12},
        {Qt::Key_Return, {}, VK_RETURN},
        {Qt::Key_Enter, Qt::KeypadModifier, VK_RETURN},
        {Qt::Key_Backspace, {}, VK_BACK},
        {Qt::Key_Tab, {}, VK_TAB},
        {Qt::Key_Backtab, Qt::ShiftModifier, VK_TAB},
        {Qt::Key_Left, {}, VK_LEFT},
        {Qt::Key_Down, {}, VK_DOWN},
        {Qt::Key_PageUp, {}, VK_PRIOR},
        {Qt::Key_A, {}, 'A'},
        {Qt::Key_Z, Qt::ControlModifier, 'Z'},
        {Qt::Key_7, {}, '7'},
        {Qt::Key_7, Qt::KeypadModifier, VK_NUMPAD0 + 7},
        {Qt::Key_Launch0, {}, 0},
    };
    for (const Case& c : cases) {
        const QKeyEvent e(QEvent::KeyPress, c.key, c.mods);
        EXPECT_EQ(VirtualKeyFromQt(e), c.vk) << "Qt key " << c.key;
    }
    const TShiftState s = ShiftStateFromQt(Qt::ShiftModifier | Qt::ControlModifier, Qt::LeftButton);
    EXPECT_TRUE(s == (TShiftState{ssShift, ssCtrl, ssLeft}));
}

class Component : public TComponent {};

TEST(ComponentTest, LoadingLastsUntilLoaded)
{
    Component c;
    EXPECT_TRUE(c.ComponentState().empty());
    c.BeginLoading();
    EXPECT_TRUE(c.ComponentState().contains(csLoading));
    // Set during loading so that the checks after Loaded() show it clears csLoading alone and not
    // the whole state.
    c.SetDesigning(true);
    c.Loaded();
    EXPECT_FALSE(c.ComponentState().contains(csLoading));
    EXPECT_TRUE(c.ComponentState().contains(csDesigning));
}

class TaggedLabel : public QLabel, public TComponent {};

TEST(ComponentTest, TagOfReadsComponentsAndPlainWidgets)
{
    QLabel plain;
    TaggedLabel component;
    SetTagOf(&plain, 7);
    SetTagOf(&component, 3);
    EXPECT_EQ(TagOf(&plain), 7);
    EXPECT_EQ(TagOf(&component), 3);
    EXPECT_EQ(component.Tag(), 3);
    // For a component the tag lives in its own Tag(), with no second copy in a dynamic property
    // that could drift from it.
    EXPECT_FALSE(component.property("Tag").isValid());
    EXPECT_EQ(TagOf(nullptr), 0);
}

}  // namespace
