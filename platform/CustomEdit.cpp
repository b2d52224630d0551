/*
 * Brings typed, pasted and composed text down one path: a filter hook, then CutToRoom, then the
 * line edit's own insertion. CutToRoom applies a posted limit first, so a limit still waiting in
 * the event queue already counts for the next input. Changing the limit does not touch the text in
 * the box; it only narrows what may be added later.
 */
#include "platform/CustomEdit.h"

#include "platform/EntryGuard.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>

namespace {

// Whether QLineEdit would insert the key's text as typed. This is the rule of Qt's own input
// control, so that everything the line edit would take as typing comes through the limit instead.
bool InsertsTypedText(const QKeyEvent& event)
{
    const QString text = event.text();
    if (text.isEmpty())
        return false;
    const QChar c = text.at(0);
    if (c.category() == QChar::Other_Format)
        return true;
    // The modifiers are compared whole, not masked, so Ctrl+Alt (AltGr on many layouts) still
    // types while plain Ctrl and Ctrl+Shift do not.
    const Qt::KeyboardModifiers mods = event.modifiers();
    if (mods == Qt::ControlModifier || mods == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    return c.isPrint() || c.category() == QChar::Other_PrivateUse ||
           (c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate());
}

QString FirstLine(const QString& text)
{
    // "ab\r\ncd" gives "ab"; a text that starts with a line break gives an empty string, and the
    // paste then changes nothing.
    qsizetype end = 0;
    while (end < text.size() && text.at(end) != QLatin1Char('\r') && text.at(end) != QLatin1Char('\n'))
        ++end;
    return text.left(end);
}

}  // namespace

TCustomEdit::TCustomEdit(QWidget* parent) : QLineEdit(parent)
{
    // A drop would bypass the limit; Windows edit boxes take none either.
    setAcceptDrops(false);
}

void TCustomEdit::SetMaxLength(int value) { maxLength_ = std::max(0, value); }

void TCustomEdit::PostMaxLength(int value)
{
    // Of several posts the last value wins: the first queued call applies it and clears posted_,
    // and the later calls find nothing to do.
    posted_ = value;
    QMetaObject::invokeMethod(
        this, [this] { ApplyPostedLimit(); }, Qt::QueuedConnection);
}

void TCustomEdit::ApplyPostedLimit()
{
    if (!posted_)
        return;
    SetMaxLength(*posted_);
    posted_.reset();
}

QString TCustomEdit::CutToRoom(QString text)
{
    ApplyPostedLimit();
    if (maxLength_ <= 0)
        return text;
    // The selection is about to be replaced, so it does not count: limit 10, 8 characters, 3
    // selected leaves room for 5. Text already over the limit gives a negative room, raised to 0.
    const qsizetype kept = this->text().size() - selectedText().size();
    text.truncate(std::max<qsizetype>(0, maxLength_ - kept));
    if (!text.isEmpty() && text.back().isHighSurrogate())
        text.chop(1);
    return text;
}

void TCustomEdit::InsertAsUser(const QString& text)
{
    if (isReadOnly())
        return;
    const QString piece = CutToRoom(text);
    // Inserting an empty string would still delete the selection, so nothing is called when no
    // text fits.
    if (!piece.isEmpty())
        insert(piece);
}

void TCustomEdit::PasteAsUser(QClipboard::Mode mode)
{
    InsertAsUser(FilterPasted(FirstLine(QGuiApplication::clipboard()->text(mode))));
}

// Each entry point from Qt below reports what escapes it: the handlers of the text's change
// signals run inside the insertion.
void TCustomEdit::keyPressEvent(QKeyEvent* event)
{
    GuardEntry([this, event] {
        if (event->matches(QKeySequence::Paste)) {
            PasteAsUser();
            event->accept();
            return;
        }
        if (!isReadOnly() && InsertsTypedText(*event)) {
            // The filter runs before the limit, so characters it drops take up no room.
            InsertAsUser(FilterTyped(event->text()));
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
    });
}

void TCustomEdit::inputMethodEvent(QInputMethodEvent* event)
{
    GuardEntry([this, event] {
        const QString commit = event->commitString();
        if (commit.isEmpty()) {
            QLineEdit::inputMethodEvent(event);
            return;
        }
        // QLineEdit inserts the commit string itself, so it gets a rebuilt event with the
        // shortened commit. The event is forwarded even when nothing fits, so that the preedit
        // text is still updated.
        QInputMethodEvent limited(event->preeditString(), event->attributes());
        limited.setCommitString(CutToRoom(FilterTyped(commit)), event->replacementStart(), event->replacementLength());
        QLineEdit::inputMethodEvent(&limited);
    });
}

void TCustomEdit::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        // The primary selection goes in like any other paste.
        if (!isReadOnly()) {
            // Without this the paste would replace the selected text instead of going in beside
            // it.
            deselect();
            GuardEntry([this] { PasteAsUser(QClipboard::Selection); });
        }
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TCustomEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    if (QAction* paste = TakePasteAction(*menu, *this))
        connect(paste, &QAction::triggered, this, [this] { GuardEntry([this] { PasteAsUser(); }); });
    // popup returns at once while the menu stays open, so the menu has to delete itself on
    // closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

QAction* TCustomEdit::TakePasteAction(QMenu& menu, QLineEdit& edit)
{
    const QList<QAction*> actions = menu.actions();
    // disconnect returns true only if the connection existed, so this one call both recognises the
    // entry and cuts it.
    for (QAction* a : actions) {
        // Qt 6.4 connects the entry by the slot's signature; later versions may take the member pointer.
        if (QObject::disconnect(a, SIGNAL(triggered()), &edit, SLOT(paste())) ||
            QObject::disconnect(a, &QAction::triggered, &edit, &QLineEdit::paste))
            return a;
    }
    // Menu texts may carry the shortcut after a tab, so only the part before it is compared. Here
    // the slot is not known, so every receiver of triggered is dropped; callers must connect their
    // own handler afterwards.
    const QString caption = QCoreApplication::translate("QLineEdit", "&Paste");
    for (QAction* a : actions) {
        if (a->objectName() == QLatin1String("edit-paste") || a->text().section(QLatin1Char('\t'), 0, 0) == caption) {
            QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
            return a;
        }
    }
    return nullptr;
}
