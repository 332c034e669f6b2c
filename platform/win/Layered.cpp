// Window regions, layered windows (UpdateLayeredWindow with per-pixel or
// constant alpha from a source DC, SetLayeredWindowAttributes with alpha and
// colour key) and the copy of the composed screen.
#include <algorithm>

#include "platform/win/Compositor.h"
#include "platform/win/DeviceContext.h"
#include "platform/win/Gdi.h"
#include "platform/win/WindowSystem.h"

namespace qx {

using namespace detail;

// The window takes ownership of the passed region handle and keeps a copy of its shape, so the old
// handle is deleted unless the same handle is set again. When redraw is set, the parent is
// invalidated over the union of the old and new shapes, so pixels the window stops covering are
// repainted as well.
int SetWindowRgn(HWND window, HRGN region, BOOL redraw) {
  TWnd* w = Wnd(window);
  if (!w) return 0;
  TRegion* r = region ? RegionFromHandle(region) : nullptr;
  if (region && !r) return 0;
  // With no shape, the window counts as its full rectangle in window coordinates, from (0,0) to
  // its width and height.
  TRegion before = w->Shape ? *w->Shape : TRegion(Bounds(0, 0, w->Rect.Width(), w->Rect.Height()));
  if (w->ShapeHandle && w->ShapeHandle != region) DeleteObject(w->ShapeHandle);
  w->ShapeHandle = region;
  if (r) {
    w->Shape = std::make_unique<TRegion>(*r);
  } else {
    w->Shape.reset();
  }
  if (IsTopLevel(w)) {
    // An empty list passed to the native backend means the top-level window has no shape.
    Backend().SetNativeShape(window, w->Shape ? w->Shape->Rects() : std::vector<TRect>{});
  }
  if (redraw) {
    if (w->Parent) {
      before.Union(w->Shape ? *w->Shape : TRegion(Bounds(0, 0, w->Rect.Width(), w->Rect.Height())));
      // This moves the shapes from window coordinates into the parent's coordinates. For example,
      // a parent client left of 4 and a window left of 10 shift the shapes by 14.
      before.Offset(w->Parent->Client.Left + w->Rect.Left, w->Parent->Client.Top + w->Rect.Top);
      InvalidateInternal(w->Parent, &before, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
    }
    InvalidateInternal(w, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    if (IsTopLevel(w)) PresentWindow(w, true);
  }
  return 1;
}

int GetWindowRgn(HWND window, HRGN region) {
  TWnd* w = Wnd(window);
  TRegion* target = RegionFromHandle(region);
  // A window with no shape set reports ERROR, not a full-window region.
  if (!w || !target || !w->Shape) return ERROR;
  *target = *w->Shape;
  return target->Kind();
}

int GetWindowRgnBox(HWND window, RECT* box) {
  TWnd* w = Wnd(window);
  if (!w || !box || !w->Shape) return ERROR;
  *box = w->Shape->Bounds();
  return w->Shape->Kind();
}

BOOL UpdateLayeredWindow(HWND window, HDC, const POINT* position, const SIZE* size, HDC sourceDC,
                         const POINT* sourcePoint, COLORREF colorKey, const BLENDFUNCTION* blend, DWORD flags) {
  TWnd* w = Wnd(window);
  if (!w || !IsTopLevel(w) || !(w->ExStyle & WS_EX_LAYERED)) return FALSE;
  if (size && (size->cx <= 0 || size->cy <= 0)) return FALSE;
  // A missing position or size keeps the current one and adds SWP_NOMOVE or SWP_NOSIZE. The move
  // is skipped when the rectangle does not change.
  if (position || size) {
    TRect r = w->Rect;
    UINT f = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW;
    if (position) r = Bounds(position->X, position->Y, r.Width(), r.Height());
    else f |= SWP_NOMOVE;
    if (size) r = Bounds(r.Left, r.Top, size->cx, size->cy);
    else f |= SWP_NOSIZE;
    if (r != w->Rect) {
      SetWindowPosInternal(w, nullptr, r, f, false);
      // The window is looked up again because the handle may no longer resolve after the move.
      if (!(w = Wnd(window))) return FALSE;
    }
  }
  if (sourceDC) {
    TDCView view;
    if (!GetDCView(sourceDC, view) || !view.Surface) return FALSE;
    // The source point is logical, so the DC's logical-to-surface offset is added. For example, a
    // point (5,3) with an offset (10,0) reads from surface pixel (15,3).
    TPoint sp = sourcePoint ? *sourcePoint : TPoint{0, 0};
    sp.X += view.LogicalToSurface.X;
    sp.Y += view.LogicalToSurface.Y;
    TBitmap32& dst = *w->Surface;
    // Clearing first leaves every target pixel outside the source surface at 0, which is
    // transparent black.
    dst.Clear(0);
    for (int y = 0; y < dst.Height(); ++y) {
      int sy = sp.Y + y;
      if (sy < 0 || sy >= view.Surface->Height()) continue;
      for (int x = 0; x < dst.Width(); ++x) {
        int sx = sp.X + x;
        if (sx < 0 || sx >= view.Surface->Width()) continue;
        dst.SetPixel(x, y, view.Surface->Pixel(sx, sy));
      }
    }
  }
  // The defaults are a constant alpha of 255 and no per-pixel alpha. ULW_ALPHA changes them only
  // when a blend is given, and AC_SRC_ALPHA selects per-pixel alpha.
  w->LayeredByUpdate = true;
  w->LayeredPerPixel = false;
  w->LayeredAlpha = 255;
  if ((flags & ULW_ALPHA) && blend) {
    w->LayeredAlpha = blend->SourceConstantAlpha;
    w->LayeredPerPixel = (blend->AlphaFormat & AC_SRC_ALPHA) != 0;
  }
  if (flags & ULW_COLORKEY) {
    TColor32 key = ColorRefToColor32(colorKey) & 0x00FFFFFF;
    TBitmap32& s = *w->Surface;
    for (int y = 0; y < s.Height(); ++y) {
      TColor32* row = s.ScanLine(y);
      for (int x = 0; x < s.Width(); ++x) {
        // Only RGB is compared, so a pixel 0x12FF00FF matches the key 0x00FF00FF and becomes 0.
        // Pixels that don't match get full alpha unless per-pixel alpha is already in use.
        if ((row[x] & 0x00FFFFFF) == key) {
          row[x] = 0;
        } else if (!w->LayeredPerPixel) {
          row[x] |= 0xFF000000;
        }
      }
    }
    // After keying, the surface's alpha channel carries the transparency, so the layer is composed
    // per pixel.
    w->LayeredPerPixel = true;
  }
  // The surface now holds the supplied image, so pending paint and erase state is dropped rather
  // than drawn over it.
  w->Update.Clear();
  w->FrameNeeded = false;
  w->EraseNeeded = false;
  PresentWindow(w, true);
  return TRUE;
}

BOOL SetLayeredWindowAttributes(HWND window, COLORREF colorKey, BYTE alpha, DWORD flags) {
  TWnd* w = Wnd(window);
  if (!w || !IsTopLevel(w) || !(w->ExStyle & WS_EX_LAYERED)) return FALSE;
  bool wasUpdate = w->LayeredByUpdate;
  w->LayeredByUpdate = false;
  w->LayeredPerPixel = false;
  w->LayeredKey = colorKey;
  w->LayeredAlpha = alpha;
  w->LayeredFlags = flags & (LWA_ALPHA | LWA_COLORKEY);
  // The surface still holds the image from UpdateLayeredWindow, so the window is repainted before
  // the attributes apply.
  if (wasUpdate) {
    InvalidateInternal(w, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  }
  PresentWindow(w, true);
  return TRUE;
}

BOOL GetLayeredWindowAttributes(HWND window, COLORREF* colorKey, BYTE* alpha, DWORD* flags) {
  TWnd* w = Wnd(window);
  // Attributes are reported only while the window uses SetLayeredWindowAttributes, not after
  // UpdateLayeredWindow.
  if (!w || !(w->ExStyle & WS_EX_LAYERED) || w->LayeredByUpdate) return FALSE;
  if (colorKey) *colorKey = w->LayeredKey;
  if (alpha) *alpha = w->LayeredAlpha;
  if (flags) *flags = w->LayeredFlags;
  return TRUE;
}

BOOL CopyScreen(TBitmap32& target) {
  const auto& z = WindowTable().ZOrder();
  TRect screen = Bounds(GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                        GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN));
  std::vector<TComposeLayer> layers;
  std::vector<std::unique_ptr<TBitmap32>> keyed;
  // Layers are collected in the reverse of the z-order list's order. Hidden, minimized and
  // surfaceless windows are left out.
  for (auto it = z.rbegin(); it != z.rend(); ++it) {
    TWnd* t = *it;
    if (!(t->Style & WS_VISIBLE) || (t->Style & WS_MINIMIZE) || !t->Surface) continue;
    TComposeLayer layer;
    layer.Surface = t->Surface.get();
    layer.Bounds = t->Rect;
    layer.Shape = t->Shape.get();
    if (t->ExStyle & WS_EX_LAYERED) {
      if (t->LayeredByUpdate) {
        layer.PerPixelAlpha = t->LayeredPerPixel;
        layer.ConstantAlpha = t->LayeredAlpha;
      } else {
        if (t->LayeredFlags & LWA_ALPHA) layer.ConstantAlpha = t->LayeredAlpha;
        if (t->LayeredFlags & LWA_COLORKEY) {
          // The colour key is applied to a copy, so the window's own surface stays unchanged. The
          // copies live in keyed until ComposeScreen, because each layer holds only a raw pointer.
          auto copy = std::make_unique<TBitmap32>(t->Surface->Width(), t->Surface->Height());
          TColor32 key = ColorRefToColor32(t->LayeredKey) & 0x00FFFFFF;
          for (int y = 0; y < copy->Height(); ++y) {
            for (int x = 0; x < copy->Width(); ++x) {
              TColor32 p = t->Surface->Pixel(x, y);
              copy->SetPixel(x, y, (p & 0x00FFFFFF) == key ? 0 : (p | 0xFF000000));
            }
          }
          layer.Surface = copy.get();
          layer.PerPixelAlpha = true;
          keyed.push_back(std::move(copy));
        }
      }
    }
    layers.push_back(layer);
  }
  ComposeScreen(target, screen, Color32(TColor(clBackground)), layers);
  return TRUE;
}

}  // namespace qx
