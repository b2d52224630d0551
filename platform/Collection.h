#pragma once
// Collections of the form library: an owning, ordered list of items that notify their
// collection of every change, with begin/end-update brackets and whole-collection copying.

#include "platform/Types.h"

#include <QString>

#include <typeinfo>
#include <vector>

class QObject;
class TCollection;

class TCollectionItem {
public:
    // Inserts the item at the end of collection (when given), so a derived constructor body
    // already sees the count including the new item.
    explicit TCollectionItem(TCollection* collection);
    // Removes the item from its collection.
    virtual ~TCollectionItem();
    TCollectionItem(const TCollectionItem&) = delete;
    TCollectionItem& operator=(const TCollectionItem&) = delete;

    TCollection* Collection() const { return collection_; }
    int Index() const;
    // Moves the item to position index (clamped into the collection).
    void SetIndex(int index);

    virtual QString GetDisplayName() const;
    // The default cannot copy anything and raises "Cannot assign ...".
    virtual void Assign(const TCollectionItem& source);

protected:
    // The change notification: the collection's Update(this) (Update(nullptr) when allItems),
    // unless the collection is inside a BeginUpdate/EndUpdate bracket.
    void Changed(bool allItems = false);

private:
    friend class TCollection;
    TCollection* collection_ = nullptr;
};

class TCollection {
public:
    explicit TCollection(QObject* owner = nullptr);
    // Destroys the items without notifications.
    virtual ~TCollection();
    TCollection(const TCollection&) = delete;
    TCollection& operator=(const TCollection&) = delete;

    int Count() const { return static_cast<int>(items_.size()); }
    // Raises ERangeError for an index outside 0..Count()-1.
    TCollectionItem* Items(int index) const;
    // A new item of the collection's item class at the end.
    TCollectionItem* Add();
    void Delete(int index);
    void Clear();

    void BeginUpdate();
    // Closing the outermost bracket raises Update(nullptr).
    void EndUpdate();

    // Called for every change: item is the changed item, nullptr for the whole collection.
    virtual void Update(TCollectionItem* item);
    virtual QObject* Owner() const { return owner_; }

    // Clears this collection and adds one item per item of source, filled by its Assign;
    // all inside one update bracket.
    virtual void Assign(const TCollection& source);
    // The default cannot copy into dest and raises "Cannot assign ...".
    virtual void AssignTo(TCollection& dest) const;

protected:
    // Creates an item of the collection's item class; the item's constructor inserts it.
    virtual TCollectionItem* NewItem();
    void Changed();

private:
    friend class TCollectionItem;
    void InsertItem(TCollectionItem* item);
    void RemoveItem(TCollectionItem* item);
    void MoveItem(TCollectionItem* item, int index);

    QObject* owner_;
    std::vector<TCollectionItem*> items_;
    int updateCount_ = 0;
    bool destroying_ = false;
};

// A collection whose items are of class Item (which has a constructor taking TCollection*).
template <typename Item>
class TCollectionOf : public TCollection {
public:
    using TCollection::TCollection;
    ~TCollectionOf() override { Clear(); }

    Item* Add() { return static_cast<Item*>(TCollection::Add()); }
    Item* Items(int index) const { return static_cast<Item*>(TCollection::Items(index)); }
    Item* operator[](int index) const { return Items(index); }

protected:
    TCollectionItem* NewItem() override { return new Item(this); }
};

// The name of an object's class for messages.
QString ClassNameOf(const std::type_info& type);
