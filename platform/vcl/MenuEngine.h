// The menu engine behind TPopupMenu and TMainMenu (internal to the component
// framework): measuring and placing menu levels, the "#32768" window of one open
// level, the modal menu loop, and the layout of the plain menu bar.
#pragma once

#include <memory>
#include <vector>

#include "platform/vcl/Menus.h"

namespace qx::detail {

// The numbers of the plain menu look (pixels).
inline constexpr int kMenuPadding = 2;        // above the first and below the last item
inline constexpr int kMenuLineHeight = 8;     // a separator
inline constexpr int kMenuTextMargin = 6;     // added to the text height of an item
inline constexpr int kMenuGlyphColumn = 22;   // check mark or image column (at least)
inline constexpr int kMenuShortCutGap = 16;   // between the caption and its shortcut
inline constexpr int kMenuArrowColumn = 20;   // submenu arrow column, right of the shortcut
inline constexpr int kMenuBarBreakGap = 4;    // before a column that starts with mbBarBreak
inline constexpr int kSubmenuOverlap = 3;     // a submenu overlaps its parent level by this much
inline constexpr int kMenuBarItemPadding = 7; // left and right of a bar item's caption
inline constexpr UINT_PTR kSubmenuTimer = 0x5101;

// One visible item of a level and its rectangle in the level window's client area.
struct TMenuEntry {
  TMenuItem* Item = nullptr;
  TRect Rect;
};

struct TMenuLayout {
  std::vector<TMenuEntry> Entries;
  TSize Client;   // the client area that holds them
};

// The font menus are measured and drawn in.
void PrepareMenuFont(TFont* font, bool defaultItem);
// Size of one item as the plain look measures it, then as OnMeasureItem leaves it
// for an owner-drawn menu.
TSize MeasureMenuItem(TMenuItem* item, TCanvas* canvas);
// The visible items of parent laid out in columns (a Break starts one), mirrored
// for a right-to-left menu.
TMenuLayout MeasureMenuLevel(TMenuItem* parent, TCanvas* canvas);

// Where a level of this size goes, inside the work area:
// - a popup at a point (left-aligned; paRight and right-to-left: the point is its
//   right edge), flipped upward at the bottom and leftward at the right edge;
// - a submenu beside its item, on the side of the reading direction, flipped to the
//   other side at the work-area edge and moved up at the bottom;
// - a bar popup below its bar item, above it when there is no room below.
TRect PlacePopup(TPoint at, TSize size, TPopupAlignment alignment, bool rightToLeft, const TRect& work);
TRect PlaceSubmenu(const TRect& parentWindow, const TRect& itemScreen, TSize size, bool rightToLeft,
                   const TRect& work);
TRect PlaceBarPopup(const TRect& barItemScreen, TSize size, bool rightToLeft, const TRect& work);
// The work area of the monitor nearest to a point.
TRect MenuWorkArea(TPoint at);

class TMenuTracker;

// One open level: a window of class "#32768" showing the visible items of Parent.
// It paints itself through the classic messages (WM_NCPAINT, WM_ERASEBKGND,
// WM_PAINT, WM_PRINTCLIENT) and draws changed items at once through its own DC,
// so an owner-drawn item is drawn at first show and on every selection change
// whether the window is layered or not.
class TMenuLevel {
 public:
  TMenuLevel(TMenuTracker& tracker, TMenuItem* parent, bool byKeyboard);
  ~TMenuLevel();
  TMenuLevel(const TMenuLevel&) = delete;
  TMenuLevel& operator=(const TMenuLevel&) = delete;

  // Creates the window at these screen bounds and shows it without activation.
  bool Open(const TRect& bounds);
  HWND Window() const { return FWindow; }
  bool Alive() const { return IsWindow(FWindow) != FALSE; }
  TMenuItem* Parent() const { return FParent; }
  // The size the window needs (frame included).
  TSize WindowSize() const;
  const std::vector<TMenuEntry>& Entries() const { return FLayout.Entries; }
  int Selected() const { return FSelected; }
  TMenuItem* SelectedItem() const;
  // Selects an entry (-1: none) and draws the two items that changed.
  void Select(int index);
  // The entry under a screen point (-1: none; separators count as none).
  int EntryAt(TPoint screen) const;
  bool Contains(TPoint screen) const;
  TRect EntryScreenRect(int index) const;
  TRect ScreenBounds() const;
  bool Painted() const { return FPainted; }

 private:
  LRESULT Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void DrawEntries(HDC dc, int only);
  TOwnerDrawState StateOf(int index) const;

  TMenuTracker& FTracker;
  TMenuItem* FParent;
  bool FByKeyboard;
  TMenuLayout FLayout;
  HWND FWindow = nullptr;
  int FSelected = -1;
  bool FPainted = false;
  std::shared_ptr<TMenuLevel*> FSelf;   // the window procedure's way back here, cleared first
};

// The layout of a form's plain menu bar: one rectangle per visible top-level item,
// relative to the bar's top-left corner, wrapping into rows of SM_CYMENU.
struct TMenuBarLayout {
  std::vector<TMenuEntry> Entries;
  int Height = 0;
};
TMenuBarLayout MeasureMenuBar(TMenu* menu, int width);
// The form whose window this is, when it shows a plain menu bar.
TMainMenu* MenuOfBarWindow(HWND window);

// The modal loop of one open menu: a popup menu, or a form's menu bar with the
// popup of its selected item.
class TMenuTracker {
 public:
  // owner: the window that hears WM_ENTERMENULOOP, WM_INITMENUPOPUP,
  // WM_MENUSELECT and WM_EXITMENULOOP.
  TMenuTracker(TMenu* menu, HWND owner);
  ~TMenuTracker();
  TMenuTracker(const TMenuTracker&) = delete;
  TMenuTracker& operator=(const TMenuTracker&) = delete;

  // Shows the menu at a screen point and runs the loop until it closes; the chosen item or nullptr.
  TMenuItem* RunPopup(TPoint at, TPopupAlignment alignment);
  // Runs the loop of a form's bar: item `start` selected, its popup open when
  // openPopup (with its first item selected when byKeyboard).
  TMenuItem* RunBar(HWND form, int start, bool openPopup, bool byKeyboard);

  // Ends the loop with nothing chosen.
  void Cancel();
  bool Running() const { return FRunning && !FDone; }
  const std::vector<std::unique_ptr<TMenuLevel>>& Levels() const { return FLevels; }
  // The bar item selected while a bar loop runs (-1: none) and whether its popup is open.
  int BarSelected() const { return FBarIndex; }
  HWND BarWindow() const { return FBar; }

  // From the level windows.
  void OnHoverTimer(TMenuLevel* level);
  void OnLevelSelected(TMenuLevel* level, int index);

 private:
  TMenuItem* Loop();
  bool Filter(const MSG& msg);
  void OnMouse(const MSG& msg);
  void OnKey(WPARAM key);
  void OnChar(char16_t ch);
  bool OpenSubmenu(int depth, bool byKeyboard);
  void CloseLevelsFrom(size_t depth);
  int DepthOf(const TMenuLevel* level) const;
  void Choose(TMenuItem* item);
  void MoveSelection(TMenuLevel* level, int step);
  // Bar mode
  void SelectBar(int index, bool openPopup, bool byKeyboard);
  int BarEntryAt(TPoint screen) const;
  TRect BarEntryScreenRect(int index) const;
  void RepaintBar();
  void Notify(UINT message, WPARAM wParam, LPARAM lParam);

  TMenu* FMenu;
  HWND FOwner;
  HWND FBar = nullptr;
  int FBarIndex = -1;
  TMenuBarLayout FBarLayout;
  TPoint FAt;
  TPopupAlignment FAlignment = paLeft;
  bool FRunning = false;
  bool FDone = false;
  bool FByKeyboard = false;
  TMenuItem* FChosen = nullptr;
  std::vector<std::unique_ptr<TMenuLevel>> FLevels;
  TMenuLevel* FHoverLevel = nullptr;   // the level whose selected item opens after the hover delay
  std::shared_ptr<bool> FAlive;
};

// The loop that runs now (nullptr when no menu is open).
TMenuTracker* ActiveMenuTracker();

}  // namespace qx::detail
