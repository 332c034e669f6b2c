// The scroll-bar API: each bar's range, page and position, showing, hiding and
// enabling bars, and where a bar's parts are. Setting a window bar's range or
// page shows it while it can scroll and hides it (or, with SIF_DISABLENOSCROLL,
// disables it) when it cannot; a change of WS_HSCROLL / WS_VSCROLL lays the
// frame out again, so the client area shrinks or grows.
#include <cstddef>

#include "platform/win/WindowSystem.h"
#include "platform/win/detail/ScrollBars.h"

namespace qx {

using namespace detail;

namespace {

DWORD StyleBit(int bar) { return bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL; }

// The bar's record: SB_HORZ and SB_VERT of any window, SB_CTL of a scroll-bar control.
TScrollBarSlot* SlotOf(TWnd* w, int bar) {
  if (!w || (bar == SB_CTL && !IsScrollBarControl(w))) return nullptr;
  return w->ScrollBars.Slot(bar);
}

// Whether the window has the bar at all: set through this API, or made with its style.
bool HasBar(TWnd* w, int bar) {
  TScrollBarSlot* slot = SlotOf(w, bar);
  if (!slot) return false;
  return slot->Used || bar == SB_CTL || (w->Style & StyleBit(bar));
}

// Lays the frame out again after WS_HSCROLL / WS_VSCROLL changed (as SWP_FRAMECHANGED does).
void Relayout(HWND window) {
  SetWindowPos(window, nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Sets or clears the style bits of `bars` (SB_HORZ, SB_VERT, SB_BOTH); true when they changed.
bool SetBarStyle(TWnd* w, int bars, bool show) {
  DWORD bits = bars == SB_BOTH ? (WS_HSCROLL | WS_VSCROLL) : StyleBit(bars);
  DWORD style = show ? (w->Style | bits) : (w->Style & ~bits);
  if (style == w->Style) return false;
  w->Style = style;
  return true;
}

// After the range or page changed: a bar that can scroll shows (enabled again if
// only the lack of range disabled it); one that cannot hides, or stays shown and
// disabled with SIF_DISABLENOSCROLL. Returns whether the frame must be laid out again.
bool ApplyScrollable(TWnd* w, int bar, bool keepShown) {
  TScrollBarSlot& slot = *SlotOf(w, bar);
  bool show = true;
  UINT disabled = slot.Disabled;
  if (slot.Values.Scrollable()) {
    if (slot.DisabledByNoScroll) disabled = ESB_ENABLE_BOTH;
    slot.DisabledByNoScroll = false;
  } else if (keepShown) {
    if (disabled != ESB_DISABLE_BOTH) slot.DisabledByNoScroll = true;
    disabled = ESB_DISABLE_BOTH;
  } else {
    show = false;
  }
  if (disabled != slot.Disabled) {
    slot.Disabled = disabled;
    InvalidateScrollBar(w, bar);
  }
  if (bar == SB_CTL) return false;
  return SetBarStyle(w, bar, show);
}

bool SameValues(const TScrollBarValues& a, const TScrollBarValues& b) {
  return a.Min() == b.Min() && a.Max() == b.Max() && a.Page() == b.Page() && a.Pos() == b.Pos();
}

}  // namespace

int SetScrollInfo(HWND window, int bar, const SCROLLINFO* info, BOOL redraw) {
  TWnd* w = Wnd(window);
  TScrollBarSlot* slot = SlotOf(w, bar);
  if (!slot || !info) return 0;
  // Callers of the older, shorter structure leave out nTrackPos.
  if (info->cbSize != sizeof(SCROLLINFO) && info->cbSize != offsetof(SCROLLINFO, nTrackPos)) return 0;
  slot->Used = true;
  TScrollBarValues& values = slot->Values;
  const TScrollBarValues before = values;
  if (info->fMask & SIF_RANGE) values.SetRange(info->nMin, info->nMax);
  if (info->fMask & SIF_PAGE) values.SetPage(info->nPage);
  if (info->fMask & SIF_POS) values.SetPos(info->nPos);
  const int pos = values.Pos();
  bool relayout = false;
  if (info->fMask & (SIF_RANGE | SIF_PAGE)) relayout = ApplyScrollable(w, bar, (info->fMask & SIF_DISABLENOSCROLL) != 0);
  if (redraw && !SameValues(before, values)) InvalidateScrollBar(w, bar);
  if (relayout) Relayout(window);
  return pos;
}

BOOL GetScrollInfo(HWND window, int bar, SCROLLINFO* info) {
  TWnd* w = Wnd(window);
  if (!info || !HasBar(w, bar)) return FALSE;
  if (info->cbSize != sizeof(SCROLLINFO) && info->cbSize != offsetof(SCROLLINFO, nTrackPos)) return FALSE;
  const TWindowScrollBars& bars = w->ScrollBars;
  const TScrollBarValues& values = SlotOf(w, bar)->Values;
  if (info->fMask & SIF_RANGE) {
    info->nMin = values.Min();
    info->nMax = values.Max();
  }
  if (info->fMask & SIF_PAGE) info->nPage = values.Page();
  if (info->fMask & SIF_POS) info->nPos = values.Pos();
  if ((info->fMask & SIF_TRACKPOS) && info->cbSize == sizeof(SCROLLINFO)) {
    info->nTrackPos = bars.Tracking == bar && bars.DraggingThumb ? values.TrackPos() : values.Pos();
  }
  return (info->fMask & SIF_ALL) != 0;
}

int SetScrollPos(HWND window, int bar, int pos, BOOL redraw) {
  TWnd* w = Wnd(window);
  TScrollBarSlot* slot = SlotOf(w, bar);
  if (!slot) return 0;
  slot->Used = true;
  const int previous = slot->Values.Pos();
  slot->Values.SetPos(pos);
  if (redraw && slot->Values.Pos() != previous) InvalidateScrollBar(w, bar);
  return previous;
}

int GetScrollPos(HWND window, int bar) {
  TWnd* w = Wnd(window);
  return HasBar(w, bar) ? SlotOf(w, bar)->Values.Pos() : 0;
}

BOOL SetScrollRange(HWND window, int bar, int min, int max, BOOL redraw) {
  TWnd* w = Wnd(window);
  TScrollBarSlot* slot = SlotOf(w, bar);
  if (!slot) return FALSE;
  const TScrollBarValues before = slot->Values;
  if (!slot->Values.SetRange(min, max)) return FALSE;
  slot->Used = true;
  const bool relayout = ApplyScrollable(w, bar, false);
  if (redraw && !SameValues(before, slot->Values)) InvalidateScrollBar(w, bar);
  if (relayout) Relayout(window);
  return TRUE;
}

BOOL GetScrollRange(HWND window, int bar, int* min, int* max) {
  TWnd* w = Wnd(window);
  const bool has = HasBar(w, bar);
  if (min) *min = has ? SlotOf(w, bar)->Values.Min() : 0;
  if (max) *max = has ? SlotOf(w, bar)->Values.Max() : 0;
  return has ? TRUE : FALSE;
}

BOOL ShowScrollBar(HWND window, int bar, BOOL show) {
  TWnd* w = Wnd(window);
  if (!w) return FALSE;
  if (bar == SB_CTL) {
    if (!IsScrollBarControl(w)) return FALSE;
    ShowWindow(window, show ? SW_SHOW : SW_HIDE);
    return TRUE;
  }
  if (bar != SB_HORZ && bar != SB_VERT && bar != SB_BOTH) return FALSE;
  if (bar != SB_VERT) w->ScrollBars.Horz.Used = true;
  if (bar != SB_HORZ) w->ScrollBars.Vert.Used = true;
  if (SetBarStyle(w, bar, show != FALSE)) Relayout(window);
  return TRUE;
}

BOOL EnableScrollBar(HWND window, UINT bar, UINT arrows) {
  TWnd* w = Wnd(window);
  if (!w || arrows > ESB_DISABLE_BOTH) return FALSE;
  std::vector<int> bars;
  if (bar == UINT(SB_BOTH)) {
    bars = {SB_HORZ, SB_VERT};
  } else {
    bars = {int(bar)};
  }
  bool changed = false;
  for (int b : bars) {
    TScrollBarSlot* slot = SlotOf(w, b);
    if (!slot) return FALSE;
    slot->Used = true;
    slot->DisabledByNoScroll = false;
    if (slot->Disabled == arrows) continue;
    slot->Disabled = arrows;
    changed = true;
    InvalidateScrollBar(w, b);
  }
  // A control disabled as a whole is a disabled window.
  if (bar == UINT(SB_CTL) && changed && (arrows == ESB_DISABLE_BOTH || arrows == ESB_ENABLE_BOTH)) {
    EnableWindow(window, arrows == ESB_ENABLE_BOTH);
  }
  return changed ? TRUE : FALSE;
}

BOOL GetScrollBarInfo(HWND window, LONG object, SCROLLBARINFO* info) {
  TWnd* w = Wnd(window);
  if (!w || !info || info->cbSize != sizeof(SCROLLBARINFO)) return FALSE;
  const int bar = object == OBJID_HSCROLL ? SB_HORZ : object == OBJID_VSCROLL ? SB_VERT
                  : object == OBJID_CLIENT ? SB_CTL : -1;
  TScrollBarSlot* slot = SlotOf(w, bar);
  if (!slot) return FALSE;
  const TScrollBarLayout layout = ScrollBarLayout(w, bar);
  const TPoint origin = WindowOrigin(w);
  TRect onScreen = layout.Bar;
  onScreen.Offset(origin.X, origin.Y);
  info->rcScrollBar = onScreen;
  const int start = layout.Vertical ? layout.Bar.Top : layout.Bar.Left;
  info->dxyLineButton = layout.Vertical ? layout.ArrowLess.Height() : layout.ArrowLess.Width();
  info->xyThumbTop = (layout.Vertical ? layout.Thumb.Top : layout.Thumb.Left) - start;
  info->xyThumbBottom = (layout.Vertical ? layout.Thumb.Bottom : layout.Thumb.Right) - start;
  if (layout.Thumb.IsEmpty()) info->xyThumbTop = info->xyThumbBottom = 0;
  const TWindowScrollBars& bars = w->ScrollBars;
  const bool tracked = bars.Tracking == bar && bars.PressedShown;
  auto pressed = [&](TScrollPart part) { return tracked && bars.Pressed == part ? STATE_SYSTEM_PRESSED : 0u; };
  const bool shown = bar == SB_CTL ? (w->Style & WS_VISIBLE) != 0 : (w->Style & StyleBit(bar)) != 0;
  const DWORD noThumb = layout.Thumb.IsEmpty() ? STATE_SYSTEM_INVISIBLE : 0;
  info->rgstate[0] = (shown ? 0 : STATE_SYSTEM_INVISIBLE) | (shown && !layout.Present ? STATE_SYSTEM_OFFSCREEN : 0) |
                     (slot->Disabled == ESB_DISABLE_BOTH ? STATE_SYSTEM_UNAVAILABLE : 0);
  info->rgstate[1] = ((slot->Disabled & ESB_DISABLE_LTUP) ? STATE_SYSTEM_UNAVAILABLE : 0) | pressed(TScrollPart::ArrowLess);
  info->rgstate[2] = noThumb | pressed(TScrollPart::PageLess);
  info->rgstate[3] = noThumb | pressed(TScrollPart::Thumb);
  info->rgstate[4] = noThumb | pressed(TScrollPart::PageMore);
  info->rgstate[5] = ((slot->Disabled & ESB_DISABLE_RTDN) ? STATE_SYSTEM_UNAVAILABLE : 0) | pressed(TScrollPart::ArrowMore);
  return TRUE;
}

}  // namespace qx
