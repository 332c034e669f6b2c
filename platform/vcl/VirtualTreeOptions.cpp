// The option sets, the colour set, the header and its columns of the virtual trees.
#include <algorithm>
#include <numeric>

#include "platform/vcl/VirtualTrees.h"

namespace qx {

// --- options

TPersistent* TCustomVirtualTreeOptions::GetOwner() const { return FOwner; }

// Every option setter and Assign report through here to the owning tree; options without an owner
// simply hold the values.
void TCustomVirtualTreeOptions::Changed() {
  if (FOwner) FOwner->OptionsChanged();
}

// Copies all four option sets and notifies once; any other source type goes to the base Assign.
void TCustomVirtualTreeOptions::Assign(TPersistent* source) {
  auto* o = dynamic_cast<TCustomVirtualTreeOptions*>(source);
  if (!o) {
    TPersistent::Assign(source);
    return;
  }
  FPaintOptions = o->FPaintOptions;
  FSelectionOptions = o->FSelectionOptions;
  FMiscOptions = o->FMiscOptions;
  FAutoOptions = o->FAutoOptions;
  Changed();
}

// Each option setter notifies the tree only when the set actually changes.
void TCustomVirtualTreeOptions::SetPaintOptions(TVTPaintOptions value) {
  if (value == FPaintOptions) return;
  FPaintOptions = value;
  Changed();
}

void TCustomVirtualTreeOptions::SetSelectionOptions(TVTSelectionOptions value) {
  if (value == FSelectionOptions) return;
  FSelectionOptions = value;
  Changed();
}

void TCustomVirtualTreeOptions::SetMiscOptions(TVTMiscOptions value) {
  if (value == FMiscOptions) return;
  FMiscOptions = value;
  Changed();
}

void TCustomVirtualTreeOptions::SetAutoOptions(TVTAutoOptions value) {
  if (value == FAutoOptions) return;
  FAutoOptions = value;
  Changed();
}

// String options are copied first, so the single Changed from the base Assign covers both. A
// source that is only a TCustomVirtualTreeOptions leaves the string options as they were.
void TStringTreeOptions::Assign(TPersistent* source) {
  if (auto* o = dynamic_cast<TStringTreeOptions*>(source)) FStringOptions = o->FStringOptions;
  TCustomVirtualTreeOptions::Assign(source);
}

void TStringTreeOptions::SetStringOptions(TVTStringOptions value) {
  if (value == FStringOptions) return;
  FStringOptions = value;
  Changed();
}

// --- colours

const TColor TVTColors::kDefaults[TVTColors::ciCount] = {
    clBtnFace,         // BorderColor
    clBtnShadow,       // DisabledColor
    TColor(0xE0A070),  // DropMarkColor
    TColor(0xF0B080),  // DropTargetColor
    TColor(0xF0B080),  // DropTargetBorderColor
    clHighlight,       // FocusedSelectionColor
    clHighlight,       // FocusedSelectionBorderColor
    clBtnFace,         // GridLineColor
    clBtnShadow,       // HeaderHotColor
    clWindowText,      // HotColor
    clHighlight,       // SelectionRectangleBlendColor
    clHighlight,       // SelectionRectangleBorderColor
    clHighlightText,   // SelectionTextColor
    clBtnShadow,       // TreeLineColor
    clBtnFace,         // UnfocusedColor
    clBtnFace,         // UnfocusedSelectionColor
    clBtnFace,         // UnfocusedSelectionBorderColor
};

// Each colour starts from kDefaults, whose entries follow the TIndex order.
TVTColors::TVTColors(TBaseVirtualTree* owner) : FOwner(owner) {
  std::copy(std::begin(kDefaults), std::end(kDefaults), FColors);
}

TPersistent* TVTColors::GetOwner() const { return FOwner; }

// Indexes at or past ciCount are ignored, and the tree hears only of real changes.
void TVTColors::Set(TIndex i, TColor value) {
  if (i >= ciCount || FColors[i] == value) return;
  FColors[i] = value;
  if (FOwner) FOwner->ColorsChanged();
}

// Copies the whole set and always notifies, even when nothing differs.
void TVTColors::Assign(TPersistent* source) {
  auto* o = dynamic_cast<TVTColors*>(source);
  if (!o) {
    TPersistent::Assign(source);
    return;
  }
  std::copy(std::begin(o->FColors), std::end(o->FColors), FColors);
  if (FOwner) FOwner->ColorsChanged();
}

// --- columns

TVirtualTreeColumn::TVirtualTreeColumn(TCollection* collection) : TCollectionItem(nullptr) {
  // The position is the place at the end, taken before the item joins.
  if (collection) FPosition = collection->Count();
  // For example, a column added after three others gets position 3, the last place.
  SetCollection(collection);
}

TVirtualTreeColumns* TVirtualTreeColumn::Owner() const { return static_cast<TVirtualTreeColumns*>(Collection()); }

// Copies everything but the position, so an assigned column keeps its place in the display order.
void TVirtualTreeColumn::Assign(TPersistent* source) {
  auto* c = dynamic_cast<TVirtualTreeColumn*>(source);
  if (!c) {
    TCollectionItem::Assign(source);
    return;
  }
  FText = c->FText;
  FMinWidth = c->FMinWidth;
  FMaxWidth = c->FMaxWidth;
  FWidth = c->FWidth;
  FOptions = c->FOptions;
  FAlignment = c->FAlignment;
  FHint = c->FHint;
  // Changed(false) reports a change to this column alone. The width, limit, position and option
  // setters pass true because they move other columns too.
  Changed(false);
}

// A column without text shows the base class's name.
String TVirtualTreeColumn::DisplayName() const { return FText.empty() ? TCollectionItem::DisplayName() : FText; }

void TVirtualTreeColumn::SetText(const String& value) {
  if (value == FText) return;
  FText = value;
  Changed(false);
}

// For example, with limits 20 and 300 a request of 500 becomes 300. A maximum below the minimum
// makes the minimum the upper bound as well.
void TVirtualTreeColumn::SetWidth(int value) {
  value = std::clamp(value, FMinWidth, std::max(FMinWidth, FMaxWidth));
  value = std::min(value, kMaxControlCoord);
  if (value == FWidth) return;
  FWidth = value;
  Changed(true);
}

// Raises the maximum and the width to a new minimum directly, without their setters, and notifies
// once.
void TVirtualTreeColumn::SetMinWidth(int value) {
  value = std::clamp(value, 0, kMaxControlCoord);
  if (value == FMinWidth) return;
  FMinWidth = value;
  if (FMaxWidth < value) FMaxWidth = value;
  if (FWidth < value) FWidth = value;
  Changed(true);
}

// The maximum is never below the minimum, and a width above it is cut down.
void TVirtualTreeColumn::SetMaxWidth(int value) {
  value = std::clamp(value, FMinWidth, kMaxControlCoord);
  if (value == FMaxWidth) return;
  FMaxWidth = value;
  if (FWidth > value) FWidth = value;
  Changed(true);
}

// Moves the column to a new display position and shifts the columns in between, clamping to
// 0..count-1. For example, moving position 1 to 3 shifts those at 2 and 3 to 1 and 2. Moving 3 to
// 0 shifts 0, 1 and 2 to 1, 2 and 3.
void TVirtualTreeColumn::SetPosition(int value) {
  TVirtualTreeColumns* owner = Owner();
  if (!owner) {
    FPosition = std::max(value, 0);
    return;
  }
  // While a form is read the positions come one by one; they are put in
  // order once the tree is loaded.
  TBaseVirtualTree* tree = owner->Header() ? owner->Header()->Tree() : nullptr;
  if (tree && tree->Loading()) {
    FPosition = std::max(value, 0);
    return;
  }
  value = std::clamp(value, 0, std::max(owner->Count() - 1, 0));
  if (value == FPosition) return;
  // The others between the old and the new place move one step to make room.
  const int old = FPosition;
  for (int i = 0; i < owner->Count(); ++i) {
    TVirtualTreeColumn* c = owner->Items(i);
    if (c == this) continue;
    if (old < value && c->FPosition > old && c->FPosition <= value) --c->FPosition;
    if (old > value && c->FPosition >= value && c->FPosition < old) ++c->FPosition;
  }
  FPosition = value;
  Changed(true);
}

void TVirtualTreeColumn::SetOptions(TVTColumnOptions value) {
  if (value == FOptions) return;
  FOptions = value;
  Changed(true);
}

void TVirtualTreeColumn::SetAlignment(TAlignment value) {
  if (value == FAlignment) return;
  FAlignment = value;
  Changed(false);
}

TVirtualTreeColumns::TVirtualTreeColumns(TVTHeader* header)
    : TCollection(header, CollectionItemClassOf<TVirtualTreeColumn>()), FHeader(header) {
  SetPropName(u"Columns");
}

// Lists column indexes in display order. The stable sort keeps equal positions, as read while
// loading, in index order.
std::vector<TColumnIndex> TVirtualTreeColumns::DisplayOrder(bool visibleOnly) const {
  std::vector<TColumnIndex> order;
  for (int i = 0; i < Count(); ++i)
    if (!visibleOnly || Items(i)->Visible()) order.push_back(i);
  std::stable_sort(order.begin(), order.end(),
                   [this](int a, int b) { return Items(a)->Position() < Items(b)->Position(); });
  return order;
}

// Sums visible widths in 64 bits and caps the total at kMaxControlCoord, so many wide columns
// cannot overflow an int.
int TVirtualTreeColumns::TotalWidth() const {
  int64_t w = 0;
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->Visible()) w += Items(i)->Width();
  return int(std::min<int64_t>(w, kMaxControlCoord));
}

// Renumbers positions 0..n-1 in display order, removing gaps and duplicates. For example,
// positions 5, 2, 2 for columns 0, 1, 2 become 2, 0, 1.
void TVirtualTreeColumns::NormalizePositions() {
  std::vector<TColumnIndex> order = DisplayOrder(false);
  for (size_t p = 0; p < order.size(); ++p) Items(order[p])->FPosition = int(p);
}

// After the collection's own update, the header passes the change on to the tree.
void TVirtualTreeColumns::Update(TCollectionItem* item) {
  TCollection::Update(item);
  if (FHeader) FHeader->Changed();
}

// For example, removing position 1 of 0, 1, 2 leaves positions 0 and 1.
TVirtualTreeColumn::~TVirtualTreeColumn() {
  // A column that goes leaves no gap in the positions.
  TVirtualTreeColumns* owner = Owner();
  if (!owner) return;
  for (int i = 0; i < owner->Count(); ++i) {
    TVirtualTreeColumn* c = owner->Items(i);
    if (c != this && c->FPosition > FPosition) --c->FPosition;
  }
}

// --- header

TVTHeader::TVTHeader(TBaseVirtualTree* owner)
    : FOwner(owner), FColumns(std::make_unique<TVirtualTreeColumns>(this)), FFont(std::make_unique<TFont>()) {
  // Font changes count as header changes and reach the tree through Changed.
  FFont->OnChange = [this](TObject*) { Changed(); };
}

TVTHeader::~TVTHeader() {
  // The columns tell the header of their removal; it must not reach a tree being destroyed.
  FColumns->Clear();
  // The font's callback is cleared so the font can no longer call into a header being destroyed.
  FFont->OnChange = nullptr;
}

TPersistent* TVTHeader::GetOwner() const { return FOwner; }

void TVTHeader::Assign(TPersistent* source) {
  auto* h = dynamic_cast<TVTHeader*>(source);
  if (!h) {
    TPersistent::Assign(source);
    return;
  }
  // Columns, options, sizes and font are all copied before a final Changed.
  FColumns->Assign(h->FColumns.get());
  FOptions = h->FOptions;
  FHeight = h->FHeight;
  FMainColumn = h->FMainColumn;
  FAutoSizeIndex = h->FAutoSizeIndex;
  FFont->Assign(h->FFont.get());
  Changed();
}

void TVTHeader::Changed() {
  if (FOwner) FOwner->HeaderChanged();
}

void TVTHeader::SetOptions(TVTHeaderOptions value) {
  if (value == FOptions) return;
  FOptions = value;
  Changed();
}

// Heights outside 1..10000 are ignored.
void TVTHeader::SetHeight(int value) {
  if (value < 1 || value > 10000 || value == FHeight) return;
  FHeight = value;
  Changed();
}

void TVTHeader::SetMainColumn(TColumnIndex value) {
  // Negative values are ignored. An index past the columns is kept and resolved by
  // EffectiveMainColumn.
  if (value < 0 || value == FMainColumn) return;
  FMainColumn = value;
  Changed();
}

void TVTHeader::SetAutoSizeIndex(TColumnIndex value) {
  // NoColumn is accepted; values below it are not.
  if (value < NoColumn || value == FAutoSizeIndex) return;
  FAutoSizeIndex = value;
  Changed();
}

// Without columns there is no main column. A main column past the end falls back to column 0; for
// example, 5 with two columns gives 0.
TColumnIndex TVTHeader::EffectiveMainColumn() const {
  if (FColumns->Count() == 0) return NoColumn;
  return FMainColumn < FColumns->Count() ? FMainColumn : 0;
}

}  // namespace qx
