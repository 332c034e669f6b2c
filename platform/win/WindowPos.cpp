// Window positions: SetWindowPos with its messages and flags, z-order, showing,
// hiding, minimising, maximising and restoring, enabling, and the geometry
// calls (window and client rectangles, coordinate mapping, frame sizes).
#include <algorithm>

#include "platform/win/WindowSystem.h"

namespace qx {

using namespace detail;

namespace {

inline constexpr UINT kNoClientSize = 0x0800;  // WM_WINDOWPOSCHANGED: the client size did not change
inline constexpr UINT kNoClientMove = 0x1000;  // WM_WINDOWPOSCHANGED: the client did not move

// These values name no window, so SetWindowPos accepts them without a lookup.
bool IsSpecialInsertAfter(HWND h) {
  return h == HWND_TOP || h == HWND_BOTTOM || h == HWND_TOPMOST || h == HWND_NOTOPMOST;
}

// Keeps topmost windows before the others in the top-level z-order.
void NormaliseBands(std::vector<TWnd*>& z) {
  // The partition is stable, so the order inside each band is kept.
  std::stable_partition(z.begin(), z.end(), [](TWnd* t) { return (t->ExStyle & WS_EX_TOPMOST) != 0; });
}

// Works recursively, so windows owned by owned windows are lifted too. For example, [A, Owner, B]
// with B owned by Owner becomes [A, B, Owner].
void BringOwnedAbove(TWnd* owner, std::vector<TWnd*>& z) {
  // Owned windows stay above their owner: move them in front of it, keeping their order.
  std::vector<TWnd*> owned;
  for (TWnd* t : z) {
    if (t->Owner == owner->Handle) owned.push_back(t);
  }
  if (owned.empty()) return;
  for (TWnd* o : owned) z.erase(std::remove(z.begin(), z.end(), o), z.end());
  auto pos = std::find(z.begin(), z.end(), owner);
  z.insert(pos, owned.begin(), owned.end());
  for (TWnd* o : owned) BringOwnedAbove(o, z);
}

// Returns whether the order changed.
bool Restack(TWnd* w, HWND insertAfter, UINT flags) {
  // Works on a copy. The table changes only when the order really differs.
  std::vector<TWnd*> list = w->Parent ? w->Parent->Children : WindowTable().ZOrder();
  const std::vector<TWnd*> before = list;
  list.erase(std::remove(list.begin(), list.end(), w), list.end());
  bool top = IsTopLevel(w);
  // Only a top-level window gets or loses the topmost bit. A child simply goes to the front or the
  // back.
  if (insertAfter == HWND_TOPMOST) {
    if (top) w->ExStyle |= WS_EX_TOPMOST;
    list.insert(list.begin(), w);
  } else if (insertAfter == HWND_NOTOPMOST) {
    if (top) w->ExStyle &= ~WS_EX_TOPMOST;
    // Placed at the head of the non-topmost band, right below the last topmost window.
    auto pos = list.begin();
    while (pos != list.end() && ((*pos)->ExStyle & WS_EX_TOPMOST)) ++pos;
    list.insert(pos, w);
  } else if (insertAfter == HWND_BOTTOM) {
    if (top) w->ExStyle &= ~WS_EX_TOPMOST;
    list.push_back(w);
  } else if (insertAfter == HWND_TOP) {
    auto pos = list.begin();
    // A non-topmost top-level window can rise only to the top of its own band.
    if (top && !(w->ExStyle & WS_EX_TOPMOST)) {
      while (pos != list.end() && ((*pos)->ExStyle & WS_EX_TOPMOST)) ++pos;
    }
    list.insert(pos, w);
  } else {
    TWnd* after = Wnd(insertAfter);
    auto pos = std::find(list.begin(), list.end(), after);
    // If insertAfter is not in this list, for example because it belongs to another parent,
    // nothing changes.
    if (pos == list.end()) return false;
    list.insert(pos + 1, w);
  }
  if (top) {
    // Bands are sorted again after owned windows are lifted, because lifting can pull a window
    // across its band. Followers are then placed right below their owners.
    NormaliseBands(list);
    if (!(flags & SWP_NOOWNERZORDER)) BringOwnedAbove(w, list);
    NormaliseBands(list);
    KeepFollowersBelowOwners(list);
  }
  if (list == before) return false;
  if (w->Parent) {
    w->Parent->Children = std::move(list);
  } else {
    WindowTable().SetZOrder(std::move(list));
  }
  return true;
}

// Shifts the window-relative client rectangle by the window's position, so it shares the
// coordinates of Rect.
TRect ClientInParent(const TWnd* w) {
  TRect c = w->Client;
  c.Offset(w->Rect.Left, w->Rect.Top);
  return c;
}

// The parent-window-coordinate area of w's window rectangle (for invalidating what it uncovers).
TRegion AreaInParentWindow(const TWnd* w, const TRect& rect) {
  TRegion r(rect);
  // Adds the parent's client offset to get the parent's window coordinates. For example, a parent
  // client at (4,30) and a child rect (10,10,50,50) give (14,40,54,80).
  r.Offset(w->Parent->Client.Left, w->Parent->Client.Top);
  return r;
}

TNativeShowState StateOf(const TWnd* w) {
  // Hidden wins over minimised and maximised.
  if (!(w->Style & WS_VISIBLE)) return TNativeShowState::Hidden;
  if (w->Style & WS_MINIMIZE) return TNativeShowState::Minimized;
  if (w->Style & WS_MAXIMIZE) return TNativeShowState::Maximized;
  return TNativeShowState::Normal;
}

void ActivateOther(TWnd* leaving) {
  HWND candidate = nullptr;
  // The owner is preferred if it is visible, enabled and not minimised. Otherwise the top eligible
  // top-level window is used, skipping no-activate and tool windows. With no candidate, activation
  // is cleared.
  if (TWnd* o = Wnd(leaving->Owner)) {
    if ((o->Style & WS_VISIBLE) && !(o->Style & (WS_DISABLED | WS_MINIMIZE))) candidate = o->Handle;
  }
  if (!candidate) {
    for (TWnd* t : WindowTable().ZOrder()) {
      if (t == leaving || t->Destroying || !(t->Style & WS_VISIBLE) || (t->Style & (WS_DISABLED | WS_MINIMIZE))) continue;
      if (t->ExStyle & (WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW)) continue;
      candidate = t->Handle;
      break;
    }
  }
  if (candidate) {
    ActivateWindow(Wnd(candidate), WA_ACTIVE);
  } else {
    ActivateWindow(nullptr, WA_INACTIVE);
  }
}

}  // namespace

namespace detail {

TRect FrameInsets(DWORD style, DWORD exStyle) {
  // The thick frame wins over the dialog frame, which wins over the thin border. With, say, a
  // frame of 4 and a caption of 23, WS_OVERLAPPEDWINDOW gives insets {4,27,4,4}.
  int f = 0;
  if (style & WS_THICKFRAME) {
    f = GetSystemMetrics(SM_CXFRAME);
  } else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) {
    f = GetSystemMetrics(SM_CXDLGFRAME);
  } else if (style & WS_BORDER) {
    f = GetSystemMetrics(SM_CXBORDER);
  }
  TRect insets{f, f, f, f};
  if ((style & WS_CAPTION) == WS_CAPTION) {
    insets.Top += GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
  }
  if (exStyle & WS_EX_CLIENTEDGE) {
    int e = GetSystemMetrics(SM_CXEDGE);
    insets.Left += e;
    insets.Top += e;
    insets.Right += e;
    insets.Bottom += e;
  }
  return insets;
}

// The window procedure chooses the client area through WM_NCCALCSIZE. The result is made
// window-relative and clamped inside the window with right ≥ left and bottom ≥ top. For example,
// Rect (100,100,500,400) and an answer of (104,127,496,396) give Client (4,27,396,296).
void RecalcClient(TWnd* w, bool validParams) {
  HWND h = w->Handle;
  TRect client;
  if (validParams) {
    NCCALCSIZE_PARAMS params;
    params.rgrc[0] = w->Rect;
    params.rgrc[1] = w->Rect;
    params.rgrc[2] = ClientInParent(w);
    WINDOWPOS pos;
    pos.hwnd = h;
    pos.x = w->Rect.Left;
    pos.y = w->Rect.Top;
    pos.cx = w->Rect.Width();
    pos.cy = w->Rect.Height();
    params.lppos = &pos;
    SendTo(w, WM_NCCALCSIZE, TRUE, LPARAM(&params));
    client = params.rgrc[0];
  } else {
    RECT r = w->Rect;
    SendTo(w, WM_NCCALCSIZE, FALSE, LPARAM(&r));
    client = r;
  }
  // The handler may have destroyed the window.
  if (!(w = Wnd(h))) return;
  client.Offset(-w->Rect.Left, -w->Rect.Top);
  TRect whole = Bounds(0, 0, w->Rect.Width(), w->Rect.Height());
  client.Left = std::clamp(client.Left, 0, whole.Right);
  client.Top = std::clamp(client.Top, 0, whole.Bottom);
  client.Right = std::clamp(client.Right, client.Left, whole.Right);
  client.Bottom = std::clamp(client.Bottom, client.Top, whole.Bottom);
  w->Client = client;
}

void SyncNativeZOrder() {
  std::vector<TWnd*> shown, others;
  for (TWnd* t : WindowTable().ZOrder()) {
    // Only windows that already have a native window take part.
    if (!t->NativeCreated) continue;
    shown.push_back(t);
    if (!FollowsOwner(t)) others.push_back(t);
  }
  auto restack = [](const std::vector<TWnd*>& list, bool followersOnly) {
    // Goes from the bottom up, stacking each window onto the one just below it in the list. For
    // [A, B, C], C stays, then B goes onto C, then A onto B.
    for (size_t i = list.size(); i-- > 0;) {
      HWND below = (i + 1 < list.size()) ? list[i + 1]->Handle : nullptr;
      if (!below || (followersOnly && !FollowsOwner(list[i]))) continue;  // the bottom window stays
      Backend().RestackNative(list[i]->Handle, below, (list[i]->ExStyle & WS_EX_TOPMOST) != 0);
    }
  };
  // Windows stack on each other first, skipping the followers (a window manager knows
  // nothing of them); then each follower goes onto the window right below it.
  restack(others, false);
  restack(shown, true);
}

void SetWindowPosInternal(TWnd* w, HWND insertAfter, TRect rect, UINT flags, bool fromBackend) {
  HWND h = w->Handle;
  WINDOWPOS pos;
  pos.hwnd = h;
  pos.hwndInsertAfter = insertAfter;
  pos.x = rect.Left;
  pos.y = rect.Top;
  pos.cx = rect.Width();
  pos.cy = rect.Height();
  pos.flags = flags;
  if (!(flags & SWP_NOSENDCHANGING)) {
    // The handler may change the coordinates, the size and the flags. Everything below reads them
    // back from pos.
    SendTo(w, WM_WINDOWPOSCHANGING, 0, LPARAM(&pos));
    if (!(w = Wnd(h))) return;
  }
  flags = pos.flags;
  TRect oldRect = w->Rect;
  TRect oldClient = ClientInParent(w);
  bool wasVisible = IsVisibleChain(w);
  TRect newRect = oldRect;
  // SWP_NOMOVE keeps the position. The size comes from pos, with negative values clamped to 0.
  if (!(flags & SWP_NOMOVE)) newRect = Bounds(pos.x, pos.y, oldRect.Width(), oldRect.Height());
  if (!(flags & SWP_NOSIZE)) {
    newRect.Right = newRect.Left + std::max(0, pos.cx);
    newRect.Bottom = newRect.Top + std::max(0, pos.cy);
  }
  bool moved = newRect.TopLeft() != oldRect.TopLeft();
  bool sized = newRect.Width() != oldRect.Width() || newRect.Height() != oldRect.Height();
  w->Rect = newRect;
  // The client area is recalculated only when geometry or the frame changed.
  if (sized || moved || (flags & SWP_FRAMECHANGED)) {
    RecalcClient(w, true);
    if (!(w = Wnd(h))) return;
  }
  bool restacked = false;
  // The z-order is changed before visibility.
  if (!(flags & SWP_NOZORDER)) restacked = Restack(w, pos.hwndInsertAfter, flags);
  bool shown = false, hidden = false;
  if ((flags & SWP_SHOWWINDOW) && !(w->Style & WS_VISIBLE)) {
    w->Style |= WS_VISIBLE;
    shown = true;
  }
  if ((flags & SWP_HIDEWINDOW) && (w->Style & WS_VISIBLE)) {
    w->Style &= ~WS_VISIBLE;
    hidden = true;
  }
  bool top = IsTopLevel(w);
  // A minimised window keeps its picture for when it comes back.
  if (top && sized && w->Surface && !(w->Style & WS_MINIMIZE)) {
    w->Surface->SetSize(std::max(1, newRect.Width()), std::max(1, newRect.Height()));
  }
  bool isVisible = IsVisibleChain(w);
  // SWP_NOREDRAW suppresses repainting, except for a resized top-level window, whose surface must
  // be redrawn anyway.
  if (!(flags & SWP_NOREDRAW) || (top && sized)) {
    // For a child, both the old and the new areas are invalidated in the parent, so uncovered and
    // newly covered parts redraw.
    if (!top && (wasVisible || isVisible) && (moved || sized || shown || hidden || restacked)) {
      TRegion uncovered = AreaInParentWindow(w, oldRect);
      uncovered.Union(AreaInParentWindow(w, newRect));
      InvalidateInternal(w->Parent, &uncovered, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
    }
    // A moved top-level window is not repainted, because only its position changed.
    if (isVisible && (shown || sized || (!top && moved) || (flags & SWP_FRAMECHANGED))) {
      InvalidateInternal(w, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
  }
  // A hidden top-level window drops its pending dirty area.
  if (top && hidden) {
    w->Dirty.Clear();
  }
  if (hidden) {
    // The pointer's window and capture inside a hidden window go away.
    if (TWnd* cap = Wnd(FocusState().Capture())) {
      if (cap == w || IsChild(h, cap->Handle)) ReleaseCapture();
      if (!(w = Wnd(h))) return;
    }
  }
  // Changes that came from the backend are not sent back to it.
  if (top && !fromBackend) {
    auto& backend = Backend();
    // Between normal and maximised the window manager hears of the state before the
    // new rectangle: it keeps the normal place when it maximises and puts that back
    // when it restores, so the maximised rectangle must not reach it first.
    const TNativeShowState next = StateOf(w);
    const bool zoomed = next == TNativeShowState::Maximized, wasZoomed = w->NativeState == TNativeShowState::Maximized;
    // For example, normal to maximised is sent here, before the bounds, and NativeState is
    // updated. The later state check then finds nothing to send. Changes involving hidden or
    // minimised states are sent after the bounds instead.
    if (next != w->NativeState && (zoomed || wasZoomed) &&
        (w->NativeState == TNativeShowState::Normal || next == TNativeShowState::Normal)) {
      w->NativeState = next;
      backend.SetNativeShowState(h, next, shown && !(flags & SWP_NOACTIVATE) && !NeverActivated(w));
    }
    if (moved || sized) NativeBoundsChanged(w);
    if (shown) {
      // A window that appears takes its followers along, or goes right below its owner.
      std::vector<TWnd*> z = WindowTable().ZOrder();
      // A window that appears may need its followers regrouped under it.
      if (KeepFollowersBelowOwners(z)) {
        WindowTable().SetZOrder(std::move(z));
        restacked = true;
      }
    }
    if (restacked || shown) NativeZOrderChanged();
    TNativeShowState state = StateOf(w);
    if (state != w->NativeState) {
      w->NativeState = state;
      // Activation is requested only when a show is not marked SWP_NOACTIVATE and the window may
      // be activated.
      bool activate = shown && !(flags & SWP_NOACTIVATE) && !NeverActivated(w);
      backend.SetNativeShowState(h, state, activate);
    }
    if (shown) PresentWindow(w, true);
  } else if (top) {
    // For backend-driven changes, the state is only recorded.
    w->NativeState = StateOf(w);
  }
  if (!(flags & (SWP_NOACTIVATE | SWP_HIDEWINDOW)) && isVisible) {
    if (!top) {
      // A child gets WM_CHILDACTIVATE. A top-level window is activated unless it is never
      // activated, disabled or minimised.
      SendTo(w, WM_CHILDACTIVATE, 0, 0);
    } else if (!NeverActivated(w) && !(w->Style & (WS_DISABLED | WS_MINIMIZE))) {
      ActivateWindow(w, WA_ACTIVE);
    }
    if (!(w = Wnd(h))) return;
  }
  // Hiding the active top-level window passes activation to another window.
  if (top && hidden && FocusState().Active() == h) {
    ActivateOther(w);
    if (!(w = Wnd(h))) return;
  }
  TRect newClient = ClientInParent(w);
  // ForceSizeMessage, set by minimise, maximise and restore, keeps kNoClientSize off even when the
  // client size did not change. It is cleared after one use.
  if (newClient.Width() == oldClient.Width() && newClient.Height() == oldClient.Height() && !w->ForceSizeMessage)
    flags |= kNoClientSize;
  if (newClient.TopLeft() == oldClient.TopLeft()) flags |= kNoClientMove;
  w->ForceSizeMessage = false;
  // The message reports the final rectangle, not the requested one.
  pos.x = w->Rect.Left;
  pos.y = w->Rect.Top;
  pos.cx = w->Rect.Width();
  pos.cy = w->Rect.Height();
  pos.flags = flags;
  SendTo(w, WM_WINDOWPOSCHANGED, 0, LPARAM(&pos));
  // A changed frame may change the track sizes: the window manager's hints follow.
  if (top && !fromBackend && (flags & SWP_FRAMECHANGED) && !(flags & SWP_STATECHANGED)) {
    if ((w = Wnd(h))) RefreshTrackSizes(w);
  }
}

TRect WorkAreaFor(const TWnd* w) {
  MONITORINFO info;
  // Uses the monitor nearest the window. If no monitor information is available, the primary
  // screen size is used.
  HMONITOR m = MonitorFromWindow(w ? w->Handle : nullptr, MONITOR_DEFAULTTONEAREST);
  if (GetMonitorInfo(m, &info)) return info.rcWork;
  return Rect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
}

}  // namespace detail

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  TWnd* w = Wnd(window);
  if (!w) return FALSE;
  // insertAfter is checked only when the z-order is used. Passing the window itself turns into
  // SWP_NOZORDER.
  if (!(flags & SWP_NOZORDER) && !IsSpecialInsertAfter(insertAfter) && !Wnd(insertAfter)) return FALSE;
  if (insertAfter == window) flags |= SWP_NOZORDER;
  SetWindowPosInternal(w, insertAfter, Bounds(x, y, width, height), flags, false);
  return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  // Never changes the z-order or activation.
  return SetWindowPos(window, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND window) {
  // Without SWP_NOACTIVATE, this also activates the window.
  return SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// Returns the previous visibility, not success.
BOOL ShowWindow(HWND window, int command) {
  TWnd* w = Wnd(window);
  if (!w) return FALSE;
  bool wasVisible = w->Style & WS_VISIBLE;
  bool top = IsTopLevel(w);
  bool show = command != SW_HIDE;
  UINT flags = SWP_NOZORDER;
  enum { Keep, Minimize, Maximize, Restore } state = Keep;
  bool activate = top && !NeverActivated(w);
  HWND insertAfter = HWND_TOP;
  switch (command) {
    case SW_HIDE:
      // Hiding a hidden window returns FALSE without sending any message.
      if (!wasVisible) return FALSE;
      flags |= SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
      activate = false;
      break;
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE:
      state = Minimize;
      activate = false;
      break;
    case SW_SHOWMINIMIZED: state = Minimize; break;
    case SW_SHOWMAXIMIZED: state = Maximize; break;
    case SW_SHOWNA:
      activate = false;
      break;
    case SW_SHOW: break;
    case SW_SHOWNOACTIVATE:
      activate = false;
      if (w->Style & (WS_MINIMIZE | WS_MAXIMIZE)) state = Restore;
      break;
    default:  // SW_SHOWNORMAL, SW_RESTORE, SW_SHOWDEFAULT
      if (w->Style & (WS_MINIMIZE | WS_MAXIMIZE)) state = Restore;
      break;
  }
  // WM_SHOWWINDOW goes out only when visibility actually changes.
  if (show && !wasVisible) {
    SendTo(w, WM_SHOWWINDOW, TRUE, 0);
    if (!(w = Wnd(window))) return FALSE;
  } else if (!show) {
    SendTo(w, WM_SHOWWINDOW, FALSE, 0);
    if (!(w = Wnd(window))) return FALSE;
  }
  TRect rect = w->Rect;
  // The current rectangle is saved for the return. RestoreToMaximized remembers whether the window
  // was maximised.
  if (state == Minimize && !(w->Style & WS_MINIMIZE)) {
    if (w->Style & WS_MAXIMIZE) {
      w->MaximizedRect = w->Rect;
    } else {
      w->NormalRect = w->Rect;
    }
    w->RestoreToMaximized = (w->Style & WS_MAXIMIZE) != 0;
    w->Style = (w->Style & ~WS_MAXIMIZE) | WS_MINIMIZE;
    w->ForceSizeMessage = true;
    // The classic minimise: off screen at (-32000, -32000) in the minimised size, to
    // the bottom of the z-order, with the flags a skin form looks for (0x8170).
    rect = Bounds(kMinimizedPosition, kMinimizedPosition, GetSystemMetrics(SM_CXMINIMIZED),
                  GetSystemMetrics(SM_CYMINIMIZED));
    // The flags are replaced, not extended, which drops SWP_NOZORDER so a top-level window can go
    // to the bottom. A child keeps its place.
    flags = SWP_NOCOPYBITS | SWP_FRAMECHANGED | SWP_STATECHANGED | (activate ? 0 : SWP_NOACTIVATE);
    if (top) {
      insertAfter = HWND_BOTTOM;
    } else {
      flags |= SWP_NOZORDER;
    }
  } else if (state == Maximize && !(w->Style & WS_MAXIMIZE)) {
    // A minimised window's rectangle is not saved, since NormalRect already holds the one to
    // return to.
    if (!(w->Style & WS_MINIMIZE)) w->NormalRect = w->Rect;
    MINMAXINFO info;
    TRect work = WorkAreaFor(w);
    // A child maximises to fill its parent's client area at (0,0).
    if (!top) work = Bounds(0, 0, w->Parent->Client.Width(), w->Parent->Client.Height());
    info.ptMaxSize = {work.Width(), work.Height()};
    info.ptMaxPosition = {work.Left, work.Top};
    info.ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    info.ptMaxTrackSize = {GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
    SendTo(w, WM_GETMINMAXINFO, 0, LPARAM(&info));
    if (!(w = Wnd(window))) return FALSE;
    // The handler's answer is used as it stands.
    rect = Bounds(info.ptMaxPosition.X, info.ptMaxPosition.Y, info.ptMaxSize.X, info.ptMaxSize.Y);
    w->Style = (w->Style & ~WS_MINIMIZE) | WS_MAXIMIZE;
    w->ForceSizeMessage = true;
    flags |= SWP_FRAMECHANGED | SWP_STATECHANGED;
  } else if (state == Restore) {
    if ((w->Style & WS_MINIMIZE) && w->RestoreToMaximized) {
      w->Style &= ~WS_MINIMIZE;
      w->RestoreToMaximized = false;
      w->ForceSizeMessage = true;
      // Back to the maximised rectangle it had.
      w->Style |= WS_MAXIMIZE;
      rect = w->MaximizedRect;
      flags |= SWP_FRAMECHANGED | SWP_STATECHANGED;
    } else {
      rect = w->NormalRect;
      w->Style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
      w->ForceSizeMessage = true;
      flags |= SWP_FRAMECHANGED | SWP_STATECHANGED;
    }
  } else if (show) {
    // A plain show keeps the geometry.
    flags |= SWP_NOMOVE | SWP_NOSIZE;
  }
  if (show) {
    flags |= SWP_SHOWWINDOW;
    if (!activate) flags |= SWP_NOACTIVATE;
    // An activating show of a top-level window also raises it, using HWND_TOP.
    if (top && activate) flags &= ~SWP_NOZORDER;
    // A window that is already visible, with no activation and no state change, needs no
    // SetWindowPos.
    if (wasVisible && !activate && state == Keep) {
      return TRUE;  // nothing to do
    }
  }
  // Taken before SetWindowPosInternal, which may change activation.
  bool wasActive = FocusState().Active() == window;
  SetWindowPosInternal(w, insertAfter, rect, flags, false);
  if (!(w = Wnd(window))) return wasVisible;
  // Only a non-activating minimise hands activation on. SW_SHOWMINIMIZED leaves the window active.
  if (state == Minimize && wasActive && !activate) ActivateOther(w);
  return wasVisible;
}

BOOL IsWindowVisible(HWND window) {
  TWnd* w = Wnd(window);
  return w && IsVisibleChain(w) ? TRUE : FALSE;
}

BOOL IsIconic(HWND window) {
  TWnd* w = Wnd(window);
  return w && (w->Style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND window) {
  TWnd* w = Wnd(window);
  return w && (w->Style & WS_MAXIMIZE) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND window, BOOL enable) {
  TWnd* w = Wnd(window);
  if (!w) return FALSE;
  bool wasDisabled = w->Style & WS_DISABLED;
  // Asking for the current state returns at once, without WM_ENABLE. The result is the previous
  // disabled state.
  if (bool(enable) == !wasDisabled) return wasDisabled;
  if (!enable) {
    // A window being disabled is told to leave any mode it is in (capture, tracking, loops).
    SendTo(w, WM_CANCELMODE, 0, 0);
    if (!(w = Wnd(window))) return wasDisabled;
    w->Style |= WS_DISABLED;
    // Focus and capture inside the disabled subtree are dropped.
    if (TWnd* f = Wnd(FocusState().Focus())) {
      if (f == w || IsChild(window, f->Handle)) SetFocus(nullptr);
    }
    if (TWnd* c = Wnd(FocusState().Capture())) {
      if (c == w || IsChild(window, c->Handle)) ReleaseCapture();
    }
    if (!(w = Wnd(window))) return wasDisabled;
  } else {
    w->Style &= ~WS_DISABLED;
  }
  SendTo(w, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND window) {
  TWnd* w = Wnd(window);
  return w && !(w->Style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement) {
  TWnd* w = Wnd(window);
  if (!w || !placement) return FALSE;
  placement->flags = w->RestoreToMaximized ? WPF_RESTORETOMAXIMIZED : 0;
  placement->showCmd = !(w->Style & WS_VISIBLE)   ? SW_HIDE
                       : (w->Style & WS_MINIMIZE) ? SW_SHOWMINIMIZED
                       : (w->Style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                                                  : SW_SHOWNORMAL;
  // While minimised or maximised the saved normal rectangle is reported, otherwise the current
  // one. Minimised and maximised positions are reported as (-1,-1).
  placement->rcNormalPosition = (w->Style & (WS_MINIMIZE | WS_MAXIMIZE)) ? w->NormalRect : w->Rect;
  placement->ptMinPosition = {-1, -1};
  placement->ptMaxPosition = {-1, -1};
  return TRUE;
}

BOOL SetWindowPlacement(HWND window, const WINDOWPLACEMENT* placement) {
  TWnd* w = Wnd(window);
  if (!w || !placement) return FALSE;
  const TRect& r = placement->rcNormalPosition;
  // A minimised or maximised window only stores the rectangle for its next restore. Otherwise it
  // moves now, and showCmd is applied in both cases.
  if (w->Style & (WS_MINIMIZE | WS_MAXIMIZE)) {
    w->NormalRect = r;
  } else {
    SetWindowPos(window, nullptr, r.Left, r.Top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (Wnd(window)) ShowWindow(window, int(placement->showCmd));
  return TRUE;
}

// --- geometry

BOOL GetWindowRect(HWND window, RECT* rect) {
  if (!rect) return FALSE;
  // The desktop's window rectangle spans the virtual screen across all monitors. Its client
  // rectangle, below, is the primary screen at (0,0).
  if (window && window == GetDesktopWindow()) {
    *rect = Rect(GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                 GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                 GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN));
    return TRUE;
  }
  TWnd* w = Wnd(window);
  if (!w) return FALSE;
  *rect = ScreenRect(w);
  return TRUE;
}

BOOL GetClientRect(HWND window, RECT* rect) {
  if (!rect) return FALSE;
  if (window && window == GetDesktopWindow()) {
    *rect = Rect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    return TRUE;
  }
  TWnd* w = Wnd(window);
  if (!w) return FALSE;
  *rect = Rect(0, 0, w->Client.Width(), w->Client.Height());
  return TRUE;
}

BOOL ClientToScreen(HWND window, POINT* point) {
  TWnd* w = Wnd(window);
  if (!w || !point) return FALSE;
  // ClientOrigin is the screen position of the client area's top-left corner.
  TPoint o = ClientOrigin(w);
  point->X += o.X;
  point->Y += o.Y;
  return TRUE;
}

BOOL ScreenToClient(HWND window, POINT* point) {
  TWnd* w = Wnd(window);
  if (!w || !point) return FALSE;
  TPoint o = ClientOrigin(w);
  point->X -= o.X;
  point->Y -= o.Y;
  return TRUE;
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
  auto originOf = [](HWND h, bool& ok) -> TPoint {
    ok = true;
    // Null or the desktop means screen coordinates.
    if (!h || h == GetDesktopWindow()) return {0, 0};
    TWnd* w = Wnd(h);
    if (!w) {
      ok = false;
      return {0, 0};
    }
    return ClientOrigin(w);
  };
  bool okFrom = false, okTo = false;
  TPoint a = originOf(from, okFrom);
  TPoint b = originOf(to, okTo);
  if (!okFrom || !okTo) return 0;
  // For example, from a client origin of (100,50) to one of (30,20) gives (70,30), so the point
  // (5,5) becomes (75,35). The offset is packed into the result, x in the low word and y in the
  // high word. An unknown window gives 0, as does a zero offset.
  int dx = a.X - b.X, dy = a.Y - b.Y;
  for (UINT i = 0; points && i < count; ++i) {
    points[i].X += dx;
    points[i].Y += dy;
  }
  return int(MAKELPARAM(dx, dy));
}

int MapWindowPoints(HWND from, HWND to, RECT* rect) {
  if (!rect) return 0;
  // Maps both corners through the point version.
  POINT pts[2] = {rect->TopLeft(), rect->BottomRight()};
  int r = MapWindowPoints(from, to, pts, 2);
  *rect = Rect(pts[0].X, pts[0].Y, pts[1].X, pts[1].Y);
  return r;
}

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle) {
  if (!rect) return FALSE;
  // Grows a client rectangle into a window rectangle. With insets {4,27,4,4}, (0,0,400,300)
  // becomes (-4,-27,404,304), and a menu adds its height to the top.
  TRect insets = FrameInsets(style, exStyle);
  rect->Left -= insets.Left;
  rect->Top -= insets.Top;
  rect->Right += insets.Right;
  rect->Bottom += insets.Bottom;
  if (menu) rect->Top -= GetSystemMetrics(SM_CYMENU);
  return TRUE;
}

// Same as the Ex form with no extended style.
BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }

}  // namespace qx
