/*
 * Translates between Qt's values and the Windows-style ones the form library works with: colours,
 * error texts, key codes and modifier sets. Each conversion is a stateless lookup or bit
 * operation; the two tables are constant, and system colours also depend on the application
 * palette. For a key press, the grid takes the key code and the shift set from here, then passes
 * both to RaiseKeyDown and Navigate.
 */
#include "platform/Types.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPalette>

#include <array>
#include <utility>

namespace {

// System colour index -> palette role. Indices follow the Windows system colour numbering.
constexpr std::array<std::pair<int, QPalette::ColorRole>, 12> kSystemRoles{{
    {0, QPalette::Button},            // clScrollBar
    {1, QPalette::Window},            // clBackground
    {5, QPalette::Base},              // clWindow
    {6, QPalette::Shadow},            // clWindowFrame
    {8, QPalette::Text},              // clWindowText
    {13, QPalette::Highlight},        // clHighlight
    {14, QPalette::HighlightedText},  // clHighlightText
    {15, QPalette::Button},           // clBtnFace
    {16, QPalette::Dark},             // clBtnShadow
    {17, QPalette::PlaceholderText},  // clGrayText
    {18, QPalette::ButtonText},       // clBtnText
    {20, QPalette::Light},            // clBtnHighlight
}};

}  // namespace

QColor ColorToQColor(TColor color)
{
    // The 0xFF high byte makes system colours negative, so the sign alone picks them out; clNone
    // is positive and comes out below as opaque white.
    if (color < 0) {
        const int index = color & 0xFF;
        const QPalette palette = QApplication::palette();
        for (const auto& [i, role] : kSystemRoles)
            if (i == index)
                return palette.color(QPalette::Active, role);
        // An index missing from the table gets the window background rather than an invalid
        // colour.
        return palette.color(QPalette::Active, QPalette::Window);
    }
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// Alpha is dropped, and a system colour converted to QColor and back returns as a fixed 0x00BBGGRR
// value that no longer follows the palette.
TColor QColorToColor(const QColor& color)
{
    const QRgb rgb = color.rgb();
    return static_cast<TColor>(qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16));
}

Exception::Exception(const QString& message) : std::runtime_error(message.toStdString()) {}

// Decoded from the UTF-8 in what() at each call.
QString Exception::Message() const { return QString::fromUtf8(what()); }

namespace {

// Tab and Backtab share VK_TAB, so Navigate tells the direction by ssShift.
constexpr std::array<std::pair<int, quint16>, 22> kKeys{{
    {Qt::Key_Backspace, VK_BACK},   {Qt::Key_Tab, VK_TAB},       {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},    {Qt::Key_Enter, VK_RETURN},  {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},  {Qt::Key_Alt, VK_MENU},      {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_CapsLock, VK_CAPITAL}, {Qt::Key_Escape, VK_ESCAPE}, {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},     {Qt::Key_PageDown, VK_NEXT}, {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},        {Qt::Key_Left, VK_LEFT},     {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},      {Qt::Key_Down, VK_DOWN},     {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},
}};

}  // namespace

quint16 VirtualKeyFromQt(const QKeyEvent& event)
{
    const int key = event.key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<quint16>('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        // Keypad 7 gives 0x60 + 7 = 103, the main row's 7 gives 55.
        const quint16 base = (event.modifiers() & Qt::KeypadModifier) ? VK_NUMPAD0 : quint16('0');
        return static_cast<quint16>(base + (key - Qt::Key_0));
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return static_cast<quint16>(VK_F1 + (key - Qt::Key_F1));
    for (const auto& [qt, vk] : kKeys)
        if (qt == key)
            return vk;
    // RaiseKeyDown takes 0 for a swallowed key, so unless OnKeyDown replaces it, a comma skips
    // navigation yet still types its character.
    return 0;
}

// ssDouble is not set here, since neither argument tells of a double click.
TShiftState ShiftStateFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    TShiftState s;
    if (modifiers & Qt::ShiftModifier)
        s += ssShift;
    if (modifiers & Qt::AltModifier)
        s += ssAlt;
    if (modifiers & Qt::ControlModifier)
        s += ssCtrl;
    if (buttons & Qt::LeftButton)
        s += ssLeft;
    if (buttons & Qt::RightButton)
        s += ssRight;
    if (buttons & Qt::MiddleButton)
        s += ssMiddle;
    return s;
}
