// Where a scroll bar and its parts lie, and how they are painted. Window bars sit
// in the frame, along the client area's right (left with WS_EX_LEFTSCROLLBAR) and
// bottom edges, as thick as the painter's ScrollBarSize(); the corner between two
// bars is the size box. Arrows are square (shorter on a bar too short for two),
// the thumb is as long as the page is of the range (the painter's least length at
// least) and is left out when it does not fit or the bar cannot scroll.
#include <algorithm>

#include "platform/win/Gdi.h"
#include "platform/win/WidgetPainter.h"
#include "platform/win/WindowSystem.h"
#include "platform/win/detail/ScrollBars.h"

namespace qx::detail {

namespace {

// Every thickness here comes from the painter, so bars, square arrows and the client deflation in
// DeflateByScrollBars all change together when the painter's metrics change.
int BarThickness() { return WidgetPainter().ScrollBarSize(); }

DWORD StyleBit(int bar) { return bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL; }

// The rectangle of a window bar next to the client area (window coordinates),
// and whether it fits in the window.
bool WindowBarRect(const TWnd* w, int bar, TRect& rect) {
  // A bar whose style bit is clear, and any bar of a minimized window, has no rectangle;
  // DeflateByScrollBars skips minimized windows the same way, so frame and client stay in step.
  if (!(w->Style & StyleBit(bar)) || (w->Style & WS_MINIMIZE)) return false;
  const int s = BarThickness();
  const TRect& c = w->Client;
  if (bar == SB_VERT) {
    // Each bar spans only the client's other dimension, so neither covers the corner. Example:
    // client (10,20)-(110,220) with s 17 gives a vertical bar (110,20)-(127,220) and a horizontal
    // one (10,220)-(110,237).
    rect = (w->ExStyle & WS_EX_LEFTSCROLLBAR) ? Rect(c.Left - s, c.Top, c.Left, c.Bottom)
                                              : Rect(c.Right, c.Top, c.Right + s, c.Bottom);
  } else {
    rect = Rect(c.Left, c.Bottom, c.Right, c.Bottom + s);
  }
  // The bar must lie wholly inside the window's own rectangle measured from (0,0); a bar pushed
  // partly outside counts as absent, which GetScrollBarInfo reports as offscreen.
  const TRect whole = Bounds(0, 0, w->Rect.Width(), w->Rect.Height());
  return !rect.IsEmpty() && rect.Left >= 0 && rect.Top >= 0 && rect.Right <= whole.Right && rect.Bottom <= whole.Bottom;
}

// Along the bar: the start of the bar's axis and a rectangle spanning [a, b) on it.
TRect Span(const TScrollBarLayout& l, int a, int b) {
  return l.Vertical ? Rect(l.Bar.Left, a, l.Bar.Right, b) : Rect(a, l.Bar.Top, b, l.Bar.Bottom);
}

}  // namespace

// With no thumb both page areas are empty, so hit testing and painting treat the whole track as
// one piece.
TRect TScrollBarLayout::PageLess() const {
  if (Thumb.IsEmpty()) return {};
  return Vertical ? Rect(Track.Left, Track.Top, Track.Right, Thumb.Top)
                  : Rect(Track.Left, Track.Top, Thumb.Left, Track.Bottom);
}

TRect TScrollBarLayout::PageMore() const {
  if (Thumb.IsEmpty()) return {};
  return Vertical ? Rect(Track.Left, Thumb.Bottom, Track.Right, Track.Bottom)
                  : Rect(Thumb.Right, Track.Top, Track.Right, Track.Bottom);
}

// The position is a parameter so a dragged thumb can be laid out at the track position; on any
// early return the layout stays not Present with empty rectangles.
TScrollBarLayout ScrollBarLayoutAt(TWnd* w, int bar, int pos) {
  TScrollBarLayout l;
  TScrollBarSlot* slot = w->ScrollBars.Slot(bar);
  if (!slot) return l;
  if (bar == SB_CTL) {
    if (!IsScrollBarControl(w)) return l;
    l.Bar = w->Client;
    l.Vertical = (w->Style & SBS_VERT) != 0;
    l.Present = !l.Bar.IsEmpty();
  } else {
    l.Vertical = bar == SB_VERT;
    l.Present = WindowBarRect(w, bar, l.Bar);
  }
  if (!l.Present) return l;
  const int start = l.Vertical ? l.Bar.Top : l.Bar.Left;
  const int length = l.Vertical ? l.Bar.Height() : l.Bar.Width();
  const int thickness = l.Vertical ? l.Bar.Width() : l.Bar.Height();
  // Example: thickness 17 and length 30 give arrows of 15 each and a track of 0, so the early
  // return below leaves out the thumb.
  const int arrow = std::min(thickness, length / 2);
  l.ArrowLess = Span(l, start, start + arrow);
  l.ArrowMore = Span(l, start + length - arrow, start + length);
  l.Track = Span(l, start + arrow, start + length - arrow);
  const int track = length - 2 * arrow;

  const TScrollBarValues& v = slot->Values;
  if (slot->Disabled == ESB_DISABLE_BOTH || !v.Scrollable() || track <= 0) return l;
  const int64_t span = int64_t(v.Max()) - v.Min() + 1;
  // The range's span counts both ends and is held in 64 bits so wide ranges cannot overflow.
  // Example: track 100, range 0..99 (span 100), page 10 gives a thumb of 10; a page of 0 gives a
  // square thumb as long as the bar is thick.
  int thumb = v.Page() == 0 ? thickness : int(int64_t(track) * v.Page() / span);
  thumb = std::max(thumb, WidgetPainter().MinThumbSize());
  // When the painter's least thumb length exceeds the track, no thumb is laid out at all.
  if (thumb > track) return l;
  l.ThumbTravel = track - thumb;
  const int64_t steps = int64_t(v.MaxPos()) - v.Min();
  const int64_t at = int64_t(std::clamp(pos, v.Min(), v.MaxPos())) - v.Min();
  // The offset rounds to the nearest pixel by adding half the steps first. Example: travel 90, Min
  // 0, MaxPos 90, pos 45 gives (90*45+45)/90 = 45. The clamped position keeps the thumb inside the
  // track; with no steps it sits at the start.
  const int offset = steps <= 0 ? 0 : int((int64_t(l.ThumbTravel) * at + steps / 2) / steps);
  l.Thumb = Span(l, start + arrow + offset, start + arrow + offset + thumb);
  return l;
}

TScrollBarLayout ScrollBarLayout(TWnd* w, int bar) {
  const TWindowScrollBars& bars = w->ScrollBars;
  const TScrollBarSlot* slot = w->ScrollBars.Slot(bar);
  if (!slot) return {};
  // While the thumb is dragged it follows the track position, not the committed one.
  const bool dragged = bars.Tracking == bar && bars.DraggingThumb;
  return ScrollBarLayoutAt(w, bar, dragged ? slot->Values.TrackPos() : slot->Values.Pos());
}

// Arrows are tested before the thumb; on a bar without a thumb the track yields None. Track points
// before the thumb's start are PageLess, all others PageMore.
TScrollPart ScrollPartAt(const TScrollBarLayout& l, TPoint p) {
  if (!l.Present || !l.Bar.Contains(p)) return TScrollPart::None;
  if (l.ArrowLess.Contains(p)) return TScrollPart::ArrowLess;
  if (l.ArrowMore.Contains(p)) return TScrollPart::ArrowMore;
  if (l.Thumb.IsEmpty()) return TScrollPart::None;
  if (l.Thumb.Contains(p)) return TScrollPart::Thumb;
  const int along = l.Vertical ? p.Y : p.X;
  return along < (l.Vertical ? l.Thumb.Top : l.Thumb.Left) ? TScrollPart::PageLess : TScrollPart::PageMore;
}

// The offset is measured from the track's start and is clamped, so dragging past either end pins
// the result to Min or MaxPos. Example: travel 90, Min 0, MaxPos 45, offset 30 gives (45*30+45)/90
// = 15.
int ScrollPosFromThumbOffset(TWnd* w, int bar, const TScrollBarLayout& l, int offset) {
  const TScrollBarValues& v = w->ScrollBars.Slot(bar)->Values;
  if (l.ThumbTravel <= 0) return v.Min();
  offset = std::clamp(offset, 0, l.ThumbTravel);
  const int64_t steps = int64_t(v.MaxPos()) - v.Min();
  return int(v.Min() + (steps * offset + l.ThumbTravel / 2) / l.ThumbTravel);
}

TRect ScrollSizeBox(TWnd* w) {
  TRect horz, vert;
  // The box exists only when both bars are present; it takes the vertical bar's columns and the
  // horizontal bar's rows, so it follows the vertical bar to either side.
  if (!WindowBarRect(w, SB_HORZ, horz) || !WindowBarRect(w, SB_VERT, vert)) return {};
  return Rect(vert.Left, horz.Top, vert.Right, horz.Bottom);
}

// A rectangle narrower or lower than one bar thickness keeps that dimension unchanged.
void DeflateByScrollBars(const TWnd* w, RECT& r) {
  if (w->Style & WS_MINIMIZE) return;
  const int s = BarThickness();
  if ((w->Style & WS_VSCROLL) && r.Right - r.Left >= s) {
    if (w->ExStyle & WS_EX_LEFTSCROLLBAR) {
      r.Left += s;
    } else {
      r.Right -= s;
    }
  }
  if ((w->Style & WS_HSCROLL) && r.Bottom - r.Top >= s) r.Bottom -= s;
}

int ScrollBarHitTest(TWnd* w, TPoint p) {
  TRect r;
  // The vertical bar is tested first, then the horizontal one, then the size box; 0 means the
  // point is on none of them.
  if (WindowBarRect(w, SB_VERT, r) && r.Contains(p)) return HTVSCROLL;
  if (WindowBarRect(w, SB_HORZ, r) && r.Contains(p)) return HTHSCROLL;
  if (ScrollSizeBox(w).Contains(p)) {
    // The size box sizes a sizeable top-level window from its corner.
    const bool sizes = !w->Parent && (w->Style & WS_THICKFRAME) && !(w->Style & WS_MAXIMIZE) &&
                       !(w->ExStyle & WS_EX_LEFTSCROLLBAR);
    // HTBOTTOMRIGHT makes a drag on the box resize the window; HTSIZE only names the box.
    return sizes ? HTBOTTOMRIGHT : HTSIZE;
  }
  return 0;
}

void PaintScrollBar(TWnd* w, int bar, HDC dc) {
  const TScrollBarLayout l = ScrollBarLayout(w, bar);
  if (!l.Present) return;
  const TScrollBarSlot& slot = *w->ScrollBars.Slot(bar);
  const TWindowScrollBars& bars = w->ScrollBars;
  const bool held = bars.Tracking == bar && bars.PressedShown;
  // A held part looks pressed only while the pointer is still over it (PressedShown).
  auto pressed = [&](TScrollPart part) { return held && bars.Pressed == part ? unsigned(wstPressed) : 0u; };
  const bool allOff = slot.Disabled == ESB_DISABLE_BOTH;
  TWidgetPainter& painter = WidgetPainter();
  painter.DrawPart(dc, l.Vertical ? TWidgetPart::ArrowUp : TWidgetPart::ArrowLeft, l.ArrowLess,
                   ((slot.Disabled & ESB_DISABLE_LTUP) ? unsigned(wstDisabled) : 0u) | pressed(TScrollPart::ArrowLess));
  painter.DrawPart(dc, l.Vertical ? TWidgetPart::ArrowDown : TWidgetPart::ArrowRight, l.ArrowMore,
                   ((slot.Disabled & ESB_DISABLE_RTDN) ? unsigned(wstDisabled) : 0u) | pressed(TScrollPart::ArrowMore));
  const TWidgetPart track = l.Vertical ? TWidgetPart::ScrollTrackVert : TWidgetPart::ScrollTrackHorz;
  // Without a thumb the whole track is painted once, looking disabled only when both arrows are
  // disabled.
  if (l.Thumb.IsEmpty()) {
    if (!l.Track.IsEmpty()) painter.DrawPart(dc, track, l.Track, allOff ? unsigned(wstDisabled) : 0u);
    return;
  }
  const TRect less = l.PageLess(), more = l.PageMore();
  if (!less.IsEmpty()) painter.DrawPart(dc, track, less, pressed(TScrollPart::PageLess));
  if (!more.IsEmpty()) painter.DrawPart(dc, track, more, pressed(TScrollPart::PageMore));
  // The thumb looks pressed for the whole drag, wherever the pointer is.
  painter.DrawPart(dc, l.Vertical ? TWidgetPart::ScrollThumbVert : TWidgetPart::ScrollThumbHorz, l.Thumb,
                   bars.Tracking == bar && bars.DraggingThumb ? unsigned(wstPressed) : 0u);
}

void PaintScrollBars(TWnd* w, HDC dc) {
  PaintScrollBar(w, SB_HORZ, dc);
  PaintScrollBar(w, SB_VERT, dc);
  const TRect box = ScrollSizeBox(w);
  // The size box is painted after both bars, in the corner they leave free.
  if (!box.IsEmpty()) WidgetPainter().DrawPart(dc, TWidgetPart::SizeBox, box, wstNormal);
}

void InvalidateScrollBar(TWnd* w, int bar) {
  if (bar == SB_CTL) {
    // A control repaints its whole client area.
    if (IsScrollBarControl(w)) InvalidateInternal(w, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN);
    return;
  }
  TRect r;
  // A window bar lies in the frame, so only its rectangle is invalidated with RDW_FRAME; an absent
  // bar invalidates nothing.
  if (!WindowBarRect(w, bar, r)) return;
  TRegion area(r);
  InvalidateInternal(w, &area, RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN);
}

}  // namespace qx::detail
