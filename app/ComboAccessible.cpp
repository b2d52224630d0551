/*
 * Gives marked combo boxes an accessible interface of their own in place of Qt's stock one.
 * Install marks a combo box and registers a factory, which from then on answers Qt's requests for
 * marked combo boxes and declines other objects. The combo box's interface creates one child per
 * entry on demand and remembers it by id, while texts and states are read from the live widget at
 * each call. A change of choice sends a focus event carrying the new index, which Qt resolves
 * through child(), so child numbers and combo indexes must stay the same.
 */
#include "app/ComboAccessible.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QHash>
#include <QPointer>

namespace {

// The only link between Install and ComboFactory: the factory is asked about objects of all kinds
// and recognises its own by this property.
const char kReadAsChoice[] = "solmericaReadAsChoice";

QString EntryText(const QComboBox* combo, int index) { return combo != nullptr ? combo->itemText(index) : QString(); }

// Entry `index` of the list: a list item named by its text, selected when it is the chosen one, and
// focused when it is and the combo box holds the focus.
class EntryAccessible : public QAccessibleInterface {
public:
    EntryAccessible(QComboBox* combo, int index) : combo_(combo), index_(index) {}

    // An entry stands for a position, not for a text. If the list shrinks to 5 entries, the entry
    // with index 5 turns invalid, and it is valid again once the list regrows.
    bool isValid() const override { return combo_ != nullptr && index_ < combo_->count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return combo_ != nullptr ? combo_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    // Goes through Qt's cache, so it yields the very interface that indexOfChild compares with.
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(combo_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && isValid() ? EntryText(combo_, index_) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    // Where the combo box shows its choice: the entries have no place of their own while the list
    // is closed.
    QRect rect() const override
    {
        return combo_ != nullptr ? QRect(combo_->mapToGlobal(QPoint(0, 0)), combo_->size()) : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const bool chosen = combo_->currentIndex() == index_;
        state.selectable = state.focusable = true;
        state.selected = chosen;
        state.focused = chosen && combo_->hasFocus();
        state.disabled = !combo_->isEnabled();
        // All entries report the same rectangle, so only the chosen one may count as on screen.
        if (!chosen)
            state.invisible = state.offscreen = true;
        return state;
    }

    int Index() const { return index_; }

private:
    // Becomes null when the combo box is destroyed, which the methods above test for.
    QPointer<QComboBox> combo_;
    int index_;
};

class ComboBoxAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ComboBoxAccessible(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}
    // The entries belong to Qt's cache and have no QObject whose end would remove them, so they
    // are deleted here by id.
    ~ComboBoxAccessible() override
    {
        for (QAccessible::Id id : std::as_const(entries_))
            QAccessible::deleteAccessibleInterface(id);
    }

    QComboBox* Combo() const { return static_cast<QComboBox*>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return Combo()->currentText();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = Combo()->view() != nullptr && Combo()->view()->isVisible();
        state.collapsed = !state.expanded;
        return state;
    }
    int childCount() const override { return Combo()->count(); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= Combo()->count())
            return nullptr;
        // The same index keeps giving the same interface and id. An id that Qt no longer knows
        // falls through, and a new entry replaces it in the hash.
        if (const auto known = entries_.constFind(index); known != entries_.cend()) {
            if (QAccessibleInterface* entry = QAccessible::accessibleInterface(*known))
                return entry;
        }
        auto* entry = new EntryAccessible(Combo(), index);
        entries_.insert(index, QAccessible::registerAccessibleInterface(entry));
        return entry;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // The cast turns away null and foreign interfaces, the parent test the entries of another
        // combo box.
        const auto* entry = dynamic_cast<const EntryAccessible*>(child);
        return entry != nullptr && entry->parent() == this ? entry->Index() : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override
    {
        return Combo()->hasFocus() ? child(Combo()->currentIndex()) : nullptr;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Clients reach the text methods only through this cast. The conversion to the text base
        // must come before the one to void*, since the second base lies at another address within
        // the object.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The chosen entry's text, read only and without a caret, as a screen reader reads a combo
    // box's value.
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override
    {
        // A negative end means up to the end of the text: with "ABCDE", offsets 1 and 3 give "BC",
        // 1 and -1 give "BCDE".
        return Value().mid(startOffset, endOffset < 0 ? -1 : endOffset - startOffset);
    }
    // The choice is a single unit, so nothing lies before or after it; offsets of -1 with an empty
    // text say so.
    QString textBeforeOffset(int, QAccessible::TextBoundaryType, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = -1;
        return {};
    }
    QString textAfterOffset(int, QAccessible::TextBoundaryType, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = -1;
        return {};
    }
    // One line: every boundary holds the whole choice.
    QString textAtOffset(int, QAccessible::TextBoundaryType, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return Value();
    }
    int characterCount() const override { return static_cast<int>(Value().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    // Opening the list, as Alt+Down does.
    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& name) override
    {
        if (name == showMenuAction() || name == pressAction())
            Combo()->showPopup();
    }

private:
    QString Value() const { return Combo()->currentText(); }

    mutable QHash<int, QAccessible::Id> entries_;
};

QAccessibleInterface* ComboFactory(const QString&, QObject* object)
{
    auto* combo = qobject_cast<QComboBox*>(object);
    // An unmarked combo box has no such property, which reads as false; the null result then
    // leaves the object to Qt's other factories.
    if (combo != nullptr && combo->property(kReadAsChoice).toBool())
        return new ComboBoxAccessible(combo);
    return nullptr;
}

void AnnounceChoice(QComboBox* combo)
{
    // Without a choice the index is -1, which in an event means the combo box itself rather than
    // an entry.
    if (!QAccessible::isActive() || !combo->hasFocus() || combo->currentIndex() < 0)
        return;
    QAccessibleEvent event(combo, QAccessible::Focus);
    event.setChild(combo->currentIndex());
    QAccessible::updateAccessibility(&event);
}

}  // namespace

void ComboAccessible::Install(QComboBox* combo)
{
    // The static's initialisation runs once, so further combo boxes share the one factory; the
    // comma expression merely supplies a value to store.
    static const bool factoryInstalled = (QAccessible::installFactory(ComboFactory), true);
    Q_UNUSED(factoryInstalled);
    // Must precede the query below, which may run the factory, and the factory reads this mark.
    combo->setProperty(kReadAsChoice, true);
    // While assistive technology listens, the combo box's construction may already have asked for
    // its interface and got Qt's stock one: that one makes way.
    if (QAccessible::isActive()) {
        QAccessibleInterface* known = QAccessible::queryAccessibleInterface(combo);
        if (known != nullptr && dynamic_cast<ComboBoxAccessible*>(known) == nullptr)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
    }
    // The combo box is also the connection's context, so the connection ends with it. A second
    // Install on the same combo box would announce every change twice.
    QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [combo] { AnnounceChoice(combo); });
}
