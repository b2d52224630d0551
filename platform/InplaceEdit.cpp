#include "platform/InplaceEdit.h"

#include "platform/StringGrid.h"

#include <QKeyEvent>

TInplaceEdit::TInplaceEdit(TStringGrid* grid) : QLineEdit(grid ? grid->viewport() : nullptr), grid_(grid) {}
TInplaceEdit::~TInplaceEdit() = default;
void TInplaceEdit::SetImeMode(TImeMode mode) { imeMode_ = mode; }
void TInplaceEdit::SetTextLimit(int n) { SetLimitNow(n); }
void TInplaceEdit::InsertAsUser(const QString& text) { insert(text); }
void TInplaceEdit::keyPressEvent(QKeyEvent* event) { QLineEdit::keyPressEvent(event); }
void TInplaceEdit::focusInEvent(QFocusEvent* event) { QLineEdit::focusInEvent(event); }
void TInplaceEdit::inputMethodEvent(QInputMethodEvent* event) { QLineEdit::inputMethodEvent(event); }
void TInplaceEdit::contextMenuEvent(QContextMenuEvent* event) { QLineEdit::contextMenuEvent(event); }
void TInplaceEdit::mouseReleaseEvent(QMouseEvent* event) { QLineEdit::mouseReleaseEvent(event); }
void TInplaceEdit::dropEvent(QDropEvent* event) { QLineEdit::dropEvent(event); }
int TInplaceEdit::Room(int wanted) const { return wanted; }
void TInplaceEdit::EditKey(QKeyEvent* event) { QLineEdit::keyPressEvent(event); }
void TInplaceEdit::FontChanged() {}
