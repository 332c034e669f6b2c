// Painting plumbing: update regions, invalidation and validation, WM_PAINT,
// BeginPaint / EndPaint, window DCs with their visible regions (clipped by the
// parent, WS_CLIPCHILDREN, WS_CLIPSIBLINGS and window regions), and presenting
// the dirty parts of top-level surfaces through the back end.
#include <algorithm>
#include <optional>

#include "platform/win/DeviceContext.h"
#include "platform/win/WindowSystem.h"

namespace qx {

using namespace detail;

namespace {

// The window's rectangle in its own window coordinates, with origin (0,0).
TRect WholeWindow(const TWnd* w) { return Bounds(0, 0, w->Rect.Width(), w->Rect.Height()); }

// A child's Rect is in parent client coordinates, hence the offset by the parent's client
// top-left. A child at (10,5) in a parent whose client area starts at (4,27) lands at (14,32) in
// parent window coordinates.
TRegion ChildArea(const TWnd* parent, const TWnd* child) {
  // child's window rectangle (and region) in parent's window coordinates, as
  // far as it shows: within the parent's client area, never over its frame
  // (a scrolled child reaching under the parent's scroll bars leaves them be)
  TRegion r(WholeWindow(child));
  if (child->Shape) r.Intersect(*child->Shape);
  r.Offset(parent->Client.Left + child->Rect.Left, parent->Client.Top + child->Rect.Top);
  r.Intersect(TRegion(parent->Client));
  return r;
}

}  // namespace

namespace detail {

// windowArea is in w's window coordinates, with null meaning the whole window, and is first
// clipped to the window. Invalidating adds only the client part to Update and records a frame part
// just as FrameNeeded. Validating removes the whole area from Update and clears EraseNeeded once
// no client update is left. The recursion gives each visible child the part of this client area
// that it covers.
void InvalidateInternal(TWnd* w, const TRegion* windowArea, UINT flags) {
  if (!w || w->Dead) return;
  TRegion area = windowArea ? *windowArea : TRegion(WholeWindow(w));
  area.Intersect(WholeWindow(w));
  TRegion client(w->Client);
  client.Intersect(area);
  if (flags & RDW_INVALIDATE) {
    if (!client.IsEmpty()) w->Update.Union(client);
    if (flags & RDW_FRAME) {
      TRegion frame = area;
      frame.Subtract(w->Client);
      if (!frame.IsEmpty()) w->FrameNeeded = true;
    }
    if ((flags & RDW_ERASE) && !client.IsEmpty()) w->EraseNeeded = true;
    if (flags & RDW_INTERNALPAINT) w->InternalPaint = true;
  } else if (flags & RDW_VALIDATE) {
    w->Update.Subtract(area);
    // The frame flag is cleared only by a whole-window validate that has RDW_FRAME and lacks
    // RDW_NOFRAME, so a partial validate leaves it set.
    if (!(flags & RDW_NOFRAME) && (flags & RDW_FRAME) && !windowArea) w->FrameNeeded = false;
    if (flags & RDW_NOINTERNALPAINT) w->InternalPaint = false;
    TRegion left = w->Update;
    left.Intersect(w->Client);
    if (left.IsEmpty()) w->EraseNeeded = false;
  }
  if (flags & RDW_NOERASE) w->EraseNeeded = false;
  // Children are visited when RDW_ALLCHILDREN asks for it, or when neither RDW_NOCHILDREN nor
  // WS_CLIPCHILDREN excludes them.
  bool children = (flags & RDW_ALLCHILDREN) || (!(flags & RDW_NOCHILDREN) && !(w->Style & WS_CLIPCHILDREN));
  if (!children) return;
  for (TWnd* c : w->Children) {
    if (!(c->Style & WS_VISIBLE)) continue;
    TRegion sub = client;
    sub.Intersect(ChildArea(w, c));
    if (sub.IsEmpty()) continue;
    // Moves the area into the child's window coordinates. With the child at (10,5) and the
    // parent's client area at (4,27), parent point (20,40) becomes child point (6,8).
    sub.Offset(-(w->Client.Left + c->Rect.Left), -(w->Client.Top + c->Rect.Top));
    // A parent that does not clip its children paints over their frames too.
    UINT childFlags = flags;
    if ((flags & RDW_INVALIDATE) && !(w->Style & WS_CLIPCHILDREN)) childFlags |= RDW_FRAME;
    InvalidateInternal(c, &sub, childFlags);
  }
}

// A window cannot need painting when it is dead, has redraw off or is hidden, when any ancestor
// has redraw off, or when its top-level window is minimised or LayeredByUpdate. Otherwise it needs
// painting when a frame or internal paint is pending or the client part of Update is not empty.
// Update outside the client area does not count.
bool NeedsPaint(const TWnd* w) {
  if (w->Dead || !w->Redraw || !IsVisibleChain(w)) return false;
  const TWnd* top = w;
  while (top->Parent) {
    if (!top->Parent->Redraw) return false;
    top = top->Parent;
  }
  if (top->Style & WS_MINIMIZE) return false;
  if (top->LayeredByUpdate) return false;
  if (w->FrameNeeded || w->InternalPaint) return true;
  TRegion u = w->Update;
  u.Intersect(w->Client);
  return !u.IsEmpty();
}

// True when only the frame is pending and there is nothing for WM_PAINT.
bool FrameOnlyUpdate(const TWnd* w) {
  if (!w->FrameNeeded || w->InternalPaint) return false;
  TRegion u = w->Update;
  u.Intersect(w->Client);
  return u.IsEmpty();
}

namespace {
// Depth first, checking a window before its children, so a parent is painted before anything lying
// over it. A hidden window cuts off its whole subtree.
TWnd* FindIn(TWnd* w) {
  if (NeedsPaint(w)) return w;
  if (!(w->Style & WS_VISIBLE)) return nullptr;
  // Bottom sibling first, so overlapping siblings end up in z-order.
  for (auto it = w->Children.rbegin(); it != w->Children.rend(); ++it) {
    if (TWnd* found = FindIn(*it)) return found;
  }
  return nullptr;
}
}  // namespace

// Returns the first window needing paint, searching top-level windows in WindowTable z-order, or
// null when none does.
TWnd* FindWindowToPaint() {
  for (TWnd* t : WindowTable().ZOrder()) {
    if (TWnd* found = FindIn(t)) return found;
  }
  return nullptr;
}

void AfterPaintDispatch(TWnd* w) {
  if (!w || w->Dead || w->BeganPaint) return;
  // The handler neither called BeginPaint nor validated: do it, or the window would be asked forever.
  TRegion u = w->Update;
  u.Intersect(w->Client);
  if (!u.IsEmpty() || w->InternalPaint) {
    w->Update.Subtract(w->Client);
    w->InternalPaint = false;
    w->EraseNeeded = false;
  }
}

// Paints w synchronously, then its children when asked. A frame-only update, or an eraseOnly
// request, gets WM_NCPAINT and, for eraseOnly, WM_ERASEBKGND through a DC clipped to the update
// region, with no WM_PAINT. Any other pending update gets WM_PAINT followed by AfterPaintDispatch.
void PaintNow(TWnd* w, bool children, bool eraseOnly) {
  if (!w) return;
  HWND h = w->Handle;
  if (NeedsPaint(w)) {
    if (FrameOnlyUpdate(w) || eraseOnly) {
      if (w->FrameNeeded) {
        w->FrameNeeded = false;
        SendTo(w, WM_NCPAINT, 1, 0);
      }
      if (eraseOnly && (w = Wnd(h)) && w->EraseNeeded) {
        w->EraseNeeded = false;
        HDC dc = GetDCEx(h, nullptr, DCX_CACHE | DCX_INTERSECTUPDATE);
        if (dc) {
          SendTo(w, WM_ERASEBKGND, WPARAM(IdFromHandle(dc)), 0);
          ReleaseDC(h, dc);
        }
      }
    } else {
      // Cleared so that AfterPaintDispatch can tell whether the handler called BeginPaint.
      w->BeganPaint = false;
      SendTo(w, WM_PAINT, 0, 0);
      AfterPaintDispatch(Wnd(h));
    }
  }
  if (!children || !(w = Wnd(h))) return;
  // Child handles are collected first and each is looked up again, because painting may destroy or
  // reorder children. The reverse walk goes bottom first, as in FindIn.
  std::vector<HWND> kids;
  for (auto it = w->Children.rbegin(); it != w->Children.rend(); ++it) kids.push_back((*it)->Handle);
  for (HWND k : kids) PaintNow(Wnd(k), true, eraseOnly);
}

// The result is in the coordinates of the top-level surface, using SurfaceOffset. It starts from
// the window or client area (and shape), removes visible children when clipChildren is set, then
// walks up: at each level it removes siblings above the current window when sibling clipping
// applies and keeps only the parent's client area and shape. Above the first level, each
// ancestor's own WS_CLIPSIBLINGS decides.
TRegion VisibleRegion(TWnd* w, bool wholeWindow, bool clipChildren, bool clipSiblings) {
  if (!IsVisibleChain(w)) return TRegion();
  TRegion r(wholeWindow ? WholeWindow(w) : w->Client);
  if (w->Shape) r.Intersect(*w->Shape);
  TPoint off = SurfaceOffset(w);
  if (clipChildren) {
    for (TWnd* c : w->Children) {
      if (c->Style & WS_VISIBLE) r.Subtract(ChildArea(w, c));
    }
  }
  r.Offset(off.X, off.Y);
  TWnd* cur = w;
  bool siblings = clipSiblings;
  while (cur->Parent) {
    TWnd* p = cur->Parent;
    TPoint poff = SurfaceOffset(p);
    if (siblings) {
      for (TWnd* s : p->Children) {
        // Siblings listed before cur are the ones above it, matching the bottom-first reverse
        // walks elsewhere.
        if (s == cur) break;
        if (!(s->Style & WS_VISIBLE)) continue;
        TRegion sr = ChildArea(p, s);
        sr.Offset(poff.X, poff.Y);
        r.Subtract(sr);
      }
    }
    TRegion pc(p->Client);
    if (p->Shape) pc.Intersect(*p->Shape);
    pc.Offset(poff.X, poff.Y);
    r.Intersect(pc);
    cur = p;
    siblings = (cur->Style & WS_CLIPSIBLINGS) != 0;
  }
  // A top-level window without a surface is not clipped any further.
  if (cur->Surface) r.Intersect(cur->Surface->BoundsRect());
  return r;
}

// windowArea is in the top-level window's coordinates. It is clipped to the window and accumulates
// until the next PresentWindow.
void MarkDirty(TWnd* top, const TRegion& windowArea) {
  if (!top || top->Dead) return;
  TRegion a = windowArea;
  a.Intersect(WholeWindow(top));
  top->Dirty.Union(a);
}

// Presents either the whole surface or the accumulated Dirty rectangles. Hidden, minimised,
// surface-less or not yet created windows return before Dirty is cleared, so they keep their
// pending area. Otherwise Dirty is emptied before presenting.
void PresentWindow(TWnd* top, bool all) {
  if (!top || !top->Surface || !top->NativeCreated) return;
  if (!(top->Style & WS_VISIBLE) || (top->Style & WS_MINIMIZE)) return;
  std::vector<TRect> rects;
  if (all) {
    rects.push_back(top->Surface->BoundsRect());
  } else {
    rects = top->Dirty.Rects();
  }
  top->Dirty.Clear();
  if (rects.empty()) return;
  bool perPixel = false;
  uint8_t alpha = 255;
  const TBitmap32* source = top->Surface.get();
  // A LayeredByUpdate window uses its stored per-pixel flag and alpha. Any other layered window
  // uses its attribute alpha and colour key.
  if (top->ExStyle & WS_EX_LAYERED) {
    if (top->LayeredByUpdate) {
      perPixel = top->LayeredPerPixel;
      alpha = top->LayeredAlpha;
    } else {
      if (top->LayeredFlags & LWA_ALPHA) alpha = top->LayeredAlpha;
      if (top->LayeredFlags & LWA_COLORKEY) {
        if (!top->KeyedSurface) top->KeyedSurface = std::make_unique<TBitmap32>();
        TBitmap32& keyed = *top->KeyedSurface;
        keyed.SetSize(top->Surface->Width(), top->Surface->Height());
        // The colour key is compared on RGB only. Matching pixels become fully transparent (0) and
        // every other pixel is forced opaque. The rebuilt bitmap is then presented whole, with
        // per-pixel alpha.
        TColor32 key = ColorRefToColor32(top->LayeredKey) & 0x00FFFFFF;
        const TColor32* src = top->Surface->Bits();
        TColor32* dst = keyed.Bits();
        size_t n = size_t(keyed.Width()) * size_t(keyed.Height());
        for (size_t i = 0; src && dst && i < n; ++i) {
          dst[i] = (src[i] & 0x00FFFFFF) == key ? 0 : (src[i] | 0xFF000000);
        }
        source = &keyed;
        perPixel = true;
        rects.assign(1, keyed.BoundsRect());
      }
    }
  }
  Backend().Present(top->Handle, *source, rects, perPixel, alpha);
}

// Presents only the top-level windows that have something in Dirty, and does nothing when
// SysExists() is false.
void FlushPresents() {
  if (!SysExists()) return;
  std::vector<TWnd*> tops = WindowTable().ZOrder();
  for (TWnd* t : tops) {
    if (!t->Dirty.IsEmpty()) PresentWindow(t, false);
  }
}

// Hands the window to DCTable().Detach, which deals with the DCs still recorded for it.
void ReleaseWindowDCs(HWND window) { DCTable().Detach(window); }

}  // namespace detail

// --- public painting calls

BOOL RedrawWindow(HWND window, const RECT* rect, HRGN region, UINT flags) {
  // A region takes precedence over a rectangle. Either one is given in client coordinates and
  // moved into window coordinates, and with neither, InvalidateInternal uses the whole window.
  TWnd* w = Wnd(window);
  if (!w) return FALSE;
  TRegion area;
  bool hasArea = false;
  if (region) {
    TRegion* r = RegionFromHandle(region);
    if (!r) return FALSE;
    area = *r;
    hasArea = true;
  } else if (rect) {
    area = TRegion(*rect);
    hasArea = true;
  }
  // rect and region are in client coordinates (window coordinates with RDW_FRAME and no area)
  if (hasArea) area.Offset(w->Client.Left, w->Client.Top);
  if (flags & (RDW_INVALIDATE | RDW_VALIDATE | RDW_INTERNALPAINT | RDW_NOINTERNALPAINT | RDW_NOERASE)) {
    // InvalidateInternal honours RDW_INTERNALPAINT only in its invalidate branch, so for other
    // flag combinations the flag is set here.
    if (!(flags & RDW_INVALIDATE) && (flags & RDW_INTERNALPAINT)) w->InternalPaint = true;
    InvalidateInternal(w, hasArea ? &area : nullptr, flags);
  }
  if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
    // Children are painted unless RDW_NOCHILDREN is given without RDW_ALLCHILDREN. RDW_ERASENOW
    // without RDW_UPDATENOW only erases and paints frames. FlushPresents then pushes the results
    // out.
    PaintNow(w, (flags & RDW_ALLCHILDREN) || !(flags & RDW_NOCHILDREN), !(flags & RDW_UPDATENOW));
    FlushPresents();
  }
  return TRUE;
}

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
  if (!window) return FALSE;
  return RedrawWindow(window, rect, nullptr, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL InvalidateRgn(HWND window, HRGN region, BOOL erase) {
  if (!window) return FALSE;
  return RedrawWindow(window, nullptr, region, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL ValidateRect(HWND window, const RECT* rect) {
  TWnd* w = Wnd(window);
  if (!w) return FALSE;
  // With no rectangle the whole client area is validated and the internal-paint flag is cleared,
  // while children are left alone. ValidateRgn with a null region comes here too.
  if (!rect) {
    TRegion all(w->Client);
    InvalidateInternal(w, &all, RDW_VALIDATE | RDW_NOCHILDREN);
    w->InternalPaint = false;
    return TRUE;
  }
  return RedrawWindow(window, rect, nullptr, RDW_VALIDATE | RDW_NOCHILDREN);
}

BOOL ValidateRgn(HWND window, HRGN region) {
  if (!region) return ValidateRect(window, nullptr);
  return RedrawWindow(window, nullptr, region, RDW_VALIDATE | RDW_NOCHILDREN);
}

// Returns the bounding box of the client part of Update in client coordinates, or a zero rectangle
// when there is none. The return value says whether anything is pending. erase sends a pending
// WM_ERASEBKGND now, through a DC clipped to the update region.
BOOL GetUpdateRect(HWND window, RECT* rect, BOOL erase) {
  TWnd* w = Wnd(window);
  if (!w) return FALSE;
  TRegion u = w->Update;
  u.Intersect(w->Client);
  TRect b = u.IsEmpty() ? TRect{} : u.Bounds();
  if (!u.IsEmpty()) b.Offset(-w->Client.Left, -w->Client.Top);
  if (rect) *rect = b;
  if (erase && w->EraseNeeded && !u.IsEmpty()) {
    w->EraseNeeded = false;
    HDC dc = GetDCEx(window, nullptr, DCX_CACHE | DCX_INTERSECTUPDATE);
    if (dc) {
      SendMessage(window, WM_ERASEBKGND, WPARAM(IdFromHandle(dc)), 0);
      ReleaseDC(window, dc);
    }
  }
  return u.IsEmpty() ? FALSE : TRUE;
}

// Copies the client part of Update, in client coordinates, into the caller's region, erases
// through GetUpdateRect when asked, and returns the region's kind.
int GetUpdateRgn(HWND window, HRGN region, BOOL erase) {
  TWnd* w = Wnd(window);
  TRegion* target = RegionFromHandle(region);
  if (!w || !target) return ERROR;
  TRegion u = w->Update;
  u.Intersect(w->Client);
  u.Offset(-w->Client.Left, -w->Client.Top);
  *target = u;
  RECT dummy;
  if (erase) GetUpdateRect(window, &dummy, TRUE);
  return target->Kind();
}

// Paints the window and its children at once, then presents what changed.
BOOL UpdateWindow(HWND window) {
  TWnd* w = Wnd(window);
  if (!w) return FALSE;
  PaintNow(w, true, false);
  FlushPresents();
  return TRUE;
}

// Holds a single static lock. Locking turns redraw off, and a null window unlocks, turning redraw
// back on and invalidating the locked window fully, frame and children included. A second lock
// fails while the first window still exists, and a destroyed locked window frees the lock.
BOOL LockWindowUpdate(HWND window) {
  static HWND locked = nullptr;
  if (!window) {
    if (TWnd* w = Wnd(locked)) {
      w->Redraw = true;
      InvalidateInternal(w, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
    locked = nullptr;
    return TRUE;
  }
  TWnd* w = Wnd(window);
  if (!w || (locked && Wnd(locked))) return FALSE;
  locked = window;
  w->Redraw = false;
  return TRUE;
}

// Paints any pending frame first, then takes and clears the client part of Update. An invalidation
// made during the handler therefore causes another paint. The DC is clipped to the visible region
// intersected with that update, in surface coordinates, with its origin at the client top-left. A
// nonzero reply to WM_ERASEBKGND sets fErase to FALSE, and a zero reply sets it to TRUE.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
  TWnd* w = Wnd(window);
  if (!w || !paint) return nullptr;
  w->BeganPaint = true;
  CaretBeforePaint(window);
  if (w->FrameNeeded) {
    w->FrameNeeded = false;
    SendTo(w, WM_NCPAINT, 1, 0);
    if (!(w = Wnd(window))) return nullptr;
  }
  TRegion update = w->Update;
  update.Intersect(w->Client);
  w->Update.Subtract(w->Client);
  w->InternalPaint = false;
  bool erase = w->EraseNeeded;
  w->EraseNeeded = false;
  TWnd* top = TopLevelOf(w);
  TPoint off = SurfaceOffset(w);
  TRegion clip = VisibleRegion(w, false, (w->Style & WS_CLIPCHILDREN) != 0, (w->Style & WS_CLIPSIBLINGS) != 0);
  TRegion u = update;
  u.Offset(off.X, off.Y);
  clip.Intersect(u);
  TPoint origin{off.X + w->Client.Left, off.Y + w->Client.Top};
  HDC dc = CreateSurfaceDC(top->Surface.get(), origin, clip);
  if (!dc) return nullptr;
  SetDCWindow(dc, window);
  // Recorded as a paint DC, so ReleaseDC later marks its clip area dirty on the top-level window.
  DCTable().Add({dc, window, top->Handle, clip, true});
  w->InPaint = true;
  paint->hdc = dc;
  paint->fRestore = FALSE;
  paint->fIncUpdate = FALSE;
  TRect b = update.IsEmpty() ? TRect{} : update.Bounds();
  if (!update.IsEmpty()) b.Offset(-w->Client.Left, -w->Client.Top);
  paint->rcPaint = b;
  paint->fErase = erase ? TRUE : FALSE;
  if (erase) {
    paint->fErase = SendTo(w, WM_ERASEBKGND, WPARAM(IdFromHandle(dc)), 0) ? FALSE : TRUE;
  }
  return dc;
}

// Clears InPaint, releases the DC so that its area is queued for presenting, and undoes
// CaretBeforePaint.
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
  if (!paint || !paint->hdc) return FALSE;
  if (TWnd* w = Wnd(window)) w->InPaint = false;
  ReleaseDC(window, paint->hdc);
  CaretAfterPaint(window);
  return TRUE;
}

// A null or desktop window gets the shared screen DC, refreshed by copying the screen on every
// call, which ReleaseDC then ignores. Otherwise the clip is the visible region of the window or
// client area, clipping children or siblings when either the flag or the window style asks. An
// extra region is given in DC coordinates, hence the offset by origin, and the update region comes
// last.
HDC GetDCEx(HWND window, HRGN clipRegion, DWORD flags) {
  if (!window || window == GetDesktopWindow()) {
    auto& dcs = DCTable();
    CopyScreen(dcs.ScreenCopy());
    return dcs.ScreenDC();
  }
  TWnd* w = Wnd(window);
  if (!w) return nullptr;
  bool whole = flags & DCX_WINDOW;
  bool clipChildren = (flags & DCX_CLIPCHILDREN) || (w->Style & WS_CLIPCHILDREN);
  bool clipSiblings = (flags & DCX_CLIPSIBLINGS) || (w->Style & WS_CLIPSIBLINGS);
  TRegion clip = VisibleRegion(w, whole, clipChildren, clipSiblings);
  TPoint off = SurfaceOffset(w);
  TPoint origin = whole ? off : TPoint{off.X + w->Client.Left, off.Y + w->Client.Top};
  if (flags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN)) {
    if (TRegion* r = RegionFromHandle(clipRegion)) {
      TRegion extra = *r;
      extra.Offset(origin.X, origin.Y);
      if (flags & DCX_INTERSECTRGN) {
        clip.Intersect(extra);
      } else {
        clip.Subtract(extra);
      }
    }
  }
  if (flags & DCX_INTERSECTUPDATE) {
    TRegion u = w->Update;
    // Update is in window coordinates, so it needs only the window's surface offset and not the
    // client origin.
    u.Offset(off.X, off.Y);
    clip.Intersect(u);
  }
  TWnd* top = TopLevelOf(w);
  HDC dc = CreateSurfaceDC(top->Surface.get(), origin, clip);
  if (!dc) return nullptr;
  SetDCWindow(dc, window);
  DCTable().Add({dc, window, top->Handle, clip, false});
  return dc;
}

HDC GetDC(HWND window) { return GetDCEx(window, nullptr, DCX_CACHE); }

HDC GetWindowDC(HWND window) { return GetDCEx(window, nullptr, DCX_CACHE | DCX_WINDOW); }

// The window argument is unused, and the DC's own record names the top-level window. An unknown or
// already released DC gives 0, and the screen DC gives 1 without doing anything. Releasing marks
// the DC's clip area dirty so that the next FlushPresents shows what was drawn.
int ReleaseDC(HWND window, HDC dc) {
  if (!dc || !SysExists()) return 0;
  auto& dcs = DCTable();
  if (dcs.IsScreenDC(dc)) return 1;
  std::optional<TOutstandingDC> record = dcs.Take(dc);
  if (!record) return 0;
  if (TWnd* top = Wnd(record->Top)) MarkDirty(top, record->Area);
  ReleaseSurfaceDC(record->Dc);
  (void)window;
  return 1;
}

}  // namespace qx
