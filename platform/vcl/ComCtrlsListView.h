// TListView: a list of items shown as large icons, small icons, a list in
// columns or a report with column headers (a "SysHeader32" child window).
// TListColumns/TListColumn are the report's columns and TListItems/TListItem
// its items, both collections that stream with a form. In OwnerData mode the
// list holds no items: Items.Count is set, and OnData fills the items that show.
// Include ComCtrls.h.
#pragma once

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "platform/vcl/Controls.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/CommCtrl.h"

namespace qx {

class TCustomListView;
class TListItem;
class TListItems;

// The most items an OwnerData list holds.
inline constexpr int kMaxListViewItems = 100000000;

enum TViewStyle : uint8_t { vsIcon, vsSmallIcon, vsList, vsReport };
enum TDisplayCode : uint8_t { drBounds, drIcon, drLabel, drSelectBounds };
enum TItemChange : uint8_t { ctText, ctImage, ctState };
enum TCustomDrawStateItem : uint8_t { cdsSelected, cdsGrayed, cdsDisabled, cdsChecked, cdsFocused, cdsDefault, cdsHot };
using TCustomDrawState = TSet<TCustomDrawStateItem>;

using TLVNotifyEvent = std::function<void(TObject* Sender, TListItem* Item)>;
using TLVChangeEvent = std::function<void(TObject* Sender, TListItem* Item, TItemChange Change)>;
using TLVChangingEvent =
    std::function<void(TObject* Sender, TListItem* Item, TItemChange Change, bool& AllowChange)>;
using TLVSelectItemEvent = std::function<void(TObject* Sender, TListItem* Item, bool Selected)>;
using TLVColumnClickEvent = std::function<void(TObject* Sender, class TListColumn* Column)>;
using TLVEditingEvent = std::function<void(TObject* Sender, TListItem* Item, bool& AllowEdit)>;
using TLVEditedEvent = std::function<void(TObject* Sender, TListItem* Item, String& S)>;
using TLVCustomDrawEvent = std::function<void(TCustomListView* Sender, const TRect& ARect, bool& DefaultDraw)>;
using TLVCustomDrawItemEvent =
    std::function<void(TCustomListView* Sender, TListItem* Item, TCustomDrawState State, bool& DefaultDraw)>;

// ---------------------------------------------------------------------------
// One column of the report view.
class TListColumn : public TCollectionItem {
 public:
  explicit TListColumn(TCollection* collection);
  ~TListColumn() override;
  void Assign(TPersistent* source) override;
  String DisplayName() const override;

  const String& Caption() const { return FCaption; }
  void SetCaption(const String& value);
  // The width in pixels, kept within MinWidth..MaxWidth (0: no limit); -1 fits the
  // column to its texts, -2 to its texts and caption; other negative widths are refused.
  int Width() const { return FWidth; }
  void SetWidth(int value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);
  // The column takes what is left of the view's width (shared among auto-sized columns).
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool value);
  int MinWidth() const { return FMinWidth; }
  void SetMinWidth(int value);
  int MaxWidth() const { return FMaxWidth; }
  void SetMaxWidth(int value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int value);
  intptr_t Tag() const { return FTag; }
  void SetTag(intptr_t value) { FTag = value; }

 private:
  friend class TCustomListView;
  int Clamped(int value) const;
  String FCaption;
  int FWidth = 50;
  TAlignment FAlignment = taLeftJustify;
  bool FAutoSize = false;
  int FMinWidth = 0;
  int FMaxWidth = 0;
  int FImageIndex = -1;
  intptr_t FTag = 0;
};

class TListColumns : public TCollection {
 public:
  explicit TListColumns(TCustomListView* owner);
  TListColumn* Add() { return static_cast<TListColumn*>(TCollection::Add()); }
  TListColumn* Items(int index) const { return static_cast<TListColumn*>(TCollection::Items(index)); }
  TListColumn* operator[](int index) const { return Items(index); }
  TCustomListView* Owner() const { return FOwner; }

 protected:
  void Update(TCollectionItem* item) override;
  void Notify(TCollectionItem* item, bool added) override;

 private:
  friend class TListColumn;
  TCustomListView* FOwner;
  TCollectionItem* FConstructing = nullptr;  // the column whose constructor runs
};

// ---------------------------------------------------------------------------
// One item: its caption, the texts of the further columns, image and state.
class TListItem : public TCollectionItem {
 public:
  explicit TListItem(TCollection* collection);
  ~TListItem() override;
  void Assign(TPersistent* source) override;
  String DisplayName() const override { return FCaption; }

  const String& Caption() const { return FCaption; }
  void SetCaption(const String& value);
  TStrings* SubItems() const { return FSubItems.get(); }
  void SetSubItems(TStrings* value) { FSubItems->Assign(value); }
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int value);
  int StateIndex() const { return FStateIndex; }
  void SetStateIndex(int value) { FStateIndex = value; }
  bool Selected() const;
  void SetSelected(bool value);
  bool Focused() const;
  void SetFocused(bool value);
  bool Checked() const { return FChecked; }
  void SetChecked(bool value);
  void* Data() const { return FData; }
  void SetData(void* value) { FData = value; }

  // The position in the list (also for the item an OwnerData list fills).
  int Index() const;
  TListItems* Owner() const;
  TCustomListView* ListView() const;
  // Rectangles in the view's client coordinates.
  TRect DisplayRect(TDisplayCode code) const;
  void MakeVisible(bool partialOK);
  bool EditCaption();
  void CancelEdit();
  void Delete();
  void Update();

 private:
  friend class TCustomListView;
  friend class TListItems;
  void Changed(TItemChange change);
  String FCaption;
  std::unique_ptr<TStringList> FSubItems;
  int FImageIndex = -1;
  int FStateIndex = -1;
  bool FSelected = false;
  bool FChecked = false;
  void* FData = nullptr;
  TCustomListView* FVirtualView = nullptr;  // the view of an OwnerData item
  int FVirtualIndex = -1;
};

class TListItems : public TCollection {
 public:
  explicit TListItems(TCustomListView* owner);
  ~TListItems() override;
  TListItem* Add() { return static_cast<TListItem*>(TCollection::Add()); }
  TListItem* Insert(int index) { return static_cast<TListItem*>(TCollection::Insert(index)); }
  TListItem* AddItem(TListItem* item, int index = -1);
  // The items; in OwnerData mode the count set by SetCount (0..kMaxListViewItems,
  // EInvalidArgument beyond) and an item filled by OnData.
  int Count() const;
  void SetCount(int value);
  // Raises EListError "List index out of bounds (N)" for a bad index.
  TListItem* Item(int index) const;
  TListItem* operator[](int index) const { return Item(index); }
  int IndexOf(const TListItem* item) const;
  TCustomListView* Owner() const { return FOwner; }

 protected:
  void Update(TCollectionItem* item) override;
  void Notify(TCollectionItem* item, bool added) override;

 private:
  friend class TCustomListView;
  friend class TListItem;
  void ItemAdded(TListItem* item);
  TCustomListView* FOwner;
  TCollectionItem* FConstructing = nullptr;  // the item whose constructor runs
  mutable std::unique_ptr<TListItem> FTemp;  // the item OwnerData lists hand out
};

// ---------------------------------------------------------------------------
class TCustomListView : public TCustomControl {
 public:
  explicit TCustomListView(TComponent* AOwner);
  ~TCustomListView() override;

  TListColumns* Columns() const { return FColumns.get(); }
  void SetColumns(TListColumns* value) { FColumns->Assign(value); }
  TListColumn* Column(int index) const { return FColumns->Items(index); }
  TListItems* Items() const { return FItems.get(); }
  void SetItems(TListItems* value) { FItems->Assign(value); }

  TViewStyle ViewStyle() const { return FViewStyle; }
  void SetViewStyle(TViewStyle value);
  TCustomImageList* SmallImages() const { return FSmallImages; }
  void SetSmallImages(TCustomImageList* value);
  TCustomImageList* LargeImages() const { return FLargeImages; }
  void SetLargeImages(TCustomImageList* value);
  bool ShowColumnHeaders() const { return FShowColumnHeaders; }
  void SetShowColumnHeaders(bool value);
  bool ColumnClick() const { return FColumnClick; }
  void SetColumnClick(bool value);
  // Column sections can be dragged to another place.
  bool FullDrag() const { return FFullDrag; }
  void SetFullDrag(bool value);
  bool RowSelect() const { return FRowSelect; }
  void SetRowSelect(bool value);
  bool MultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value) { FReadOnly = value; }
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool value);
  bool GridLines() const { return FGridLines; }
  void SetGridLines(bool value);
  bool Checkboxes() const { return FCheckboxes; }
  void SetCheckboxes(bool value);
  bool OwnerData() const { return FOwnerData; }
  void SetOwnerData(bool value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle value);

  // --- selection and focus
  TListItem* Selected() const;          // the first selected item
  void SetSelected(TListItem* value);   // selects only it (nullptr: none)
  TListItem* ItemFocused() const;
  void SetItemFocused(TListItem* value);
  int ItemIndex() const;                // the first selected index, -1 when none
  void SetItemIndex(int value);
  int SelCount() const;
  void SelectAll();
  void ClearSelection();
  // The next item after `start` (-1: from the start) with the LVNI_* state, or nullptr.
  TListItem* GetNextItem(TListItem* start, UINT flags) const;

  // --- geometry
  TListItem* GetItemAt(int x, int y) const;
  int IndexAt(int x, int y) const;
  TListItem* TopItem() const;
  // Rows (report, list: items) that fit whole in the view.
  int VisibleRowCount() const;
  int CountPerPage() const { return VisibleRowCount(); }
  // Scrolls by pixels; the report and list views round to whole rows and columns.
  void Scroll(int dx, int dy);
  TRect ItemRect(int index, TDisplayCode code) const;
  TPoint ViewOrigin() const;
  HWND HeaderHandle() const { return FHeaderHandle; }
  // The height of one row (report, list, small icons).
  int RowHeight() const;
  // The display order of the columns (their indexes).
  const std::vector<int>& ColumnOrder() const { return FColumnOrder; }

  // --- editing
  bool IsEditing() const;
  // Starts editing the caption of item `index` (false when refused or read-only).
  bool EditItem(int index);
  // Ends the edit: the text is taken when `accept`.
  void EndEdit(bool accept);
  TCustomEdit* Editor() const { return FEditor; }

  void Clear() { FItems->Clear(); }
  void UpdateItems(int first, int last);
  void Dispatch(TMessage& message) override;
  void Notification(TComponent* component, TOperation operation) override;

  TLVChangeEvent OnChange;
  TLVChangingEvent OnChanging;
  TLVSelectItemEvent OnSelectItem;
  TLVColumnClickEvent OnColumnClick;
  TLVEditingEvent OnEditing;
  TLVEditedEvent OnEdited;
  TLVNotifyEvent OnData;
  TLVNotifyEvent OnDeletion;
  TLVNotifyEvent OnInsert;
  TLVCustomDrawEvent OnCustomDraw;
  TLVCustomDrawItemEvent OnCustomDrawItem;

 protected:
  friend class TListItem;
  friend class TListColumn;
  friend class TListItems;
  friend class TListColumns;
  friend class TListViewEditor;
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void Paint() override;
  void Resize() override;
  void FontChanged(TObject* sender) override;
  bool WantsKey(WORD key) const override;
  void KeyDown(WORD& key, TShiftState shift) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  bool DoMouseWheel(TShiftState shift, int delta, TPoint pos) override;
  void DoExit() override;
  // Draws one item and its columns; OnCustomDrawItem may take over.
  virtual void DrawItem(int index, const TRect& bounds, TCustomDrawState state);
  // Sends an LVN_* notification to the parent window.
  LRESULT NotifyParent(UINT code, int item, int subItem = 0, UINT newState = 0, UINT oldState = 0,
                       UINT changed = 0);

  // --- the parts kept up to date when items, columns, size or style change
  void ItemsChanged();
  void ColumnsChanged();
  void UpdateScrollInfo();
  void LayoutHeader();
  void SyncHeader();
  void CreateHeader();
  void DestroyHeader();

 private:
    // Where items lie: cells in content coordinates, shown below the header.
  struct TGrid {
    TViewStyle Style = vsIcon;
    int Top = 0;             // the item area's top in client coordinates
    int ViewW = 0, ViewH = 0;
    int CellW = 1, CellH = 1;
    int Lines = 1;           // items per column (list) or per row (icons)
    int Count = 0;

    // Whole columns (list) / rows (report) that fit.
    int PageLines() const {
      if (Style == vsList) return std::max(1, ViewW / CellW);
      return std::max(0, ViewH / CellH);
    }
    int Columns() const { return Count == 0 ? 0 : int((int64_t(Count) + Lines - 1) / Lines); }  // list
    int RowsOfCells() const { return Count == 0 ? 0 : int((int64_t(Count) + Lines - 1) / Lines); }  // icons
    // The icon views' content height, kept within the window system's coordinate range.
    int ContentHeight() const { return detail::ClampControlSize(int64_t(RowsOfCells()) * CellH); }
  };
  TGrid Grid() const;
  int ItemCount() const;
  bool IsSelectedIndex(int index) const;
  bool IsFocusedIndex(int index) const { return index >= 0 && index == FocusIndex(); }
  int FocusIndex() const;
  // Changes the state of one item with the notifications; false when vetoed
  // or when the view went away meanwhile.
  bool ChangeState(int index, bool selected, bool focused);
  bool SelectOnly(int index);
  bool SelectRange(int from, int to, bool keepOthers);
  void MoveFocus(int index, TShiftState shift);
  TListItem* ItemAt(int index) const;
  String CaptionAt(int index) const;
  String SubItemAt(int index, int column) const;
  int ImageAt(int index) const;
  TListItem* FetchVirtual(int index) const;
  void ScrollTo(int posX, int posY);
  void MakeIndexVisible(int index, bool partialOK);
  void InvalidateIndex(int index);
  void ListViewScroll(UINT message, int code);
  void HeaderNotify(TMessage& message);
  void WMNotify(TMessage& message);
  void WMLVMessage(TMessage& message);
  int TotalColumnsWidth() const;
  void NoteCaption(const String& caption);
  // The width that shows the column's texts (and its caption).
  int FitColumnWidth(int column, bool withCaption) const;
  int ListColumnWidth() const;
  void AutoSizeColumns();
  void StartEditTimer();
  // Runs an event handler; false when it freed the view.
  bool RaiseEvent(const std::function<void()>& call);
  // ClearSelection; false when a handler freed the view.
  bool ClearSelectionLive();

  std::unique_ptr<TListColumns> FColumns;
  std::unique_ptr<TListItems> FItems;
  TViewStyle FViewStyle = vsIcon;
  TCustomImageList* FSmallImages = nullptr;
  TCustomImageList* FLargeImages = nullptr;
  std::unique_ptr<TChangeLink> FImageLink;
  bool FShowColumnHeaders = true;
  bool FColumnClick = true;
  bool FFullDrag = false;
  bool FRowSelect = false;
  bool FMultiSelect = false;
  bool FReadOnly = false;
  bool FHideSelection = true;
  bool FGridLines = false;
  bool FCheckboxes = false;
  bool FOwnerData = false;
  TBorderStyle FBorderStyle = bsSingle;

  HWND FHeaderHandle = nullptr;
  int FHeaderBottom = 0;     // the top of the item area (below the header)
  int FPosX = 0;             // scroll position: pixels; columns in the list view
  int FPosY = 0;             // scroll position: rows in the report view; pixels in the icon views
  int FOwnerCount = 0;       // the item count of an OwnerData list
  std::set<int> FOwnerSelected;
  int FOwnerFocus = -1;
  TListItem* FFocused = nullptr;
  int FAnchor = -1;          // where a Shift range starts
  std::vector<int> FColumnOrder;
  mutable int FListColumnWidth = -1;  // measured on demand, -1: measure again
  bool FUpdatingScroll = false;
  bool FSyncingHeader = false;
  TCustomEdit* FEditor = nullptr;
  int FEditIndex = -1;
  int FClickIndex = -1;      // a press on the focused, selected item may start an edit
  bool FEditPending = false;
  bool FEnding = false;      // EndEdit is hiding the editor
};

class TListView : public TCustomListView {
 public:
  explicit TListView(TComponent* AOwner) : TCustomListView(AOwner) {}
};

// The list view classes' published properties (called by the standard registration).
void RegisterListViewClasses();

}  // namespace qx
