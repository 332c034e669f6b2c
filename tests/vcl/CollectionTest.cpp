// TCollection and TCollectionItem: items, ids, indexes, updates, assignment.
#include <gtest/gtest.h>

#include "CoreTestClasses.h"

namespace qx {
namespace {

using test::TTestItem;

// A collection that records its Update calls.
class TRecordingCollection : public TCollection {
 public:
  TRecordingCollection() : TCollection(nullptr, CollectionItemClassOf<TTestItem>()) {}
  // Each item passed to Update, in call order; a nullptr entry stands for the whole collection,
  // which is what the update test expects after EndUpdate.
  std::vector<TCollectionItem*> Updates;
  // One entry per Notify call: the item and whether it was added; this override only records and
  // does not call the base Notify.
  std::vector<std::pair<TCollectionItem*, bool>> Notices;

 protected:
  // Records first, then forwards to the base so the base Update behaviour still runs.
  void Update(TCollectionItem* item) override {
    Updates.push_back(item);
    TCollection::Update(item);
  }
  void Notify(TCollectionItem* item, bool added) override { Notices.emplace_back(item, added); }
};

// Items returns the base item pointer; the cast holds only because the item class is TTestItem.
TTestItem* At(TCollection& c, int i) { return static_cast<TTestItem*>(c.Items(i)); }

TEST(Collection, AddInsertDeleteAndIds) {
  test::RegisterCoreTestClasses();
  TRecordingCollection c;
  auto* a = static_cast<TTestItem*>(c.Add());
  auto* b = static_cast<TTestItem*>(c.Add());
  // Inserting at 0 gives the order x, a, b; positions shift but ids stay in creation order (a 0, b
  // 1, x 2).
  auto* x = static_cast<TTestItem*>(c.Insert(0));
  EXPECT_EQ(c.Count(), 3);
  EXPECT_EQ(At(c, 0), x);
  EXPECT_EQ(a->Index(), 1);
  EXPECT_EQ(a->ID(), 0);
  EXPECT_EQ(b->ID(), 1);
  EXPECT_EQ(x->ID(), 2);
  EXPECT_EQ(c.FindItemID(1), b);
  EXPECT_EQ(a->Collection(), &c);
  EXPECT_EQ(c.ItemClass(), FindClass(u"TTestItem"));
  // Index 1 is a at this point, so after the delete its id 0 no longer resolves.
  c.Delete(1);
  EXPECT_EQ(c.Count(), 2);
  EXPECT_EQ(c.FindItemID(0), nullptr);
  try {
    c.Items(5);
    ADD_FAILURE();
  } catch (const EListError& e) {
    // The out-of-range message carries the bad index.
    EXPECT_STREQ(e.what(), "List index out of bounds (5)");
  }
  // Index 7 is past the count of 2, so Insert refuses it.
  EXPECT_THROW(c.Insert(7), EListError);
  delete b;  // an item removes itself
  EXPECT_EQ(c.Count(), 1);
  c.Clear();
  EXPECT_EQ(c.Count(), 0);
}

TEST(Collection, SettingIndexMovesTheItem) {
  test::RegisterCoreTestClasses();
  TRecordingCollection c;
  for (const char16_t* name : {u"a", u"b", u"c"}) static_cast<TTestItem*>(c.Add())->SetCaption(name);
  At(c, 0)->SetIndex(2);
  EXPECT_EQ(At(c, 0)->Caption(), u"b");
  EXPECT_EQ(At(c, 2)->Caption(), u"a");
  EXPECT_THROW(At(c, 0)->SetIndex(3), EListError);
  EXPECT_EQ(At(c, 1)->DisplayName(), u"c");
  EXPECT_EQ(static_cast<TTestItem*>(c.Add())->DisplayName(), u"TTestItem");
}

TEST(Collection, UpdatesAreHeldUntilEndUpdate) {
  test::RegisterCoreTestClasses();
  TRecordingCollection c;
  int changes = 0;
  c.OnChange = [&](TObject*) { ++changes; };
  auto* a = static_cast<TTestItem*>(c.Add());
  // Add itself produced Update calls; clearing them isolates the effect of SetWidth.
  c.Updates.clear();
  a->SetWidth(3);
  EXPECT_EQ(c.Updates, std::vector<TCollectionItem*>{a});  // one item changed
  c.Updates.clear();
  // Inside BeginUpdate and EndUpdate, a change, an add and a delete call no Update; EndUpdate then
  // gives one Update for the whole collection.
  c.BeginUpdate();
  a->SetWidth(4);
  c.Add();
  c.Delete(0);
  EXPECT_TRUE(c.Updates.empty());
  c.EndUpdate();
  EXPECT_EQ(c.Updates, std::vector<TCollectionItem*>{nullptr});  // the whole collection
  EXPECT_GE(changes, 2);
  ASSERT_GE(c.Notices.size(), 2u);
  // The first notice is the Add, with its added flag true.
  EXPECT_TRUE(c.Notices.front().second);
}

TEST(Collection, AssignCopiesItemsAndRefusesStrangers) {
  test::RegisterCoreTestClasses();
  TRecordingCollection a, b;
  static_cast<TTestItem*>(a.Add())->SetCaption(u"one");
  static_cast<TTestItem*>(a.Add())->SetWidth(9);
  b.Add();
  b.Add();
  b.Add();
  // b's three items are replaced by copies of a's two, which are new objects rather than a's
  // pointers.
  b.Assign(&a);
  ASSERT_EQ(b.Count(), 2);
  EXPECT_EQ(At(b, 0)->Caption(), u"one");
  EXPECT_EQ(At(b, 1)->Width(), 9);
  EXPECT_NE(At(b, 0), At(a, 0));
  TStringList strings;
  EXPECT_THROW(b.Assign(&strings), EConvertError);
  // b's first item takes its width of 9 from a's second item.
  b.SetItem(0, At(a, 1));
  EXPECT_EQ(At(b, 0)->Width(), 9);
}

}  // namespace
}  // namespace qx
