// Nine-grid, tiling and the fill-type dispatcher.
#include "foundation/uQxGR32Lib.h"

#include <algorithm>
#include <cstring>

#include "platform/gfx/Blend.h"

namespace qx {

void FreeArrayBmps(TBmpArray& bitmaps) {
  for (auto& b : bitmaps) b.reset();
  bitmaps.clear();
}

// The array keeps its nine slots, each left null.
void FreeArray9BlockBmp(TBmpArray9Block& bitmaps) {
  for (auto& column : bitmaps)
    for (auto& b : column) b.reset();
}

namespace detail {

const TBitmap32& PngPixels(const TPngImage& Png) {
  // TPngImage exposes its pixels only through a non-const accessor; they are only read here.
  return const_cast<TPngImage&>(Png).Bitmap32();
}

// Edges are inclusive: a rectangle equal to outer, or an empty one on its border, counts as
// inside.
bool RectInside(const TRect& inner, const TRect& outer) {
  return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
         inner.Bottom <= outer.Bottom;
}

void DeviceCopy(const TBitmap32& Src, const TRect& SrcRect, TBitmap32& Dst, const TRect& DstRect) {
  // Nothing is drawn for empty rectangles, an empty target, or a source rectangle that leaves Src.
  if (SrcRect.IsEmpty() || DstRect.IsEmpty() || Dst.Empty()) return;
  if (!RectInside(SrcRect, Src.BoundsRect())) return;
  const TRect bounds = Dst.BoundsRect();
  // Same size: plain row copies after clipping DstRect to Dst, with the source start moved by the
  // part cut off, so a DstRect starting at x = -3 copies from SrcRect.Left + 3.
  if (SrcRect.Width() == DstRect.Width() && SrcRect.Height() == DstRect.Height()) {
    TRect dst;
    if (!IntersectRect(dst, DstRect, bounds)) return;
    const int sx = SrcRect.Left + (dst.Left - DstRect.Left);
    const int sy = SrcRect.Top + (dst.Top - DstRect.Top);
    for (int y = 0; y < dst.Height(); ++y)
      std::memcpy(Dst.ScanLine(dst.Top + y) + dst.Left, Src.ScanLine(sy + y) + sx, size_t(dst.Width()) * 4);
  } else {
    // Other sizes go through a nearest-neighbour resampler given Dst's bounds, and its runs
    // overwrite the target rows.
    TNearestResampler nearest;
    nearest.Stretch(Src, SrcRect, DstRect, bounds, [&](int x, int y, const TColor32* row, int count) {
      std::memcpy(Dst.ScanLine(y) + x, row, size_t(count) * 4);
    });
  }
  Dst.Changed();
}

void BlendDraw(const TBitmap32& Src, const TRect& SrcRect, TBitmap32& Dst, const TRect& DstRect) {
  if (SrcRect.IsEmpty() || DstRect.IsEmpty()) return;
  if (!RectInside(SrcRect, Src.BoundsRect())) return;
  // Unlike DeviceCopy there is no empty-target check, and pixels combine by Src's draw mode.
  Src.DrawTo(Dst, DstRect, SrcRect);
}

void CopyExact(const TBitmap32& Src, const TRect& SrcRect, TBitmap32& Dst) {
  Dst.BeginUpdate();
  Src.CopyPropertiesTo(Dst);
  // An empty SrcRect gives an empty Dst and no rows are copied; rows are read from Src unclipped,
  // so SrcRect must lie inside it.
  Dst.SetSize(SrcRect.Width(), SrcRect.Height());
  if (!Dst.Empty()) {
    for (int y = 0; y < Dst.Height(); ++y)
      std::memcpy(Dst.ScanLine(y), Src.ScanLine(SrcRect.Top + y) + SrcRect.Left, size_t(Dst.Width()) * 4);
  }
  Dst.Changed();
  Dst.EndUpdate();
}

}  // namespace detail

// ---------------------------------------------------------------------------
// Nine-grid

namespace {

// Stretch and Plain are both drawn by BlendDraw; only Tile differs, and only without DirectCopy.
enum class TPieceDraw : uint8_t { Stretch, Tile, Plain };

void DrawPiece(const TBitmap32& Src, TBitmap32& Dst, const TRect& SrcRect, const TRect& DstRect, bool DirectCopy,
               TPieceDraw how) {
  if (SrcRect.IsEmpty() || DstRect.IsEmpty()) return;
  if (DirectCopy) {
    detail::DeviceCopy(Src, SrcRect, Dst, DstRect);
  } else if (how == TPieceDraw::Tile) {
    TileBitmap(Src, Dst, SrcRect, DstRect);
  } else {
    detail::BlendDraw(Src, SrcRect, Dst, DstRect);
  }
}

}  // namespace

void DrawBitmapCapInsets(const TBitmap32& Src, TBitmap32& Dst, const TRect& CapInsets, bool DirectCopy) {
  if (Src.Empty() || Dst.Empty()) return;
  const int L = CapInsets.Left, T = CapInsets.Top, R = CapInsets.Right, B = CapInsets.Bottom;
  const int SW = Src.Width(), SH = Src.Height();
  // Source columns split at 0, L, R and SW, target columns at 0, L, W - rm and W, so the right and
  // bottom margins keep their source size. A 30 x 30 source with insets {10, 10, 20, 20} drawn
  // into 100 x 50 maps the centre square 10..20 to 10..90 by 10..40.
  const int rm = SW - R, bm = SH - B;
  const int W = Dst.Width(), H = Dst.Height();
  Dst.BeginUpdate();
  // Centre and edges go first and the corners last, so the corners win where pieces overlap in a
  // small target.
  DrawPiece(Src, Dst, {L, T, R, B}, {L, T, W - rm, H - bm}, DirectCopy, TPieceDraw::Stretch);
  DrawPiece(Src, Dst, {0, T, L, B}, {0, T, L, H - bm}, DirectCopy, TPieceDraw::Stretch);
  // The top and bottom edges keep their height, so TileBitmap repeats them sideways.
  DrawPiece(Src, Dst, {L, 0, R, T}, {L, 0, W - rm, T}, DirectCopy, TPieceDraw::Tile);
  DrawPiece(Src, Dst, {R, T, SW, B}, {W - rm, T, W, H - bm}, DirectCopy, TPieceDraw::Stretch);
  DrawPiece(Src, Dst, {L, B, R, SH}, {L, H - bm, W - rm, H}, DirectCopy, TPieceDraw::Tile);
  DrawPiece(Src, Dst, {0, 0, L, T}, {0, 0, L, T}, DirectCopy, TPieceDraw::Plain);
  DrawPiece(Src, Dst, {R, 0, SW, T}, {W - rm, 0, W, T}, DirectCopy, TPieceDraw::Plain);
  DrawPiece(Src, Dst, {0, B, L, SH}, {0, H - bm, L, H}, DirectCopy, TPieceDraw::Plain);
  DrawPiece(Src, Dst, {R, B, SW, SH}, {W - rm, H - bm, W, H}, DirectCopy, TPieceDraw::Plain);
  Dst.EndUpdate();
}

TRect ThirdsCapInsets(int srcW, int srcH, int dstW, int dstH) {
  // At least 1, so a source under 3 pixels still gets non-zero margins; a 30 x 9 source gives {10,
  // 3, 20, 6}.
  const int cw = std::max(srcW / 3, 1);
  const int ch = std::max(srcH / 3, 1);
  TRect insets{cw, ch, 2 * cw, 2 * ch};
  // A side that already has the target's size is not scaled: its whole
  // extent is handled by the right (bottom) pieces.
  if (srcW == dstW) insets = {0, ch, 0, 2 * ch};
  // When both sizes match this replaces the previous line's result; the thirds then map onto
  // themselves, so nothing scales anyway.
  if (srcH == dstH) insets = {cw, 0, 2 * cw, 0};
  return insets;
}

void StretchBitmap(const TBitmap32& Src, TBitmap32& Dst, bool DirectCopy) {
  DrawBitmapCapInsets(Src, Dst, ThirdsCapInsets(Src.Width(), Src.Height(), Dst.Width(), Dst.Height()), DirectCopy);
}

// ---------------------------------------------------------------------------
// Tiling

void TileBitmap(const TBitmap32& Src, TBitmap32& Dst, const TRect& SrcRect, const TRect& DstRect) {
  // The minimum of 1 keeps the divisions below defined for an empty strip.
  const int sw = std::max(SrcRect.Width(), 1);
  const int sh = std::max(SrcRect.Height(), 1);
  const int dw = std::max(DstRect.Width(), 0);
  const int dh = std::max(DstRect.Height(), 0);
  if (sw == dw) {
    // The tile count rounds up: strip height 10 along 25 rows gives 3 tiles, the last covering
    // rows 20 to 25 with the strip's first 5 rows. When both sizes match, this branch draws a
    // single tile.
    const int n = dh / sh + (dh % sh > 0 ? 1 : 0);
    TRect tile{DstRect.Left, DstRect.Top, DstRect.Right, DstRect.Top + sh};
    for (int i = 0; i < n; ++i) {
      TRect src = SrcRect;
      if (i == n - 1) {
        tile.Bottom = DstRect.Bottom;
        src.Bottom = SrcRect.Top + tile.Height();
      }
      detail::BlendDraw(Src, src, Dst, tile);
      tile.Offset(0, sh);
    }
  } else if (sh == dh) {
    const int n = dw / sw + (dw % sw > 0 ? 1 : 0);
    TRect tile{DstRect.Left, DstRect.Top, DstRect.Left + sw, DstRect.Bottom};
    for (int i = 0; i < n; ++i) {
      TRect src = SrcRect;
      if (i == n - 1) {
        tile.Right = DstRect.Right;
        src.Right = SrcRect.Left + tile.Width();
      }
      detail::BlendDraw(Src, src, Dst, tile);
      tile.Offset(sw, 0);
    }
  }
}

void TileBitmap(const TBitmap32& Src, TBitmap32& Dst, int X, int Y) {
  if (Src.Empty() || Dst.Empty()) return;
  const int sw = std::max(Src.Width(), 1);
  const int sh = std::max(Src.Height(), 1);
  const int columns = Dst.Width() / sw;
  const int rows = Dst.Height() / sh;
  Dst.BeginUpdate();
  // The loops run to rows and columns inclusive, so one extra partial tile, cut by Dst, covers the
  // remainder: 25 pixels wide with a 10-wide source draws at 0, 10 and 20.
  for (int row = 0; row <= rows; ++row)
    for (int column = 0; column <= columns; ++column) Src.DrawTo(Dst, column * sw + X, row * sh + Y);
  Dst.EndUpdate();
}

void TileBitmap(const TBitmap32& Src, TBitmap32& Dst) { TileBitmap(Src, Dst, 0, 0); }

void TileBitmap(const TBitmap32& Src, TBitmap32& Dst, const TRect& DstRect) {
  detail::BlendDraw(Src, Src.BoundsRect(), Dst, DstRect);
}

bool PngHasAlpha(const TPngImage& Png) {
  // Stops at the first pixel that is not fully opaque; an empty picture has none.
  const TBitmap32& bits = detail::PngPixels(Png);
  if (bits.Empty()) return false;
  const TColor32* p = bits.Bits();
  const size_t n = size_t(bits.Width()) * size_t(bits.Height());
  for (size_t i = 0; i < n; ++i)
    if (AlphaComponent(p[i]) != 0xFF) return true;
  return false;
}

void PngToBitmap32(const TPngImage& Png, TBitmap32& Bitmap, bool Blend) {
  Png.AssignToBitmap32(Bitmap);
  Bitmap.SetDrawMode(Blend ? dmBlend : dmOpaque);
}

void TileBitmap(const TPngImage& Png, TBitmap32& Dst) {
  TBitmap32 bitmap;
  // An opaque PNG gets dmOpaque, so its pixels replace the target's.
  PngToBitmap32(Png, bitmap, PngHasAlpha(Png));
  TileBitmap(bitmap, Dst);
}

// ---------------------------------------------------------------------------
// Fill types

void DrawImage(const TBitmap32& Src, TBitmap32& Dst, TQxPngFillType FillType) {
  if (Src.Empty() || Dst.Empty()) return;
  switch (FillType) {
    case ftNormal:
      // ftNormal, ftTile and ftCenter all go through Src's draw mode; ftGradient draws nothing.
      Src.DrawTo(Dst, 0, 0);
      break;
    case ftTile:
      TileBitmap(Src, Dst);
      break;
    case ftAutoStretch:
      // DirectCopy false: the edges and centre blend through Src's draw mode and resampler.
      StretchBitmap(Src, Dst, false);
      break;
    case ftCenter:
      // Integer centring puts a 30-wide source in a 100-wide target at x 35; a larger source gets
      // a negative offset and is cut on both sides.
      Src.DrawTo(Dst, (Dst.Width() - Src.Width()) / 2, (Dst.Height() - Src.Height()) / 2);
      break;
    case ftStretch:
      Src.DrawTo(Dst, Dst.BoundsRect(), Src.BoundsRect());
      break;
    case ftGradient:
      break;
  }
}

void DrawPng(const TPngImage& Png, int X, int Y, TBitmap32& Dst) {
  if (Png.Empty() || Png.Width() < 1 || Png.Height() < 1) return;
  const TBitmap32& bits = detail::PngPixels(Png);
  // The PNG's alpha laid over the target, as a picture drawn on a canvas.
  TRect dst;
  // Only the overlap with Dst's clip rectangle is drawn, each PNG row merged over the target row
  // by its alpha; an X of -4 starts each source row at column 4.
  if (!IntersectRect(dst, Bounds(X, Y, bits.Width(), bits.Height()), Dst.ClipRect())) return;
  for (int y = dst.Top; y < dst.Bottom; ++y)
    MergeLine(bits.ScanLine(y - Y) + (dst.Left - X), Dst.ScanLine(y) + dst.Left, dst.Width());
  Dst.Changed();
}

void Png2Bitmap(const TPngImage& Png, TBitmap32& Dst, bool Blend) {
  if (Png.Empty() || Dst.Empty()) return;
  // At the same size the PNG tiler is used, which picks blending from PngHasAlpha and ignores
  // Blend.
  if (Png.Width() == Dst.Width() && Png.Height() == Dst.Height()) {
    TileBitmap(Png, Dst);
    return;
  }
  TBitmap32 bitmap;
  PngToBitmap32(Png, bitmap, Blend);
  DrawBitmapCapInsets(bitmap, Dst, ThirdsCapInsets(bitmap.Width(), bitmap.Height(), Dst.Width(), Dst.Height()),
                      false);
}

void DrawPng(const TPngImage& Png, TBitmap32& Dst, TQxPngFillType FillType) {
  switch (FillType) {
    case ftNormal:
      DrawPng(Png, 0, 0, Dst);
      break;
    case ftTile:
      TileBitmap(Png, Dst);
      break;
    case ftAutoStretch:
      Png2Bitmap(Png, Dst, true);
      break;
    case ftCenter:
      DrawPng(Png, (Dst.Width() - Png.Width()) / 2, (Dst.Height() - Png.Height()) / 2, Dst);
      break;
    case ftStretch: {
      // An empty picture has no scale: nothing to draw.
      if (Png.Empty() || Png.Width() < 1) break;
      TBitmap32 bitmap;
      PngToBitmap32(Png, bitmap, PngHasAlpha(Png));
      // One factor, taken from the widths, scales both axes: a 50 x 20 PNG with Dst 100 wide has
      // scale 2, and ResizeBitmap32 makes Dst 100 x 40.
      ResizeBitmap32(bitmap, Dst, float(Dst.Width()) / float(Png.Width()));
      break;
    }
    case ftGradient:
      break;
  }
}

void DrawPicture(const TPicture* Picture, int X, int Y, TBitmap32& Dst) {
  if (!Picture || !Picture->Graphic()) return;
  TGraphic* graphic = Picture->Graphic();
  // A PNG goes to the per-pixel merge of DrawPng, which handles its own empty case; other graphics
  // are converted and blended.
  if (auto* png = dynamic_cast<TPngImage*>(graphic)) {
    DrawPng(*png, X, Y, Dst);
    return;
  }
  if (graphic->Empty()) return;
  TBitmap32 bitmap;
  graphic->AssignToBitmap32(bitmap);
  bitmap.SetDrawMode(dmBlend);
  bitmap.DrawTo(Dst, X, Y);
}

}  // namespace qx
