// TListView: columns, items, properties, selection and focus. Layout and
// scrolling are in ListViewLayout.cpp, painting in ListViewPaint.cpp, keys,
// pointer, in-place editing and messages in ListViewInput.cpp.
#include <algorithm>

#include "platform/vcl/ComCtrls.h"

namespace qx {

namespace {
// Marked noreturn, so callers such as Item and SetItemIndex need no value after calling it. The
// message carries the rejected index.
[[noreturn]] void IndexError(int index) { throw EListError(u"List index out of bounds (" + IntToStr(index) + u")"); }
}  // namespace

// --- TListColumn

// The collection hears of an item while its base part is built; the view
// looks at it only once the whole item exists (and no longer once its own part
// is being destroyed).
TListColumn::TListColumn(TCollection* collection) : TCollectionItem(collection) {
  // TListColumns::Notify records the new column in FConstructing while the base part is built, and
  // Update ignores changes while that mark is set. Only the column that was recorded clears the
  // mark here and sends the one Changed, so the view sees a whole column.
  if (auto* columns = dynamic_cast<TListColumns*>(Collection()); columns && columns->FConstructing == this) {
    columns->FConstructing = nullptr;
    columns->Changed();
  }
}

// Leaves the collection while the TListColumn part still exists, so the collection's removal
// handling runs before the base destructor.
TListColumn::~TListColumn() { SetCollection(nullptr); }

// Copies every column setting, including both width limits and the width as stored, then reports a
// single change. Sources that are not columns go to the base Assign.
void TListColumn::Assign(TPersistent* source) {
  if (auto* c = dynamic_cast<TListColumn*>(source)) {
    FCaption = c->FCaption;
    FMinWidth = c->FMinWidth;
    FMaxWidth = c->FMaxWidth;
    FWidth = c->FWidth;
    FAlignment = c->FAlignment;
    FAutoSize = c->FAutoSize;
    FImageIndex = c->FImageIndex;
    FTag = c->FTag;
    Changed(false);
    return;
  }
  TCollectionItem::Assign(source);
}

// An empty caption falls back to the base display name.
String TListColumn::DisplayName() const { return FCaption.empty() ? TCollectionItem::DisplayName() : FCaption; }

// A limit of 0 means no limit. MinWidth is applied after MaxWidth, so it wins when the two
// conflict: min 50, max 30 and value 100 give 30, then 50. The result always lies in
// 0..kMaxControlCoord.
int TListColumn::Clamped(int value) const {
  if (FMaxWidth > 0) value = std::min(value, FMaxWidth);
  if (FMinWidth > 0) value = std::max(value, FMinWidth);
  return std::clamp(value, 0, kMaxControlCoord);
}

void TListColumn::SetCaption(const String& value) {
  if (value == FCaption) return;
  FCaption = value;
  Changed(false);
}

void TListColumn::SetWidth(int value) {
  // Widths below -2 throw. -1 and -2 are resolved by the owning view. A column with no collection
  // or view keeps its current width. The result is clamped, and an unchanged width sends no
  // notice.
  if (value < -2) throw EInvalidArgument(u"Invalid column width (" + IntToStr(value) + u")");
  if (value < 0) {
    // -1 fits the column to its items, -2 to its items and caption.
    auto* columns = static_cast<TListColumns*>(Collection());
    TCustomListView* view = columns ? columns->Owner() : nullptr;
    value = view ? view->FitColumnWidth(Index(), value == -2) : FWidth;
  }
  value = Clamped(value);
  if (value == FWidth) return;
  FWidth = value;
  Changed(false);
}

void TListColumn::SetAlignment(TAlignment value) {
  if (value == FAlignment) return;
  FAlignment = value;
  Changed(false);
}

void TListColumn::SetAutoSize(bool value) {
  if (value == FAutoSize) return;
  FAutoSize = value;
  Changed(false);
}

// A negative limit becomes 0, meaning no limit. The current width is re-clamped to the new limits
// straight into FWidth, and one change is sent.
void TListColumn::SetMinWidth(int value) {
  value = std::max(0, value);
  if (value == FMinWidth) return;
  FMinWidth = value;
  FWidth = Clamped(FWidth);
  Changed(false);
}

// Works like SetMinWidth. For example, lowering MaxWidth to 80 turns a width of 120 into 80.
void TListColumn::SetMaxWidth(int value) {
  value = std::max(0, value);
  if (value == FMaxWidth) return;
  FMaxWidth = value;
  FWidth = Clamped(FWidth);
  Changed(false);
}

void TListColumn::SetImageIndex(int value) {
  if (value == FImageIndex) return;
  FImageIndex = value;
  Changed(false);
}

TListColumns::TListColumns(TCustomListView* owner)
    : TCollection(owner, CollectionItemClassOf<TListColumn>()), FOwner(owner) {
  // Sets the property name the collection is published under.
  SetPropName(u"Columns");
}

void TListColumns::Update(TCollectionItem*) {
  // Changes are dropped while a column is being built. The column's constructor clears
  // FConstructing and calls Changed itself.
  if (FOwner && !FConstructing) FOwner->ColumnsChanged();
}

void TListColumns::Notify(TCollectionItem* item, bool added) {
  // Only additions are recorded here. Removals need nothing from this collection.
  if (added) FConstructing = item;
}

// --- TListItem

TListItem::TListItem(TCollection* collection)
    : TCollectionItem(collection), FSubItems(std::make_unique<TStringList>()) {
  // Any change to the sub-item strings is reported as a text change of this item.
  FSubItems->OnChange = [this](TObject*) { Changed(ctText); };
  // Works like TListColumn's constructor, but the recorded item goes to ItemAdded, which raises
  // OnInsert before notifying the view.
  if (auto* items = dynamic_cast<TListItems*>(Collection()); items && items->FConstructing == this) {
    items->FConstructing = nullptr;
    items->ItemAdded(this);
  }
}

TListItem::~TListItem() {
  // The handler is detached first, so the sub-item list being torn down cannot call Changed on an
  // item whose own part is already destroyed.
  FSubItems->OnChange = nullptr;
  SetCollection(nullptr);
}

// Selection and focus are not copied, only content and the check mark. Assigning FSubItems can
// already fire a text change through its OnChange. The view is told the caption only for items
// that live in a collection.
void TListItem::Assign(TPersistent* source) {
  if (auto* i = dynamic_cast<TListItem*>(source)) {
    FCaption = i->FCaption;
    FImageIndex = i->FImageIndex;
    FStateIndex = i->FStateIndex;
    FChecked = i->FChecked;
    FData = i->FData;
    FSubItems->Assign(i->FSubItems.get());
    if (TCustomListView* lv = FVirtualView ? nullptr : ListView()) lv->NoteCaption(FCaption);
    Changed(ctText);
    return;
  }
  TCollectionItem::Assign(source);
}

// An owner-data item belongs to its view's Items rather than to a collection.
TListItems* TListItem::Owner() const {
  if (FVirtualView) return FVirtualView->Items();
  return static_cast<TListItems*>(Collection());
}

TCustomListView* TListItem::ListView() const {
  if (FVirtualView) return FVirtualView;
  TListItems* items = Owner();
  return items ? items->Owner() : nullptr;
}

// An owner-data item's index is the one it was last fetched for.
int TListItem::Index() const { return FVirtualView ? FVirtualIndex : TCollectionItem::Index(); }

void TListItem::Changed(TItemChange change) {
  // Owner-data items never report changes, and nothing is sent while Items is inside an update
  // bracket. Any change kind leads to the same ItemsChanged on the view.
  if (FVirtualView) return;
  if (TCustomListView* lv = ListView()) {
    if (Owner()->UpdateCount() > 0) return;
    lv->ItemsChanged();
    (void)change;
  }
}

void TListItem::SetCaption(const String& value) {
  if (value == FCaption) return;
  FCaption = value;
  if (TCustomListView* lv = FVirtualView ? nullptr : ListView()) lv->NoteCaption(FCaption);
  Changed(ctText);
}

void TListItem::SetImageIndex(int value) {
  if (value == FImageIndex) return;
  FImageIndex = value;
  Changed(ctImage);
}

void TListItem::SetChecked(bool value) {
  if (value == FChecked) return;
  FChecked = value;
  Changed(ctState);
}

bool TListItem::Selected() const {
  TCustomListView* lv = ListView();
  // An owner-data item asks the view's selected set. A real item reads its own flag.
  if (FVirtualView) return lv->IsSelectedIndex(FVirtualIndex);
  return FSelected;
}

void TListItem::SetSelected(bool value) {
  TCustomListView* lv = ListView();
  // With no view only the flag is stored. Otherwise the change goes through ChangeState, keeping
  // the item's focus, so single-select rules and notifications apply.
  if (!lv) {
    FSelected = value;
    return;
  }
  int index = Index();
  if (index >= 0) lv->ChangeState(index, value, lv->IsFocusedIndex(index));
}

bool TListItem::Focused() const {
  TCustomListView* lv = ListView();
  return lv && lv->IsFocusedIndex(Index());
}

void TListItem::SetFocused(bool value) {
  TCustomListView* lv = ListView();
  if (!lv) return;
  int index = Index();
  // Focus changes through ChangeState, keeping the item's selection.
  if (index >= 0) lv->ChangeState(index, lv->IsSelectedIndex(index), value);
}

TRect TListItem::DisplayRect(TDisplayCode code) const {
  TCustomListView* lv = ListView();
  // Without a view the result is an empty rectangle.
  return lv ? lv->ItemRect(Index(), code) : TRect{};
}

void TListItem::MakeVisible(bool partialOK) {
  if (TCustomListView* lv = ListView()) lv->MakeIndexVisible(Index(), partialOK);
}

bool TListItem::EditCaption() {
  TCustomListView* lv = ListView();
  return lv && lv->EditItem(Index());
}

void TListItem::CancelEdit() {
  TCustomListView* lv = ListView();
  // Ends editing without taking the text, and only when this item is the one being edited.
  if (lv && lv->IsEditing() && lv->FEditIndex == Index()) lv->EndEdit(false);
}

void TListItem::Delete() {
  if (FVirtualView) return;  // an OwnerData list's items are not its own
  // The destructor's SetCollection(nullptr) takes the item out of its list.
  delete this;
}

void TListItem::Update() {
  // Repaints only this item's area.
  if (TCustomListView* lv = ListView()) lv->InvalidateIndex(Index());
}

// --- TListItems

TListItems::TListItems(TCustomListView* owner)
    : TCollection(owner, CollectionItemClassOf<TListItem>()), FOwner(owner) {
  // Sets the property name the collection is published under.
  SetPropName(u"Items");
}

TListItems::~TListItems() {
  FOwner = nullptr;  // no notices to a view that is going
}

TListItem* TListItems::AddItem(TListItem* item, int index) {
  // A negative index appends, and any other index inserts there. OnInsert fires inside Add or
  // Insert, so it sees the new item before item's contents are copied in.
  TListItem* added = index < 0 ? Add() : Insert(index);
  if (item) added->Assign(item);
  return added;
}

int TListItems::Count() const {
  // In owner-data mode the count is the view's FOwnerCount, not the number of collection items.
  if (FOwner && FOwner->FOwnerData) return FOwner->FOwnerCount;
  return TCollection::Count();
}

// Only an owner-data view accepts a count. Shrinking drops selections, focus and anchor at or past
// the new end. For example, going from 10 to 5 removes selected indices 5 through 9, and a focus
// of 7 becomes -1.
void TListItems::SetCount(int value) {
  if (!FOwner || !FOwner->FOwnerData) return;
  if (value < 0 || value > kMaxListViewItems) throw EInvalidArgument(u"Invalid item count (" + IntToStr(value) + u")");
  if (value == FOwner->FOwnerCount) return;
  FOwner->FOwnerCount = value;
  auto& sel = FOwner->FOwnerSelected;
  sel.erase(sel.lower_bound(value), sel.end());
  if (FOwner->FOwnerFocus >= value) FOwner->FOwnerFocus = -1;
  if (FOwner->FAnchor >= value) FOwner->FAnchor = -1;
  FOwner->ItemsChanged();
}

TListItem* TListItems::Item(int index) const {
  // Out-of-range indices throw. In owner-data mode every call returns the same shared item,
  // refilled by OnData, so an earlier pointer now shows the latest index.
  if (index < 0 || index >= Count()) IndexError(index);
  if (FOwner && FOwner->FOwnerData) return FOwner->FetchVirtual(index);
  return static_cast<TListItem*>(TCollection::Items(index));
}

// Trusts the item's own Index and does not check that the item belongs to this list.
int TListItems::IndexOf(const TListItem* item) const { return item ? item->Index() : -1; }

void TListItems::Update(TCollectionItem*) {
  // Skips notices while an item is being built. ItemAdded sends the notice once the item is whole.
  if (FOwner && !FConstructing) FOwner->ItemsChanged();
}

void TListItems::ItemAdded(TListItem* item) {
  // OnInsert may destroy the view. The view pointer is saved first so that IsLiveObject can tell
  // whether Changed may still run.
  if (FOwner && FOwner->OnInsert && !FOwner->IsDestroying()) {
    TObject* view = FOwner;
    FOwner->OnInsert(FOwner, item);
    if (!IsLiveObject(view)) return;
  }
  Changed();
}

void TListItems::Notify(TCollectionItem* item, bool added) {
  if (!FOwner) return;
  if (!added) {
    // A removed item stops being the focused one. If it is being edited, the edit ends without
    // taking the text. FEditIndex is range-checked before the collection is indexed.
    auto* li = static_cast<TListItem*>(item);
    if (FOwner->FFocused == li) FOwner->FFocused = nullptr;
    if (FOwner->IsEditing() && FOwner->FEditIndex >= 0 && FOwner->FEditIndex < TCollection::Count() &&
        TCollection::Items(FOwner->FEditIndex) == li)
      FOwner->EndEdit(false);
    if (FOwner->OnDeletion && !FOwner->IsDestroying()) FOwner->OnDeletion(FOwner, li);
  } else {
    FConstructing = item;  // ItemAdded follows once the item is built
  }
}

// --- TCustomListView: construction and properties

TCustomListView::TCustomListView(TComponent* AOwner)
    : TCustomControl(AOwner),
      FColumns(std::make_unique<TListColumns>(this)),
      FItems(std::make_unique<TListItems>(this)),
      FImageLink(std::make_unique<TChangeLink>()) {
  // Sets the default size, focus and color. csSetCaption is removed from the control style. Any
  // change in a linked image list resets FListColumnWidth and lays the items out again.
  FWidth = 250;
  FHeight = 150;
  FTabStop = true;
  FParentColor = false;
  FColor = clWindow;
  FControlStyle -= csSetCaption;
  FImageLink->OnChange = [this](TObject*) {
    FListColumnWidth = -1;
    ItemsChanged();
  };
}

TCustomListView::~TCustomListView() {
  // Destroying is marked first, so ChangeState and RaiseEvent stop raising events. Items loses its
  // owner before being freed, so clearing the items sends nothing back to the view.
  Destroying();
  if (FSmallImages) FSmallImages->UnRegisterChanges(FImageLink.get());
  if (FLargeImages) FLargeImages->UnRegisterChanges(FImageLink.get());
  FItems->FOwner = nullptr;
  FColumns.reset();
  FItems.reset();
}

void TCustomListView::Notification(TComponent* component, TOperation operation) {
  TCustomControl::Notification(component, operation);
  if (operation != opRemove) return;
  // A list on its way out has let go of its links already; only the pointers are cleared.
  if (component == FSmallImages || component == FLargeImages) {
    if (component == FSmallImages) FSmallImages = nullptr;
    if (component == FLargeImages) FLargeImages = nullptr;
    FListColumnWidth = -1;
    ItemsChanged();
  }
  // Losing the editor also clears the edit index, so IsEditing turns false.
  if (component == FEditor) {
    FEditor = nullptr;
    FEditIndex = -1;
  }
}

void TCustomListView::SetViewStyle(TViewStyle value) {
  if (value == FViewStyle) return;
  // Any edit is cancelled and the scroll position goes back to the origin. A header window exists
  // only in report view, and only once the handle exists.
  if (IsEditing()) EndEdit(false);
  FViewStyle = value;
  FPosX = FPosY = 0;
  if (HandleAllocated()) {
    if (FViewStyle == vsReport) {
      CreateHeader();
    } else {
      DestroyHeader();
    }
  }
  ItemsChanged();
}

// Moves the change link and the free notification from the old image list to the new one.
// FListColumnWidth is reset, so list view widths are computed again.
void TCustomListView::SetSmallImages(TCustomImageList* value) {
  if (value == FSmallImages) return;
  if (FSmallImages) {
    FSmallImages->UnRegisterChanges(FImageLink.get());
    FSmallImages->RemoveFreeNotification(this);
  }
  FSmallImages = value;
  if (FSmallImages) {
    FSmallImages->RegisterChanges(FImageLink.get());
    FSmallImages->FreeNotification(this);
  }
  FListColumnWidth = -1;
  ItemsChanged();
}

void TCustomListView::SetLargeImages(TCustomImageList* value) {
  if (value == FLargeImages) return;
  if (FLargeImages) {
    FLargeImages->UnRegisterChanges(FImageLink.get());
    FLargeImages->RemoveFreeNotification(this);
  }
  FLargeImages = value;
  if (FLargeImages) {
    FLargeImages->RegisterChanges(FImageLink.get());
    FLargeImages->FreeNotification(this);
  }
  ItemsChanged();
}

void TCustomListView::SetShowColumnHeaders(bool value) {
  if (value == FShowColumnHeaders) return;
  FShowColumnHeaders = value;
  // Without a handle or outside report view only the flag changes. The header follows when it is
  // next created.
  if (HandleAllocated() && FViewStyle == vsReport) {
    if (value) {
      CreateHeader();
    } else {
      DestroyHeader();
    }
    ItemsChanged();
  }
}

void TCustomListView::SetColumnClick(bool value) {
  if (value == FColumnClick) return;
  FColumnClick = value;
  // Changes the style of the existing header window directly. A later header is made from the
  // flag.
  if (FHeaderHandle) {
    LONG style = GetWindowLong(FHeaderHandle, GWL_STYLE);
    SetWindowLong(FHeaderHandle, GWL_STYLE, value ? (style | LONG(HDS_BUTTONS)) : (style & ~LONG(HDS_BUTTONS)));
  }
}

void TCustomListView::SetFullDrag(bool value) {
  if (value == FFullDrag) return;
  FFullDrag = value;
  if (FHeaderHandle) {
    LONG bits = LONG(HDS_DRAGDROP | HDS_FULLDRAG);
    LONG style = GetWindowLong(FHeaderHandle, GWL_STYLE);
    SetWindowLong(FHeaderHandle, GWL_STYLE, value ? (style | bits) : (style & ~bits));
  }
}

void TCustomListView::SetRowSelect(bool value) {
  if (value == FRowSelect) return;
  FRowSelect = value;
  Invalidate();
}

void TCustomListView::SetMultiSelect(bool value) {
  if (value == FMultiSelect) return;
  FMultiSelect = value;
  // With several items selected, only the lowest selected index stays selected, and it takes the
  // focus and anchor.
  if (!value && SelCount() > 1) SelectOnly(ItemIndex());
}

void TCustomListView::SetHideSelection(bool value) {
  if (value == FHideSelection) return;
  FHideSelection = value;
  Invalidate();
}

void TCustomListView::SetGridLines(bool value) {
  if (value == FGridLines) return;
  FGridLines = value;
  Invalidate();
}

void TCustomListView::SetCheckboxes(bool value) {
  if (value == FCheckboxes) return;
  FCheckboxes = value;
  ItemsChanged();
}

// Switching modes clears the real items while the old mode is still in force, then resets the
// owner count, selection, focus, anchor and the shared fetched item.
void TCustomListView::SetOwnerData(bool value) {
  if (value == FOwnerData) return;
  if (IsEditing()) EndEdit(false);
  FItems->Clear();
  FOwnerData = value;
  FOwnerCount = 0;
  FOwnerSelected.clear();
  FOwnerFocus = -1;
  FAnchor = -1;
  FItems->FTemp.reset();
  ItemsChanged();
}

void TCustomListView::SetBorderStyle(TBorderStyle value) {
  // Any value other than bsNone is treated as bsSingle. A change recreates the window when a
  // handle exists.
  if (value != bsNone) value = bsSingle;
  if (value == FBorderStyle) return;
  FBorderStyle = value;
  if (HandleAllocated()) RecreateWnd();
}

// --- items by index (both kinds of list)

int TCustomListView::ItemCount() const { return FItems ? FItems->Count() : 0; }

// One item per Items is reused for every owner-data fetch. Every field is reset, so nothing from
// the previous index leaks into the next one. The sub-item OnChange stays detached, so OnData can
// fill the strings without change notices.
TListItem* TCustomListView::FetchVirtual(int index) const {
  auto& temp = FItems->FTemp;
  if (!temp) {
    temp = std::make_unique<TListItem>(nullptr);
    temp->FVirtualView = const_cast<TCustomListView*>(this);
  }
  temp->FVirtualIndex = index;
  temp->FCaption.clear();
  temp->FSubItems->OnChange = nullptr;
  temp->FSubItems->Clear();
  temp->FImageIndex = -1;
  temp->FStateIndex = -1;
  temp->FChecked = false;
  temp->FData = nullptr;
  if (OnData) OnData(const_cast<TCustomListView*>(this), temp.get());
  return temp.get();
}

TListItem* TCustomListView::ItemAt(int index) const {
  if (index < 0 || index >= ItemCount()) return nullptr;
  return FItems->Item(index);
}

String TCustomListView::CaptionAt(int index) const {
  TListItem* item = ItemAt(index);
  return item ? item->Caption() : String();
}

String TCustomListView::SubItemAt(int index, int column) const {
  // Column 0 is the caption, and column k is sub-item k-1. For example, column 2 reads
  // SubItems[1], and a missing sub-item gives an empty string.
  if (column <= 0) return CaptionAt(index);
  TListItem* item = ItemAt(index);
  if (!item || column - 1 >= item->SubItems()->Count()) return String();
  return item->SubItems()->Strings(column - 1);
}

int TCustomListView::ImageAt(int index) const {
  TListItem* item = ItemAt(index);
  return item ? item->ImageIndex() : -1;
}

bool TCustomListView::IsSelectedIndex(int index) const {
  if (index < 0 || index >= ItemCount()) return false;
  // Reads the selected set or the item's flag directly. An owner-data list does not call OnData
  // for this.
  if (FOwnerData) return FOwnerSelected.count(index) != 0;
  return static_cast<TListItem*>(FItems->TCollection::Items(index))->FSelected;
}

int TCustomListView::FocusIndex() const {
  // A stored owner-data focus at or past the current count counts as no focus.
  if (FOwnerData) return FOwnerFocus < ItemCount() ? FOwnerFocus : -1;
  return FFocused ? FFocused->Index() : -1;
}

// --- selection with notifications

bool TCustomListView::RaiseEvent(const std::function<void()>& call) {
  // The pointer is saved first because the call may free the view. Returns false when the view is
  // gone or being destroyed.
  TObject* self = this;
  call();
  return IsLiveObject(self) && !IsDestroying();
}

// Returns false only when the view was freed or began to be destroyed, so callers must stop.
// Vetoes and out-of-range indices return true. A nonzero reply to LVN_ITEMCHANGING, or OnChanging
// clearing allow, vetoes the change.
bool TCustomListView::ChangeState(int index, bool selected, bool focused) {
  if (index < 0 || index >= ItemCount()) return true;
  // Each other selected item is deselected through its own ChangeState, with its own notices,
  // before this one changes.
  if (selected && !FMultiSelect) {
    // Only one item may be selected: the others let go first.
    std::vector<int> others;
    if (FOwnerData) {
      for (int i : FOwnerSelected)
        if (i != index) others.push_back(i);
    } else {
      for (int i = 0, n = ItemCount(); i < n; ++i)
        if (i != index && IsSelectedIndex(i)) others.push_back(i);
    }
    for (int i : others)
      if (!ChangeState(i, false, IsFocusedIndex(i))) return false;
  }
  const bool wasSelected = IsSelectedIndex(index), wasFocused = IsFocusedIndex(index);
  if (wasSelected == selected && wasFocused == focused) return true;
  const UINT oldState = (wasSelected ? LVIS_SELECTED : 0) | (wasFocused ? LVIS_FOCUSED : 0);
  const UINT newState = (selected ? LVIS_SELECTED : 0) | (focused ? LVIS_FOCUSED : 0);
  TObject* self = this;
  if (NotifyParent(LVN_ITEMCHANGING, index, 0, newState, oldState, LVIF_STATE)) return IsLiveObject(self);
  if (!IsLiveObject(self) || IsDestroying()) return false;
  if (OnChanging) {
    bool allow = true;
    if (!RaiseEvent([&] { OnChanging(this, ItemAt(index), ctState, allow); })) return false;
    if (!allow) return true;
  }
  // The index is checked again because handlers may have removed items.
  if (index >= ItemCount()) return true;  // a handler removed items
  // A new focus takes it from the old one.
  if (focused && !wasFocused) {
    int old = FocusIndex();
    if (old >= 0) InvalidateIndex(old);
  }
  if (FOwnerData) {
    if (selected)
      FOwnerSelected.insert(index);
    else
      FOwnerSelected.erase(index);
    if (focused) FOwnerFocus = index;
    else if (wasFocused) FOwnerFocus = -1;
  } else {
    auto* item = static_cast<TListItem*>(FItems->TCollection::Items(index));
    item->FSelected = selected;
    if (focused) FFocused = item;
    else if (wasFocused) FFocused = nullptr;
  }
  InvalidateIndex(index);
  // The LVN_ITEMCHANGED reply is ignored. OnSelectItem fires only when the selected flag actually
  // changed.
  if (!NotifyParent(LVN_ITEMCHANGED, index, 0, newState, oldState, LVIF_STATE) && !IsLiveObject(self)) return false;
  if (!IsLiveObject(self) || IsDestroying()) return false;
  if (OnChange && index < ItemCount() && !RaiseEvent([&] { OnChange(this, ItemAt(index), ctState); })) return false;
  if (OnSelectItem && wasSelected != selected && index < ItemCount() &&
      !RaiseEvent([&] { OnSelectItem(this, ItemAt(index), selected); }))
    return false;
  return true;
}

bool TCustomListView::SelectOnly(int index) {
  // Selected indices are copied first, because ChangeState changes the set being walked. An index
  // of -1 only clears the selection. Otherwise the index also becomes the anchor, selected and
  // focused.
  std::vector<int> selected;
  if (FOwnerData) {
    selected.assign(FOwnerSelected.begin(), FOwnerSelected.end());
  } else {
    for (int i = 0, n = ItemCount(); i < n; ++i)
      if (IsSelectedIndex(i)) selected.push_back(i);
  }
  for (int i : selected)
    if (i != index && !ChangeState(i, false, IsFocusedIndex(i))) return false;
  if (index < 0) return true;
  FAnchor = index;
  return ChangeState(index, true, true);
}

// From and to are swapped if needed: SelectRange(7, 3) covers 3 through 7. Without keepOthers,
// items outside the range are deselected first. The loop checks ItemCount at every step, since
// handlers may remove items. Focus is left where it was.
bool TCustomListView::SelectRange(int from, int to, bool keepOthers) {
  if (from > to) std::swap(from, to);
  if (!keepOthers) {
    std::vector<int> selected;
    if (FOwnerData) {
      selected.assign(FOwnerSelected.begin(), FOwnerSelected.end());
    } else {
      for (int i = 0, n = ItemCount(); i < n; ++i)
        if (IsSelectedIndex(i)) selected.push_back(i);
    }
    for (int i : selected)
      if ((i < from || i > to) && !ChangeState(i, false, IsFocusedIndex(i))) return false;
  }
  for (int i = from; i <= to && i < ItemCount(); ++i)
    if (!ChangeState(i, true, IsFocusedIndex(i))) return false;
  return true;
}

TListItem* TCustomListView::Selected() const {
  // The selected item is the lowest selected index.
  int i = ItemIndex();
  return i >= 0 ? ItemAt(i) : nullptr;
}

void TCustomListView::SetSelected(TListItem* value) {
  if (!value) {
    ClearSelection();
    return;
  }
  int index = value->Index();
  if (index >= 0) SelectOnly(index);
}

TListItem* TCustomListView::ItemFocused() const {
  int i = FocusIndex();
  return i >= 0 ? ItemAt(i) : nullptr;
}

void TCustomListView::SetItemFocused(TListItem* value) {
  if (!value) {
    // A null value takes the focus off the current item and keeps its selection.
    int old = FocusIndex();
    if (old >= 0) ChangeState(old, IsSelectedIndex(old), false);
    return;
  }
  int index = value->Index();
  if (index >= 0) ChangeState(index, IsSelectedIndex(index), true);
}

int TCustomListView::ItemIndex() const {
  // Returns the lowest selected index: the first element of the ordered set in owner-data mode, or
  // the first selected item in a scan.
  if (FOwnerData) return FOwnerSelected.empty() ? -1 : *FOwnerSelected.begin();
  for (int i = 0, n = ItemCount(); i < n; ++i)
    if (IsSelectedIndex(i)) return i;
  return -1;
}

void TCustomListView::SetItemIndex(int value) {
  // -1 clears the selection. Anything below -1 or past the end throws.
  if (value < -1 || value >= ItemCount()) IndexError(value);
  if (value < 0) {
    ClearSelection();
    return;
  }
  SelectOnly(value);
}

int TCustomListView::SelCount() const {
  if (FOwnerData) return int(FOwnerSelected.size());
  int n = 0;
  for (int i = 0, c = ItemCount(); i < c; ++i)
    if (IsSelectedIndex(i)) ++n;
  return n;
}

void TCustomListView::SelectAll() {
  // Works only in multi-select mode. Existing selections are kept.
  if (!FMultiSelect || ItemCount() == 0) return;
  SelectRange(0, ItemCount() - 1, true);
}

void TCustomListView::ClearSelection() { SelectOnly(-1); }

TListItem* TCustomListView::GetNextItem(TListItem* start, UINT flags) const {
  // The search starts after start, or at 0 when start is null. When both LVNI_SELECTED and
  // LVNI_FOCUSED are given, both must hold. Other flag bits are ignored.
  int from = start ? start->Index() + 1 : 0;
  for (int i = std::max(0, from), n = ItemCount(); i < n; ++i) {
    if ((flags & LVNI_SELECTED) && !IsSelectedIndex(i)) continue;
    if ((flags & LVNI_FOCUSED) && !IsFocusedIndex(i)) continue;
    return ItemAt(i);
  }
  return nullptr;
}

LRESULT TCustomListView::NotifyParent(UINT code, int item, int subItem, UINT newState, UINT oldState,
                                      UINT changed) {
  // Returns 0 when there is no window or parent. Otherwise the parent's reply to the synchronous
  // WM_NOTIFY is returned, so callers treat nonzero as a veto. The NMLISTVIEW is on the stack and
  // only valid during the send.
  if (!HandleAllocated()) return 0;
  HWND parent = GetParent(FHandle);
  if (!parent) return 0;
  NMLISTVIEW nm;
  nm.hdr.hwndFrom = FHandle;
  nm.hdr.idFrom = UINT_PTR(GetWindowLongPtr(FHandle, GWLP_ID));
  nm.hdr.code = code;
  nm.iItem = item;
  nm.iSubItem = subItem;
  nm.uNewState = newState;
  nm.uOldState = oldState;
  nm.uChanged = changed;
  return SendMessage(parent, WM_NOTIFY, nm.hdr.idFrom, LPARAM(&nm));
}

}  // namespace qx
