#include "app/FormLook.h"

#include "app/FormFont.h"

#include <QApplication>
#include <QColor>

#include <iterator>

namespace FormLook {

namespace {

// The style Qt draws with where the desktop names none, and the look the form was laid out in.
constexpr char kStyle[] = "Fusion";

struct RoleColours {
    QPalette::ColorRole role;
    QRgb enabled;  // the active and the inactive window alike
    QRgb disabled;
};

// Qt's own light palette: the colours of the form where the desktop sets none.
constexpr RoleColours kColours[] = {
    {QPalette::WindowText, 0xff000000, 0xffbebebe},
    {QPalette::Button, 0xffefefef, 0xffefefef},
    {QPalette::Light, 0xffffffff, 0xffffffff},
    {QPalette::Midlight, 0xffcacaca, 0xffcacaca},
    {QPalette::Dark, 0xff9f9f9f, 0xffbebebe},
    {QPalette::Mid, 0xffb8b8b8, 0xffb8b8b8},
    {QPalette::Text, 0xff000000, 0xffbebebe},
    {QPalette::BrightText, 0xffffffff, 0xffffffff},
    {QPalette::ButtonText, 0xff000000, 0xffbebebe},
    {QPalette::Base, 0xffffffff, 0xffefefef},
    {QPalette::Window, 0xffefefef, 0xffefefef},
    {QPalette::Shadow, 0xff767676, 0xffb1b1b1},
    {QPalette::Highlight, 0xff308cc6, 0xff919191},
    {QPalette::HighlightedText, 0xffffffff, 0xffffffff},
    {QPalette::Link, 0xff0000ff, 0xff0000ff},
    {QPalette::LinkVisited, 0xffff00ff, 0xffff00ff},
    {QPalette::AlternateBase, 0xfff7f7f7, 0xfff7f7f7},
    {QPalette::NoRole, 0xff000000, 0xff000000},
    {QPalette::ToolTipBase, 0xffffffdc, 0xffffffdc},
    {QPalette::ToolTipText, 0xff000000, 0xff000000},
    {QPalette::PlaceholderText, 0x80000000, 0x80000000},
};
static_assert(std::size(kColours) == QPalette::NColorRoles, "every role has its colour");

}  // namespace

QPalette Palette()
{
    QPalette palette;
    for (const RoleColours& row : kColours) {
        const QColor enabled = QColor::fromRgba(row.enabled);
        palette.setColor(QPalette::Active, row.role, enabled);
        palette.setColor(QPalette::Inactive, row.role, enabled);
        palette.setColor(QPalette::Disabled, row.role, QColor::fromRgba(row.disabled));
    }
    return palette;
}

void UseForApplication()
{
    // The style first: taking a style gives the application that style's palette.
    QApplication::setStyle(QString::fromLatin1(kStyle));
    QApplication::setPalette(Palette());
    FormFont::UseForApplication();
}

}  // namespace FormLook
