#pragma once
// The in-place editor of a string grid: a frameless edit box on the grid's viewport that lets the
// grid see every key first and reports the user's changes to it.

#include "platform/CustomEdit.h"
#include "platform/Graphics.h"
#include "platform/Types.h"

class TStringGrid;

class TInplaceEdit : public TCustomEdit {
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

    // Posted, like the edit control's text-limit message it stands for, so that it lands after the
    // grid has filled the editor. From then on typed or pasted text may not make the text longer
    // than n characters; text already longer is never cut. n <= 0 removes the limit.
    void SetTextLimit(int n) { PostMaxLength(n); }
    // The limit in force, -1 for none.
    int TextLimit() const { return MaxLength() > 0 ? MaxLength() : -1; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Composed characters pass the grid's OnKeyPress one by one, as typed ones do.
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    friend class TStringGrid;
    // The key's handling by the edit box itself, under the text limit.
    void EditKey(QKeyEvent* event) { TCustomEdit::keyPressEvent(event); }
    // A character the grid let through, applied as if typed: Backspace deletes, others insert.
    void TypeChar(QChar ch);
    void SetLimitNow(int n) { SetMaxLength(n); }
    void FontChanged();

    TStringGrid* grid_;
    TFont font_;
    TImeMode imeMode_ = imDontCare;
};
