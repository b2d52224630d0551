#include "platform/ImeMode.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QWidget>

#include <array>

namespace {

// There are no kana or hangul hints in Qt; those modes simply turn the input method on and
// leave the conversion mode to the input method itself.
constexpr std::array<Qt::InputMethodHint, 12> kHints{
    Qt::ImhNone,         // imDisable (not used: turns the input method off)
    Qt::ImhNone,         // imClose
    Qt::ImhNone,         // imOpen
    Qt::ImhNone,         // imDontCare (not used: leaves the widget alone)
    Qt::ImhPreferLatin,  // imSAlpha
    Qt::ImhPreferLatin,  // imAlpha
    Qt::ImhNone,         // imHira
    Qt::ImhNone,         // imSKata
    Qt::ImhNone,         // imKata
    Qt::ImhNone,         // imChinese
    Qt::ImhNone,         // imSHanguel
    Qt::ImhNone,         // imHanguel
};

}  // namespace

Qt::InputMethodHints ImeModeHints(TImeMode mode)
{
    const auto i = static_cast<size_t>(mode);
    return i < kHints.size() ? Qt::InputMethodHints(kHints[i]) : Qt::InputMethodHints(Qt::ImhNone);
}

void ApplyImeMode(QWidget* widget, TImeMode mode)
{
    if (!widget || mode == imDontCare)
        return;
    if (mode == imDisable) {
        widget->setAttribute(Qt::WA_InputMethodEnabled, false);
    } else {
        widget->setAttribute(Qt::WA_InputMethodEnabled, true);
        widget->setInputMethodHints(ImeModeHints(mode));
    }
    if (widget->hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImEnabled | Qt::ImHints);
}
