// The modal menu loop: a popup menu or a form's menu bar with its popups. The
// loop holds the pointer (capture on its first window, plus the display grab),
// reads input before it is dispatched (pointer, arrows, Enter, Esc, mnemonics),
// opens submenus after the hover delay, closes on an outside press, WM_CANCELMODE
// and deactivation, and tells its owner window what happens.
#include <algorithm>

#include "platform/vcl/MenuEngine.h"
#include "platform/win/MenuBarFrame.h"
#include "platform/win/PopupMenuWindow.h"

namespace qx {

namespace {

// The one tracker that is running; RunPopup and RunBar set it and refuse to start while it is set.
// Loop's close and the destructor clear it, so only one menu loop runs at a time.
detail::TMenuTracker* gTracker = nullptr;
// When true, a press outside the menu only closes it and is not replayed to where it was made.
bool gEatsOutsideClick = false;

// An item counts as having a submenu only if at least one child is visible. An item whose children
// are all hidden acts as a command everywhere in the loop.
bool HasVisibleItems(TMenuItem* item) {
  for (int i = 0; i < item->Count(); ++i)
    if (item->Items(i)->Visible()) return true;
  return false;
}

// Integer midpoint; it picks the monitor whose work area a popup is placed in.
TPoint Center(const TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

// Separators and disabled items are skipped when arrows move the selection.
bool Selectable(TMenuItem* item) { return !item->IsLine() && item->Enabled(); }

// 400 ms is the starting value and the system setting replaces it. Zero means a hovered submenu
// opens at once (see OnMouse).
UINT MenuDelay() {
  UINT delay = 400;
  SystemParametersInfo(SPI_GETMENUSHOWDELAY, 0, &delay, 0);
  return delay;
}

// Covers both client and non-client pointer messages. The wheel messages fall in the client range,
// and Filter swallows them without acting on them.
bool IsMouseMessage(UINT m) {
  return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCXBUTTONDBLCLK);
}

// 1 is left, 2 right and 3 middle. Double clicks count as presses. Moves, releases and X buttons
// give 0.
int ButtonOf(UINT m) {
  switch (m) {
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_NCLBUTTONDOWN: case WM_NCLBUTTONDBLCLK: return 1;
    case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK: case WM_NCRBUTTONDOWN: case WM_NCRBUTTONDBLCLK: return 2;
    case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK: case WM_NCMBUTTONDOWN: case WM_NCMBUTTONDBLCLK: return 3;
    default: return 0;
  }
}

// X button releases are not counted as button ups.
bool IsButtonUp(UINT m) {
  return m == WM_LBUTTONUP || m == WM_RBUTTONUP || m == WM_MBUTTONUP || m == WM_NCLBUTTONUP ||
         m == WM_NCRBUTTONUP || m == WM_NCMBUTTONUP;
}

}  // namespace

namespace detail {

// Used by the public functions below (EndMenu, PopupMenuWindows) to reach the running loop.
TMenuTracker* ActiveMenuTracker() { return gTracker; }

// FAlive is shared with callers that keep a copy across owner notifications. The destructor sets
// it to false, so a caller can tell that the tracker was destroyed inside a handler.
TMenuTracker::TMenuTracker(TMenu* menu, HWND owner) : FMenu(menu), FOwner(owner), FAlive(std::make_shared<bool>(true)) {}

TMenuTracker::~TMenuTracker() {
  *FAlive = false;
  if (gTracker == this) gTracker = nullptr;
}

// SendMessage runs the owner's handler before returning, and the handler may change or free menu
// items or end the tracker. For that reason callers recheck FAlive, FDone and IsLiveObject after
// each Notify.
void TMenuTracker::Notify(UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsWindow(FOwner)) SendMessage(FOwner, message, wParam, lParam);
}

// FDone makes this run only once. It only hides the level windows; the levels themselves are
// destroyed when Loop closes with CloseLevelsFrom(0).
void TMenuTracker::Cancel() {
  if (FDone) return;
  FDone = true;
  for (auto& level : FLevels)
    if (level->Alive()) ShowWindow(level->Window(), SW_HIDE);
  // Wake the loop in case this came from outside it.
  PostMessage(nullptr, WM_NULL, 0, 0);
}

// Only records the item and ends the loop. The item is clicked by BuiltInPopup after the tracker
// is gone.
void TMenuTracker::Choose(TMenuItem* item) {
  FChosen = item;
  Cancel();
}

// Returns -1 for a level that is no longer open. Callers use it after calls whose handlers may
// have closed levels.
int TMenuTracker::DepthOf(const TMenuLevel* level) const {
  for (size_t i = 0; i < FLevels.size(); ++i)
    if (FLevels[i].get() == level) return int(i);
  return -1;
}

// Pops the deepest level first: with three levels and depth 1, level 2 closes, then level 1, and
// level 0 is left. FHoverLevel is cleared so that a pending hover timer of a destroyed level is
// ignored. reset runs the level destructor, which destroys its window.
void TMenuTracker::CloseLevelsFrom(size_t depth) {
  while (FLevels.size() > depth) {
    std::unique_ptr<TMenuLevel> level = std::move(FLevels.back());
    FLevels.pop_back();
    if (FHoverLevel == level.get()) FHoverLevel = nullptr;
    level.reset();
  }
}

void TMenuTracker::OnLevelSelected(TMenuLevel* level, int index) {
  // Deselecting (index -1) sends no WM_MENUSELECT.
  if (index < 0) return;
  TMenuItem* item = level->Entries()[size_t(index)].Item;
  const bool popup = HasVisibleItems(item);
  UINT flags = MF_HILITE;
  if (popup) flags |= MF_POPUP;
  if (!item->Enabled()) flags |= MF_DISABLED | MF_GRAYED;
  if (item->Checked()) flags |= MF_CHECKED;
  if (item->IsOwnerDraw()) flags |= MF_OWNERDRAW;
  if (!FByKeyboard) flags |= MF_MOUSESELECT;
  // Submenu items are named by their place in the parent, commands by their number.
  WORD id = popup ? WORD(level->Parent()->IndexOf(item)) : item->Command();
  // lParam carries the parent item's Command as the menu identifier.
  Notify(WM_MENUSELECT, MAKEWPARAM(id, flags), LPARAM(level->Parent()->Command()));
}

// Opens the submenu of the item selected in level `depth`.
bool TMenuTracker::OpenSubmenu(int depth, bool byKeyboard) {
  // Returns true when the submenu is open afterwards, including when it was already open.
  if (depth < 0 || depth >= int(FLevels.size())) return false;
  TMenuLevel* parent = FLevels[size_t(depth)].get();
  TMenuItem* item = parent->SelectedItem();
  if (!item || !item->Enabled() || !HasVisibleItems(item)) return false;
  // The submenu of this same item is already open: it is kept and no new WM_INITMENUPOPUP is sent.
  if (depth + 1 < int(FLevels.size()) && FLevels[size_t(depth) + 1]->Parent() == item) return true;
  CloseLevelsFrom(size_t(depth) + 1);
  // WM_INITMENUPOPUP lets the owner change the items before they are measured. Afterwards the
  // tracker must still exist, must not be cancelled, the item must still exist and no level may
  // have been added or removed in the meantime.
  auto alive = FAlive;
  Notify(WM_INITMENUPOPUP, WPARAM(item->Command()), MAKELPARAM(parent->Parent()->IndexOf(item), 0));
  if (!*alive || FDone || !IsLiveObject(item) || int(FLevels.size()) != depth + 1) return false;
  // The level measures its items in its constructor, so it sees any changes the owner made during
  // WM_INITMENUPOPUP.
  auto level = std::make_unique<TMenuLevel>(*this, item, byKeyboard);
  const TRect itemRect = parent->EntryScreenRect(parent->Selected());
  const TRect bounds = PlaceSubmenu(parent->ScreenBounds(), itemRect, level->WindowSize(), item->IsRightToLeft(),
                                    MenuWorkArea(Center(itemRect)));
  TMenuLevel* raw = level.get();
  // Pushed before Open, so the level is already in FLevels while its window is created and first
  // painted.
  FLevels.push_back(std::move(level));
  if (!raw->Open(bounds) || !*alive) return false;
  // A submenu opened by keyboard starts on its first selectable item. DepthOf checks that handlers
  // run during Open did not close it.
  if (byKeyboard && DepthOf(raw) >= 0) MoveSelection(raw, 1);
  return true;
}

// Moves the selection with wraparound and skips entries that cannot be selected. With no
// selection, step 1 lands on the first selectable entry and step -1 on the last. With no
// selectable entry the selection stays as it is, after at most n tries.
void TMenuTracker::MoveSelection(TMenuLevel* level, int step) {
  const auto& entries = level->Entries();
  const int n = int(entries.size());
  if (n == 0) return;
  int i = level->Selected();
  if (i < 0) i = step > 0 ? -1 : n;
  for (int k = 0; k < n; ++k) {
    // The double modulo keeps negative values in range. With n = 5, i = 0 and step -1, ((-1) % 5 +
    // 5) % 5 gives 4, the last entry.
    i = ((i + step) % n + n) % n;
    if (Selectable(entries[size_t(i)].Item)) {
      level->Select(i);
      return;
    }
  }
}

void TMenuTracker::OnHoverTimer(TMenuLevel* level) {
  // Only the level that armed the timer may open a submenu. A stale timer, or one of a level that
  // has since closed, does nothing.
  if (FDone || level != FHoverLevel) return;
  FHoverLevel = nullptr;
  OpenSubmenu(DepthOf(level), false);
}

// --- the bar

int TMenuTracker::BarEntryAt(TPoint screen) const {
  // Returns the first bar entry whose screen rectangle holds the point, or -1.
  for (size_t i = 0; i < FBarLayout.Entries.size(); ++i)
    if (BarEntryScreenRect(int(i)).Contains(screen)) return int(i);
  return -1;
}

TRect TMenuTracker::BarEntryScreenRect(int index) const {
  RECT bar;
  // Layout rectangles are offset by the top-left of the bar rectangle. An empty rectangle comes
  // back for a bad index or when the bar rectangle cannot be read.
  if (index < 0 || index >= int(FBarLayout.Entries.size()) || !GetMenuBarRect(FBar, &bar)) return TRect();
  TRect r = FBarLayout.Entries[size_t(index)].Rect;
  return Rect(r.Left + bar.Left, r.Top + bar.Top, r.Right + bar.Left, r.Bottom + bar.Top);
}

void TMenuTracker::RepaintBar() {
  // The bar is repainted so that the FBarIndex highlight shows.
  if (IsWindow(FBar)) DrawMenuBar(FBar);
}

void TMenuTracker::SelectBar(int index, bool openPopup, bool byKeyboard) {
  const int n = int(FBarLayout.Entries.size());
  if (n == 0) return;
  // The index wraps, so Right on the last entry selects the first. With n = 4, index 4 becomes 0
  // and index -1 becomes 3.
  index = (index % n + n) % n;
  const bool isOpen = !FLevels.empty();
  // The same entry with its popup already in the wanted state is a no-op. Otherwise any open popup
  // closes before the switch.
  if (index == FBarIndex && isOpen == openPopup) return;
  CloseLevelsFrom(0);
  FBarIndex = index;
  RepaintBar();
  TMenuItem* item = FBarLayout.Entries[size_t(index)].Item;
  const bool popup = HasVisibleItems(item);
  UINT flags = MF_HILITE | (popup ? MF_POPUP : 0) | (item->Enabled() ? 0 : MF_DISABLED | MF_GRAYED) |
               (byKeyboard ? 0 : MF_MOUSESELECT);
  auto alive = FAlive;
  // lParam carries the Command of the root items.
  Notify(WM_MENUSELECT, MAKEWPARAM(popup ? WORD(index) : item->Command(), flags), LPARAM(FMenu->Items()->Command()));
  // Stops with the bar entry only highlighted when no popup was asked for, or when the entry is a
  // command or is disabled.
  if (!*alive || FDone || !openPopup || !popup || !item->Enabled() || !IsLiveObject(item)) return;
  Notify(WM_INITMENUPOPUP, WPARAM(item->Command()), MAKELPARAM(index, 0));
  // FLevels must still be empty; a handler may have opened a popup in the meantime.
  if (!*alive || FDone || !IsLiveObject(item) || !FLevels.empty()) return;
  auto level = std::make_unique<TMenuLevel>(*this, item, byKeyboard);
  const TRect barItem = BarEntryScreenRect(index);
  // The popup drops below the bar entry, or rises above it when there is no room below (see
  // PlaceBarPopup).
  const TRect bounds = PlaceBarPopup(barItem, level->WindowSize(), FMenu->IsRightToLeft(),
                                     MenuWorkArea(Center(barItem)));
  TMenuLevel* raw = level.get();
  FLevels.push_back(std::move(level));
  if (!raw->Open(bounds) || !*alive) return;
  if (byKeyboard && DepthOf(raw) >= 0) MoveSelection(raw, 1);
}

// --- input

void TMenuTracker::OnMouse(const MSG& msg) {
  const TPoint pt = msg.pt;
  const UINT m = msg.message;
  const bool move = m == WM_MOUSEMOVE || m == WM_NCMOUSEMOVE;
  const int button = ButtonOf(m);
  const bool up = IsButtonUp(m);
  int depth = -1;
  // Searches from the deepest level up, because a submenu overlaps its parent and the topmost
  // window must get the pointer.
  for (int d = int(FLevels.size()) - 1; d >= 0; --d)
    if (FLevels[size_t(d)]->Contains(pt)) {
      depth = d;
      break;
    }
  if (depth >= 0) {
    TMenuLevel* level = FLevels[size_t(depth)].get();
    const int index = level->EntryAt(pt);
    TMenuItem* item = index >= 0 ? level->Entries()[size_t(index)].Item : nullptr;
    if (move) {
      FByKeyboard = false;
      if (index < 0) {
        // Over a separator or padding, only the deepest level drops its highlight. A parent keeps
        // the item whose submenu is open.
        if (int(FLevels.size()) == depth + 1) level->Select(-1);
        return;
      }
      if (index != level->Selected()) {
        // A new item closes the deeper levels and arms the hover timer. The timer's WM_TIMER
        // reaches this level's Proc, which calls OnHoverTimer. The delay is at least 10 ms.
        CloseLevelsFrom(size_t(depth) + 1);
        level->Select(index);
        // Select notifies the owner, who may cancel the menu or close this level.
        if (FDone || DepthOf(level) < 0) return;
        if (HasVisibleItems(item) && item->Enabled()) {
          FHoverLevel = level;
          if (const UINT delay = MenuDelay(); delay == 0) OnHoverTimer(level);
          else SetTimer(level->Window(), kSubmenuTimer, std::max<UINT>(delay, 10));
        }
      } else {
        // Back on the item whose submenu is open: the deeper levels beyond it close.
        CloseLevelsFrom(size_t(depth) + 2);
        // The open submenu stays, but nothing in it is highlighted any more.
        if (depth + 1 < int(FLevels.size())) FLevels[size_t(depth) + 1]->Select(-1);
      }
    } else if (button) {
      // A press on a submenu item opens it at once, without the hover delay. The timer is killed
      // so that it does not open the submenu again.
      if (item && HasVisibleItems(item)) {
        if (level->Selected() != index) {
          CloseLevelsFrom(size_t(depth) + 1);
          level->Select(index);
        }
        if (!FDone && DepthOf(level) >= 0) {
          KillTimer(level->Window(), kSubmenuTimer);
          FHoverLevel = nullptr;
          OpenSubmenu(depth, false);
        }
      }
    } else if (up) {
      // Only the release chooses, and only on the selected, enabled command item. A release over a
      // separator, a disabled item or a submenu item does nothing.
      if (item && index == level->Selected() && !HasVisibleItems(item) && item->Enabled()) Choose(item);
    }
    return;
  }
  if (FBar) {
    const int b = BarEntryAt(pt);
    if (b >= 0) {
      // Moving over the bar switches entries only while a popup is open.
      if (move && b != FBarIndex && !FLevels.empty()) SelectBar(b, true, false);
      if (button == 1) {
        TMenuItem* item = FBarLayout.Entries[size_t(b)].Item;
        // A left press on the entry whose popup is open closes the whole menu. A press on a
        // command entry chooses it, and a press on any other entry opens its popup.
        if (b == FBarIndex && !FLevels.empty()) Cancel();
        else if (!HasVisibleItems(item) && item->Enabled()) Choose(item);
        else SelectBar(b, true, false);
      }
      return;
    }
  }
  if (button) {
    // A press outside the menu closes it; the press goes on to where it was
    // made unless menus eat it.
    Cancel();
    if (!gEatsOutsideClick) ReplayPointerPress(pt, button);
    return;
  }
  // The pointer is outside every level and the bar. A highlighted command item in the deepest
  // level loses its highlight, but an item whose submenu is open keeps it.
  if (move && !FLevels.empty()) {
    TMenuLevel* last = FLevels.back().get();
    if (last->Selected() >= 0 && !HasVisibleItems(last->SelectedItem())) last->Select(-1);
  }
}

void TMenuTracker::OnKey(WPARAM key) {
  FByKeyboard = true;
  // Keys act on the deepest open level; with no level open they act on the bar.
  TMenuLevel* level = FLevels.empty() ? nullptr : FLevels.back().get();
  const bool rtl = FMenu->IsRightToLeft();
  // In right-to-left menus, submenus open to the left. Swapping the keys lets the physical Left
  // key open them and Right close them.
  if (rtl && (key == VK_LEFT || key == VK_RIGHT)) key = key == VK_LEFT ? VK_RIGHT : VK_LEFT;
  // Any key cancels a pending hover opening.
  if (level) {
    KillTimer(level->Window(), kSubmenuTimer);
    FHoverLevel = nullptr;
  }
  switch (key) {
    case VK_UP:
    case VK_DOWN:
      if (level) MoveSelection(level, key == VK_DOWN ? 1 : -1);
      else if (FBar && key == VK_DOWN) SelectBar(FBarIndex, true, true);
      return;
    case VK_HOME:
    case VK_END:
      if (level) {
        // Clearing first lets MoveSelection land on the first (Home) or last (End) selectable
        // entry.
        level->Select(-1);
        MoveSelection(level, key == VK_HOME ? 1 : -1);
      }
      return;
    case VK_RIGHT:
      // Right opens the selected submenu. Otherwise it moves to the next bar entry, with a popup
      // only if one was open.
      if (level && level->SelectedItem() && HasVisibleItems(level->SelectedItem()) &&
          level->SelectedItem()->Enabled()) {
        OpenSubmenu(int(FLevels.size()) - 1, true);
      } else if (FBar) {
        SelectBar(FBarIndex + 1, !FLevels.empty(), true);
      }
      return;
    case VK_LEFT:
      // Left closes the deepest submenu. At the first popup level it moves to the previous bar
      // entry.
      if (FLevels.size() > 1) CloseLevelsFrom(FLevels.size() - 1);
      else if (FBar) SelectBar(FBarIndex - 1, !FLevels.empty(), true);
      return;
    case VK_RETURN:
    case VK_SPACE:
      // Space does nothing while a level is open; only Enter chooses there. On the bar, Space
      // works like Enter.
      if (key == VK_SPACE && level) return;
      if (level) {
        TMenuItem* item = level->SelectedItem();
        if (!item) return;
        if (HasVisibleItems(item)) OpenSubmenu(int(FLevels.size()) - 1, true);
        else if (item->Enabled()) Choose(item);
      } else if (FBar && FBarIndex >= 0) {
        TMenuItem* item = FBarLayout.Entries[size_t(FBarIndex)].Item;
        if (HasVisibleItems(item)) SelectBar(FBarIndex, true, true);
        else if (item->Enabled()) Choose(item);
      }
      return;
    case VK_ESCAPE:
      // One level at a time; the bar keeps its item selected when its popup closes.
      if (FLevels.size() > 1) CloseLevelsFrom(FLevels.size() - 1);
      else if (FLevels.size() == 1 && FBar) {
        CloseLevelsFrom(0);
        RepaintBar();
      } else Cancel();
      return;
    case VK_MENU:
    // Alt and F10 close the whole menu at once, whatever the depth.
    case VK_F10:
      Cancel();
      return;
    default:
      // Virtual key codes of letters and digits equal their upper-case ASCII codes, so these are
      // handled as mnemonics at key-down. Filter drops their WM_CHAR so they are not handled
      // twice.
      if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) OnChar(char16_t(key));
      return;
  }
}

// A mnemonic: one match chooses it (or opens its submenu); several cycle.
void TMenuTracker::OnChar(char16_t ch) {
  // Only ASCII lower-case letters are folded, by subtracting 32.
  if (ch >= u'a' && ch <= u'z') ch = char16_t(ch - 32);
  FByKeyboard = true;
  // With no popup open, mnemonics match the bar captions.
  if (FLevels.empty()) {
    if (!FBar) return;
    std::vector<int> matches;
    for (size_t i = 0; i < FBarLayout.Entries.size(); ++i)
      if (MenuMnemonic(FBarLayout.Entries[i].Item->Caption()) == ch) matches.push_back(int(i));
    if (matches.empty()) return;
    if (matches.size() == 1) {
      TMenuItem* item = FBarLayout.Entries[size_t(matches[0])].Item;
      if (!HasVisibleItems(item) && item->Enabled()) Choose(item);
      else SelectBar(matches[0], true, true);
      return;
    }
    // matches is in index order, so upper_bound finds the next match after the current one and
    // wraps to the first. With matches {1, 4, 6}: from 4 it goes to 6, from 6 to 1, and from -1 to
    // 1. Cycling only selects; it does not open.
    auto next = std::upper_bound(matches.begin(), matches.end(), FBarIndex);
    SelectBar(next == matches.end() ? matches[0] : *next, false, true);
    return;
  }
  TMenuLevel* level = FLevels.back().get();
  std::vector<int> matches;
  for (size_t i = 0; i < level->Entries().size(); ++i) {
    TMenuItem* item = level->Entries()[i].Item;
    // Separators never match, but disabled items can. A single disabled match is only selected,
    // because Choose needs an enabled item.
    if (!item->IsLine() && MenuMnemonic(item->Caption()) == ch) matches.push_back(int(i));
  }
  if (matches.empty()) return;
  if (matches.size() > 1) {
    auto next = std::upper_bound(matches.begin(), matches.end(), level->Selected());
    level->Select(next == matches.end() ? matches[0] : *next);
    return;
  }
  level->Select(matches[0]);
  // Select notifies the owner, who may end the menu or close this level.
  if (FDone || DepthOf(level) < 0) return;
  TMenuItem* item = level->SelectedItem();
  if (!item) return;
  if (HasVisibleItems(item)) OpenSubmenu(int(FLevels.size()) - 1, true);
  else if (item->Enabled()) Choose(item);
}

// Input of any window while the menu is open is the menu's; everything else is dispatched.
bool TMenuTracker::Filter(const MSG& msg) {
  const UINT m = msg.message;
  if (IsMouseMessage(m)) {
    // Wheel messages are swallowed without any effect on the menu.
    if (m != WM_MOUSEWHEEL && m != WM_MOUSEHWHEEL) OnMouse(msg);
    return true;
  }
  switch (m) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: OnKey(msg.wParam); return true;
    case WM_KEYUP:
    // Key releases are swallowed along with their key-downs.
    case WM_SYSKEYUP: return true;
    case WM_CHAR:
    case WM_SYSCHAR: {
      // Letters and digits were taken as keys; other characters are mnemonics here.
      const char16_t c = char16_t(msg.wParam);
      const bool ascii = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
      // Control characters below 0x20 are dropped.
      if (!ascii && c >= 0x20) OnChar(c >= u'a' && c <= u'z' ? char16_t(c - 32) : c);
      return true;
    }
    // Everything else, paint and timers included, is translated and dispatched as usual.
    default: return false;
  }
}

TMenuItem* TMenuTracker::Loop() {
  auto alive = FAlive;
  // The pointer is captured by the bar's form, or by the first popup level's window.
  HWND holder = FBar ? FBar : FLevels.empty() ? nullptr : FLevels.front()->Window();
  if (holder && !FDone) {
    SetCapture(holder);
    GrabMenuInput(holder);
  }
  while (!FDone) {
    // The loop ends when the menu object is gone, the bar's form is gone, or a popup loop has no
    // level open.
    if (!IsLiveObject(FMenu) || (FBar && !IsWindow(FBar)) || (!FBar && FLevels.empty())) {
      Cancel();
      break;
    }
    for (auto& level : FLevels)
      if (!level->Alive()) Cancel();
    // Another window took the pointer, or the bar's form was deactivated.
    if (holder && GetCapture() != holder) Cancel();
    // A bar menu ends as soon as its form stops being the active window.
    if (FBar && GetActiveWindow() != FBar) Cancel();
    if (FDone) break;
    MSG msg;
    const BOOL got = GetMessage(&msg, nullptr, 0, 0);
    // While it waits, GetMessage runs messages sent to this thread, and their handlers may destroy
    // the tracker.
    if (!*alive) return nullptr;
    if (got == 0) {
      // Quitting: the menu closes and the quit goes on to the outer loop.
      PostQuitMessage(int(msg.wParam));
      Cancel();
      break;
    }
    if (got < 0) {
      Cancel();
      break;
    }
    if (!IsLiveObject(FMenu)) {
      Cancel();
      break;
    }
    // Input the menu took is neither translated nor dispatched.
    if (Filter(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
    if (!*alive) return nullptr;
  }
  // Close: nothing of the menu is left when its owner hears that it closed.
  gTracker = nullptr;
  // FRunning goes false before the capture is released, so the WM_CAPTURECHANGED that follows does
  // not call Cancel again.
  FRunning = false;
  if (holder && GetCapture() == holder) ReleaseCapture();
  ReleaseMenuInput();
  CloseLevelsFrom(0);
  FBarIndex = -1;
  RepaintBar();
  // The chosen item is checked before the owner is notified, because the owner's handlers may free
  // it.
  TMenuItem* chosen = FChosen && IsLiveObject(FChosen) ? FChosen : nullptr;
  Notify(WM_MENUSELECT, MAKEWPARAM(0, kMenuClosedFlags), 0);
  // If the tracker was destroyed during that notice, the item checked just before is returned
  // without telling the owner about the exit.
  if (!*alive) return chosen;
  // wParam is TRUE for a popup and FALSE for the bar, the same as in WM_ENTERMENULOOP.
  Notify(WM_EXITMENULOOP, FBar ? FALSE : TRUE, 0);
  return chosen && IsLiveObject(chosen) ? chosen : nullptr;
}

// Returns the chosen item or nullptr, and nullptr at once if another menu is running.
TMenuItem* TMenuTracker::RunPopup(TPoint at, TPopupAlignment alignment) {
  if (gTracker) return nullptr;
  gTracker = this;
  FRunning = true;
  FAt = at;
  FAlignment = alignment;
  auto alive = FAlive;
  Notify(WM_ENTERMENULOOP, TRUE, 0);
  if (!*alive) return nullptr;
  TMenuItem* root = FMenu->Items();
  // A root with no visible items opens no level. Loop then finds FLevels empty and ends on its
  // first turn.
  if (!FDone && IsLiveObject(FMenu) && HasVisibleItems(root)) {
    Notify(WM_INITMENUPOPUP, WPARAM(root->Command()), 0);
    if (*alive && !FDone && IsLiveObject(FMenu)) {
      auto level = std::make_unique<TMenuLevel>(*this, FMenu->Items(), false);
      const TRect bounds =
          PlacePopup(at, level->WindowSize(), alignment, FMenu->IsRightToLeft(), MenuWorkArea(at));
      TMenuLevel* raw = level.get();
      FLevels.push_back(std::move(level));
      raw->Open(bounds);
    }
  }
  if (!*alive) return nullptr;
  return Loop();
}

// Fails before claiming gTracker if the form's bar rectangle cannot be read.
TMenuItem* TMenuTracker::RunBar(HWND form, int start, bool openPopup, bool byKeyboard) {
  if (gTracker) return nullptr;
  RECT bar;
  if (!GetMenuBarRect(form, &bar)) return nullptr;
  gTracker = this;
  FRunning = true;
  FBar = form;
  FByKeyboard = byKeyboard;
  // The bar is laid out for the width of the form's bar rectangle.
  FBarLayout = MeasureMenuBar(FMenu, bar.Right - bar.Left);
  auto alive = FAlive;
  Notify(WM_ENTERMENULOOP, FALSE, 0);
  if (!*alive) return nullptr;
  // start may be any integer, because SelectBar wraps it into range.
  if (!FDone) SelectBar(start, openPopup, byKeyboard);
  if (!*alive) return nullptr;
  return Loop();
}

}  // namespace detail

// --- the popup service and TPopupMenu::Popup

namespace {

void BuiltInPopup(TPopupMenu* menu, int x, int y) {
  // Another menu is already running: this call shows nothing and returns.
  if (detail::ActiveMenuTracker()) return;  // one menu at a time
  TMenuItem* chosen = nullptr;
  {
    detail::TMenuTracker tracker(menu, PopupListObj()->Window());
    chosen = tracker.RunPopup({x, y}, menu->Alignment());
  }
  if (IsLiveObject(menu) && menu->OnClose) menu->OnClose(menu);
  // The chosen item runs after the menu has gone.
  if (chosen && IsLiveObject(chosen)) chosen->Click();
}

TPopupMenuService& Service() {
  // Built once on first use; it starts as the built-in popup.
  static TPopupMenuService service = BuiltInPopup;
  return service;
}

}  // namespace

TPopupMenuService SetPopupMenuService(TPopupMenuService service) {
  TPopupMenuService old = Service();
  // An empty service restores the built-in one. The previous service is returned so that a caller
  // can put it back later.
  Service() = service ? std::move(service) : TPopupMenuService(BuiltInPopup);
  return old;
}

void TPopupMenu::Popup(int X, int Y) {
  TObject* self = this;
  // OnPopup may free the menu, so self is checked before the service runs.
  if (OnPopup) OnPopup(this);
  if (!IsLiveObject(self)) return;
  TPopupMenuService service = Service();
  if (service) service(this, X, Y);
}

HWND ActivePopupMenuWindow() {
  auto* tracker = detail::ActiveMenuTracker();
  // The deepest open level's window, or null when no menu or no level is open.
  if (!tracker || tracker->Levels().empty()) return nullptr;
  return tracker->Levels().back()->Window();
}

std::vector<HWND> PopupMenuWindows() {
  std::vector<HWND> windows;
  if (auto* tracker = detail::ActiveMenuTracker())
    for (const auto& level : tracker->Levels()) windows.push_back(level->Window());
  return windows;
}

void EndMenu() {
  // Only marks the loop as done and hides its windows. The loop finishes closing on its next turn.
  if (auto* tracker = detail::ActiveMenuTracker()) tracker->Cancel();
}

void ClosePopupMenuWindow() { EndMenu(); }

bool MenuEatsOutsideClick() { return gEatsOutsideClick; }
void SetMenuEatsOutsideClick(bool value) { gEatsOutsideClick = value; }

}  // namespace qx
