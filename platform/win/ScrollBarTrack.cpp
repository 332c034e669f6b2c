// Tracking a scroll bar with the pointer, and the wheel. A press on an arrow or a
// page area sends its SB_* code at once and again on the window system's clock
// while the button is held and the pointer stays on the part (first after
// kScrollFirstDelayMs, then every kScrollRepeatMs); a page area stops once the
// thumb reaches the pointer. A press on the thumb drags it: every move that
// changes the position sends SB_THUMBTRACK, the release SB_THUMBPOSITION. Every
// tracking ends with SB_ENDSCROLL. The position travels in the HIWORD of wParam
// (16 bits, for callers that read it there) and in full through
// GetScrollInfo(SIF_TRACKPOS).
#include <algorithm>
#include <cstdlib>

#include "platform/win/WindowSystem.h"
#include "platform/win/detail/ScrollBars.h"

namespace qx::detail {

namespace {

inline constexpr UINT kScrollFirstDelayMs = 200;
inline constexpr UINT kScrollRepeatMs = 50;
inline constexpr UINT_PTR kScrollTimerId = 0xFFFF5C01;

// Where a bar's notifications go: a window bar tells its window, a control its
// parent with its own handle in lParam.
struct TNotify {
  HWND Target = nullptr;
  UINT Message = WM_VSCROLL;
  LPARAM Control = 0;
};

TNotify NotifyOf(TWnd* w, int bar) {
  if (bar == SB_CTL) {
    return {w->Parent ? w->Parent->Handle : w->Owner, UINT((w->Style & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL),
            LPARAM(IdFromHandle(w->Handle))};
  }
  return {w->Handle, UINT(bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL), 0};
}

void Notify(const TNotify& n, UINT code, int pos = 0) {
  if (TWnd* target = Wnd(n.Target)) SendTo(target, n.Message, MAKEWPARAM(int(code), pos), n.Control);
}

UINT CodeOf(TScrollPart part) {
  switch (part) {
    case TScrollPart::ArrowLess: return SB_LINEUP;
    case TScrollPart::ArrowMore: return SB_LINEDOWN;
    case TScrollPart::PageLess: return SB_PAGEUP;
    case TScrollPart::PageMore: return SB_PAGEDOWN;
    default: return SB_THUMBTRACK;
  }
}

int Along(const TScrollBarLayout& l, TPoint p) { return l.Vertical ? p.Y : p.X; }
int ThumbStart(const TScrollBarLayout& l) { return l.Vertical ? l.Thumb.Top : l.Thumb.Left; }
int TrackStart(const TScrollBarLayout& l) { return l.Vertical ? l.Track.Top : l.Track.Left; }

// The pointer in window coordinates.
TPoint InWindow(TWnd* w, TPoint screen) {
  TPoint o = WindowOrigin(w);
  return {screen.X - o.X, screen.Y - o.Y};
}

// Whether the held part is under the pointer; repaints the bar when that changed.
void UpdatePressed(TWnd* w, int bar, TPoint p) {
  TWindowScrollBars& bars = w->ScrollBars;
  const bool on = ScrollPartAt(ScrollBarLayout(w, bar), p) == bars.Pressed;
  if (on == bars.PressedShown) return;
  bars.PressedShown = on;
  InvalidateScrollBar(w, bar);
}

}  // namespace

void TrackScrollBar(TWnd* w, int bar, TPoint screen) {
  const HWND h = w->Handle;
  TPoint p = InWindow(w, screen);
  const TScrollBarLayout start = ScrollBarLayout(w, bar);
  const TScrollPart part = ScrollPartAt(start, p);
  TScrollBarSlot& slot = *w->ScrollBars.Slot(bar);
  if (part == TScrollPart::None || w->ScrollBars.Tracking != -1) return;
  if ((part == TScrollPart::ArrowLess && (slot.Disabled & ESB_DISABLE_LTUP)) ||
      (part == TScrollPart::ArrowMore && (slot.Disabled & ESB_DISABLE_RTDN)))
    return;
  const TNotify notify = NotifyOf(w, bar);
  const bool thumb = part == TScrollPart::Thumb;
  // The pointer's offset into the thumb, kept while dragging.
  const int grab = thumb ? Along(start, p) - ThumbStart(start) : 0;
  {
    TWindowScrollBars& bars = w->ScrollBars;
    bars.Tracking = bar;
    bars.Pressed = part;
    bars.PressedShown = true;
    bars.DraggingThumb = thumb;
    slot.Values.SetTrackPos(slot.Values.Pos());
  }
  SetCapture(h);
  InvalidateScrollBar(w, bar);
  if (!thumb) {
    Notify(notify, CodeOf(part));
    if ((w = Wnd(h))) {
      UpdatePressed(w, bar, p);
      SetTimer(h, kScrollTimerId, kScrollFirstDelayMs);
    }
  }
  for (;;) {
    if (!(w = Wnd(h)) || GetCapture() != h) break;
    MSG msg;
    const BOOL got = GetMessage(&msg, nullptr, 0, 0);
    if (!got) {
      PostQuitMessage(int(msg.wParam));
      break;
    }
    if (got == -1) break;
    if (msg.message == WM_TIMER && msg.hwnd == h && msg.wParam == kScrollTimerId) {
      if (!(w = Wnd(h))) break;
      if (w->ScrollBars.PressedShown) {
        Notify(notify, CodeOf(part));
        if (!(w = Wnd(h))) break;
        UpdatePressed(w, bar, p);
      }
      SetTimer(h, kScrollTimerId, kScrollRepeatMs);
      continue;
    }
    if (msg.hwnd == h && (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP)) {
      if (!(w = Wnd(h))) break;
      p = InWindow(w, msg.pt);
      if (thumb) {
        const TScrollBarLayout l = ScrollBarLayout(w, bar);
        const int pos = ScrollPosFromThumbOffset(w, bar, l, Along(l, p) - grab - TrackStart(l));
        TScrollBarValues& values = w->ScrollBars.Slot(bar)->Values;
        if (pos != values.TrackPos()) {
          values.SetTrackPos(pos);
          InvalidateScrollBar(w, bar);
          Notify(notify, SB_THUMBTRACK, pos);
        }
      } else {
        UpdatePressed(w, bar, p);
      }
      if (msg.message == WM_LBUTTONUP) break;
      continue;
    }
    // The pointer belongs to the bar while it is tracked.
    if (msg.hwnd == h && msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  KillTimer(h, kScrollTimerId);
  if (GetCapture() == h) ReleaseCapture();
  if (!(w = Wnd(h))) return;
  if (thumb) Notify(notify, SB_THUMBPOSITION, w->ScrollBars.Slot(bar)->Values.TrackPos());
  if ((w = Wnd(h))) {
    TWindowScrollBars& bars = w->ScrollBars;
    bars.Tracking = -1;
    bars.Pressed = TScrollPart::None;
    bars.PressedShown = false;
    bars.DraggingThumb = false;
    InvalidateScrollBar(w, bar);
  }
  Notify(notify, SB_ENDSCROLL);
}

bool ScrollByWheel(TWnd* w, UINT message, WPARAM wParam) {
  const HWND h = w->Handle;
  auto canScroll = [&](int bar) {
    const TScrollBarSlot& slot = *w->ScrollBars.Slot(bar);
    return ScrollBarLayout(w, bar).Present && slot.Disabled != ESB_DISABLE_BOTH && slot.Values.Scrollable();
  };
  int bar = message == WM_MOUSEHWHEEL ? SB_HORZ : SB_VERT;
  // A window that scrolls only sideways takes the ordinary wheel sideways.
  if (bar == SB_VERT && !canScroll(SB_VERT) && canScroll(SB_HORZ)) bar = SB_HORZ;
  if (!canScroll(bar)) return false;
  // Positive deltas turn the ordinary wheel away from the user (up) and the
  // sideways wheel to the right.
  int delta = GET_WHEEL_DELTA_WPARAM(wParam);
  if (message == WM_MOUSEHWHEEL) delta = -delta;
  int& remainder = w->ScrollBars.WheelRemainder[bar];
  if ((remainder > 0 && delta < 0) || (remainder < 0 && delta > 0)) remainder = 0;  // turned back: start afresh
  const int total = remainder + delta;
  const int notches = total / WHEEL_DELTA;
  remainder = total % WHEEL_DELTA;
  if (notches == 0) return true;
  UINT lines = 3;
  SystemParametersInfo(message == WM_MOUSEHWHEEL ? SPI_GETWHEELSCROLLCHARS : SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  if (lines == 0) return true;
  const bool page = lines == WHEEL_PAGESCROLL;
  const UINT code = notches > 0 ? (page ? SB_PAGEUP : SB_LINEUP) : (page ? SB_PAGEDOWN : SB_LINEDOWN);
  // More lines than the bar has positions cannot scroll further.
  const TScrollBarValues& values = w->ScrollBars.Slot(bar)->Values;
  const int64_t positions = int64_t(values.Max()) - values.Min() + 1;
  const int64_t count = std::min<int64_t>(int64_t(std::abs(notches)) * (page ? 1 : lines), positions);
  const TNotify notify = NotifyOf(w, bar);
  for (int64_t i = 0; i < count && Wnd(h); ++i) Notify(notify, code);
  if (Wnd(h)) Notify(notify, SB_ENDSCROLL);
  return true;
}

}  // namespace qx::detail
