/*
 * Keeps the style word and Qt alignment of an edit box in step with its settings, and strips
 * non-digits from entered text in digits-only mode. A changed setting is stored first, then the
 * rebuild derives the style word from it through CreateParams. The input filters read that built
 * word, not the setting, so digits-only mode takes effect only through the rebuild.
 */
#include "controls/plEdit.h"

#include "platform/ImeMode.h"

#include <array>

namespace {

// One row per TAlignment, in the enum's order: the window style and the Qt placement it stands for.
struct AlignmentRow {
    quint32 Style;
    Qt::Alignment Placement;
};
constexpr std::array<AlignmentRow, 3> kAlignments{{
    {TplEdit::ES_LEFT, Qt::AlignLeft | Qt::AlignVCenter},      // taLeftJustify
    {TplEdit::ES_RIGHT, Qt::AlignRight | Qt::AlignVCenter},    // taRightJustify
    {TplEdit::ES_CENTER, Qt::AlignHCenter | Qt::AlignVCenter}  // taCenter
}};
// A TAlignment indexes kAlignments directly, so a reordered enum has to stop the build here
// instead of picking the wrong row.
static_assert(taLeftJustify == 0 && taRightJustify == 1 && taCenter == 2);

// ASCII digits only; QChar::isDigit would also accept the digits of other scripts.
bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Signs and separators go too: "-1,250" becomes "1250".
QString DigitsOf(const QString& s)
{
    QString out;
    for (QChar c : s)
        if (IsDigit(c))
            out += c;
    return out;
}

}  // namespace

TplEdit::TplEdit(QWidget* parent) : TCustomEdit(parent) { CreateWnd(); }

quint32 TplEdit::CreateParams(quint32 Style) const
{
    Style |= kAlignments[FAlignment].Style;
    if (FNumOnly)
        Style |= ES_NUMBER;
    return Style;
}

void TplEdit::CreateWnd()
{
    FWindowStyle = CreateParams(0);
    setAlignment(kAlignments[FAlignment].Placement);
}

void TplEdit::RecreateWnd()
{
    // Rebuilding keeps the text and the other properties; only the styles change.
    const QString text = this->text();
    const int cursor = cursorPosition();
    CreateWnd();
    if (this->text() != text)
        setText(text);
    // Comes last because setText moves the cursor to the end.
    setCursorPosition(cursor);
    ++FRebuildCount;
}

void TplEdit::SetAlignment(TAlignment Value)
{
    if (Value == FAlignment)
        return;
    FAlignment = Value;
    RecreateWnd();
}

void TplEdit::SetNumOnly(bool Value)
{
    if (Value == FNumOnly)
        return;
    FNumOnly = Value;
    RecreateWnd();
}

void TplEdit::SetImeMode(TImeMode Value)
{
    FImeMode = Value;
    ApplyImeMode(this, FImeMode);
}

QString TplEdit::FilterTyped(const QString& Text) const { return (FWindowStyle & ES_NUMBER) ? DigitsOf(Text) : Text; }

QString TplEdit::FilterPasted(const QString& Text) const { return FilterTyped(Text); }

void TplEdit::focusInEvent(QFocusEvent* event)
{
    ApplyImeMode(this, FImeMode);
    TCustomEdit::focusInEvent(event);
}
