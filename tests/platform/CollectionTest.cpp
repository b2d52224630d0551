/*
 * Checks how a collection and its items keep order, count and ownership together, and when a
 * change is reported. Item reports through Changed, RecordingItems logs each report that reaches
 * Update, and Filled loads values and then empties that log, so each test sees only the reports of
 * its own actions.
 */
#include "platform/Collection.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class Item : public TCollectionItem {
public:
    // The base constructor runs before this count is read, so the count shows whether the item had
    // already joined. Without a collection it is -1.
    explicit Item(TCollection* c) : TCollectionItem(c), countAtConstruction(c ? c->Count() : -1) {}
    void Assign(const TCollectionItem& source) override
    {
        if (const auto* other = dynamic_cast<const Item*>(&source)) {
            value = other->value;
            return;
        }
        // A source that is not an Item goes to the base, which raises.
        TCollectionItem::Assign(source);
    }
    // Reports the change, unlike a direct write to value, which is how Filled loads items
    // silently.
    void SetValue(int v)
    {
        value = v;
        Changed();
    }
    int value = 0;
    int countAtConstruction;
};

class OtherItem : public TCollectionItem {
public:
    using TCollectionItem::TCollectionItem;
};

// Records every update notification: the changed item, or nullptr for the whole collection.
class RecordingItems : public TCollectionOf<Item> {
public:
    using TCollectionOf<Item>::TCollectionOf;
    // The log may hold pointers to items deleted since, so compare them but do not dereference
    // them.
    void Update(TCollectionItem* item) override { updates.push_back(item); }
    std::vector<TCollectionItem*> updates;
};

std::vector<int> Values(const RecordingItems& c)
{
    std::vector<int> v;
    for (int i = 0; i < c.Count(); ++i)
        v.push_back(c[i]->value);
    return v;
}

RecordingItems& Filled(RecordingItems& c, std::initializer_list<int> values)
{
    for (int v : values)
        c.Add()->value = v;
    c.updates.clear();
    return c;
}

TEST(CollectionTest, ItemConstructorSeesItselfCounted)
{
    RecordingItems c;
    c.Add();
    Item* second = c.Add();
    EXPECT_EQ(second->countAtConstruction, 2);
    EXPECT_EQ(second->Collection(), &c);
    EXPECT_EQ(second->Index(), 1);
}

TEST(CollectionTest, AddDeleteAndMoveKeepOrderAndNotifyTheWholeCollection)
{
    RecordingItems c;
    Filled(c, {10, 20, 30, 40});
    c.Delete(1);
    EXPECT_EQ(Values(c), (std::vector<int>{10, 30, 40}));
    c[2]->SetIndex(0);
    EXPECT_EQ(Values(c), (std::vector<int>{40, 10, 30}));
    c[0]->SetIndex(99);  // clamped to the end
    EXPECT_EQ(Values(c), (std::vector<int>{10, 30, 40}));
    delete c[1];  // an item destroyed directly leaves its collection
    EXPECT_EQ(Values(c), (std::vector<int>{10, 40}));
    // One null for each of the four actions: Delete, the two SetIndex calls and the direct delete.
    EXPECT_EQ(c.updates, (std::vector<TCollectionItem*>{nullptr, nullptr, nullptr, nullptr}));
    c.Add();
    EXPECT_EQ(c.updates.size(), 5u);
}

TEST(CollectionTest, ItemChangeReachesCollectionOutsideUpdateBracketsOnly)
{
    RecordingItems c;
    Filled(c, {1, 2});
    c[1]->SetValue(5);
    EXPECT_EQ(c.updates, (std::vector<TCollectionItem*>{c[1]}));
    c.updates.clear();
    c.BeginUpdate();
    c.BeginUpdate();
    c[0]->SetValue(6);
    c.Add();
    // Index 2 is the item just added, so the values 6 and 2 remain.
    c.Delete(2);
    c.EndUpdate();
    EXPECT_TRUE(c.updates.empty());
    c.EndUpdate();  // only the outermost end reports, once, for the whole collection
    EXPECT_EQ(c.updates, (std::vector<TCollectionItem*>{nullptr}));
}

TEST(CollectionTest, OutOfRangeIndexRaisesRangeError)
{
    RecordingItems c;
    Filled(c, {1});
    EXPECT_THROW(c.Items(1), ERangeError);
    EXPECT_THROW(c.Items(-1), ERangeError);
    EXPECT_THROW(c.Delete(5), ERangeError);
    EXPECT_EQ(c.Count(), 1);
}

TEST(CollectionTest, AssignCopiesItemByItemInOneBracket)
{
    RecordingItems source, dest;
    Filled(source, {7, 8, 9});
    Filled(dest, {1});
    dest.Assign(source);
    EXPECT_EQ(Values(dest), (std::vector<int>{7, 8, 9}));
    // Going from one item to three takes several changes, yet a single report comes out.
    EXPECT_EQ(dest.updates, (std::vector<TCollectionItem*>{nullptr}));
    EXPECT_NE(dest[0], source[0]);
}

TEST(CollectionTest, DefaultAssignmentsCannotAssign)
{
    RecordingItems c;
    Filled(c, {1});
    TCollection plain;
    // Declared after its collection, so it is destroyed first and can still leave it.
    OtherItem other(&plain);
    try {
        c[0]->Assign(other);
        FAIL() << "assigning an unrelated item must raise";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Cannot assign a ")));
        EXPECT_TRUE(e.Message().contains(QStringLiteral("OtherItem")));
    }
    // The two collections must not be assignable by default either, and the item keeps its value
    // after both failures.
    EXPECT_THROW(c.AssignTo(plain), Exception);
    EXPECT_EQ(c[0]->value, 1);
}

}  // namespace
