#include "platform/InplaceEdit.h"

#include "platform/EntryGuard.h"
#include "platform/ImeMode.h"
#include "platform/StringGrid.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPalette>

TInplaceEdit::TInplaceEdit(TStringGrid* grid) : TCustomEdit(grid ? grid->viewport() : nullptr), grid_(grid)
{
    setFrame(false);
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
    return TCustomEdit::event(event);
}

void TInplaceEdit::keyPressEvent(QKeyEvent* event)
{
    if (!grid_) {
        EditKey(event);
        return;
    }
    GuardEntry([this, event] { grid_->EditorKey(event); });
    // The grid has seen the key already: it must not come back to it through the parent chain.
    event->accept();
}

void TInplaceEdit::inputMethodEvent(QInputMethodEvent* event)
{
    if (!grid_ || event->commitString().isEmpty()) {
        TCustomEdit::inputMethodEvent(event);
        return;
    }
    QString passed;
    // A handler that raises drops the whole commit; the composition goes on.
    const bool filtered = GuardEntry([&] {
        for (QChar ch : event->commitString()) {
            if (grid_->KeyPress(ch) && ch.unicode() >= 0x20)
                passed += ch;
        }
    });
    if (!filtered)
        passed.clear();
    QInputMethodEvent commit(event->preeditString(), event->attributes());
    commit.setCommitString(passed, event->replacementStart(), event->replacementLength());
    TCustomEdit::inputMethodEvent(&commit);
}

void TInplaceEdit::focusInEvent(QFocusEvent* event)
{
    ApplyImeMode(this, imeMode_);
    TCustomEdit::focusInEvent(event);
}

void TInplaceEdit::FontChanged()
{
    setFont(font_.ToQFont());
    QPalette p = palette();
    p.setColor(QPalette::Text, ColorToQColor(font_.Color()));
    setPalette(p);
}
