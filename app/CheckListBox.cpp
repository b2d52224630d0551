#include "app/CheckListBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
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

TCheckListBox::TCheckListBox(QWidget* parent) : QListWidget(parent)
{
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
