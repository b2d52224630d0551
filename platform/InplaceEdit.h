#pragma once
// The in-place editor of a string grid: a frameless line edit on the grid's viewport that
// lets the grid see every key first and reports the user's changes to it.

#include "platform/Graphics.h"
#include "platform/Types.h"

#include <QLineEdit>

class TStringGrid;

class TInplaceEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TInplaceEdit(TStringGrid* grid);
    ~TInplaceEdit() override;

    TStringGrid* Grid() const { return grid_; }

    // The editor's own font; changing it restyles the editor at once.
    TFont& Font() { return font_; }
    const TFont& Font() const { return font_; }

    // The editor's own input mode, applied every time the editor receives the focus.
    TImeMode ImeMode() const { return imeMode_; }
    void SetImeMode(TImeMode mode);

    // Queued: takes effect once the current event is done, so after the grid has filled the
    // editor. From then on typed or pasted text may not make the text longer than n characters;
    // text already longer is never cut. n <= 0 removes the limit.
    void SetTextLimit(int n);
    // The limit in force, -1 for none.
    int TextLimit() const { return limit_; }

    // Inserts text at the cursor (replacing the selection) as a user's change: cut to the
    // limit, and reported by the grid like typing.
    void InsertAsUser(const QString& text);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend class TStringGrid;
    // How many characters of an insertion of length wanted fit under the limit; -1 when the
    // insertion must be refused as a whole.
    int Room(int wanted) const;
    // The key's default handling by the line edit, under the text limit.
    void EditKey(QKeyEvent* event);
    // A character the grid let through, applied as if typed: Backspace deletes, others insert.
    void TypeChar(QChar ch);
    void SetLimitNow(int n) { limit_ = n > 0 ? n : -1; }
    void FontChanged();

    TStringGrid* grid_;
    TFont font_;
    TImeMode imeMode_ = imDontCare;
    int limit_ = -1;
};
