// Cutting skin images into pieces and the three-slice resizers.
#include <algorithm>
#include <cstring>

#include "foundation/uQxComm.h"
#include "foundation/uQxGR32Lib.h"

namespace qx {

namespace {

// Exact copy (colour and alpha) of part of Image, with Image's settings; part must lie inside
// Image, since CopyExact reads its rows without clipping.
std::unique_ptr<TQxSkinImage> Piece(const TBitmap32& Image, const TRect& part) {
  auto piece = std::make_unique<TQxSkinImage>();
  detail::CopyExact(Image, part, *piece);
  return piece;
}

// A new fully transparent image with Image's settings.
std::unique_ptr<TQxSkinImage> Blank(const TBitmap32& Image, int width, int height) {
  auto result = std::make_unique<TQxSkinImage>();
  Image.CopyPropertiesTo(*result);
  result->SetSize(width, height);
  result->Clear(0);
  return result;
}

// SrcRect of Src stretched into DstRect of a fresh target by Src's
// resampler, replacing the target's (transparent) pixels.
void StretchInto(const TBitmap32& Src, const TRect& SrcRect, TBitmap32& Dst, const TRect& DstRect) {
  // Unlike detail::DeviceCopy, scaling goes through Src's own resampler, and each output run is
  // copied straight into the row, so alpha is replaced rather than blended.
  if (SrcRect.IsEmpty() || DstRect.IsEmpty() || Dst.Empty()) return;
  if (!detail::RectInside(SrcRect, Src.BoundsRect())) return;
  Src.Resampler().Stretch(Src, SrcRect, DstRect, Dst.BoundsRect(), [&](int x, int y, const TColor32* row, int count) {
    std::memcpy(Dst.ScanLine(y) + x, row, size_t(count) * 4);
  });
  Dst.Changed();
}

}  // namespace

// ---------------------------------------------------------------------------
// Cutters

void SpliteImg(const TBitmap32* Image, int Count, TDynQxSkinImage& Pieces) {
  // Pieces is emptied first, so every early return leaves it empty. Width 100 with Count 3 gives
  // 33-wide pieces at 0, 33 and 66, and column 99 is dropped.
  FreeDynImg(Pieces);
  if (!Image || Count <= 0) return;
  const int w = Image->Width() / Count;
  if (w <= 0) return;
  for (int i = 0; i < Count; ++i) Pieces.push_back(Piece(*Image, Bounds(i * w, 0, w, Image->Height())));
}

void SpliteVertImg(const TBitmap32* Image, int Count, TDynQxSkinImage& Pieces) {
  FreeDynImg(Pieces);
  if (!Image || Count <= 0) return;
  const int h = Image->Height() / Count;
  if (h <= 0) return;
  for (int i = 0; i < Count; ++i) Pieces.push_back(Piece(*Image, Bounds(0, i * h, Image->Width(), h)));
}

void SpliteHorz3Img(const TBitmap32* Image, int Side, TDynQxSkinImage& Pieces) {
  FreeDynImg(Pieces);
  if (!Image) return;
  const int W = Image->Width(), H = Image->Height();
  // Width 30 with Side 5 gives caps of 5 and a middle of 20; Side 10 (not below 30 / 3) falls back
  // to equal thirds.
  if (Side <= 0 || Side >= W / 3) {
    SpliteImg(Image, 3, Pieces);
    return;
  }
  Pieces.push_back(Piece(*Image, Bounds(0, 0, Side, H)));
  Pieces.push_back(Piece(*Image, Bounds(Side, 0, W - 2 * Side, H)));
  Pieces.push_back(Piece(*Image, Bounds(W - Side, 0, Side, H)));
}

void SpliteImgTo9Block(const TBitmap32* Image, TImgArray9Block& Pieces) {
  FreeArray9BlockImg(Pieces);
  if (!Image) return;
  // Indexed [column][row]; leftover right columns and bottom rows belong to no block.
  const int w3 = Image->Width() / 3, h3 = Image->Height() / 3;
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) Pieces[c][r] = Piece(*Image, Bounds(c * w3, r * h3, w3, h3));
}

std::unique_ptr<TQxSkinImage> SpliteImgCenterPart(const TBitmap32* Image, int AHeight, int AWidth) {
  if (!Image) return nullptr;
  const int W = Image->Width(), H = Image->Height();
  const int top = (H - AHeight) / 2;
  // Height 20 with AHeight 8 takes rows 6 to 13, starting at the left edge; any out-of-range size
  // returns a copy of the whole image.
  if (AHeight <= 0 || int64_t(top) + AHeight > H || AWidth <= 0 || AWidth > W) return Piece(*Image, Image->BoundsRect());
  return Piece(*Image, Bounds(0, top, AWidth, AHeight));
}

// ---------------------------------------------------------------------------
// Three-slice resizers

std::unique_ptr<TQxSkinImage> ResizeImg(const TBitmap32* Image, int Width, int Height) {
  if (!Image) return nullptr;
  auto result = Blank(*Image, Width, Height);
  // DirectCopy true, so every nine-grid piece is a nearest-neighbour copy into the transparent
  // blank, not a blend.
  StretchBitmap(*Image, *result, true);
  return result;
}

std::unique_ptr<TQxSkinImage> ResizeVertImg(const TBitmap32* Image, int Height) {
  if (!Image) return nullptr;
  const int W = Image->Width();
  auto result = Blank(*Image, W, Height);
  if (Height <= 0) return result;
  TDynQxSkinImage parts;
  SpliteVertImg(Image, 3, parts);
  if (parts.size() < 3) return result;  // too low to cut into thirds
  const TBitmap32& top = *parts[0];
  const TBitmap32& middle = *parts[1];
  const TBitmap32& bottom = *parts[2];
  // The middle goes first, then the caps over it, the bottom one last. A source of height 30
  // (thirds of 10) sized to Height 25 puts the middle into rows 10 to 15; at Height 15 that band
  // is empty and skipped, and the bottom cap (rows 5 to 15) covers half the top cap.
  if (middle.Height() < Height) {
    detail::DeviceCopy(middle, middle.BoundsRect(), *result, {0, top.Height(), W, Height - bottom.Height()});
    detail::DeviceCopy(top, top.BoundsRect(), *result, {0, 0, W, top.Height()});
    detail::DeviceCopy(bottom, bottom.BoundsRect(), *result, {0, Height - bottom.Height(), W, Height});
  } else {
    // Height 8 squeezes the middle's 10 rows into the whole result; a Height of 3 or less uses the
    // top third instead.
    const TBitmap32& one = Height > 3 ? middle : top;
    StretchInto(one, one.BoundsRect(), *result, result->BoundsRect());
  }
  return result;
}

std::unique_ptr<TQxSkinImage> ResizeHorzImg(const TBitmap32* Image, int Width, int Side) {
  if (!Image) return nullptr;
  const int H = Image->Height();
  auto result = Blank(*Image, Width, H);
  if (Width <= 0) return result;
  TDynQxSkinImage parts;
  if (Side != 0)
    SpliteHorz3Img(Image, Side, parts);
  else
    SpliteImg(Image, 3, parts);
  if (parts.size() < 3) return result;  // too narrow to cut into three
  const TBitmap32& left = *parts[0];
  const TBitmap32& middle = *parts[1];
  const TBitmap32& right = *parts[2];
  const int lw = left.Width(), rw = right.Width();
  if (lw < Width) {
    if (Side != 0) {
      // Tests the requested Side, not lw, and the two differ after SpliteHorz3Img falls back to
      // thirds. Side 5 with Width 8 copies only the left cap, leaving columns 5 to 7 transparent.
      const bool roomForMiddle = Side + 3 < Width;
      if (roomForMiddle) detail::DeviceCopy(middle, middle.BoundsRect(), *result, {lw, 0, Width - rw, H});
      detail::DeviceCopy(left, left.BoundsRect(), *result, {0, 0, lw, H});
      if (roomForMiddle) detail::DeviceCopy(right, right.BoundsRect(), *result, {Width - rw, 0, Width, H});
    } else {
      detail::DeviceCopy(middle, middle.BoundsRect(), *result, {lw, 0, Width - lw, H});
      detail::DeviceCopy(left, left.BoundsRect(), *result, left.BoundsRect());
      detail::DeviceCopy(right, right.BoundsRect(), *result, {Width - rw, 0, Width, right.Height()});
    }
  } else {
    // The rectangles have the same size, so the left cap is not scaled; with lw 10 and Width 6
    // only its first 6 columns fit in the result.
    StretchInto(left, left.BoundsRect(), *result, {0, 0, lw, H});
  }
  return result;
}

}  // namespace qx
