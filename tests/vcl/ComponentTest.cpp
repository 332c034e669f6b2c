// Ownership, names, free-notification and the live-object check.
#include <gtest/gtest.h>

#include "CoreTestClasses.h"

namespace qx {
namespace {

using test::TTestComponent;

// On destruction, logs its own name; on each Notification, logs its own name, + for insert or -
// for remove, and the other component's name. The log is not owned and must outlive the component.
struct TLoggingComponent : TComponent {
  TLoggingComponent(TComponent* owner, std::vector<String>* log, const String& name) : TComponent(owner), FLog(log) {
    SetName(name);
  }
  ~TLoggingComponent() override { FLog->push_back(Name()); }
  void Notification(TComponent* c, TOperation op) override {
    // The base runs first, then the entry is logged.
    TComponent::Notification(c, op);
    FLog->push_back(Name() + (op == opInsert ? u"+" : u"-") + c->Name());
  }
  std::vector<String>* FLog;
};

TEST(Component, OwnerDeletesOwnedComponentsLastInsertedFirst) {
  std::vector<String> log;
  auto* owner = new TComponent(nullptr);
  new TLoggingComponent(owner, &log, u"A");
  new TLoggingComponent(owner, &log, u"B");
  new TLoggingComponent(owner, &log, u"C");
  EXPECT_EQ(owner->ComponentCount(), 3);
  EXPECT_EQ(owner->Components(1)->Name(), u"B");
  EXPECT_EQ(owner->Components(2)->ComponentIndex(), 2);
  // Clears the notifications from construction so only destruction order is compared.
  log.clear();
  delete owner;
  // Destruction runs in reverse order of insertion.
  EXPECT_EQ(log, (std::vector<String>{u"C", u"B", u"A"}));
}

TEST(Component, InsertAndRemoveNotifyOwnerAndSiblings) {
  std::vector<String> log;
  TComponent owner(nullptr);
  auto* a = new TLoggingComponent(&owner, &log, u"A");
  log.clear();
  // Created without an owner so that InsertComponent performs the insertion.
  auto* b = new TLoggingComponent(nullptr, &log, u"B");
  owner.InsertComponent(b);
  // The inserted component is told first, then its sibling A.
  EXPECT_EQ(log, (std::vector<String>{u"B+B", u"A+B"}));
  log.clear();
  // Removal clears the owner and notifies in the same order, with - in place of +.
  owner.RemoveComponent(b);
  EXPECT_EQ(b->Owner(), nullptr);
  EXPECT_EQ(log, (std::vector<String>{u"B-B", u"A-B"}));
  // b has no owner after removal, so the test frees it by hand; a stays owned.
  delete b;
  EXPECT_EQ(a->Owner(), &owner);
}

TEST(Component, FreeNotificationClearsPointerWhenPeerGoes) {
  TComponent formA(nullptr), formB(nullptr);
  auto* user = new TTestComponent(&formA);
  auto* peer = new TTestComponent(&formB);
  // user and peer have different owners; deleting peer still resets user's Peer to nullptr.
  user->SetPeer(peer);
  delete peer;
  EXPECT_EQ(user->Peer(), nullptr);

  // Siblings of one owner are told too, also when the owner deletes them.
  auto* owner = new TComponent(nullptr);
  auto* first = new TTestComponent(owner);
  auto* second = new TTestComponent(owner);
  first->SetPeer(second);
  second->SetPeer(first);
  delete owner;  // second goes first; first must not see a dangling pointer (ASan would tell)
  SUCCEED();
}

TEST(Component, RemoveFreeNotificationStopsTheNotice) {
  std::vector<String> log;
  TComponent owner(nullptr);
  // watcher has no owner, so the test deletes it at the end.
  auto* watcher = new TLoggingComponent(nullptr, &log, u"W");
  auto* other = new TLoggingComponent(&owner, &log, u"O");
  other->FreeNotification(watcher);
  other->RemoveFreeNotification(watcher);
  log.clear();
  delete other;
  // Only O's destructor entry remains; watcher received no remove notice.
  EXPECT_EQ(log, (std::vector<String>{u"O"}));
  delete watcher;
}

TEST(Component, NamesAreValidatedAndUniqueWithinOwner) {
  TComponent owner(nullptr);
  auto* a = new TComponent(&owner);
  auto* b = new TComponent(&owner);
  a->SetName(u"Button1");
  struct TCase {
    String Name;
    const char* Message;
  };
  // A leading digit, a space and a dot are each refused, and the clash check ignores case (BUTTON1
  // against Button1).
  const TCase cases[] = {
      {u"1abc", "'1abc' is not a valid component name"},
      {u"with space", "'with space' is not a valid component name"},
      {u"Form.Button", "'Form.Button' is not a valid component name"},
      {u"BUTTON1", "A component named BUTTON1 already exists"},
  };
  for (const auto& c : cases) {
    try {
      b->SetName(c.Name);
      ADD_FAILURE() << c.Message;
    } catch (const EComponentError& e) {
      EXPECT_STREQ(e.what(), c.Message);
    }
  }
  // A leading underscore is accepted.
  b->SetName(u"_Button2");
  a->SetName(u"BUTTON1");  // a case change of its own name is fine
  // FindComponent ignores case as well.
  EXPECT_EQ(owner.FindComponent(u"button1"), a);
  EXPECT_EQ(owner.FindComponent(u"_BUTTON2"), b);
  EXPECT_EQ(owner.FindComponent(u"missing"), nullptr);
  b->SetName(u"");
  // b now has the empty name, yet looking up the empty name finds nothing.
  EXPECT_EQ(owner.FindComponent(u""), nullptr);
  // Inserting a component whose name is taken is refused.
  TComponent stray(nullptr);
  stray.SetName(u"Button1");
  // stray's name clashes with a's, ignoring case; the refusal leaves stray unowned, which a stack
  // object needs.
  EXPECT_THROW(owner.InsertComponent(&stray), EComponentError);
  EXPECT_EQ(stray.Owner(), nullptr);
}

TEST(Component, IndexErrorsAndIndexMoves) {
  TComponent owner(nullptr);
  auto* a = new TComponent(&owner);
  auto* b = new TComponent(&owner);
  // With two components the valid indexes are 0 and 1.
  EXPECT_THROW(owner.Components(2), EListError);
  try {
    owner.Components(-1);
  } catch (const EListError& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds (-1)");
  }
  // Moving b to the front shifts a to index 1.
  b->SetComponentIndex(0);
  EXPECT_EQ(owner.Components(0), b);
  EXPECT_EQ(a->ComponentIndex(), 1);
  // Frees the owned components while the owner itself stays.
  owner.DestroyComponents();
  EXPECT_EQ(owner.ComponentCount(), 0);
}

TEST(Component, DesigningStatePropagatesAndDestroyingIsMarked) {
  TComponent owner(nullptr);
  auto* child = new TComponent(&owner);
  // Designing reaches existing children, and a component created later under the owner gets it
  // too.
  owner.SetDesigning(true);
  EXPECT_TRUE(child->ComponentState().Contains(csDesigning));
  auto* late = new TComponent(&owner);
  EXPECT_TRUE(late->Designing());
  // Destroying marks the owned components as destroying as well.
  owner.Destroying();
  EXPECT_TRUE(child->IsDestroying());
}

TEST(Component, OwnerCycleIsRefused) {
  TComponent a(nullptr);
  auto* b = new TComponent(&a);
  // a already owns b, so b may not own a.
  EXPECT_THROW(b->InsertComponent(&a), EComponentError);
}

TEST(LiveObjects, ObjectsAreLiveBetweenConstructorAndDestructor) {
  auto* c = new TComponent(nullptr);
  // The address is taken as the TObject before the delete, so it can still be queried afterwards.
  const void* address = static_cast<TObject*>(c);
  EXPECT_TRUE(IsLiveObject(address));
  delete c;
  EXPECT_FALSE(IsLiveObject(address));
  // Neither nullptr nor the address of a plain int counts as live.
  EXPECT_FALSE(IsLiveObject(nullptr));
  int local = 0;
  EXPECT_FALSE(IsLiveObject(&local));
}

TEST(Persistent, AssignFromUnsupportedSourceNamesBothClasses) {
  test::RegisterCoreTestClasses();
  test::TTestFont font;
  TStringList list;
  try {
    font.Assign(&list);
    ADD_FAILURE();
  } catch (const EConvertError& e) {
    // The message names the source class and the target class.
    EXPECT_STREQ(e.what(), "Cannot assign a TStringList to a TTestFont");
  }
  try {
    font.Assign(nullptr);
    ADD_FAILURE();
  } catch (const EConvertError& e) {
    // A null source is named as nil.
    EXPECT_STREQ(e.what(), "Cannot assign a nil to a TTestFont");
  }
  test::TTestFont other;
  other.SetSize(12);
  font.Assign(&other);
  EXPECT_EQ(font.Size(), 12);
}

TEST(Persistent, NamePathsFollowOwners) {
  test::RegisterCoreTestClasses();
  TTestComponent form(nullptr);
  form.SetName(u"Form1");
  auto* panel = new TTestComponent(&form);
  panel->SetName(u"StatusBar1");
  panel->Items()->Add();
  panel->Items()->Add();
  // The form's name does not appear in the name paths.
  EXPECT_EQ(panel->GetNamePath(), u"StatusBar1");
  EXPECT_EQ(panel->Items()->GetNamePath(), u"StatusBar1.Items");
  // An item's path is the collection's path followed by its index in brackets.
  EXPECT_EQ(panel->Item(1)->GetNamePath(), u"StatusBar1.Items[1]");
  EXPECT_EQ(form.ClassName(), u"TTestComponent");
  EXPECT_TRUE(form.InheritsFrom(u"TComponent"));
  EXPECT_FALSE(form.InheritsFrom(u"TTestButton"));
  struct TUnregistered : TComponent {
    using TComponent::TComponent;
  };
  // A local class that is not registered still reports its own name and its base class.
  TUnregistered plain(nullptr);
  EXPECT_EQ(plain.ClassName(), u"TUnregistered");
  EXPECT_TRUE(plain.InheritsFrom(u"TComponent"));
}

}  // namespace
}  // namespace qx
