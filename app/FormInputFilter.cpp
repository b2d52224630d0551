#include "app/FormInputFilter.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QChildEvent>
#include <QKeyEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QWheelEvent>
#include <QWidget>

namespace {

void NoFocusFromTheWheel(QWidget* control)
{
    if (control->focusPolicy() == Qt::WheelFocus)
        control->setFocusPolicy(Qt::StrongFocus);
}

}  // namespace

FormInputFilter::FormInputFilter(QWidget* form, QTabWidget* pages) : form_(form), pages_(pages)
{
    Watch(form);
    // Controls polished before the filter was there.
    for (QWidget* control : form->findChildren<QWidget*>())
        NoFocusFromTheWheel(control);
}

void FormInputFilter::Watch(QWidget* control)
{
    control->installEventFilter(this);
    for (QWidget* child : control->findChildren<QWidget*>())
        child->installEventFilter(this);
}

bool FormInputFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWidgetType())
        return false;
    auto* target = static_cast<QWidget*>(watched);
    if (target->window() != form_)
        return false;
    switch (event->type()) {
    case QEvent::ChildAdded:
        // A widget that joins the window, built later or moved in, is watched from then on; it is
        // still being built, so the rest waits for its Polish.
        if (QObject* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType())
            Watch(static_cast<QWidget*>(child));
        return false;
    case QEvent::Polish:
        // Qt gives a combo box the focus when the wheel turns over it; a Windows control takes the
        // focus from a click or the keyboard only. Polished before its first showing, so the
        // controls of pages built later are caught too.
        NoFocusFromTheWheel(target);
        return false;
    case QEvent::Wheel: return Wheel(target, event);
    case QEvent::KeyPress: return PageKey(target, event);
    default: return false;
    }
}

bool FormInputFilter::Wheel(QWidget* target, QEvent* event)
{
    QWidget* focus = QApplication::focusWidget();
    // The focused control, the parts of it (a scroll area's viewport and bars) and what holds it (a
    // grid whose in-place editor has the focus) take the wheel as Qt delivers it.
    const bool related =
        focus != nullptr && (focus == target || focus->isAncestorOf(target) || target->isAncestorOf(focus));
    if (related)
        return qobject_cast<QTabBar*>(target) != nullptr;
    if (focus == nullptr || focus->window() != form_ || qobject_cast<QTabBar*>(focus) != nullptr)
        return true;
    // A scroll area (a grid, a list) takes the wheel through its viewport.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(focus))
        focus = area->viewport();
    const auto* wheel = static_cast<QWheelEvent*>(event);
    const QPointF at = focus->mapFromGlobal(wheel->globalPosition());
    QWheelEvent moved(at, wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(),
                      wheel->modifiers(), wheel->phase(), wheel->inverted(), wheel->source());
    QCoreApplication::sendEvent(focus, &moved);
    return true;
}

bool FormInputFilter::PageKey(QWidget* target, QEvent* event)
{
    auto* key = static_cast<QKeyEvent*>(event);
    const bool pageKey = (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
                         (key->modifiers() & Qt::ControlModifier) && !(key->modifiers() & Qt::AltModifier);
    if (!pageKey || pages_ == nullptr || target == pages_)
        return false;
    // The page control's own handling turns the page: forward, or back with Shift, round the ends,
    // past disabled pages.
    QKeyEvent turn(QEvent::KeyPress, key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), key->count());
    QCoreApplication::sendEvent(pages_, &turn);
    return true;
}
