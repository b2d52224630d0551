#pragma once
// The wheel and Ctrl+Tab as a Windows form takes them, for every control of one window, including
// controls built after the filter (it watches each widget that joins the window, and nothing else):
// - the wheel goes to the focused control, wherever the pointer is; a control without the focus
//   (a combo box above all, whose value would change under the pointer) neither takes it nor takes
//   the focus from it, and the page control's tabs ignore it;
// - Ctrl+Tab and Ctrl+Shift+Tab turn the pages of the page control from any control, combo boxes
//   and grids included.

#include <QObject>
#include <QPointer>

class QTabWidget;
class QWidget;

class FormInputFilter : public QObject {
public:
    // Watches `form` and every widget in it, now and later; `pages` is its page control. The filter
    // must live no longer than the form.
    FormInputFilter(QWidget* form, QTabWidget* pages);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Watches control and the widgets it holds.
    void Watch(QWidget* control);
    bool Wheel(QWidget* target, QEvent* event);
    bool PageKey(QWidget* target, QEvent* event);

    QWidget* form_;
    QPointer<QTabWidget> pages_;
};
