#pragma once
// Everything the user and the handlers can observe of the form's controls, as lines of text: each
// named control's kind, parent, place, visibility, enabled state, font, colours, caption or content,
// Tag and items; the menu entries; and the order in which the Tab key visits the controls of each
// page. Two forms with equal snapshots look and behave the same.
#include "controls/CheckListBox.h"
#include "controls/StrCGrid.h"
#include "controls/plEdit.h"
#include "platform/Component.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QStringList>

#include <string>

namespace FormSnapshot {

inline bool IsFormControl(const QObject* object)
{
    return !object->objectName().isEmpty() && !object->objectName().startsWith(QLatin1String("qt_"));
}

// The page (tab1..tab3) a control lies on, or an empty string.
inline QString PageOf(const QWidget* control)
{
    for (const QWidget* w = control; w != nullptr; w = w->parentWidget()) {
        if (w->objectName().startsWith(QLatin1String("tab")) && w->objectName().size() == 4)
            return w->objectName();
    }
    return QString();
}

inline QString Describe(const QWidget* w)
{
    QStringList line;
    line << w->objectName() << QString::fromLatin1(w->metaObject()->className())
         << (w->parentWidget() != nullptr ? w->parentWidget()->objectName() : QString());
    const QRect g = w->geometry();
    line << QStringLiteral("%1,%2 %3x%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height());
    line << (w->isHidden() ? QStringLiteral("hidden") : QStringLiteral("shown"))
         << (w->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled")) << w->font().toString()
         << w->palette().color(QPalette::Active, QPalette::Base).name()
         << w->palette().color(QPalette::Disabled, QPalette::Base).name() << w->palette().color(QPalette::Window).name()
         << (w->autoFillBackground() ? QStringLiteral("filled") : QString()) << QStringLiteral("tag %1").arg(TagOf(w))
         << QString::number(static_cast<int>(w->focusPolicy()));
    if (const auto* label = qobject_cast<const QLabel*>(w))
        line << label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        line << button->text() << (button->isChecked() ? QStringLiteral("checked") : QString());
    if (const auto* group = qobject_cast<const QGroupBox*>(w))
        line << group->title();
    if (const auto* edit = dynamic_cast<const TplEdit*>(w))
        line << edit->text() << QString::number(edit->maxLength()) << QString::number(edit->alignment());
    if (const auto* combo = qobject_cast<const QComboBox*>(w)) {
        line << QString::number(combo->currentIndex()) << QString::number(combo->maxVisibleItems());
        for (int i = 0; i < combo->count(); ++i)
            line << combo->itemText(i);
    }
    if (const auto* list = dynamic_cast<const TCheckListBox*>(w)) {
        line << QStringLiteral("row %1 height %2").arg(list->ItemIndex()).arg(list->ItemHeight());
        for (int i = 0; i < list->Count(); ++i)
            line << list->item(i)->text() + (list->Checked(i) ? QStringLiteral(" [x]") : QStringLiteral(" [ ]"));
    }
    if (const auto* grid = dynamic_cast<const TStrColGrid*>(w)) {
        line << QStringLiteral("%1x%2 fixed %3,%4 at %5,%6 font %7 %8")
                    .arg(grid->ColCount())
                    .arg(grid->RowCount())
                    .arg(grid->FixedCols())
                    .arg(grid->FixedRows())
                    .arg(grid->Col())
                    .arg(grid->Row())
                    .arg(grid->Font().Name())
                    .arg(grid->Font().Height());
        for (int col = 0; col < grid->ColCount(); ++col)
            line << QString::number(grid->ColWidths(col));
        for (int row = 0; row < grid->RowCount(); ++row) {
            for (int col = 0; col < grid->ColCount(); ++col)
                line << grid->Cells(col, row);
        }
    }
    return line.join(QLatin1Char('|'));
}

// The snapshot of `form`: one line per control and menu entry, and the focus chain.
inline QStringList Take(const QMainWindow& form)
{
    // Sorted by name; a control built twice shows as two lines.
    QStringList lines;
    for (const QWidget* w : form.findChildren<QWidget*>()) {
        if (IsFormControl(w))
            lines << Describe(w);
    }
    lines.sort();
    for (const QAction* action : form.findChildren<QAction*>()) {
        if (IsFormControl(action))
            lines << QStringLiteral("action|%1|%2|%3|%4|%5|%6|tag %7")
                         .arg(action->objectName(), action->text(), action->shortcut().toString())
                         .arg(action->isEnabled())
                         .arg(action->isCheckable())
                         .arg(action->isChecked())
                         .arg(TagOf(action));
    }
    // The Tab key visits a page's controls in the order of the form's focus chain, and a switch of
    // pages moves the focus to the control that follows the focused one in it: the whole chain counts.
    QStringList chain;
    const QWidget* w = &form;
    while ((w = w->nextInFocusChain()) != &form) {
        if (IsFormControl(w) && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !PageOf(w).isEmpty())
            chain << w->objectName();
    }
    lines << QStringLiteral("focus chain|") + chain.join(QLatin1Char(','));
    return lines;
}

// The lines of `actual` missing from `expected` and those of `expected` missing from `actual`, one
// per line prefixed "+" or "-": empty when the snapshots are equal.
inline std::string Difference(const QStringList& actual, const QStringList& expected)
{
    QStringList lines;
    for (const QString& line : actual) {
        if (!expected.contains(line))
            lines << QStringLiteral("+ ") + line;
    }
    for (const QString& line : expected) {
        if (!actual.contains(line))
            lines << QStringLiteral("- ") + line;
    }
    if (lines.isEmpty() && actual != expected)
        lines << QStringLiteral("the same lines, some of them twice");
    return lines.join(QLatin1Char('\n')).toStdString();
}

}  // namespace FormSnapshot
