// TCollection and TCollectionItem.
#include <algorithm>

#include "platform/vcl/Classes.h"
#include "platform/vcl/TypInfo.h"

namespace qx {

namespace {
// Never returns, and the message carries the bad index, for example "List index out of bounds
// (5)".
[[noreturn]] void IndexError(int index) { throw EListError(u"List index out of bounds (" + IntToStr(index) + u")"); }
}  // namespace

// --- TCollectionItem

TCollectionItem::TCollectionItem(TCollection* collection) { SetCollection(collection); }

TCollectionItem::~TCollectionItem() {
  // Because an item leaves the list when it is destroyed, the collection's delete-the-last-item
  // loops can end.
  if (FCollection) FCollection->RemoveItem(this);
}

// FCollection itself is updated by RemoveItem and InsertItem, not here.
void TCollectionItem::SetCollection(TCollection* value) {
  if (FCollection == value) return;
  if (FCollection) FCollection->RemoveItem(this);
  if (value) value->InsertItem(this);
}

int TCollectionItem::Index() const {
  if (!FCollection) return -1;
  auto& items = FCollection->FItems;
  auto it = std::find(items.begin(), items.end(), this);
  return it == items.end() ? -1 : int(it - items.begin());
}

// Does nothing for a detached item or an unchanged index. Changed(true) sends the notice with
// nullptr, meaning the whole collection changed.
void TCollectionItem::SetIndex(int value) {
  int cur = Index();
  if (cur < 0 || value == cur) return;
  if (value < 0 || value >= FCollection->Count()) IndexError(value);
  FCollection->MoveItem(cur, value);
  Changed(true);
}

String TCollectionItem::DisplayName() const { return ClassName(); }

void TCollectionItem::SetDisplayName(const String&) { Changed(false); }

TPersistent* TCollectionItem::GetOwner() const { return FCollection; }

String TCollectionItem::GetNamePath() const {
  if (!FCollection) return ClassName();
  return FCollection->GetNamePath() + u"[" + IntToStr(Index()) + u"]";
}

void TCollectionItem::Changed(bool allChanged) {
  // No notice is sent while an update is in progress; EndUpdate sends one when the count returns
  // to zero.
  if (FCollection && FCollection->FUpdateCount == 0) FCollection->Update(allChanged ? nullptr : this);
}

// --- TCollection

TCollection::TCollection(TPersistent* owner, TCollectionItemClass itemClass)
    : FOwner(owner), FItemClass(itemClass) {
  if (!FItemClass.Create) throw EInvalidArgument(u"Collection item class without factory");
}

TCollection::~TCollection() {
  // Each delete removes the item through its destructor, so FItems shrinks until the loop ends.
  FUpdateCount = 1;  // no change notices while the items go
  while (!FItems.empty()) delete FItems.back();
}

TClass TCollection::ItemClass() const { return ClassOf(FItemClass.Type); }

TCollectionItem* TCollection::Add() {
  TCollectionItem* item = FItemClass.Create(this);
  // The factory may already attach the item; otherwise the item joins at the end.
  if (item->FCollection != this) item->SetCollection(this);
  return item;
}

TCollectionItem* TCollection::Insert(int index) {
  // Index may equal Count, which appends, and it is checked before Add grows the list. With three
  // items, Insert(1) adds the item at 3 and then moves it to 1.
  if (index < 0 || index > Count()) IndexError(index);
  TCollectionItem* item = Add();
  item->SetIndex(index);
  return item;
}

void TCollection::Delete(int index) { delete Items(index); }

void TCollection::Clear() {
  if (FItems.empty()) return;
  TUpdateScope update(*this);
  while (!FItems.empty()) delete FItems.back();
}

TCollectionItem* TCollection::Items(int index) const {
  if (index < 0 || index >= Count()) IndexError(index);
  return FItems[size_t(index)];
}

// Copies value's contents into the existing item, so the pointer stored in the list stays the
// same.
void TCollection::SetItem(int index, TCollectionItem* value) { Items(index)->Assign(value); }

// IDs come from FNextID and are not reused, so unlike an index they stay the same across moves and
// deletions.
TCollectionItem* TCollection::FindItemID(int id) const {
  for (TCollectionItem* item : FItems)
    if (item->FID == id) return item;
  return nullptr;
}

void TCollection::Assign(TPersistent* source) {
  if (auto* other = dynamic_cast<TCollection*>(source)) {
    // Without this check, Clear would empty the source before it was copied.
    if (other == this) return;
    TUpdateScope update(*this);
    Clear();
    for (int i = 0; i < other->Count(); ++i) Add()->Assign(other->Items(i));
    return;
  }
  TPersistent::Assign(source);
}

void TCollection::BeginUpdate() { ++FUpdateCount; }

void TCollection::EndUpdate() {
  // An EndUpdate with no matching BeginUpdate is ignored.
  if (FUpdateCount <= 0) return;
  if (--FUpdateCount == 0) Changed();
}

String TCollection::GetNamePath() const {
  String result = ClassName();
  if (!FOwner) return result;
  String ownerPath = FOwner->GetNamePath();
  // Falls back to the class name when the owner has no path or no property name is set.
  if (ownerPath.empty() || FPropName.empty()) return result;
  return ownerPath + u"." + FPropName;
}

void TCollection::Update(TCollectionItem*) {
  if (OnChange) OnChange(this);
}

void TCollection::Changed() {
  if (FUpdateCount == 0) Update(nullptr);
}

void TCollection::InsertItem(TCollectionItem* item) {
  FItems.push_back(item);
  item->FCollection = this;
  item->FID = FNextID++;
  Notify(item, true);
  Changed();
}

void TCollection::RemoveItem(TCollectionItem* item) {
  // From the back: Clear and the destructor remove the last item first.
  auto rit = std::find(FItems.rbegin(), FItems.rend(), item);
  if (rit == FItems.rend()) return;
  Notify(item, false);
  // Notify may change FItems, so the item is found again before it is erased.
  rit = std::find(FItems.rbegin(), FItems.rend(), item);
  if (rit == FItems.rend()) return;
  FItems.erase(std::next(rit).base());
  item->FCollection = nullptr;
  Changed();
}

// There is no bounds check here; SetIndex validates first. Erasing and then inserting puts the
// item at `to` in the final list: [a,b,c] with from 0 and to 2 gives [b,c,a].
void TCollection::MoveItem(int from, int to) {
  TCollectionItem* item = FItems[size_t(from)];
  FItems.erase(FItems.begin() + from);
  FItems.insert(FItems.begin() + to, item);
}

}  // namespace qx
