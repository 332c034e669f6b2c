// Scrolling a window's client area: the pixels move on the surface, the
// uncovered part is reported and invalidated, children move along on request.
#include "platform/win/WindowSystem.h"

namespace qx {

using namespace detail;

int ScrollWindowEx(HWND window, int dx, int dy, const RECT* scrollRect, const RECT* clipRect, HRGN updateRegion,
                   RECT* updateRect, UINT flags) {
  TWnd* w = Wnd(window);
  if (!w) return ERROR;
  // The area is in client coordinates: the whole client area, narrowed by the scroll and clip
  // rectangles.
  TRect client = Bounds(0, 0, w->Client.Width(), w->Client.Height());
  TRect area = client;
  if (scrollRect) IntersectRect(area, area, *scrollRect);
  if (clipRect) IntersectRect(area, area, *clipRect);
  // Pixels that receive moved content are later subtracted, leaving exactly what must be
  // repainted.
  TRegion uncovered(area);
  TWnd* top = TopLevelOf(w);
  if (!area.IsEmpty() && (dx || dy) && top->Surface) {
    // What can be moved: the visible part of the area, landing inside the area.
    TPoint off = SurfaceOffset(w);
    TPoint origin{off.X + w->Client.Left, off.Y + w->Client.Top};
    TRegion visible = VisibleRegion(w, false, (w->Style & WS_CLIPCHILDREN) != 0, (w->Style & WS_CLIPSIBLINGS) != 0);
    // Shifting by -origin brings the visible region into the same client coordinates as area.
    visible.Offset(-origin.X, -origin.Y);
    TRegion source(area);
    source.Intersect(visible);
    TRegion target = source;
    target.Offset(dx, dy);
    target.Intersect(area);
    target.Intersect(visible);
    TBitmap32& s = *top->Surface;
    // The surface is copied first so that reads come from unmodified pixels even where source and
    // target overlap. Example: with dx = 5, pixel x takes copy pixel x - 5.
    TBitmap32 copy(s.Width(), s.Height());
    for (int y = 0; y < s.Height(); ++y) std::copy_n(s.ScanLine(y), s.Width(), copy.ScanLine(y));
    for (const TRect& r : target.Rects()) {
      for (int y = r.Top; y < r.Bottom; ++y) {
        for (int x = r.Left; x < r.Right; ++x) {
          s.SetPixel(origin.X + x, origin.Y + y, copy.Pixel(origin.X + x - dx, origin.Y + y - dy));
        }
      }
    }
    TRegion moved = target;
    moved.Offset(origin.X, origin.Y);
    MarkDirty(top, moved);
    uncovered.Subtract(target);
    // A pending update inside the area moves with the pixels.
    TRegion pending = w->Update;
    pending.Offset(-w->Client.Left, -w->Client.Top);
    pending.Intersect(area);
    if (!pending.IsEmpty()) {
      TRegion shifted = pending;
      shifted.Offset(dx, dy);
      shifted.Intersect(area);
      pending.Offset(w->Client.Left, w->Client.Top);
      w->Update.Subtract(pending);
      shifted.Offset(w->Client.Left, w->Client.Top);
      w->Update.Union(shifted);
    }
  }
  if ((flags & SW_SCROLLCHILDREN) && (dx || dy)) {
    std::vector<HWND> kids;
    // Handles are collected first and each is looked up again, so a child that disappears during
    // an earlier move is skipped.
    for (TWnd* c : w->Children) kids.push_back(c->Handle);
    for (HWND k : kids) {
      TWnd* c = Wnd(k);
      if (!c) continue;
      if (scrollRect) {
        TRect inter;
        // With a scroll rectangle, only children overlapping the area move.
        if (!IntersectRect(inter, c->Rect, area)) continue;
      }
      SetWindowPos(k, nullptr, c->Rect.Left + dx, c->Rect.Top + dy, 0, 0,
                   SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
    // The window itself may be gone after the moves.
    if (!(w = Wnd(window))) return ERROR;
  }
  if (updateRect) *updateRect = uncovered.IsEmpty() ? TRect{} : uncovered.Bounds();
  if (TRegion* r = RegionFromHandle(updateRegion)) *r = uncovered;
  if ((flags & SW_INVALIDATE) && !uncovered.IsEmpty()) {
    TRegion inWindow = uncovered;
    inWindow.Offset(w->Client.Left, w->Client.Top);
    InvalidateInternal(w, &inWindow, RDW_INVALIDATE | ((flags & SW_ERASE) ? RDW_ERASE : 0) |
                                         ((flags & SW_SCROLLCHILDREN) ? RDW_ALLCHILDREN : 0));
  }
  // NULLREGION means every pixel of the area received moved content.
  return uncovered.Kind();
}

BOOL ScrollWindow(HWND window, int dx, int dy, const RECT* scrollRect, const RECT* clipRect) {
  // Children move only when the whole client area scrolls; any result other than ERROR counts as
  // success.
  UINT flags = SW_INVALIDATE | SW_ERASE | (scrollRect ? 0 : SW_SCROLLCHILDREN);
  return ScrollWindowEx(window, dx, dy, scrollRect, clipRect, nullptr, nullptr, flags) != ERROR;
}

}  // namespace qx
