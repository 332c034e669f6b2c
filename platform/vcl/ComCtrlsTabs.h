// Tab and page controls: TCustomTabControl/TTabControl (a row of tabs over a
// pane, each tab a string of Tabs), TPageControl (tabs over a stack of pages)
// and TTabSheet (one page). Include ComCtrls.h.
//
// The control is also its own tab window: it keeps the tabs as the classic
// window class does and answers the TCM_* messages in Dispatch. Everything the
// framework asks of the tabs (their rectangles, the tab at a point, the page
// area) goes through the window with those messages, so a subclass that
// corrects an answer moves the pages and hit tests with it.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/vcl/Controls.h"
#include "platform/win/CommCtrl.h"

namespace qx {

class TCustomImageList;
class TChangeLink;
class TCustomTabControl;
class TPageControl;
class TTabSheet;

enum TTabPosition : uint8_t { tpTop, tpBottom, tpLeft, tpRight };
enum TTabStyle : uint8_t { tsTabs, tsButtons, tsFlatButtons };

using TTabChangingEvent = std::function<void(TObject* Sender, bool& AllowChange)>;
using TDrawTabEvent = std::function<void(TCustomTabControl* Control, int TabIndex, const TRect& Rect, bool Active)>;
using TTabGetImageEvent = std::function<void(TObject* Sender, int TabIndex, int& ImageIndex)>;

namespace detail {

// What the tab layout needs to know; Lengths are the tabs' sizes along their row.
struct TTabLayoutInput {
  int Width = 0;
  int Height = 0;
  TTabPosition Position = tpTop;
  TTabStyle Style = tsTabs;
  bool MultiLine = false;
  bool RaggedRight = false;
  bool RightToLeft = false;
  int Selected = -1;
  int FirstVisible = 0;
  int ItemHeight = 0;  // thickness of a row (a column for tabs on the sides)
  std::vector<int> Lengths;
};

struct TTabLayout {
  std::vector<TRect> Rects;  // one per tab, in client coordinates (not raised)
  int Rows = 1;              // rows (columns on the sides), at least one
  int FirstVisible = 0;      // the first tab a single scrolled row shows
  bool Arrows = false;       // a single row that does not fit scrolls with two arrows
  TRect BackArrow;           // scrolls towards the first tab
  TRect NextArrow;           // scrolls towards the last
  TRect TabArea;             // tabs are clipped to it (the row without the arrows)
  TRect Pane;                // the framed pane (tsTabs) or the area off the buttons
};

// The classic metrics: tabs start 2 pixels in from the pane's ends and 2 off the
// outer edge, so the selected tab can rise 2 pixels; the page area lies 4 pixels
// inside the pane's frame; buttons keep 3 pixels between them.
inline constexpr int kTabEdge = 2;
inline constexpr int kPageInset = 4;
inline constexpr int kButtonGap = 3;
inline constexpr int kTabArrowSize = 16;

TTabLayout LayoutTabs(const TTabLayoutInput& input);
// The insets of the page area inside the control for a layout (TCM_ADJUSTRECT).
TRect PageInsets(TTabPosition position, TTabStyle style, int rows, int itemHeight);

// One tab as the tab window keeps it.
struct TTabItem {
  String Text;
  int Image = -1;
  LPARAM Data = 0;
  DWORD State = 0;
  int TextWidth = -1;  // measured caption width, -1 until measured in the current font
};

}  // namespace detail

class TCustomTabControl : public TCustomControl {
 public:
  explicit TCustomTabControl(TComponent* AOwner);
  ~TCustomTabControl() override;

  // --- asked through the window (TCM_*)
  // The tab under a client point, -1 for none.
  int IndexOfTabAt(int x, int y);
  // The rectangle of a tab in client coordinates; empty for a bad index.
  TRect TabRect(int index);
  int RowCount();
  // The area the pages take (the client rectangle less the tabs and the pane's frame).
  TRect DisplayRect();
  // Scrolls a single row of tabs that does not fit by `delta` tabs.
  void ScrollTabs(int delta);

  // --- properties
  TStrings* Tabs() const { return FTabs.get(); }
  void SetTabs(TStrings* value);
  // The selected tab, -1 for none; set in code it raises no events, and
  // indexes below -1 or past the tabs change nothing.
  int TabIndex();
  void SetTabIndex(int value);
  TTabPosition TabPosition() const { return FTabPosition; }
  void SetTabPosition(TTabPosition value);
  TTabStyle Style() const { return FStyle; }
  void SetStyle(TTabStyle value);
  bool MultiLine() const { return FMultiLine; }
  void SetMultiLine(bool value);
  // Fixed tab sizes, 0: from the caption and the font. The setters refuse
  // values outside 0..32767 (the size travels as two 16-bit halves).
  int TabHeight() const { return FTabHeight; }
  void SetTabHeight(int value);
  int TabWidth() const { return FTabWidth; }
  void SetTabWidth(int value);
  bool HotTrack() const { return FHotTrack; }
  void SetHotTrack(bool value);
  bool OwnerDraw() const { return FOwnerDraw; }
  void SetOwnerDraw(bool value);
  bool RaggedRight() const { return FRaggedRight; }
  void SetRaggedRight(bool value);
  // Kept and streamed; rows stay in place.
  bool ScrollOpposite() const { return FScrollOpposite; }
  void SetScrollOpposite(bool value) { FScrollOpposite = value; }
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* value);

  void Dispatch(TMessage& message) override;
  void AdjustClientRect(TRect& rect) override;
  void Notification(TComponent* component, TOperation operation) override;
  void Loaded() override;

  TNotifyEvent OnChange;
  TTabChangingEvent OnChanging;
  TDrawTabEvent OnDrawTab;
  TTabGetImageEvent OnGetImageIndex;

 protected:
  friend class TTabStrings;
  // Whether the selection may change now (OnChanging); the TCN_SELCHANGING answer.
  virtual bool CanChange();
  // The selection changed by the user (OnChange).
  virtual void Change();
  // Owner drawing of one tab's content (OnDrawTab); the canvas draws on the tab.
  virtual void DrawTab(int tabIndex, const TRect& rect, bool active);
  // The image of a tab: its index by default, as OnGetImageIndex answers.
  virtual int GetImageIndex(int tabIndex);
  // Gives every tab its image again.
  void UpdateTabImages();
  // The tab strings changed (count, order or text): the pages move.
  virtual void TabsChanged();
  void Paint() override;
  void CreateParams(TCreateParams& params) override;
  void Resize() override;
  void FontChanged(TObject* sender) override;
  bool WantsKey(WORD key) const override;
  void KeyDown(WORD& key, TShiftState shift) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseLeave() override;
  // Sends a message through the window (every link of its procedure chain and
  // WindowProc see it), or performs it while there is no window.
  LRESULT AskTabs(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);

  // --- the tab window: the TCM_* answers and the user's selection
  bool TabWindowMessage(TMessage& m);
  // The tab under a point by the window's own layout (the click and hot-tracking test).
  int TabAtPoint(TPoint p);
  // The user picks a tab: TCN_SELCHANGING (refusable), the selection, TCN_SELCHANGE.
  // False when it was refused or the control went away meanwhile.
  bool SelectTabByUser(int index);
  // Sends a WM_NOTIFY for this control to its parent (reflected back as CN_NOTIFY).
  LRESULT Notify(UINT code);
  void CNNotify(TMessage& m);
  void CNDrawItem(TMessage& m);
  const detail::TTabLayout& Layout();
  void LayoutChanged();
  void MakeTabVisible(int index);
  int ItemHeight();
  void DrawOneTab(HDC dc, int index, const TRect& rect, bool selected);
  void DrawTabContent(HDC dc, int index, TRect content, bool selected);

  std::unique_ptr<TStrings> FTabs;
  std::vector<detail::TTabItem> FItems;
  int FCurSel = -1;
  int FHotIndex = -1;
  int FFirstVisible = 0;
  int FItemWidth = 0;   // TCM_SETITEMSIZE
  int FItemHeight = 0;
  int FPadX = 6;        // TCM_SETPADDING
  int FPadY = 2;
  bool FLayoutValid = false;
  detail::TTabLayout FLayout;

  TTabPosition FTabPosition = tpTop;
  TTabStyle FStyle = tsTabs;
  bool FMultiLine = false;
  int FTabHeight = 0;
  int FTabWidth = 0;
  bool FHotTrack = false;
  bool FOwnerDraw = false;
  bool FRaggedRight = false;
  bool FScrollOpposite = false;
  TCustomImageList* FImages = nullptr;
  std::unique_ptr<TChangeLink> FImageChangeLink;
  bool FUpdatingTabs = false;
};

class TTabControl : public TCustomTabControl {
 public:
  explicit TTabControl(TComponent* AOwner) : TCustomTabControl(AOwner) {}
};

// One page of a page control: a container whose tab shows its Caption.
class TTabSheet : public TWinControl {
 public:
  explicit TTabSheet(TComponent* AOwner);
  ~TTabSheet() override;

  TPageControl* PageControl() const { return FPageControl; }
  void SetPageControl(TPageControl* value);
  // The page's place among the pages; -1 outside a page control. The setter clamps.
  int PageIndex() const;
  void SetPageIndex(int value);
  // The page's tab among the shown tabs; -1 when its tab is hidden.
  int TabIndex() const;
  bool TabVisible() const { return FTabVisible; }
  void SetTabVisible(bool value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int value);
  bool Highlighted() const { return FHighlighted; }
  void SetHighlighted(bool value);

  void SetParent(TWinControl* value) override;

  // Raised when the page becomes the active page and when it stops being it.
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;

 protected:
  friend class TPageControl;
  void TextChanged() override;

  TPageControl* FPageControl = nullptr;
  bool FTabVisible = true;
  int FImageIndex = 0;
  bool FHighlighted = false;
};

class TPageControl : public TCustomTabControl {
 public:
  explicit TPageControl(TComponent* AOwner);
  ~TPageControl() override;

  int PageCount() const { return int(FPages.size()); }
  // The page at an index; EListError "List index out of bounds (n)" for a bad one.
  TTabSheet* Pages(int index) const;
  TTabSheet* ActivePage() const { return FActivePage; }
  // Shows a page of this control (others are refused); no change events.
  void SetActivePage(TTabSheet* page);
  int ActivePageIndex() const;
  void SetActivePageIndex(int value);
  // The next (or previous) page after `current`, wrapping; with checkTabVisible
  // only pages with a visible tab count. nullptr when there is none.
  TTabSheet* FindNextPage(TTabSheet* current, bool goForward, bool checkTabVisible) const;
  // Moves to the next or previous page as the user would: OnChanging may refuse,
  // OnChange follows.
  void SelectNextPage(bool goForward, bool checkTabVisible = true);
  // The page of a tab, nullptr for a bad index.
  TTabSheet* PageForTab(int tabIndex) const;

  void GetChildren(const TGetChildProc& proc, TComponent* root) override;
  void Dispatch(TMessage& message) override;
  void Loaded() override;

 protected:
  friend class TTabSheet;
  void Change() override;
  int GetImageIndex(int tabIndex) override;
  void InsertPage(TTabSheet* page);
  void RemovePage(TTabSheet* page);
  void MovePage(TTabSheet* page, int index);
  // Rebuilds the tabs from the pages with a visible tab, keeping the active one selected.
  void UpdateTabs();
  void ChangeActivePage(TTabSheet* page);
  void CMDialogKey(TMessage& m);
  void CMDialogChar(TMessage& m);

  std::vector<TTabSheet*> FPages;
  TTabSheet* FActivePage = nullptr;
};

// Registers the tab and page control classes (called by the visual classes' registration).
void RegisterTabControlClasses();

}  // namespace qx
