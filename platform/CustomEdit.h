#pragma once
// The form library's single-line edit box on QLineEdit, the common ground of the grid's in-place
// editor and the numeric edit box: a text limit that refuses typed, pasted or composed text beyond
// n characters but never cuts text already there (QLineEdit::setMaxLength cuts, so it is not the
// tool), with every way the user brings text in (typing, the paste keys, the context menu, the
// middle button, an input method) routed through it. Drops are not taken.

#include <QClipboard>
#include <QLineEdit>
#include <QString>

#include <optional>

class QAction;
class QMenu;

class TCustomEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TCustomEdit(QWidget* parent = nullptr);

    // The limit in characters; 0 (or less) for none. Takes effect at once.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int value);
    // The limit as a posted request: it takes effect once the current event is done, or before
    // the user's next input reaches the text if that comes first (posted requests are handled
    // before input), so that whatever fills the box in the meantime is not measured against it.
    void PostMaxLength(int value);

    // Text put in at the cursor as the user's change, replacing the selection: as much of it as
    // fits under the limit. When nothing of it fits the box does not change. Raises textEdited
    // like typing.
    void InsertAsUser(const QString& text);
    // The clipboard's text (or the selection's, on systems that have one) put in like
    // InsertAsUser: its first line only, as a single-line box takes a text of several lines.
    void PasteAsUser(QClipboard::Mode mode = QClipboard::Clipboard);

    // The paste entry of the line edit's standard context menu, its connection to QLineEdit::paste
    // cut; nullptr when the menu has none. Qt 6.4 names none of the menu's entries, so the entry
    // is known by the slot it was connected to, else by its name or translated caption.
    static QAction* TakePasteAction(QMenu& menu, QLineEdit& edit);

protected:
    // Characters typed or composed on their way in; what comes back goes in. The default keeps all.
    virtual QString FilterTyped(const QString& text) const { return text; }
    // Pasted text (its first line) on its way in. The default keeps all.
    virtual QString FilterPasted(const QString& text) const { return text; }

    // Typed text that QLineEdit would insert goes through FilterTyped and the limit; the paste
    // keys paste through PasteAsUser; every other key is the line edit's.
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

    // Text cut to what fits under the limit in place of the selection (never splitting a
    // surrogate pair); applies a posted limit first.
    QString CutToRoom(QString text);

private:
    void ApplyPostedLimit();

    int maxLength_ = 0;
    std::optional<int> posted_;
};
