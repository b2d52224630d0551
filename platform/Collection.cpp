/*
 * Keeps an ordered list of items that the collection owns and deletes, with a pointer back from
 * each item. An item enters the list in its constructor and leaves it in its destructor, so
 * deleting an item is also how it is removed. Changes are reported through Update, which is held
 * back while updateCount_ is above zero.
 */
#include "platform/Collection.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>

QString ClassNameOf(const std::type_info& type)
{
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return QString::fromLatin1(status == 0 && name ? name.get() : type.name());
}

namespace {

[[noreturn]] void CannotAssign(const std::type_info& source, const std::type_info& dest)
{
    throw Exception(QStringLiteral("Cannot assign a %1 to a %2").arg(ClassNameOf(source), ClassNameOf(dest)));
}

}  // namespace

TCollectionItem::TCollectionItem(TCollection* collection)
{
    if (collection)
        collection->InsertItem(this);
}

TCollectionItem::~TCollectionItem()
{
    if (collection_)
        collection_->RemoveItem(this);
}

int TCollectionItem::Index() const
{
    if (!collection_)
        return -1;
    const auto& items = collection_->items_;
    return static_cast<int>(std::find(items.begin(), items.end(), this) - items.begin());
}

void TCollectionItem::SetIndex(int index)
{
    if (collection_)
        collection_->MoveItem(this, index);
}

QString TCollectionItem::GetDisplayName() const { return ClassNameOf(typeid(*this)); }

void TCollectionItem::Assign(const TCollectionItem& source) { CannotAssign(typeid(source), typeid(*this)); }

void TCollectionItem::Changed(bool allItems)
{
    if (collection_ && collection_->updateCount_ == 0)
        collection_->Update(allItems ? nullptr : this);
}

TCollection::TCollection(QObject* owner) : owner_(owner) {}

TCollection::~TCollection()
{
    // Keeps Changed from calling Update for each item deleted below.
    destroying_ = true;
    // The loop ends because each item's destructor takes it out of items_ through RemoveItem.
    while (!items_.empty())
        delete items_.back();
}

TCollectionItem* TCollection::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw ERangeError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return items_[static_cast<size_t>(index)];
}

TCollectionItem* TCollection::Add()
{
    TCollectionItem* item = NewItem();
    // Reported only now, when the item is fully constructed; InsertItem, which runs inside its
    // constructor, reports nothing.
    Changed();
    return item;
}

void TCollection::Delete(int index) { delete Items(index); }

void TCollection::Clear()
{
    if (items_.empty())
        return;
    BeginUpdate();
    while (!items_.empty())
        delete items_.back();
    EndUpdate();
}

void TCollection::BeginUpdate() { ++updateCount_; }

void TCollection::EndUpdate()
{
    // Pairs may nest, and only the outermost one reports; a call without a matching BeginUpdate
    // does nothing.
    if (updateCount_ > 0 && --updateCount_ == 0)
        Changed();
}

void TCollection::Update(TCollectionItem*) {}

void TCollection::Assign(const TCollection& source)
{
    if (&source == this)
        return;
    BeginUpdate();
    try {
        Clear();
        for (TCollectionItem* item : source.items_)
            Add()->Assign(*item);
    } catch (...) {
        // Without this the count would stay raised and later changes would go unreported. The old
        // items are already gone, and those added before the error remain.
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TCollection::AssignTo(TCollection& dest) const { CannotAssign(typeid(*this), typeid(dest)); }

TCollectionItem* TCollection::NewItem() { return new TCollectionItem(this); }

void TCollection::Changed()
{
    if (updateCount_ == 0 && !destroying_)
        Update(nullptr);
}

void TCollection::InsertItem(TCollectionItem* item)
{
    items_.push_back(item);
    item->collection_ = this;
}

void TCollection::RemoveItem(TCollectionItem* item)
{
    const auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end())
        return;
    items_.erase(it);
    item->collection_ = nullptr;
    Changed();
}

void TCollection::MoveItem(TCollectionItem* item, int index)
{
    const int from = item->Index();
    const int to = std::clamp(index, 0, Count() - 1);
    if (from < 0 || from == to)
        return;
    items_.erase(items_.begin() + from);
    // The index is the item's final position, counted after its removal: moving A to 2 in A, B, C
    // gives B, C, A.
    items_.insert(items_.begin() + to, item);
    Changed();
}
