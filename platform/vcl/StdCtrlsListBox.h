// TCustomListBox/TListBox: a scrolling list of strings with single, multiple or
// extended selection, one or several columns, and owner-drawn items. The items
// live in the control; every change and query goes through the LB_* messages of
// its window, so a subclass sees and may answer them, and the list tells its
// parent of selection changes, double clicks and focus with LBN_* notifications.
// Include StdCtrls.h.
#pragma once

#include <memory>
#include <vector>

#include "platform/vcl/OwnerDraw.h"
#include "platform/vcl/StdCtrls.h"

namespace qx {

enum TListBoxStyle : uint8_t { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable };

using TDrawItemEvent = std::function<void(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State)>;
using TMeasureItemEvent = std::function<void(TWinControl* Control, int Index, int& Height)>;

class TCustomListBox;

namespace detail {
// The Items of a list box: a string list whose every call is an LB_* message.
class TListBoxStrings : public TStrings {
 public:
  explicit TListBoxStrings(TCustomListBox* listBox) : FListBox(listBox) {}
  int Count() const override;
  int Add(const String& s) override;
  int AddObject(const String& s, TObject* object) override;
  void Insert(int index, const String& s) override;
  void Delete(int index) override;
  void Clear() override;
  int IndexOf(const String& s) const override;
  void Exchange(int index1, int index2) override;
  void Move(int curIndex, int newIndex) override;

 protected:
  String Get(int index) const override;
  void Put(int index, const String& s) override;
  TObject* GetObject(int index) const override;
  void PutObject(int index, TObject* object) override;
  void SetUpdateState(bool updating) override;

 private:
  LRESULT Send(UINT msg, WPARAM wParam, LPARAM lParam) const;
  TCustomListBox* FListBox;
};
}  // namespace detail

class TCustomListBox : public TCustomControl {
 public:
  explicit TCustomListBox(TComponent* AOwner);
  ~TCustomListBox() override;

  TStrings* Items() const { return FItems.get(); }
  void SetItems(TStrings* value) { FItems->Assign(value); }
  int Count() const { return FItems->Count(); }

  TListBoxStyle Style() const { return FStyle; }
  void SetStyle(TListBoxStyle value);
  // The height of a row of an owner-drawn list; a standard list takes the
  // height of its font. Values below 1 or above kMaxItemHeight are refused.
  static constexpr int kMaxItemHeight = 32767;
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int value);
  // Visible columns; 0 is one column that scrolls vertically, more lay the
  // items out in columns of as many rows as fit and scroll sideways.
  int Columns() const { return FColumns; }
  void SetColumns(int value);
  bool MultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool value);
  // With MultiSelect: Shift and Ctrl select ranges and single items.
  bool ExtendedSelect() const { return FExtendedSelect; }
  void SetExtendedSelect(bool value);
  bool Sorted() const { return FSorted; }
  void SetSorted(bool value);
  // The height shrinks to whole rows (not with lbOwnerDrawVariable).
  bool IntegralHeight() const { return FIntegralHeight; }
  void SetIntegralHeight(bool value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle value);

  // The selected item (the item with the caret of a multiple-selection list); -1 for none.
  int ItemIndex();
  void SetItemIndex(int value);
  int TopIndex();
  void SetTopIndex(int value);
  // EListError "List index out of bounds (N)" for a bad index.
  bool Selected(int index);
  void SetSelected(int index, bool value);
  // Selected items of a multiple-selection list; -1 for a single-selection one.
  int SelCount();
  // The item at a client point; -1 off the items, or Count when not `existing`.
  int ItemAtPos(TPoint pos, bool existing);
  // The item's rectangle in client coordinates; the one after the last item
  // for Count; empty for other indexes.
  TRect ItemRect(int index);
  void Clear();
  void ClearSelection();
  void SelectAll();
  void DeleteSelected();
  void AddItem(const String& item, TObject* object);

  TCanvas* Canvas() const { return TCustomControl::Canvas(); }

  void Dispatch(TMessage& message) override;
  void DefaultHandler(TMessage& message) override;
  void SetBounds(int left, int top, int width, int height) override;
  void Loaded() override;

  TDrawItemEvent OnDrawItem;
  TMeasureItemEvent OnMeasureItem;

 protected:
  friend class detail::TListBoxStrings;
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void Paint() override;
  // Draws one item on Canvas in the state given; raises OnDrawItem for an
  // owner-drawn list with a handler and draws the item's text otherwise.
  virtual void DrawItem(int index, const TRect& rect, TOwnerDrawState state);
  virtual void MeasureItem(int index, int& height);
  bool WantsKey(WORD key) const override;
  bool WantsChars() const override { return true; }
  void Resize() override;
  void FontChanged(TObject* sender) override;

 private:
  struct TItem {
    String Text;
    LPARAM Data = 0;
    int Height = 0;
    bool Selected = false;
  };

  // --- the window class: LB_* messages and input (ListBoxMessages.cpp, ListBoxInput.cpp)
  bool ListMessage(TMessage& m);
  LRESULT InsertItem(int index, const String& text);
  LRESULT DeleteItem(int index);
  void ResetContent();
  LRESULT SetCurSel(int index);
  LRESULT SetSel(bool select, int index);
  LRESULT FindString(int start, const String& text, bool exact) const;
  LRESULT GetItemRectMsg(int index, RECT* rect) const;
  LRESULT ItemFromPoint(TPoint p) const;
  void KeyMessage(WORD key);
  void CharMessage(char16_t c);
  void MouseMessage(UINT msg, WPARAM keys, TPoint p);
  void ScrollMessage(bool horizontal, WPARAM wParam);
  void WheelMessage(int delta);
  // Moves the caret to `index` as a key or click does, selecting by the
  // selection mode and the shift state; tells the parent when the selection changed.
  void MoveCaretTo(int index, bool shift, bool ctrl, bool toggle);
  bool SelectRange(int from, int to, bool clearOthers);
  // Sends LBN_* to the parent; false when that freed the list.
  bool Notify(WORD code);

  // --- geometry (ListBoxPaint.cpp)
  int RowHeight() const;
  int HeightOf(int index) const;
  TRect ListClient() const;
  bool MultiColumn() const { return FColumns > 0; }
  int RowsPerColumn() const;
  int ColumnWidth() const;
  // Items (rows, or columns of a multi-column list) fully shown from the top.
  int PageSize() const;
  int MaxTop() const;
  int ClampTop(int top) const;
  TRect RectOf(int index) const;
  int IndexAt(TPoint p, bool& inside) const;
  void MakeVisible(int index);
  void SetTop(int top);
  void UpdateScrollInfo();
  void InvalidateItem(int index);
  void InvalidateList();
  void PaintItem(int index, const TRect& rect);
  void DefaultDrawItem(int index, const TRect& rect, TOwnerDrawState state);
  void CNDrawItem(TMessage& m);
  void CNMeasureItem(TMessage& m);
  void CNCommand(TMessage& m);
  void WMNCPaint(TMessage& m);
  void ApplyIntegralHeight();
  int MeasuredHeight(int index);
  void SortItems();
  bool HasWindowStyle() const { return FHandle != nullptr; }

  std::unique_ptr<detail::TListBoxStrings> FItems;
  std::vector<TItem> FList;
  TListBoxStyle FStyle = lbStandard;
  int FItemHeight = 16;
  int FColumns = 0;
  int FColumnWidth = 0;
  bool FMultiSelect = false;
  bool FExtendedSelect = true;
  bool FSorted = false;
  bool FIntegralHeight = false;
  int FCurSel = -1;
  int FCaret = -1;
  int FAnchor = -1;
  int FTopIndex = 0;
  // Typed-character search: the prefix typed so far and when its last character came.
  String FSearch;
  DWORD FSearchTime = 0;
  // A left-button drag in progress: the selection follows the pointer.
  bool FTracking = false;
  bool FTrackToggled = false;
  bool FUpdatingScroll = false;
  bool FNoRedraw = false;
};

class TListBox : public TCustomListBox {
 public:
  explicit TListBox(TComponent* AOwner) : TCustomListBox(AOwner) {}
};

// Registers TCustomListBox and TListBox with their published properties.
void RegisterListBoxClasses();

}  // namespace qx
