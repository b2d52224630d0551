#include "controls/CheckListBox.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// Entries are only 12 pixels high; the style's check box (13 or more) would be cut off at the
// bottom, so the lists draw a check box that fits inside the entry.
class FittingCheckStyle : public QProxyStyle {
public:
    FittingCheckStyle(QStyle* base, const TCheckListBox* list) : QProxyStyle(base), list_(list) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_IndicatorWidth || metric == PM_IndicatorHeight)
            return std::min(QProxyStyle::pixelMetric(metric, option, widget), list_->ItemHeight() - 2);
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

private:
    const TCheckListBox* list_;
};

}  // namespace

// Qt toggles a check box only through the delegate's editorEvent (mouse release on the indicator,
// space or select key), so a change of state seen there is the user's toggle; a program's change
// goes through the model alone and is never seen here.
class TCheckListBox::CheckDelegate : public QStyledItemDelegate {
public:
    explicit CheckDelegate(TCheckListBox* list) : QStyledItemDelegate(list), list_(list) {}

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        const QVariant before = index.data(Qt::CheckStateRole);
        const bool handled = QStyledItemDelegate::editorEvent(event, model, option, index);
        if (index.data(Qt::CheckStateRole) != before)
            list_->UserToggled();
        return handled;
    }

    // No width of its own: a list view makes every entry at least as wide as its viewport, so the
    // entries are exactly that wide and the view has nothing to scroll sideways to.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {0, list_->ItemHeight()}; }

private:
    TCheckListBox* list_;
};

// An entry of the list for assistive technology: a check box, named by its text, whose "Toggle"
// action toggles the check box as the user's click does. The stock list item of Qt 6.4 only selects
// on "Toggle", and Qt 6.4's bridge drops the checkable state, so a screen reader hears a checked
// list item as "checked" and an unchecked one as its name alone; as a check box it hears both
// states, on arrival and on every toggle.
class TCheckListBox::EntryAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    EntryAccessible(TCheckListBox* list, const QModelIndex& index) : list_(list), index_(index) {}

    int Row() const { return isValid() ? index_.row() : -1; }

    bool isValid() const override { return list_ != nullptr && index_.isValid(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return list_ != nullptr ? list_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(list_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && isValid() ? index_.data(Qt::DisplayRole).toString() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        return list_->visualRect(index_).translated(list_->viewport()->mapToGlobal(QPoint(0, 0)));
    }
    QAccessible::Role role() const override { return QAccessible::CheckBox; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.selectable = true;
        state.focusable = true;
        state.checkable = true;
        state.checked = list_->Checked(index_.row());
        state.selected = list_->selectionModel()->isSelected(index_);
        state.focused = list_->currentIndex() == index_ && list_->hasFocus();
        state.disabled = !list_->isEnabled();
        if (!list_->viewport()->rect().intersects(list_->visualRect(index_)))
            state.invisible = state.offscreen = true;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {toggleAction()}; }
    void doAction(const QString& name) override
    {
        if (name == toggleAction() && isValid())
            list_->ToggleEntry(index_.row());
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<TCheckListBox> list_;
    QPersistentModelIndex index_;
};

// The list for assistive technology: a list whose children are its entries, made when first asked
// for and kept while their entry lives.
class TCheckListBox::Accessible : public QAccessibleWidget {
public:
    explicit Accessible(TCheckListBox* list) : QAccessibleWidget(list, QAccessible::List) {}
    ~Accessible() override
    {
        for (QAccessible::Id id : std::as_const(entries_))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return List()->count(); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= List()->count())
            return nullptr;
        if (const auto known = entries_.constFind(index); known != entries_.cend()) {
            auto* entry = static_cast<EntryAccessible*>(QAccessible::accessibleInterface(*known));
            if (entry != nullptr && entry->Row() == index)
                return entry;
            // The entry it stood for is gone (a rebuilt list).
            QAccessible::deleteAccessibleInterface(*known);
        }
        auto* entry = new EntryAccessible(List(), List()->model()->index(index, 0));
        entries_.insert(index, QAccessible::registerAccessibleInterface(entry));
        return entry;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto* entry = dynamic_cast<const EntryAccessible*>(child);
        return entry != nullptr && entry->parent() == this ? entry->Row() : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QModelIndex index = List()->indexAt(List()->viewport()->mapFromGlobal(QPoint(x, y)));
        return index.isValid() ? child(index.row()) : nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        return List()->hasFocus() ? child(List()->currentRow()) : nullptr;
    }

private:
    TCheckListBox* List() const { return static_cast<TCheckListBox*>(widget()); }

    mutable QHash<int, QAccessible::Id> entries_;
};

namespace {

QAccessibleInterface* CheckListFactory(const QString&, QObject* object)
{
    // The list's class declares no meta-object of its own, so Qt asks by its base's name.
    if (auto* list = dynamic_cast<TCheckListBox*>(object))
        return new TCheckListBox::Accessible(list);
    return nullptr;
}

// A change of an entry's check box, by the user or by the program, is the entry's checked state
// changing for assistive technology; Qt's list announces none.
// A list not on screen (a page not shown) announces nothing: it is read when it appears.
void AnnounceCheckChanges(TCheckListBox* list, const QModelIndex& first, const QModelIndex& last,
                          const QList<int>& roles)
{
    if (!QAccessible::isActive() || !list->isVisible() || (!roles.isEmpty() && !roles.contains(Qt::CheckStateRole)))
        return;
    QAccessibleInterface* listAccessible = QAccessible::queryAccessibleInterface(list);
    if (listAccessible == nullptr)
        return;
    QAccessible::State checked;
    checked.checked = true;
    for (int row = first.row(); row <= last.row(); ++row) {
        if (QAccessibleInterface* entry = listAccessible->child(row)) {
            QAccessibleStateChangeEvent event(entry, checked);
            QAccessible::updateAccessibility(&event);
        }
    }
}

}  // namespace

TCheckListBox::TCheckListBox(QWidget* parent) : QListWidget(parent)
{
    static const bool factoryInstalled = (QAccessible::installFactory(CheckListFactory), true);
    Q_UNUSED(factoryInstalled);
    // While assistive technology listens, the base classes' construction has already asked for the
    // list's interface, before it was a check list, and got Qt's stock list: that one makes way.
    if (QAccessible::isActive()) {
        QAccessibleInterface* known = QAccessible::queryAccessibleInterface(this);
        if (known != nullptr && dynamic_cast<Accessible*>(known) == nullptr)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
    }
    connect(model(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& first, const QModelIndex& last, const QList<int>& roles) {
                AnnounceCheckChanges(this, first, last, roles);
            });
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    // As a Windows list box made without the horizontal scroll style: a name wider than the box is
    // cut at its edge, and no scroll bar ever takes the room of the bottom entry in view, whatever
    // face the locale gives the names.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideNone);
    setItemDelegate(new CheckDelegate(this));
    if (QStyle* base = QStyleFactory::create(QApplication::style()->name())) {
        auto* style = new FittingCheckStyle(base, this);
        style->setParent(this);
        setStyle(style);
    }
}

void TCheckListBox::SetItemHeight(int height)
{
    itemHeight_ = height;
    doItemsLayout();
}

void TCheckListBox::AddItem(const QString& text)
{
    auto* item = new QListWidgetItem(text, this);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
}

bool TCheckListBox::Checked(int index) const
{
    const QListWidgetItem* entry = item(index);
    // checkState() casts the stored int to the enum through the meta-type system, ten times the cost
    // of reading the int; a store reads a hundred marks.
    return entry != nullptr && entry->data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

void TCheckListBox::SetChecked(int index, bool checked)
{
    if (QListWidgetItem* entry = item(index))
        entry->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void TCheckListBox::SetItemIndex(int index) { setCurrentRow(index); }

void TCheckListBox::ToggleEntry(int index)
{
    if (!isEnabled() || item(index) == nullptr)
        return;
    if (currentRow() != index || !item(index)->isSelected()) {
        setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
        UserSelected();
    }
    // The handler of the selection may have changed the list.
    if (QListWidgetItem* entry = item(index)) {
        entry->setCheckState(Checked(index) ? Qt::Unchecked : Qt::Checked);
        UserToggled();
    }
}

void TCheckListBox::mousePressEvent(QMouseEvent* event)
{
    // As Windows list boxes do, only the left button selects; the others leave both the
    // selection and the check marks alone.
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QListWidget::mousePressEvent(event);
    const QModelIndex pressed = indexAt(event->position().toPoint());
    pressedOnEntry_ = pressed.isValid();
    if (!pressedOnEntry_)
        return;
    // The item delegate takes a press on the check box for itself (the toggle follows on the
    // release), and the view then leaves the selection where it was. The entry whose check box is
    // clicked becomes the selected one first, so that what reports the toggle sees that entry.
    if (currentIndex() != pressed || !selectionModel()->isSelected(pressed))
        selectionModel()->setCurrentIndex(pressed, QItemSelectionModel::ClearAndSelect);
    UserSelected();
}

void TCheckListBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QListWidget::mouseReleaseEvent(event);
    if (!pressedOnEntry_)
        return;
    pressedOnEntry_ = false;
    // Dragging with the button held moves the selection without a report.
    if (currentRow() >= 0 && currentRow() != reportedRow_)
        UserSelected();
}

void TCheckListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QListWidget::mouseDoubleClickEvent(event);
}

void TCheckListBox::keyPressEvent(QKeyEvent* event)
{
    const int before = currentRow();
    QListWidget::keyPressEvent(event);
    if (currentRow() != before)
        UserSelected();
}

void TCheckListBox::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // Qt 6.4's list announces its new current entry as focused even when the list has no focus: a
    // list filled on a page not shown would draw a screen reader to that page. Only the list that
    // holds the focus announces; the rest of the base's work is done either way.
    if (hasFocus())
        QListWidget::currentChanged(current, previous);
    else
        QAbstractItemView::currentChanged(current, previous);
}

void TCheckListBox::UserSelected()
{
    reportedRow_ = currentRow();
    if (OnClick)
        OnClick(this);
}

void TCheckListBox::UserToggled()
{
    if (OnClickCheck)
        OnClickCheck(this);
}
