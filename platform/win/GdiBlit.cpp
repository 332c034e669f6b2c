// Block transfers between device contexts: BitBlt, StretchBlt, PatBlt,
// AlphaBlend and TransparentBlt, all through one clipped, stretching copy loop.
#include <algorithm>
#include <cstdlib>
#include <type_traits>
#include <vector>

#include "platform/gfx/Blend.h"
#include "platform/win/Gdi.h"
#include "platform/win/GdiPaint.h"

namespace qx {

using detail::TCanvasTarget;
using detail::TRegion;

namespace {

// Where source pixels are read: surface rows, or a private copy of the source
// rectangle when source and destination share a surface (overlapping blits).
struct TSource {
  const TColor32* Base = nullptr;
  int Stride = 0;
  TRect Bounds;  // surface coordinates that may be read
  std::vector<TColor32> Copy;
  const TColor32& At(int x, int y) const {
    return Base[size_t(y - Bounds.Top) * size_t(Stride) + size_t(x - Bounds.Left)];
  }
};

// Source index of destination pixel i of n when n destination pixels cover m
// source pixels (nearest neighbour, centre sampling), mirrored when flip.
inline int MapIndex(int i, int n, int m, bool flip) {
  const int k = int((int64_t(2 * i + 1) * m) / (int64_t(2) * n));
  return flip ? m - 1 - k : k;
}

struct TBlitArgs {
  int X, Y, W, H;
  int SrcX, SrcY, SrcW, SrcH;
};

// Runs op(sourcePixel, destinationPixel&) over the destination rectangle,
// clipped to the destination DC's clip; destination pixels whose source lies
// outside the source bitmap are not touched. src == nullptr: op gets 0 as source.
// Where the source is not stretched, rowOp(src, dst, count) does whole runs.
struct TNoRowOp {};

template <class Op, class RowOp = TNoRowOp>
BOOL Transfer(HDC dst, HDC src, TBlitArgs a, bool needsSource, Op op, RowOp rowOp = {}) {
  TCanvasTarget t;
  if (!t.Open(dst)) return detail::FindDC(dst) ? TRUE : FALSE;
  // Positions and sizes are clamped so that no sum below overflows.
  for (int* v : {&a.X, &a.Y, &a.W, &a.H, &a.SrcX, &a.SrcY, &a.SrcW, &a.SrcH}) *v = detail::ClampCoord(*v);
  const bool flipX = (a.W < 0) != (a.SrcW < 0);
  const bool flipY = (a.H < 0) != (a.SrcH < 0);
  const int dx0 = a.W < 0 ? a.X + a.W : a.X;
  const int dy0 = a.H < 0 ? a.Y + a.H : a.Y;
  const int dw = std::abs(a.W), dh = std::abs(a.H);
  const int sx0 = a.SrcW < 0 ? a.SrcX + a.SrcW : a.SrcX;
  const int sy0 = a.SrcH < 0 ? a.SrcY + a.SrcH : a.SrcY;
  const int sw = std::abs(a.SrcW), sh = std::abs(a.SrcH);
  if (dw == 0 || dh == 0) return TRUE;

  TSource source;
  TPoint srcOff;
  if (needsSource) {
    TCanvasTarget s;
    if (!s.Open(src) || sw == 0 || sh == 0) return detail::FindDC(src) ? TRUE : FALSE;
    srcOff = s.Offset;
    TRect want{sx0 + srcOff.X, sy0 + srcOff.Y, sx0 + srcOff.X + sw, sy0 + srcOff.Y + sh};
    if (!IntersectRect(source.Bounds, want, s.Surface->BoundsRect())) return TRUE;
    if (s.Surface == t.Surface) {
      const TRect& b = source.Bounds;
      source.Copy.resize(size_t(b.Width()) * size_t(b.Height()));
      for (int y = b.Top; y < b.Bottom; ++y)
        std::copy_n(s.Surface->ScanLine(y) + b.Left, b.Width(), source.Copy.data() + size_t(y - b.Top) * b.Width());
      source.Base = source.Copy.data();
      source.Stride = b.Width();
    } else {
      source.Base = s.Surface->PixelPtr(source.Bounds.Left, source.Bounds.Top);
      source.Stride = s.Surface->Width();
    }
  }

  const TRect dstRect{dx0 + t.Offset.X, dy0 + t.Offset.Y, dx0 + t.Offset.X + dw, dy0 + t.Offset.Y + dh};
  TRegion area(t.Clip);
  area.Intersect(dstRect);
  for (const TRect& r : area.Rects()) {
    for (int y = r.Top; y < r.Bottom; ++y) {
      TColor32* row = t.Surface->ScanLine(y);
      int sy = 0;
      if (needsSource) {
        sy = sy0 + srcOff.Y + MapIndex(y - dstRect.Top, dh, sh, flipY);
        if (sy < source.Bounds.Top || sy >= source.Bounds.Bottom) continue;
      }
      if constexpr (!std::is_same_v<RowOp, TNoRowOp>) {
        if (dw == sw && !flipX) {
          // Unstretched: source column = x + shift; keep the run inside the source.
          const int shift = sx0 + srcOff.X - dstRect.Left;
          const int x1 = std::max(r.Left, source.Bounds.Left - shift);
          const int x2 = std::min(r.Right, source.Bounds.Right - shift);
          if (x2 > x1) rowOp(&source.At(x1 + shift, sy), row + x1, x2 - x1);
          continue;
        }
      }
      for (int x = r.Left; x < r.Right; ++x) {
        TColor32 s = 0;
        if (needsSource) {
          const int sx = sx0 + srcOff.X + MapIndex(x - dstRect.Left, dw, sw, flipX);
          if (sx < source.Bounds.Left || sx >= source.Bounds.Right) continue;
          s = source.At(sx, sy);
        }
        // An operation may ask where it paints (a pattern brush does).
        if constexpr (std::is_invocable_v<Op, TColor32, TColor32&, int, int>) op(s, row[x], x, y);
        else op(s, row[x]);
      }
    }
  }
  t.Surface->Changed();
  return TRUE;
}

// Whether a ternary raster operation reads the source / the pattern.
bool UsesSource(DWORD rop) {
  const uint32_t t = (rop >> 16) & 0xFF;
  return ((t >> 2) & 0x33) != (t & 0x33);
}

// RGB of a ternary raster operation; bit (4P + 2S + D) of the table is the result.
TColor32 Rop3(DWORD rop, TColor32 P, TColor32 S, TColor32 D) {
  const uint32_t table = (rop >> 16) & 0xFF;
  uint32_t r = 0;
  for (uint32_t i = 0; i < 8; ++i) {
    if (!(table & (1u << i))) continue;
    const uint32_t p = (i & 4) ? P : ~P;
    const uint32_t s = (i & 2) ? S : ~S;
    const uint32_t d = (i & 1) ? D : ~D;
    r |= p & s & d;
  }
  return (r & 0x00FFFFFFu) | 0xFF000000u;
}

BOOL RasterTransfer(HDC dst, HDC src, TBlitArgs a, DWORD rop) {
  if (rop == SRCCOPY)
    return Transfer(
        dst, src, a, true, [](TColor32 s, TColor32& d) { d = s; },
        [](const TColor32* s, TColor32* d, int n) { std::copy_n(s, n, d); });
  detail::TBrushFill pattern;
  if (detail::TGdiDC* d = detail::FindDC(dst)) detail::ResolveBrushFill(*d, d->State.Brush, pattern);
  if (pattern.Pattern)
    return Transfer(dst, src, a, UsesSource(rop), [rop, &pattern](TColor32 s, TColor32& d, int x, int y) {
      d = Rop3(rop, pattern.At(x, y), s, d);
    });
  return Transfer(dst, src, a, UsesSource(rop),
                  [rop, color = pattern.Color](TColor32 s, TColor32& d) { d = Rop3(rop, color, s, d); });
}

}  // namespace

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
  return RasterTransfer(dst, src, {x, y, width, height, srcX, srcY, width, height}, rop);
}

BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                int srcHeight, DWORD rop) {
  return RasterTransfer(dst, src, {x, y, width, height, srcX, srcY, srcWidth, srcHeight}, rop);
}

int SetStretchBltMode(HDC dc, int mode) {
  detail::TGdiDC* d = detail::FindDC(dc);
  if (!d || mode < BLACKONWHITE || mode > HALFTONE) return 0;
  const int previous = d->State.StretchMode;
  d->State.StretchMode = mode;
  return previous;
}

int GetStretchBltMode(HDC dc) {
  detail::TGdiDC* d = detail::FindDC(dc);
  return d ? d->State.StretchMode : 0;
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
  if (UsesSource(rop)) return FALSE;
  return RasterTransfer(dc, nullptr, {x, y, width, height, 0, 0, width, height}, rop);
}

BOOL AlphaBlend(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                int srcHeight, BLENDFUNCTION blend) {
  if (blend.BlendOp != AC_SRC_OVER || width < 0 || height < 0 || srcWidth < 0 || srcHeight < 0) return FALSE;
  const uint32_t master = blend.SourceConstantAlpha;
  const bool perPixel = blend.AlphaFormat & AC_SRC_ALPHA;
  auto pixel = [master, perPixel](TColor32 s, TColor32& d) {
    d = MergeRegEx(perPixel ? s : (s | 0xFF000000u), d, master);
  };
  const TBlitArgs args{x, y, width, height, srcX, srcY, srcWidth, srcHeight};
  if (!perPixel) return Transfer(dst, src, args, true, pixel);
  // The row form gives exactly the per-pixel result (Blend.h), on the SIMD path.
  return Transfer(dst, src, args, true, pixel,
                  [master](const TColor32* s, TColor32* d, int n) { MergeLineEx(s, d, n, master); });
}

BOOL TransparentBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                    int srcHeight, UINT transparent) {
  if (width < 0 || height < 0 || srcWidth < 0 || srcHeight < 0) return FALSE;
  const TColor32 key = detail::ColorRefToColor32(transparent) & 0x00FFFFFFu;
  return Transfer(dst, src, {x, y, width, height, srcX, srcY, srcWidth, srcHeight}, true,
                  [key](TColor32 s, TColor32& d) {
                    if ((s & 0x00FFFFFFu) != key) d = s | 0xFF000000u;
                  });
}

BOOL DrawBitmap(HDC dc, int x, int y, const TBitmap32& bitmap) {
  // A private DC over the bitmap, so the bitmap's own DC view keeps its state.
  auto& pixels = const_cast<TBitmap32&>(bitmap);
  HDC src = detail::CreateSurfaceDC(&pixels, {0, 0}, TRegion(pixels.BoundsRect()));
  const BOOL result = BitBlt(dc, x, y, bitmap.Width(), bitmap.Height(), src, 0, 0, SRCCOPY);
  detail::ReleaseSurfaceDC(src);
  return result;
}

}  // namespace qx
