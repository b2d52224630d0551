#include "platform/EntryGuard.h"
#include "platform/GridAccessible.h"
#include "platform/ScopeGuards.h"
#include "platform/StringGrid.h"

#include <QKeyEvent>

#include <algorithm>
#include <exception>

namespace {

// The character a key event types, as Windows keyboard messages deliver characters: control
// characters for Backspace, Tab, Enter, Escape and Ctrl+letter; none for keys that type nothing.
QChar CharOf(const QKeyEvent& event)
{
    const int key = event.key();
    const auto mods = event.modifiers();
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
        return QChar(static_cast<char16_t>(key - Qt::Key_A + 1));
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return QChar(VK_RETURN);
    if (key == Qt::Key_Backspace)
        return QChar(VK_BACK);
    if (key == Qt::Key_Escape)
        return QChar(VK_ESCAPE);
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
        return QChar(VK_TAB);
    const QString text = event.text();
    if (text.isEmpty() || text.at(0).unicode() == 0x7F)
        return QChar();
    return text.at(0);
}

bool TypesText(QChar ch) { return ch == QChar(VK_BACK) || ch.unicode() >= 0x20; }

}  // namespace

// ----------------------------------------------------------------------------------- editor

bool TStringGrid::CanEditModify() const { return options_.contains(goEditing) && !options_.contains(goRowSelect); }

void TStringGrid::SetEditorMode(bool value)
{
    if (value)
        ShowEditor();
    else
        HideEditor();
}

void TStringGrid::ShowEditor()
{
    if (!CanEditModify() || editorMode_ || col_ < fixedCols_ || row_ < fixedRows_)
        return;
    if (!editor_) {
        editor_ = CreateEditor();
        if (!editor_)
            return;
        if (editor_->parentWidget() != viewport())
            editor_->setParent(viewport());
        connect(editor_, &QLineEdit::textEdited, this, [this] { GuardEntry([this] { ReportEditor(); }); });
    }
    editorMode_ = true;
    try {
        FillEditor();
    } catch (...) {
        // The editor does not open on a fill that failed.
        editorMode_ = false;
        editCol_ = editRow_ = -1;
        throw;
    }
    ScrollInView(col_, row_);
    PlaceEditor();
    if (IsActiveControl())
        editor_->setFocus(Qt::OtherFocusReason);
    // The editor covers its cell; the focus it takes repaints what shows the grid's focus.
    InvalidateCell(col_, row_);
}

void TStringGrid::HideEditor()
{
    if (!editor_ || !editorMode_ || closing_)
        return;
    // The editor closes even when its last report fails; the error then passes on.
    std::exception_ptr error;
    {
        const FlagGuard guard(closing_);
        try {
            ReportEditor();
        } catch (...) {
            error = std::current_exception();
        }
    }
    editorMode_ = false;
    editCol_ = editRow_ = -1;
    // Take the focus back before hiding, or Qt would pass it on to the next widget of the window.
    const bool focusBack = window()->focusWidget() == editor_;
    if (focusBack)
        setFocus(Qt::OtherFocusReason);
    editor_->hide();
    Invalidate();
    // The focus back on the grid is the grid's for assistive technology, which would read the
    // table's name again; the cell that now holds the new text is what a screen reader reads.
    if (focusBack)
        GridAccessible::CurrentCellMoved(this);
    if (error)
        std::rethrow_exception(error);
}

void TStringGrid::FillEditor(bool opening)
{
    // Each fill starts without a limit; a handler of OnGetEditText may queue one.
    editor_->SetLimitNow(-1);
    editCol_ = col_;
    editRow_ = row_;
    // Assistive technology names the editor by the cell it is on; a name that stays is not announced again.
    if (const QString name = GridAccessible::EditorName(*this, col_, row_); editor_->accessibleName() != name)
        editor_->setAccessibleName(name);
    if (opening)
        openingText_ = Cells(col_, row_);
    const QString text = GetEditText(col_, row_);
    // The handler may have closed the editor or moved on.
    if (!editorMode_ || editCol_ != col_ || editRow_ != row_)
        return;
    editor_->setText(text);
    editor_->selectAll();
}

void TStringGrid::PutBackOpeningText()
{
    if (!editor_ || !editorMode_ || editCol_ < 0 || editor_->text() == openingText_)
        return;
    editor_->setText(openingText_);
    editor_->selectAll();
    ReportEditor();
}

void TStringGrid::ReportEditor()
{
    if (!editor_ || !editorMode_ || editCol_ < 0)
        return;
    SetEditText(editCol_, editRow_, editor_->text());
}

void TStringGrid::PlaceEditor()
{
    if (!editor_ || !editorMode_)
        return;
    const TRect r = CellRect(editCol_, editRow_);
    if (r.IsEmpty()) {
        // Scrolled out of view: the editor stays open, hidden, and the grid keeps the focus
        // (hiding a focused widget would pass the focus on to the next control).
        if (window()->focusWidget() == editor_)
            setFocus(Qt::OtherFocusReason);
        editor_->hide();
        return;
    }
    editor_->setGeometry(r.ToQRect());
    editor_->show();
}

QString TStringGrid::GetEditText(int ACol, int ARow)
{
    QString value = Cells(ACol, ARow);
    if (OnGetEditText)
        OnGetEditText(this, ACol, ARow, value);
    return value;
}

void TStringGrid::SetEditText(int ACol, int ARow, const QString& Value)
{
    if (Cells(ACol, ARow) != Value) {
        const DepthGuard lock(editUpdateLock_);
        SetCells(ACol, ARow, Value);
    }
    if (OnSetEditText)
        OnSetEditText(this, ACol, ARow, Value);
}

TInplaceEdit* TStringGrid::CreateEditor() { return new TInplaceEdit(this); }

// --------------------------------------------------------------------------------- keyboard

bool TStringGrid::event(QEvent* event)
{
    // With goTabs the grid moves by Tab instead of passing the focus on.
    if (event->type() == QEvent::KeyPress && options_.contains(goTabs)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            keyPressEvent(key);
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

bool TStringGrid::RaiseKeyDown(quint16& key, TShiftState shift)
{
    if (OnKeyDown)
        OnKeyDown(this, key, shift);
    return key != 0;
}

bool TStringGrid::KeyPress(QChar& key)
{
    if (OnKeyPress)
        OnKeyPress(this, key);
    return !key.isNull();
}

bool TStringGrid::Navigate(quint16 key, TShiftState shift)
{
    int c = col_, r = row_;
    const bool ctrl = shift.contains(ssCtrl);
    const bool rowSelect = options_.contains(goRowSelect);
    const int page = std::max(1, AxisOf(Rows).FullyVisibleCount());
    switch (key) {
    case VK_UP: --r; break;
    case VK_DOWN: ++r; break;
    case VK_LEFT:
        if (rowSelect) {
            SetLeftCol(leftCol_ - 1);
            return true;
        }
        --c;
        break;
    case VK_RIGHT:
        if (rowSelect) {
            SetLeftCol(leftCol_ + 1);
            return true;
        }
        ++c;
        break;
    case VK_PRIOR: r -= page; break;
    case VK_NEXT: r += page; break;
    case VK_HOME:
        if (ctrl || rowSelect)
            r = fixedRows_;
        if (!rowSelect)
            c = fixedCols_;
        break;
    case VK_END:
        if (ctrl || rowSelect)
            r = rowCount_ - 1;
        if (!rowSelect)
            c = colCount_ - 1;
        break;
    case VK_TAB:
        if (!options_.contains(goTabs) || shift.contains(ssAlt))
            return false;
        if (shift.contains(ssShift)) {
            if (--c < fixedCols_ && r > fixedRows_) {
                c = colCount_ - 1;
                --r;
            }
        } else if (++c >= colCount_ && r < rowCount_ - 1) {
            c = fixedCols_;
            ++r;
        }
        shift -= ssShift;
        break;
    case VK_F2: SetEditorMode(!editorMode_); return true;
    default: return false;
    }
    c = std::clamp(c, fixedCols_, colCount_ - 1);
    r = std::clamp(r, fixedRows_, rowCount_ - 1);
    if (c != col_ || r != row_)
        MoveCurrent(c, r, !(shift.contains(ssShift) && options_.contains(goRangeSelect)));
    return true;
}

void TStringGrid::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    GuardEntry([this, event] {
        if (editorMode_ && editor_) {
            // Keys that reach the grid while its editor is open belong to the editor, which comes
            // back into view if the grid was scrolled away from it.
            ScrollInView(col_, row_);
            PlaceEditor();
            editor_->setFocus(Qt::OtherFocusReason);
            EditorKey(event);
            return;
        }
        GridKey(event);
    });
}

void TStringGrid::GridKey(QKeyEvent* event)
{
    quint16 key = VirtualKeyFromQt(*event);
    const TShiftState shift = ShiftStateFromQt(event->modifiers());
    // As in the Windows grid, a key swallowed on its way down still types its character.
    if (RaiseKeyDown(key, shift) && Navigate(key, shift))
        return;
    QChar ch = CharOf(*event);
    if (ch.isNull() || !KeyPress(ch))
        return;
    if (ch == QChar(VK_RETURN)) {
        if (!options_.contains(goAlwaysShowEditor))
            SetEditorMode(!editorMode_);
        return;
    }
    if (!TypesText(ch) || !CanEditModify())
        return;
    ShowEditor();
    // The typed character replaces the text the fill left selected.
    if (editorMode_)
        editor_->TypeChar(ch);
}

void TStringGrid::EditorKey(QKeyEvent* event)
{
    event->accept();
    quint16 key = VirtualKeyFromQt(*event);
    const TShiftState shift = ShiftStateFromQt(event->modifiers());
    const bool down = RaiseKeyDown(key, shift);
    if (down) {
        // Keys that move between cells leave the editor: Left and Right only from the edges of
        // the text (which an all-selected text is at), Home and End only with Ctrl, so that they
        // move the cursor inside the text otherwise.
        const int len = static_cast<int>(editor_->text().size());
        const int selStart = editor_->hasSelectedText() ? editor_->selectionStart() : editor_->cursorPosition();
        const int selEnd =
            editor_->hasSelectedText() ? selStart + static_cast<int>(editor_->selectedText().size()) : selStart;
        const bool leftSide = selStart == 0 && (selEnd == 0 || selEnd == len);
        const bool rightSide = selEnd == len && (selStart == 0 || selStart == selEnd);
        bool toGrid = false;
        switch (key) {
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_F2: toGrid = true; break;
        case VK_TAB: toGrid = options_.contains(goTabs); break;
        case VK_LEFT: toGrid = leftSide && !shift.contains(ssShift); break;
        case VK_RIGHT: toGrid = rightSide && !shift.contains(ssShift); break;
        case VK_HOME:
        case VK_END: toGrid = shift.contains(ssCtrl); break;
        default: break;
        }
        if (toGrid && Navigate(key, shift))
            return;
        if (key == VK_ESCAPE)
            PutBackOpeningText();
    }
    const QChar original = CharOf(*event);
    QChar ch = original;
    if (!ch.isNull()) {
        if (!KeyPress(ch))
            return;
        if (ch == QChar(VK_RETURN)) {
            if (!options_.contains(goAlwaysShowEditor))
                HideEditor();
            return;
        }
        if (ch == QChar(VK_ESCAPE) || ch == QChar(VK_TAB))
            return;
        if (ch != original) {
            if (TypesText(ch))
                editor_->TypeChar(ch);
            return;
        }
    } else if (!down) {
        return;
    }
    editor_->EditKey(event);
}
