#pragma once

#include <QListWidget>
#include <QString>

#include <functional>

// A list box with a check box on every entry. It tells the user's actions from the program's
// changes: OnClick runs when the user selects an entry (mouse or keyboard), OnClickCheck after the
// user has toggled an entry's check box (mouse or space key). SetChecked and SetItemIndex raise
// neither. As a Windows list box does, a press reports the entry under the mouse and the
// release reports once more when dragging has moved the selection to another entry, so the entry
// left selected is always the one last reported. A press on an entry's check box selects the entry
// before its toggle is reported; only the left button selects or toggles.
class TCheckListBox : public QListWidget {
public:
    explicit TCheckListBox(QWidget* parent = nullptr);

    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int height);

    int Count() const { return count(); }
    void AddItem(const QString& text);
    void Clear() { clear(); }
    bool Checked(int index) const;
    void SetChecked(int index, bool checked);
    int ItemIndex() const { return currentRow(); }
    void SetItemIndex(int index);

    // Toggles entry `index`'s check box as the user's click on it does: the entry becomes the
    // selected one (reported by OnClick when it was not), then the toggle is reported by
    // OnClickCheck. Assistive technology's "Toggle" action of an entry comes here. A disabled list
    // or an index outside it does nothing.
    void ToggleEntry(int index);

    std::function<void(QObject* Sender)> OnClick;
    std::function<void(QObject* Sender)> OnClickCheck;

    // Screen readers read the list through an interface of its own, installed once for every list:
    // each entry is a check box that announces its changes and toggles through its "Toggle" action.
    class Accessible;
    class EntryAccessible;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    class CheckDelegate;
    friend class CheckDelegate;
    void UserToggled();
    void UserSelected();

    int itemHeight_ = 12;
    int reportedRow_ = -1;         // the entry OnClick last reported
    bool pressedOnEntry_ = false;  // the left button went down on an entry and is still down
};
