// The PNG piece family: crop, split, tiled resizes and ExtendPicture.
#include <algorithm>
#include <cstring>

#include "foundation/uQxComm.h"
#include "foundation/uQxGR32Lib.h"

namespace qx {

namespace {

TBitmap32& Pixels(TPngImage& Png) { return Png.Bitmap32(); }
const TBitmap32& Pixels(const TPngImage& Png) { return detail::PngPixels(Png); }

[[noreturn]] void InvalidPositionSize() { throw EQxSkinError(u"Invalid position/size"); }

// A new piece of the given size filled from Png at (x, y).
std::unique_ptr<TPngImage> Cut(const TPngImage& Png, int x, int y, int width, int height) {
  // This goes through CopyPng(..., x, y), so the piece's full size must fit in Png from (x, y) or
  // EQxSkinError is raised. The piece starts fully transparent.
  auto piece = CreateBlankPng(width, height);
  CopyPng(Png, *piece, x, y);
  return piece;
}

// Cuts at the given column and row boundaries into Pieces[row][column].
void CutGrid(const TPngImage& Png, const int (&xs)[4], const int (&ys)[4], TPngArray9Block& Pieces) {
  // The old pieces are freed first. Boundaries {0, 3, 6, 10} give columns 3, 3 and 4 wide.
  FreeArray9BlockPng(Pieces);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) Pieces[r][c] = Cut(Png, xs[c], ys[r], xs[c + 1] - xs[c], ys[r + 1] - ys[r]);
}

void Copy(const TPngImage& piece, TPngImage& target, int x0, int y0, int rows, int cols) {
  detail::TiledCopy(Pixels(piece), Pixels(target), x0, y0, rows, cols);
}

// The nine pieces repeated over the whole target: the centre everywhere, the
// edges along their sides, the corners at their own sizes.
void FillFromGrid(const TPngArray9Block& p, TPngImage& result) {
  // Order matters because copies replace pixels. The centre covers everything, the four edges
  // overwrite their strips, and the corners come last so they win where strips meet. Each tiling
  // restarts at the piece's first row and column at its own origin.
  const int W = result.Width(), H = result.Height();
  Copy(*p[1][1], result, 0, 0, H, W);
  Copy(*p[1][0], result, 0, 0, H, p[1][0]->Width());
  Copy(*p[1][2], result, W - p[1][2]->Width(), 0, H, p[1][2]->Width());
  Copy(*p[0][1], result, 0, 0, p[0][1]->Height(), W);
  Copy(*p[2][1], result, 0, H - p[2][1]->Height(), p[2][1]->Height(), W);
  Copy(*p[0][0], result, 0, 0, p[0][0]->Height(), p[0][0]->Width());
  Copy(*p[2][0], result, 0, H - p[2][0]->Height(), p[2][0]->Height(), p[2][0]->Width());
  Copy(*p[0][2], result, W - p[0][2]->Width(), 0, p[0][2]->Height(), p[0][2]->Width());
  Copy(*p[2][2], result, W - p[2][2]->Width(), H - p[2][2]->Height(), p[2][2]->Height(), p[2][2]->Width());
}

}  // namespace

std::unique_ptr<TPngImage> CreateBlankPng(int Width, int Height) {
  auto png = std::make_unique<TPngImage>();
  TBitmap32& bits = png->Bitmap32();
  bits.SetSize(Width, Height);
  bits.Clear(0);
  return png;
}

void CropPNG(const TPngImage& Src, int X, int Y, int Width, int Height, TPngImage& Dst) {
  const int64_t sw = Src.Width(), sh = Src.Height();
  // Both the block asked for and the block copied (Dst's size) must lie in the source.
  if (X < 0 || Y < 0 || Width < 0 || Height < 0) InvalidPositionSize();
  // 64-bit sums keep X + Width from overflowing. Only Dst's size is copied: with Src 10 wide, X =
  // 6 and Dst 5 wide, 6 + 5 > 10 raises even when Width is 4.
  if (int64_t(X) + Width > sw || int64_t(Y) + Height > sh) InvalidPositionSize();
  if (int64_t(X) + Dst.Width() > sw || int64_t(Y) + Dst.Height() > sh) InvalidPositionSize();
  const TBitmap32& from = Pixels(Src);
  TBitmap32& to = Pixels(Dst);
  // Rows are copied straight across at four bytes per pixel, which is why colour and alpha come
  // through unchanged.
  for (int row = 0; row < to.Height(); ++row)
    std::memcpy(to.ScanLine(row), from.ScanLine(Y + row) + X, size_t(to.Width()) * 4);
  to.Changed();
}

void CopyPng(const TPngImage& Src, TPngImage& Dst, int X) { CropPNG(Src, X, 0, Dst.Width(), Src.Height(), Dst); }

void CopyPng(const TPngImage& Src, TPngImage& Dst, int X, int Y) {
  CropPNG(Src, X, Y, Src.Width() - X, Src.Height() - Y, Dst);
}

// ---------------------------------------------------------------------------
// Splits

void SplitePng(const TPngImage& Png, int Count, TPngArray& Pieces) {
  FreeDynPng(Pieces);
  if (Png.Empty() || Count <= 0) return;
  // Integer division drops the remainder: 10 columns in 3 pieces gives three 3-wide pieces at x 0,
  // 3 and 6, leaving column 9 out. A Count above the width gives w = 0 and an empty array.
  const int w = Png.Width() / Count;
  if (w <= 0) return;
  for (int i = 0; i < Count; ++i) Pieces.push_back(Cut(Png, i * w, 0, w, Png.Height()));
}

void SplitePngTo9Block(const TPngImage& Png, TPngArray9Block& Pieces) {
  const int W = Png.Width(), H = Png.Height();
  const int w3 = W / 3, h3 = H / 3;
  CutGrid(Png, {0, w3, 2 * w3, W}, {0, h3, 2 * h3, H}, Pieces);
}

void SplitePngTo3vertBlock(const TPngImage& Png, TPngArray3Block& Pieces) {
  FreeArray3BlockPng(Pieces);
  // With H = 10 the pieces are 3, 3 and 4 high; the last piece takes the remainder.
  const int W = Png.Width(), H = Png.Height(), h3 = H / 3;
  Pieces[0] = Cut(Png, 0, 0, W, h3);
  Pieces[1] = Cut(Png, 0, h3, W, h3);
  Pieces[2] = Cut(Png, 0, 2 * h3, W, H - 2 * h3);
}

void SplitePngTo3horzBlock(const TPngImage& Png, TPngArray3Block& Pieces) {
  FreeArray3BlockPng(Pieces);
  const int W = Png.Width(), H = Png.Height(), w3 = W / 3;
  Pieces[0] = Cut(Png, 0, 0, w3, H);
  Pieces[1] = Cut(Png, w3, 0, w3, H);
  Pieces[2] = Cut(Png, 2 * w3, 0, W - 2 * w3, H);
}

void SplitePngTo3horzBlock(const TPngImage& Png, int Side, TPngArray3Block& Pieces) {
  const int W = Png.Width(), H = Png.Height();
  // Side must stay under a third of the width. With W = 30, Side 5 gives pieces 5, 20 and 5 wide,
  // while Side 10 falls back to thirds.
  if (Side <= 0 || Side >= W / 3) {
    SplitePngTo3horzBlock(Png, Pieces);
    return;
  }
  FreeArray3BlockPng(Pieces);
  Pieces[0] = Cut(Png, 0, 0, Side, H);
  Pieces[1] = Cut(Png, Side, 0, W - 2 * Side, H);
  Pieces[2] = Cut(Png, W - Side, 0, Side, H);
}

// ---------------------------------------------------------------------------
// Tiled resizes

void detail::TiledCopy(const TBitmap32& Piece, TBitmap32& Target, int X0, int Y0, int Rows, int Cols) {
  // An empty piece has nothing to repeat.
  if (Piece.Empty() || Target.Empty() || Rows <= 0 || Cols <= 0) return;
  // A negative origin is moved to 0 instead of shifting the pattern, so tiling still starts at the
  // piece's first row and column.
  X0 = std::max(X0, 0);
  Y0 = std::max(Y0, 0);
  // The block is clipped to what remains of the target; an origin past the edge leaves rows or
  // cols at 0 or below, and nothing is copied.
  const int rows = std::min(Rows, Target.Height() - Y0);
  const int cols = std::min(Cols, Target.Width() - X0);
  const int pw = Piece.Width(), ph = Piece.Height();
  for (int r = 0; r < rows; ++r) {
    const TColor32* src = Piece.ScanLine(r % ph);
    TColor32* dst = Target.ScanLine(Y0 + r) + X0;
    for (int c = 0; c < cols;) {
      const int sc = c % pw;
      // Each copy runs up to the end of the piece's row: pw = 4 and cols = 10 copy runs of 4, 4
      // and 2.
      const int run = std::min(pw - sc, cols - c);
      std::memcpy(dst + c, src + sc, size_t(run) * 4);
      c += run;
    }
  }
  Target.Changed();
}

std::unique_ptr<TPngImage> ResizePng(const TPngImage& Png, int Width, int Height) {
  auto result = CreateBlankPng(Width, Height);
  if (result->Empty() || Png.Empty()) return result;
  // Same size is a straight copy. Anything else is rebuilt from thirds, so a larger target repeats
  // the centre and edges instead of stretching them.
  if (Png.Width() == Width && Png.Height() == Height) {
    Copy(Png, *result, 0, 0, Height, Width);
    return result;
  }
  TPngArray9Block pieces;
  SplitePngTo9Block(Png, pieces);
  FillFromGrid(pieces, *result);
  return result;
}

std::unique_ptr<TPngImage> ResizePng(const TPngImage& Png, int Width, int Height, const TRect& ColumnCuts,
                                     const TRect& RowCuts) {
  const int W = Png.Width(), H = Png.Height();
  // Cuts outside the picture, or crossed cuts, fall back to thirds. Equal cuts are accepted and
  // give an empty centre piece; TiledCopy skips it, leaving those pixels transparent.
  if (ColumnCuts.Left < 0 || RowCuts.Top < 0 || ColumnCuts.Right > W || RowCuts.Bottom > H ||
      ColumnCuts.Left > ColumnCuts.Right || RowCuts.Top > RowCuts.Bottom)
    return ResizePng(Png, Width, Height);
  auto result = CreateBlankPng(Width, Height);
  if (result->Empty() || Png.Empty()) return result;
  if (W == Width && H == Height) {
    Copy(Png, *result, 0, 0, Height, Width);
    return result;
  }
  TPngArray9Block pieces;
  CutGrid(Png, {0, ColumnCuts.Left, ColumnCuts.Right, W}, {0, RowCuts.Top, RowCuts.Bottom, H}, pieces);
  FillFromGrid(pieces, *result);
  return result;
}

std::unique_ptr<TPngImage> ResizeVertPng(const TPngImage& Png, int Height) {
  const int W = Png.Width();
  auto result = CreateBlankPng(W, Height);
  if (result->Empty()) return result;
  TPngArray3Block p;
  SplitePngTo3vertBlock(Png, p);
  // For a 30-high picture (pieces 10 high) and Height 50, the middle is tiled over all 50 rows,
  // then the top covers rows 0-9 and the bottom rows 40-49. When the middle piece is at least
  // Height high, only its first Height rows are used, or the top piece's when Height is 3 or less.
  if (p[1]->Height() < Height) {
    Copy(*p[1], *result, 0, 0, Height, W);
    Copy(*p[0], *result, 0, 0, p[0]->Height(), W);
    Copy(*p[2], *result, 0, Height - p[2]->Height(), p[2]->Height(), W);
  } else {
    Copy(Height > 3 ? *p[1] : *p[0], *result, 0, 0, Height, W);
  }
  return result;
}

std::unique_ptr<TPngImage> ResizeHorzPng(const TPngImage& Png, int Width, int Side) {
  const int H = Png.Height();
  auto result = CreateBlankPng(Width, H);
  if (result->Empty()) return result;
  TPngArray3Block p;
  // Side 0 means thirds. Any other value goes through the Side overload, which also falls back to
  // thirds when Side is negative or too large.
  if (Side != 0)
    SplitePngTo3horzBlock(Png, Side, p);
  else
    SplitePngTo3horzBlock(Png, p);
  // The test is against the left piece: a Width no wider than that piece gets only its first Width
  // columns.
  if (p[0]->Width() < Width) {
    Copy(*p[1], *result, 0, 0, H, Width);
    Copy(*p[0], *result, 0, 0, H, p[0]->Width());
    Copy(*p[2], *result, Width - p[2]->Width(), 0, H, p[2]->Width());
  } else {
    Copy(*p[0], *result, 0, 0, H, Width);
  }
  return result;
}

// ---------------------------------------------------------------------------
// ExtendPicture

namespace {

// A piece drawn as a picture: its alpha laid over the target.
void OverlayPiece(const TPngImage& piece, TBitmap32& target, int x, int y, const TBitmap32& snapshot) {
  // The snapshot, drawn opaque, first restores the original pixels under the piece. Each edge and
  // corner is therefore blended over the picture as it was, not over the stretched centre or an
  // earlier tile.
  const TBitmap32& bits = Pixels(piece);
  if (bits.Empty()) return;
  // What lies under the piece is the picture as it was, not the stretched centre.
  snapshot.DrawTo(target, x, y, Bounds(x, y, bits.Width(), bits.Height()));
  DrawPng(piece, x, y, target);
}

}  // namespace

void ExtendPicture(const TPngImage& Png, TBitmap& Bitmap) {
  TBitmap32& target = Bitmap.Bitmap32();
  if (Png.Empty() || target.Empty()) return;
  const int W = target.Width(), H = target.Height();
  // At the same size, the whole PNG is drawn over the bitmap in one piece.
  if (Png.Width() == W && Png.Height() == H) {
    DrawPng(Png, 0, 0, target);
    Bitmap.SetModified(true);
    return;
  }
  TBitmap32 snapshot;
  snapshot.Assign(target);
  snapshot.SetDrawMode(dmOpaque);
  TPngArray9Block p;
  SplitePngTo9Block(Png, p);
  // Drawing runs between BeginUpdate and EndUpdate, and SetModified marks the bitmap changed once
  // everything is drawn.
  target.BeginUpdate();
  // The centre stretched over the whole picture.
  if (!p[1][1]->Empty()) {
    TBitmap32 centre;
    p[1][1]->AssignToBitmap32(centre);
    centre.SetDrawMode(dmBlend);
    centre.SetCombineMode(cmMerge);
    // The centre is stretched over the clip rectangle and merged over the existing pixels, so its
    // alpha lets the previous content show through.
    centre.DrawTo(target, target.ClipRect(), centre.BoundsRect());
  }
  // The edges repeated along their sides (a piece without height or width has nothing to repeat).
  if (const int h = p[1][0]->Height(); h > 0)
    for (int y = 0; y < H; y += h) OverlayPiece(*p[1][0], target, 0, y, snapshot);
  // Each edge's tiles step by the piece's size from 0, so the last tile can reach past H or W.
  if (const int h = p[1][2]->Height(); h > 0)
    for (int y = 0; y < H; y += h) OverlayPiece(*p[1][2], target, W - p[1][2]->Width(), y, snapshot);
  if (const int w = p[0][1]->Width(); w > 0)
    for (int x = 0; x < W; x += w) OverlayPiece(*p[0][1], target, x, 0, snapshot);
  if (const int w = p[2][1]->Width(); w > 0)
    for (int x = 0; x < W; x += w) OverlayPiece(*p[2][1], target, x, H - p[2][1]->Height(), snapshot);
  // The corners at their own sizes.
  OverlayPiece(*p[0][0], target, 0, 0, snapshot);
  // Each corner's snapshot restore also removes the edge tiles under it, so the corners sit
  // directly on the original picture.
  OverlayPiece(*p[2][0], target, 0, H - p[2][0]->Height(), snapshot);
  OverlayPiece(*p[0][2], target, W - p[0][2]->Width(), 0, snapshot);
  OverlayPiece(*p[2][2], target, W - p[2][2]->Width(), H - p[2][2]->Height(), snapshot);
  target.EndUpdate();
  Bitmap.SetModified(true);
}

}  // namespace qx
