#include "controls/plEdit.h"

#include <array>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include "platform/ImeMode.h"

namespace {

// One row per TAlignment, in the enum's order: the window style and the Qt placement it stands for.
struct AlignmentRow
{
    quint32 Style;
    Qt::Alignment Placement;
};
constexpr std::array<AlignmentRow, 3> kAlignments{{
    {TplEdit::ES_LEFT, Qt::AlignLeft | Qt::AlignVCenter},     // taLeftJustify
    {TplEdit::ES_RIGHT, Qt::AlignRight | Qt::AlignVCenter},   // taRightJustify
    {TplEdit::ES_CENTER, Qt::AlignHCenter | Qt::AlignVCenter} // taCenter
}};
static_assert(taLeftJustify == 0 && taRightJustify == 1 && taCenter == 2);

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool AllDigits(const QString& s)
{
    for (QChar c : s)
        if (!IsDigit(c))
            return false;
    return true;
}

QString DigitsOf(const QString& s)
{
    QString out;
    for (QChar c : s)
        if (IsDigit(c))
            out += c;
    return out;
}

// What QLineEdit would insert as typed text: printable characters without a Control chord.
bool IsTypedText(const QKeyEvent& e)
{
    const QString t = e.text();
    if (t.isEmpty())
        return false;
    const auto mods = e.modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    if (mods == Qt::ControlModifier || mods == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    for (QChar c : t)
        if (!c.isPrint())
            return false;
    return true;
}

// The paste entry of a line edit's standard menu. Qt 6.4 names none of its entries, so the entry
// is known by its caption, translated as the line edit translates it (the shortcut follows a tab).
QAction* PasteActionOf(const QMenu& menu)
{
    const QString caption = QCoreApplication::translate("QLineEdit", "&Paste");
    for (QAction* a : menu.actions()) {
        if (a->objectName() == QLatin1String("edit-paste") || a->text().section(QLatin1Char('\t'), 0, 0) == caption)
            return a;
    }
    return nullptr;
}

} // namespace

TplEdit::TplEdit(QWidget* parent)
    : QLineEdit(parent)
{
    // Windows edit boxes take no dropped text; a drop would also bypass the digits-only rule.
    setAcceptDrops(false);
    CreateWnd();
}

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

void TplEdit::SetMaxLength(int Value)
{
    FMaxLength = Value < 0 ? 0 : Value;
}

void TplEdit::SetImeMode(TImeMode Value)
{
    FImeMode = Value;
    ApplyImeMode(this, FImeMode);
}

bool TplEdit::AcceptsTyped(const QString& Text) const
{
    if ((FWindowStyle & ES_NUMBER) && !AllDigits(Text))
        return false;
    if (FMaxLength > 0) {
        const int kept = text().size() - selectedText().size();
        if (kept + Text.size() > FMaxLength)
            return false;
    }
    return true;
}

void TplEdit::InsertFiltered(const QString& Text)
{
    if (isReadOnly())
        return;
    QString piece = (FWindowStyle & ES_NUMBER) ? DigitsOf(Text) : Text;
    if (FMaxLength > 0) {
        const int room = FMaxLength - (text().size() - selectedText().size());
        piece.truncate(qMax(0, room));
    }
    if (!piece.isEmpty() || hasSelectedText())
        insert(piece);
}

void TplEdit::PasteFrom(bool FromSelection)
{
    const QString t = QApplication::clipboard()->text(FromSelection ? QClipboard::Selection
                                                                     : QClipboard::Clipboard);
    // A line edit pastes only the first line of a multi-line text.
    InsertFiltered(t.section(QLatin1Char('\n'), 0, 0).remove(QLatin1Char('\r')));
}

void TplEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste)) {
        PasteFrom(false);
        event->accept();
        return;
    }
    if (!isReadOnly() && IsTypedText(*event) && !AcceptsTyped(event->text())) {
        event->accept();   // refused, as the edit control refuses it
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TplEdit::inputMethodEvent(QInputMethodEvent* event)
{
    const QString commit = event->commitString();
    if (!commit.isEmpty() && !AcceptsTyped(commit)) {
        QInputMethodEvent stripped(event->preeditString(), event->attributes());
        QLineEdit::inputMethodEvent(&stripped);
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

void TplEdit::focusInEvent(QFocusEvent* event)
{
    ApplyImeMode(this, FImeMode);
    QLineEdit::focusInEvent(event);
}

void TplEdit::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton && QApplication::clipboard()->supportsSelection()) {
        deselect();
        PasteFrom(true);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TplEdit::contextMenuEvent(QContextMenuEvent* event)
{
    // The standard menu pastes past the rules above; route its paste through them.
    QMenu* menu = createStandardContextMenu();
    if (QAction* paste = PasteActionOf(*menu)) {
        QObject::disconnect(paste, &QAction::triggered, nullptr, nullptr);
        connect(paste, &QAction::triggered, this, [this] { PasteFrom(false); });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
