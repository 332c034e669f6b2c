// TBitmap32: sizes, pixel access, fills, frames and lines (pixel-exact on
// small fixtures), drawing by draw and combine mode, settings and copies,
// the change event and the attachment slot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gfx/Bitmap32.h"

using namespace qx;

namespace {

// Picture renders only 0 and X exactly, so the pixel pictures below draw with X onto bitmaps whose
// pixels start at 0.
constexpr TColor32 X = 0xFF112233;  // the ink of the pixel pictures

// The bitmap as rows of '.' (0), '#' (ink X) and '?' (anything else).
std::vector<std::string> Picture(const TBitmap32& b) {
  // Rows run top to bottom and each row left to right; Pixel is called only inside the bounds, so
  // neither the clip rect nor the outer colour affects the picture.
  std::vector<std::string> rows;
  for (int y = 0; y < b.Height(); ++y) {
    std::string row;
    for (int x = 0; x < b.Width(); ++x) {
      const TColor32 p = b.Pixel(x, y);
      row += p == 0 ? '.' : p == X ? '#' : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

using Rows = std::vector<std::string>;

// A move takes size, pixels, clip and settings; events and the attachment
// stay with their own bitmap, which hears the new size and reports a change.
TEST(Bitmap32Move, TakesTheValueAndLeavesEventsAndAttachmentsInPlace) {
  // Probe keeps the bitmap it was attached to, so BitmapResized can check that the notice goes to
  // that bitmap even after the pixels have moved elsewhere.
  struct Probe : TBitmapAttachment {
    TBitmap32* Owner;
    int Resized = 0;
    explicit Probe(TBitmap32* owner) : Owner(owner) {}
    void BitmapResized(TBitmap32& bitmap) override {
      EXPECT_EQ(&bitmap, Owner);
      ++Resized;
    }
  };
  TBitmap32 a(3, 2);
  a.SetPixel(2, 1, X);
  a.SetDrawMode(dmBlend);
  a.SetMasterAlpha(77);
  a.SetResampler(std::make_unique<TLinearResampler>());
  a.SetClipRect(Rect(1, 0, 3, 2));
  const TColor32* pixels = a.Bits();
  // The raw pointer is kept only to compare identities once ownership has passed to a.
  auto* probeA = new Probe(&a);
  a.SetAttachment(std::unique_ptr<TBitmapAttachment>(probeA));
  int changesA = 0;
  a.SetOnChange([&](TBitmap32&) { ++changesA; });

  // After the move, a shrinks to empty, and that shrink is the single resize and single change
  // that a's probe and handler count below.
  TBitmap32 b(std::move(a));
  EXPECT_EQ(b.Width(), 3);
  EXPECT_EQ(b.Bits(), pixels);  // taken over, not copied
  EXPECT_EQ(b.Pixel(2, 1), X);
  EXPECT_EQ(b.DrawMode(), dmBlend);
  EXPECT_EQ(b.MasterAlpha(), 77);
  EXPECT_EQ(b.ResamplerClassName(), u"TLinearResampler");
  EXPECT_EQ(b.ClipRect(), Rect(1, 0, 3, 2));
  // The target of a move constructor starts with neither an attachment nor a change handler;
  // nothing is taken from the source.
  EXPECT_EQ(b.Attachment(), nullptr);
  EXPECT_FALSE(b.OnChange());
  // The source is empty with default settings and keeps its attachment and events.
  EXPECT_TRUE(a.Empty());
  EXPECT_EQ(a.Bits(), nullptr);
  EXPECT_EQ(a.DrawMode(), dmOpaque);
  EXPECT_EQ(a.ResamplerClassName(), u"TNearestResampler");
  EXPECT_EQ(a.Attachment(), probeA);
  EXPECT_EQ(probeA->Resized, 1);
  EXPECT_EQ(changesA, 1);

  // Assignment: the target's old pixels go, its attachment and events stay.
  TBitmap32 c(5, 5);
  auto* probeC = new Probe(&c);
  c.SetAttachment(std::unique_ptr<TBitmapAttachment>(probeC));
  int changesC = 0;
  c.SetOnChange([&](TBitmap32&) { ++changesC; });
  // The old 5 by 5 pixels of c are replaced by the 3 by 2 block, so probeC hears exactly one
  // resize and c's handler fires exactly once.
  c = std::move(b);
  EXPECT_EQ(c.Width(), 3);
  EXPECT_EQ(c.Bits(), pixels);
  EXPECT_EQ(c.Attachment(), probeC);
  EXPECT_EQ(probeC->Resized, 1);
  EXPECT_EQ(changesC, 1);
  EXPECT_TRUE(b.Empty());
  // A self-move must neither drop the pixels nor fire another change, which is why changesC is
  // still 1.
  c = std::move(c);  // moving onto itself keeps everything
  EXPECT_EQ(c.Pixel(2, 1), X);
  EXPECT_EQ(changesC, 1);
}


}  // namespace

// Any dimension of zero or less collapses both to zero, so (5, 0) gives 0 by 0 rather than 5 by 0,
// and an empty bitmap has no pixel memory.
TEST(Bitmap32Size, ZeroAndNegativeSizesGiveAnEmptyBitmap) {
  struct Case {
    int w, h, ew, eh;
  };
  for (const Case& c : {Case{3, 2, 3, 2}, Case{0, 0, 0, 0}, Case{-1, 5, 0, 0}, Case{5, 0, 0, 0}, Case{4, -3, 0, 0}}) {
    TBitmap32 b;
    b.SetSize(c.w, c.h);
    EXPECT_EQ(b.Width(), c.ew);
    EXPECT_EQ(b.Height(), c.eh);
    EXPECT_EQ(b.Empty(), c.ew == 0);
    EXPECT_EQ(b.Bits() == nullptr, c.ew == 0);
    // SetSize resets the clip rect to the full new bounds, or to the empty rectangle when the size
    // collapses.
    EXPECT_EQ(b.ClipRect(), Rect(0, 0, c.ew, c.eh));
    // Drawing into an empty bitmap is harmless.
    b.FillRectS(-5, -5, 10, 10, X);
    b.LineS(-5, -5, 10, 10, X, true);
    b.Clear(X);
  }
  TBitmap32 b(2, 2);
  // SetSize reports whether the size actually changed, and a pixel in the newly grown area reads
  // as 0.
  EXPECT_FALSE(b.SetSize(2, 2));
  EXPECT_TRUE(b.SetSize(3, 1));
  EXPECT_EQ(b.Pixel(2, 0), 0u);
  // 2^20 by 2^20 is 2^40 pixels; the request throws, and the bitmap keeps its earlier 3 by 1 size.
  EXPECT_THROW(b.SetSize(1 << 20, 1 << 20), Exception);
  EXPECT_EQ(b.Width(), 3);
}

// PixelS returns the outer colour outside the bitmap, and SetPixelS drops writes outside the clip
// rect or the bitmap.
TEST(Bitmap32Pixels, CheckedAndBlendedAccess) {
  TBitmap32 b(3, 3);
  b.SetOuterColor(0xDEADBEEF);
  b.SetPixel(1, 1, X);
  EXPECT_EQ(b.PixelS(1, 1), X);
  EXPECT_EQ(b.PixelS(-1, 0), 0xDEADBEEFu);
  EXPECT_EQ(b.PixelS(0, 3), 0xDEADBEEFu);
  b.SetClipRect(Rect(0, 0, 2, 2));
  b.SetPixelS(2, 2, X);  // outside the clip
  b.SetPixelS(5, 5, X);  // outside the bitmap
  b.SetPixelS(0, 0, X);
  // Only the two in-range writes, at (0, 0) and (1, 1), appear.
  EXPECT_EQ(Picture(b), (Rows{"#..", ".#.", "..."}));

  b.Clear(0xFF0000FF);
  // With the default combine mode, the T form gives BlendReg over the existing pixel; after the
  // switch to cmMerge below, the TS form gives MergeReg.
  b.SetPixelT(0, 0, 0x80FF0000);
  EXPECT_EQ(b.Pixel(0, 0), BlendReg(0x80FF0000, 0xFF0000FF));
  b.SetCombineMode(cmMerge);
  b.SetPixelTS(1, 0, 0x80FF0000);
  b.SetPixelTS(2, 2, 0x80FF0000);  // clipped away
  EXPECT_EQ(b.Pixel(1, 0), MergeReg(0x80FF0000, 0xFF0000FF));
  EXPECT_EQ(b.Pixel(2, 2), 0xFF0000FFu);
  // ResetAlpha overwrites only the alpha byte of each pixel and keeps the colour, so 0xFF0000FF
  // becomes 0x100000FF.
  b.ResetAlpha(0x10);
  EXPECT_EQ(b.Pixel(2, 2), 0x100000FFu);
}

// Rectangles are half-open, with Left and Top inside and Right and Bottom outside: Rect(1, 1, 3,
// 3) fills columns 1 to 2 of rows 1 to 2, and a rectangle with Right below Left fills nothing.
TEST(Bitmap32Fill, RectanglesClipToBitmapOrClipRect) {
  struct Case {
    const char* name;
    TRect clip;
    // A pointer to member lets one table drive both FillRect and FillRectS.
    void (TBitmap32::*fill)(int, int, int, int, TColor32);
    TRect r;
    Rows expect;
  };
  const Case cases[] = {
      {"inside", Rect(0, 0, 5, 4), &TBitmap32::FillRect, Rect(1, 1, 3, 3), {".....", ".##..", ".##..", "....."}},
      {"beyond the bitmap", Rect(0, 0, 5, 4), &TBitmap32::FillRect, Rect(-2, 2, 9, 9),
       {".....", ".....", "#####", "#####"}},
      {"plain form ignores the clip", Rect(0, 0, 1, 1), &TBitmap32::FillRect, Rect(3, 0, 5, 1),
       {"...##", ".....", ".....", "....."}},
      {"S form honours the clip", Rect(1, 1, 4, 3), &TBitmap32::FillRectS, Rect(0, 0, 5, 4),
       {".....", ".###.", ".###.", "....."}},
      {"reversed is empty", Rect(0, 0, 5, 4), &TBitmap32::FillRectS, Rect(3, 3, 1, 1),
       {".....", ".....", ".....", "....."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TBitmap32 b(5, 4);
    b.SetClipRect(c.clip);
    (b.*c.fill)(c.r.Left, c.r.Top, c.r.Right, c.r.Bottom, X);
    EXPECT_EQ(Picture(b), c.expect);
  }
}

// FillRectTS also honours the clip, so of its two target columns only column 3, which lies inside
// the clip, is blended, and column 2 keeps the background.
TEST(Bitmap32Fill, TranslucentFillsBlendByCombineMode) {
  TBitmap32 b(4, 1);
  b.Clear(0xFF0000FF);
  b.FillRectT(0, 0, 2, 1, 0x80FF0000);
  b.SetClipRect(Rect(3, 0, 4, 1));
  b.FillRectTS(2, 0, 4, 1, 0x80FF0000);
  const TColor32 mixed = BlendReg(0x80FF0000, 0xFF0000FF);
  EXPECT_EQ(b.Pixel(0, 0), mixed);
  EXPECT_EQ(b.Pixel(1, 0), mixed);
  EXPECT_EQ(b.Pixel(2, 0), 0xFF0000FFu);
  EXPECT_EQ(b.Pixel(3, 0), mixed);
  // A fill colour of alpha 0 leaves every pixel as it was.
  b.FillRectT(0, 0, 4, 1, 0x00FFFFFF);  // transparent: nothing
  EXPECT_EQ(b.Pixel(2, 0), 0xFF0000FFu);
}

// The frame sits on the outermost pixels inside the rectangle, so Rect(0, 0, 5, 4) uses column 4
// and row 3, and edges that fall outside the bitmap or the clip are simply cut off.
TEST(Bitmap32Frame, OutlineInsideTheRectangle) {
  struct Case {
    TRect r;
    TRect clip;
    Rows expect;
  };
  const Case cases[] = {
      {Rect(0, 0, 5, 4), Rect(0, 0, 5, 4), {"#####", "#...#", "#...#", "#####"}},
      {Rect(1, 1, 4, 3), Rect(0, 0, 5, 4), {".....", ".###.", ".###.", "....."}},
      {Rect(1, 1, 2, 4), Rect(0, 0, 5, 4), {".....", ".#...", ".#...", ".#..."}},  // one column
      {Rect(0, 2, 5, 3), Rect(0, 0, 5, 4), {".....", ".....", "#####", "....."}},  // one row
      {Rect(-1, -1, 3, 3), Rect(0, 0, 5, 4), {"..#..", "..#..", "###..", "....."}},
      {Rect(0, 0, 5, 4), Rect(0, 0, 3, 2), {"###..", "#....", ".....", "....."}},
      {Rect(2, 2, 2, 3), Rect(0, 0, 5, 4), {".....", ".....", ".....", "....."}},  // empty
  };
  for (const Case& c : cases) {
    TBitmap32 b(5, 4);
    b.SetClipRect(c.clip);
    b.FrameRectS(c.r, X);
    EXPECT_EQ(Picture(b), c.expect) << c.r.Left << "," << c.r.Top << "," << c.r.Right << "," << c.r.Bottom;
  }
  // The blended frame touches each pixel once, corners included.
  TBitmap32 t(3, 3);
  t.Clear(0xFF000000);
  t.FrameRectTS(0, 0, 3, 3, 0x80FFFFFF);
  const TColor32 once = BlendReg(0x80FFFFFF, 0xFF000000);
  EXPECT_EQ(t.Pixel(0, 0), once);
  EXPECT_EQ(t.Pixel(2, 2), once);
  EXPECT_EQ(t.Pixel(0, 1), once);
  EXPECT_EQ(t.Pixel(1, 1), 0xFF000000u);
}

TEST(Bitmap32Lines, EndPointExcludedAndClipped) {
  // The H, V and L kinds call the plain forms, the S kinds honour the clip, and LIncl passes true
  // to include the end point.
  enum Kind { H, HS, V, VS, L, LS, LIncl };
  struct Case {
    const char* name;
    Kind kind;
    // For the H and V kinds the fields are the x, the y and the far end along the line; y2 is
    // unused.
    int x1, y1, x2, y2;
    TRect clip;
    Rows expect;
  };
  const TRect all = Rect(0, 0, 5, 4);
  // The far end is always excluded and the start is always drawn, so horizontal backwards from 4
  // to 1 draws columns 4, 3 and 2; shallow from (0, 0) to (4, 2) draws (0, 0), (1, 0), (2, 1) and
  // (3, 1).
  const Case cases[] = {
      {"horizontal", H, 1, 1, 4, 0, all, {".....", ".###.", ".....", "....."}},
      {"horizontal backwards", H, 4, 1, 1, 0, all, {".....", "..###", ".....", "....."}},
      {"horizontal off the edge", H, -3, 0, 99, 0, all, {"#####", ".....", ".....", "....."}},
      {"horizontal on a row outside", H, 0, 7, 5, 0, all, {".....", ".....", ".....", "....."}},
      {"horizontal clipped", HS, 0, 2, 5, 0, Rect(1, 0, 3, 4), {".....", ".....", ".##..", "....."}},
      {"vertical", V, 2, 0, 3, 0, all, {"..#..", "..#..", "..#..", "....."}},
      {"vertical backwards", V, 2, 3, 0, 0, all, {".....", "..#..", "..#..", "..#.."}},
      {"vertical clipped", VS, 0, 0, 4, 0, Rect(0, 1, 5, 2), {".....", "#....", ".....", "....."}},
      {"diagonal", L, 0, 0, 3, 3, all, {"#....", ".#...", "..#..", "....."}},
      {"diagonal with end point", LIncl, 0, 0, 3, 3, all, {"#....", ".#...", "..#..", "...#."}},
      {"shallow", L, 0, 0, 4, 2, all, {"##...", "..##.", ".....", "....."}},
      {"steep backwards", L, 4, 3, 2, 0, all, {".....", "...#.", "...#.", "....#"}},
      {"single point", L, 2, 2, 2, 2, all, {".....", ".....", ".....", "....."}},
      {"single point with end", LIncl, 2, 2, 2, 2, all, {".....", ".....", "..#..", "....."}},
      {"diagonal clipped", LS, 0, 0, 4, 4, Rect(1, 1, 3, 3), {".....", ".#...", "..#..", "....."}},
      {"far end points", L, -1000000000, -1000000000, 1000000000, 1000000000, all,
       {"#....", ".#...", "..#..", "...#."}},
  };
  // The far end points case checks that clipping a line of slope 1 running from -1e9 to 1e9 still
  // lands on exactly the diagonal pixels 0 to 3, without overflow.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TBitmap32 b(5, 4);
    b.SetClipRect(c.clip);
    switch (c.kind) {
      case H: b.HorzLine(c.x1, c.y1, c.x2, X); break;
      case HS: b.HorzLineS(c.x1, c.y1, c.x2, X); break;
      case V: b.VertLine(c.x1, c.y1, c.x2, X); break;
      case VS: b.VertLineS(c.x1, c.y1, c.x2, X); break;
      case L: b.Line(c.x1, c.y1, c.x2, c.y2, X); break;
      case LS: b.LineS(c.x1, c.y1, c.x2, c.y2, X); break;
      case LIncl: b.Line(c.x1, c.y1, c.x2, c.y2, X, true); break;
    }
    EXPECT_EQ(Picture(b), c.expect);
  }
}

// Each of the six calls leaves out its far end; for example LineTS from (1, 1) to (4, 4) touches
// (1, 1), (2, 2) and (3, 3).
TEST(Bitmap32Lines, TranslucentLinesBlendOncePerPixel) {
  TBitmap32 b(4, 4);
  b.Clear(0xFF000000);
  const TColor32 once = BlendReg(0x80FFFFFF, 0xFF000000);
  b.HorzLineTS(0, 0, 4, 0x80FFFFFF);
  b.VertLineTS(0, 1, 4, 0x80FFFFFF);
  b.LineTS(1, 1, 4, 4, 0x80FFFFFF);
  b.HorzLineT(3, 3, 1, 0x80FFFFFF);  // pixels 2 and 3 of the last row
  b.VertLineT(3, 1, 2, 0x80FFFFFF);
  b.LineT(1, 2, 1, 3, 0x80FFFFFF);
  EXPECT_EQ(b.Pixel(3, 0), once);
  EXPECT_EQ(b.Pixel(0, 3), once);
  EXPECT_EQ(b.Pixel(2, 2), once);
  EXPECT_EQ(b.Pixel(2, 3), once);
  EXPECT_EQ(b.Pixel(3, 3), BlendReg(0x80FFFFFF, once));  // only the reversed run reached it
  EXPECT_EQ(b.Pixel(3, 1), once);
  EXPECT_EQ(b.Pixel(1, 2), once);
  EXPECT_EQ(b.Pixel(2, 1), 0xFF000000u);
}

TEST(Bitmap32Draw, OpaqueCopyIsExactAndClipped) {
  TBitmap32 src(3, 2);
  // The alpha byte carries 10y+x, so every source pixel is distinct, and a pixel copied to the
  // wrong place would not match.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) src.SetPixel(x, y, 0x01000000u * uint32_t(10 * y + x) + 0x00ABCDEF);
  struct Case {
    int dx, dy;
    TRect srcRect;
    TRect clip;
  };
  const Case cases[] = {
      {0, 0, Rect(0, 0, 3, 2), Rect(0, 0, 4, 4)},    {2, 3, Rect(0, 0, 3, 2), Rect(0, 0, 4, 4)},
      {-1, -1, Rect(0, 0, 3, 2), Rect(0, 0, 4, 4)},  {1, 1, Rect(1, 0, 9, 9), Rect(0, 0, 4, 4)},
      {0, 0, Rect(-1, -1, 2, 2), Rect(0, 0, 4, 4)},  {0, 0, Rect(0, 0, 3, 2), Rect(1, 1, 2, 2)},
  };
  for (const Case& c : cases) {
    TBitmap32 dst(4, 4);
    dst.SetClipRect(c.clip);
    dst.Draw(c.dx, c.dy, c.srcRect, src);
    // Reference: pixel by pixel.
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) {
        // The reference maps destination (x, y) back to the source by undoing the offset and
        // adding the source rect origin; a pixel is drawn only if it lies inside the clip, the
        // source rect and the 3 by 2 source.
        const int sx = x - c.dx + c.srcRect.Left, sy = y - c.dy + c.srcRect.Top;
        const bool covered = c.clip.Contains({x, y}) && c.srcRect.Contains({sx, sy}) && sx >= 0 && sy >= 0 &&
                             sx < 3 && sy < 2;
        EXPECT_EQ(dst.Pixel(x, y), covered ? src.Pixel(sx, sy) : 0u)
            << "case at " << c.dx << "," << c.dy << " pixel " << x << "," << y;
      }
    }
  }
}

// Draw takes its draw mode, combine mode and master alpha from the source, not from the
// destination.
TEST(Bitmap32Draw, SourceDrawModeCombineModeAndMasterAlpha) {
  TBitmap32 src(2, 1);
  src.SetPixel(0, 0, 0x80FF0000);
  src.SetPixel(1, 0, 0xFF00FF00);
  const TColor32 bg = 0x400000FF;
  struct Case {
    TDrawMode mode;
    TCombineMode combine;
    uint8_t master;
    TColor32 p0, p1;
  };
  // dmOpaque copies even with master 10; the opaque second pixel is copied exactly at master 255
  // but is blended at master 100, and master 0 leaves the background.
  const Case cases[] = {
      {dmOpaque, cmBlend, 10, 0x80FF0000, 0xFF00FF00},
      {dmBlend, cmBlend, 255, BlendReg(0x80FF0000, bg), 0xFF00FF00},
      {dmBlend, cmMerge, 255, MergeReg(0x80FF0000, bg), 0xFF00FF00},
      {dmBlend, cmBlend, 100, BlendRegEx(0x80FF0000, bg, 100), BlendRegEx(0xFF00FF00, bg, 100)},
      {dmBlend, cmMerge, 0, bg, bg},
      {dmCustom, cmBlend, 255, 0x80FF0000, 0xFF00FF00},  // no handler: copies
  };
  for (const Case& c : cases) {
    src.SetDrawMode(c.mode);
    src.SetCombineMode(c.combine);
    src.SetMasterAlpha(c.master);
    TBitmap32 dst(2, 1);
    dst.Clear(bg);
    dst.Draw(0, 0, src);
    EXPECT_EQ(dst.Pixel(0, 0), c.p0) << int(c.mode) << " " << int(c.combine) << " " << int(c.master);
    EXPECT_EQ(dst.Pixel(1, 0), c.p1) << int(c.mode) << " " << int(c.combine) << " " << int(c.master);
  }
  // A custom handler sees each pixel pair and the master alpha.
  src.SetDrawMode(dmCustom);
  src.SetMasterAlpha(7);
  // The handler keeps the colour of F and sets the alpha to M, so 0x80FF0000 with M = 7 becomes
  // 0x07FF0000.
  src.SetOnPixelCombine([](TColor32 F, TColor32& B, TColor32 M) { B = (F & 0x00FFFFFF) | (M << 24); });
  TBitmap32 dst(2, 1);
  src.DrawTo(dst);
  EXPECT_EQ(dst.Pixel(0, 0), 0x07FF0000u);
  EXPECT_EQ(dst.Pixel(1, 0), 0x0700FF00u);
}

TEST(Bitmap32Draw, StretchUsesTheSourceResampler) {
  TBitmap32 src(2, 2);
  src.SetPixel(0, 0, 0xFF000001);
  src.SetPixel(1, 0, 0xFF000002);
  src.SetPixel(0, 1, 0xFF000003);
  src.SetPixel(1, 1, 0xFF000004);
  TBitmap32 dst(5, 5);
  dst.SetClipRect(Rect(0, 0, 4, 5));
  // With the default nearest resampler, each source pixel covers a 2 by 2 block starting at (1,
  // 1), and column 4 falls outside the clip.
  dst.Draw(Rect(1, 1, 5, 5), src.BoundsRect(), src);  // 2x2 -> 4x4, last column clipped
  const uint32_t expect[5][5] = {{0, 0, 0, 0, 0},
                                 {0, 1, 1, 2, 0},
                                 {0, 1, 1, 2, 0},
                                 {0, 3, 3, 4, 0},
                                 {0, 3, 3, 4, 0}};
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x)
      EXPECT_EQ(dst.Pixel(x, y) & 0xFF, expect[y][x]) << x << "," << y;
  // A source rectangle reaching past the source: only pixels that map onto
  // source pixels are drawn.
  TBitmap32 wide(4, 1);
  // A source span of two columns is stretched to four, so destination columns 0 and 1 map to
  // source column -1, which lies outside the source, and columns 2 and 3 map to column 0.
  wide.Draw(Rect(0, 0, 4, 1), Rect(-1, 0, 1, 1), src);
  EXPECT_EQ(wide.Pixel(0, 0), 0u);
  EXPECT_EQ(wide.Pixel(1, 0), 0u);
  EXPECT_EQ(wide.Pixel(2, 0), 0xFF000001u);
  EXPECT_EQ(wide.Pixel(3, 0), 0xFF000001u);
  // Drawing a bitmap into itself reads the pixels as they were.
  TBitmap32 self(3, 1);
  self.SetPixel(0, 0, 1);
  self.SetPixel(1, 0, 2);
  // The draw shifts the bitmap one pixel to the right onto itself; (2, 0) receives the original 2
  // rather than the 1 just written at (1, 0).
  self.Draw(1, 0, self);
  EXPECT_EQ(self.Pixel(1, 0), 1u);
  EXPECT_EQ(self.Pixel(2, 0), 2u);
}

// An unknown class name throws and keeps the resampler already set, and a null resampler restores
// the nearest default.
TEST(Bitmap32Settings, ResamplerByClassName) {
  TBitmap32 b;
  EXPECT_EQ(b.ResamplerClassName(), u"TNearestResampler");
  b.SetResamplerClassName(u"TLinearResampler");
  EXPECT_EQ(b.ResamplerClassName(), u"TLinearResampler");
  EXPECT_THROW(b.SetResamplerClassName(u"TNoSuchResampler"), EResamplerError);
  EXPECT_EQ(b.ResamplerClassName(), u"TLinearResampler");
  b.SetResampler(nullptr);
  EXPECT_EQ(b.ResamplerClassName(), u"TNearestResampler");
  // The FromName helpers return whether the name was known.
  TDrawMode dm = dmOpaque;
  EXPECT_TRUE(DrawModeFromName(u"dmBlend", dm));
  EXPECT_EQ(dm, dmBlend);
  EXPECT_FALSE(DrawModeFromName(u"dmWhatever", dm));
  EXPECT_EQ(DrawModeName(dmCustom), u"dmCustom");
  TCombineMode cm = cmBlend;
  EXPECT_TRUE(CombineModeFromName(u"cmMerge", cm));
  EXPECT_EQ(cm, cmMerge);
}

TEST(Bitmap32Copy, AssignAndCopyPropertiesTo) {
  TBitmap32 a(2, 1);
  a.SetPixel(1, 0, X);
  a.SetDrawMode(dmBlend);
  a.SetCombineMode(cmMerge);
  a.SetMasterAlpha(99);
  a.SetOuterColor(0x12345678);
  a.SetResampler(std::make_unique<TLinearResampler>(pamTransparent));
  a.Font().Name = u"Arial";
  a.SetClipRect(Rect(0, 0, 1, 1));

  TBitmap32 settings(5, 5);
  // CopyPropertiesTo copies the settings, the font and a separate copy of the resampler with its
  // pixel access mode, but leaves the target's size and pixels alone.
  a.CopyPropertiesTo(settings);
  EXPECT_EQ(settings.Width(), 5);  // size and pixels stay
  EXPECT_EQ(settings.DrawMode(), dmBlend);
  EXPECT_EQ(settings.CombineMode(), cmMerge);
  EXPECT_EQ(settings.MasterAlpha(), 99);
  EXPECT_EQ(settings.OuterColor(), 0x12345678u);
  EXPECT_EQ(settings.ResamplerClassName(), u"TLinearResampler");
  EXPECT_EQ(settings.Resampler().PixelAccessMode(), pamTransparent);
  EXPECT_NE(&settings.Resampler(), &a.Resampler());  // a copy, not shared
  EXPECT_EQ(settings.Font().Name, u"Arial");

  TBitmap32 c;
  // Assign takes the size, pixels and settings but not the clip, which is reset to the new bounds.
  c.Assign(a);
  EXPECT_EQ(c.Width(), 2);
  EXPECT_EQ(c.Pixel(1, 0), X);
  EXPECT_EQ(c.DrawMode(), dmBlend);
  EXPECT_EQ(c.ClipRect(), c.BoundsRect());
  // Assigning a bitmap to itself keeps its pixels.
  c.Assign(c);
  EXPECT_EQ(c.Pixel(1, 0), X);
}

// The counts are cumulative: a step that changes nothing must leave the total where it was.
TEST(Bitmap32Change, UpdatesCollapseIntoOneEvent) {
  TBitmap32 b;
  int changes = 0;
  b.SetOnChange([&](TBitmap32& sender) {
    EXPECT_EQ(&sender, &b);
    ++changes;
  });
  struct Step {
    const char* what;
    std::function<void()> act;
    int expect;  // total events after the step
  };
  const Step steps[] = {
      {"resize", [&] { b.SetSize(4, 4); }, 1},
      {"same size is no change", [&] { b.SetSize(4, 4); }, 1},
      {"fill", [&] { b.FillRectS(0, 0, 2, 2, X); }, 2},
      {"fill outside the clip is no change", [&] { b.FillRectS(10, 10, 12, 12, X); }, 2},
      {"same setting is no change", [&] { b.SetMasterAlpha(255); }, 2},
      {"setting", [&] { b.SetDrawMode(dmBlend); }, 3},
      {"update with several changes",
       [&] {
         // Nested updates hold every event until the outermost EndUpdate, which then fires one
         // event for all changes made inside, including the self-draw.
         b.BeginUpdate();
         b.BeginUpdate();
         b.Clear(X);
         b.LineS(0, 0, 3, 3, 0);
         b.EndUpdate();
         EXPECT_EQ(changes, 3);  // still inside the outer update
         b.Draw(0, 0, b);
         b.EndUpdate();
       },
       4},
      {"update without change", [&] { b.BeginUpdate(); b.EndUpdate(); }, 4},
      {"unbalanced end is ignored", [&] { b.EndUpdate(); }, 4},
      {"explicit change", [&] { b.Changed(); }, 5},
  };
  for (const Step& s : steps) {
    s.act();
    EXPECT_EQ(changes, s.expect) << s.what;
  }
  // The unbalanced EndUpdate must not drive the count below zero.
  EXPECT_EQ(b.UpdateCount(), 0);
}

// BitmapResized receives the bitmap after each size change; the test records width×100 + height,
// so 7 by 3 gives 703 and the collapse to 0 by 0 gives 0.
TEST(Bitmap32Attachment, NotifiedOnResizeAndDestroyedWithTheBitmap) {
  struct Probe : TBitmapAttachment {
    int* resized;
    bool* destroyed;
    Probe(int* r, bool* d) : resized(r), destroyed(d) {}
    ~Probe() override { *destroyed = true; }
    void BitmapResized(TBitmap32& bitmap) override {
      *resized = bitmap.Width() * 100 + bitmap.Height();
    }
  };
  int resized = 0;
  bool destroyed = false;
  {
    TBitmap32 b;
    b.SetAttachment(std::make_unique<Probe>(&resized, &destroyed));
    ASSERT_NE(b.Attachment(), nullptr);
    b.SetSize(7, 3);
    EXPECT_EQ(resized, 703);
    b.SetSize(-1, 3);
    EXPECT_EQ(resized, 0);
    EXPECT_FALSE(destroyed);
  }
  // The attachment is destroyed together with the bitmap when the bitmap leaves the inner scope.
  EXPECT_TRUE(destroyed);
}
