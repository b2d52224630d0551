#include "platform/InplaceEdit.h"

#include "platform/ImeMode.h"
#include "platform/StringGrid.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>

TInplaceEdit::TInplaceEdit(TStringGrid* grid) : QLineEdit(grid ? grid->viewport() : nullptr), grid_(grid)
{
    setFrame(false);
    // Dropped text would bypass the text limit; the original editor takes no drops either.
    setAcceptDrops(false);
    hide();
    if (grid_)
        font_.Assign(grid_->Font());
    font_.OnChange = [this] { FontChanged(); };
    FontChanged();
}

TInplaceEdit::~TInplaceEdit() = default;

void TInplaceEdit::SetImeMode(TImeMode mode)
{
    imeMode_ = mode;
    if (hasFocus())
        ApplyImeMode(this, imeMode_);
}

void TInplaceEdit::SetTextLimit(int n)
{
    // Posted, like the edit control message it stands for, so that it lands after the fill in progress.
    QMetaObject::invokeMethod(this, [this, n] { SetLimitNow(n); }, Qt::QueuedConnection);
}

int TInplaceEdit::Room(int wanted) const
{
    if (limit_ < 0)
        return wanted;
    const int kept = static_cast<int>(text().size() - selectedText().size());
    const int room = limit_ - kept;
    if (room >= wanted)
        return wanted;
    return room > 0 ? room : -1;
}

void TInplaceEdit::InsertAsUser(const QString& text)
{
    const int n = Room(static_cast<int>(text.size()));
    if (n < 0 || isReadOnly())
        return;
    insert(text.left(n));
}

void TInplaceEdit::TypeChar(QChar ch)
{
    if (ch == QChar(VK_BACK))
        backspace();
    else
        InsertAsUser(QString(ch));
}

bool TInplaceEdit::event(QEvent* event)
{
    // Tab reaches the grid as a key when the grid moves by it, instead of moving the focus.
    if (event->type() == QEvent::KeyPress && grid_ && grid_->BaseOptions().contains(goTabs)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            keyPressEvent(key);
            return true;
        }
    }
    return QLineEdit::event(event);
}

void TInplaceEdit::keyPressEvent(QKeyEvent* event)
{
    if (!grid_) {
        EditKey(event);
        return;
    }
    grid_->EditorKey(event);
    // The grid has seen the key already: it must not come back to it through the parent chain.
    event->accept();
}

void TInplaceEdit::EditKey(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste)) {
        InsertAsUser(QGuiApplication::clipboard()->text());
        event->accept();
        return;
    }
    const QString typed = event->text();
    const bool printable = !typed.isEmpty() && typed.at(0).isPrint();
    if (printable && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        InsertAsUser(typed);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TInplaceEdit::focusInEvent(QFocusEvent* event)
{
    ApplyImeMode(this, imeMode_);
    QLineEdit::focusInEvent(event);
}

void TInplaceEdit::inputMethodEvent(QInputMethodEvent* event)
{
    const QString commit = event->commitString();
    if (limit_ >= 0 && !commit.isEmpty()) {
        const int n = Room(static_cast<int>(commit.size()));
        QInputMethodEvent limited(event->preeditString(), event->attributes());
        limited.setCommitString(n < 0 ? QString() : commit.left(n), event->replacementStart(),
                                event->replacementLength());
        QLineEdit::inputMethodEvent(&limited);
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

void TInplaceEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    if (auto* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
        QObject::disconnect(paste, &QAction::triggered, nullptr, nullptr);
        connect(paste, &QAction::triggered, this, [this] { InsertAsUser(QGuiApplication::clipboard()->text()); });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TInplaceEdit::mouseReleaseEvent(QMouseEvent* event)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection() && !isReadOnly()) {
        // The primary selection goes in under the limit like any other paste.
        deselect();
        InsertAsUser(clipboard->text(QClipboard::Selection));
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TInplaceEdit::FontChanged()
{
    setFont(font_.ToQFont());
    QPalette p = palette();
    p.setColor(QPalette::Text, ColorToQColor(font_.Color()));
    setPalette(p);
}
