// What the scroll-bar units of the window system share: where a bar and its
// parts are, hit testing, painting, tracking and the wheel. The default window
// procedure and the non-client code call in here; only the window system's own
// sources include this header.
#pragma once

#include "platform/win/detail/ClassTable.h"
#include "platform/win/detail/WindowRecord.h"

namespace qx::detail {

inline constexpr const char16_t* kScrollBarClassName = u"ScrollBar";

// Whether the window is a scroll-bar control (its bar is SB_CTL).
inline bool IsScrollBarControl(const TWnd* w) {
  return w->Class && TClassTable::SameName(w->Class->Name, kScrollBarClassName);
}

// A bar laid out along its axis. Rectangles are in window coordinates; a
// control's bar fills its client area.
struct TScrollBarLayout {
  bool Present = false;      // the bar is shown and has room
  bool Vertical = false;
  TRect Bar;
  TRect ArrowLess;           // top or left arrow
  TRect ArrowMore;           // bottom or right arrow
  TRect Track;               // between the arrows
  TRect Thumb;               // empty when the bar has no thumb (cannot scroll, disabled, too short)
  int ThumbTravel = 0;       // track length minus thumb length: how far the thumb moves
  // The page areas on either side of the thumb.
  TRect PageLess() const;
  TRect PageMore() const;
};

// ScrollBarLayout.cpp
// The bar's layout; with the thumb where `pos` puts it.
TScrollBarLayout ScrollBarLayoutAt(TWnd* w, int bar, int pos);
// The bar's layout with the thumb at the position it shows now (the track position while dragged).
TScrollBarLayout ScrollBarLayout(TWnd* w, int bar);
TScrollPart ScrollPartAt(const TScrollBarLayout& layout, TPoint windowPoint);
// The position a thumb offset along the track (0 … ThumbTravel) stands for.
int ScrollPosFromThumbOffset(TWnd* w, int bar, const TScrollBarLayout& layout, int offset);
// The size box between two shown bars (empty otherwise).
TRect ScrollSizeBox(TWnd* w);
// WM_NCCALCSIZE: takes the shown bars off a client rectangle (parent coordinates).
void DeflateByScrollBars(const TWnd* w, RECT& client);
// WM_NCHITTEST: HTVSCROLL, HTHSCROLL, the size box's code, or 0 when the point
// (window coordinates) is on no bar.
int ScrollBarHitTest(TWnd* w, TPoint windowPoint);
// WM_NCPAINT: draws the shown bars and the size box through the painter.
void PaintScrollBars(TWnd* w, HDC windowDC);
void PaintScrollBar(TWnd* w, int bar, HDC windowDC);
// Marks a bar's area to be painted again (the frame for window bars).
void InvalidateScrollBar(TWnd* w, int bar);

// ScrollBarTrack.cpp
// WM_NCLBUTTONDOWN on HTHSCROLL / HTVSCROLL (and a press on a scroll-bar control):
// tracks the bar until release, sending WM_HSCROLL / WM_VSCROLL.
void TrackScrollBar(TWnd* w, int bar, TPoint screen);
// WM_MOUSEWHEEL / WM_MOUSEHWHEEL: a window with a bar that can scroll turns the
// wheel into lines; false when it has none (the wheel goes to the parent).
bool ScrollByWheel(TWnd* w, UINT message, WPARAM wParam);

// ScrollBarControl.cpp
void RegisterScrollBarClass();

}  // namespace qx::detail
