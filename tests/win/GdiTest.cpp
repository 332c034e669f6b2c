// GDI drawing: block transfers, rectangles, shapes, lines, pixels and text on
// device contexts over 32-bit bitmaps.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/Blend.h"
#include "platform/gfx/Text.h"
#include "platform/win/Gdi.h"

namespace qx {
namespace {

// Rows of an area as characters from a legend of colours ('.' for anything else).
std::string Picture(const TBitmap32& b, TRect area, std::initializer_list<std::pair<TColor32, char>> legend) {
  // Rows run from Top to Bottom - 1 and columns from Left to Right - 1, each row ending in '\n'.
  // If two legend colours were equal, the later one would win.
  std::string s;
  for (int y = area.Top; y < area.Bottom; ++y) {
    for (int x = area.Left; x < area.Right; ++x) {
      char c = '.';
      for (const auto& [color, ch] : legend)
        if (b.Pixel(x, y) == color) c = ch;
      s += c;
    }
    s += '\n';
  }
  return s;
}

// Alpha is the top byte, then red, green and blue. A brush made with RGB(255, 0, 0) therefore
// reads back as kRed.
constexpr TColor32 kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;

struct TDrawFixture : ::testing::Test {
  // Dst is 8 x 6 and is cleared to white in each test, so '.' in a picture marks an untouched
  // pixel.
  TBitmap32 Dst{8, 6};
  TBitmap32 Src{4, 2};
  HDC D = nullptr;
  HDC S = nullptr;
  void SetUp() override {
    Dst.Clear(kWhite);
    // Src: R B / B R with translucent and transparent pixels in column 3.
    Src.Clear(0);
    Src.SetPixel(0, 0, kRed);
    Src.SetPixel(1, 0, kBlue);
    Src.SetPixel(2, 0, kRed);
    // This translucent red is not kRed, so it shows as '.', and BitBlt copies it with its alpha.
    Src.SetPixel(3, 0, 0x80FF0000);
    Src.SetPixel(0, 1, kBlue);
    Src.SetPixel(1, 1, kRed);
    Src.SetPixel(2, 1, kBlue);
    Src.SetPixel(3, 1, 0x00000000);
    // Drawing through D writes Dst's pixels and S reads Src's, so the tests can check the result
    // straight from the bitmaps.
    D = BitmapDC(Dst);
    S = BitmapDC(Src);
  }
  // Maps red to 'R', blue to 'B' and black to 'k'. White and every other colour show as '.'.
  std::string Pic(TRect area) { return Picture(Dst, area, {{kRed, 'R'}, {kBlue, 'B'}, {kBlack, 'k'}}); }
};

TEST_F(TDrawFixture, BitBltCopiesWithAlphaAndClips) {
  // Only columns 6 and 7 fit, so two of the four source columns land and the rest are clipped.
  EXPECT_TRUE(BitBlt(D, 6, 1, 4, 2, S, 0, 0, SRCCOPY));  // runs off the right edge
  // Starting at source column 1 leaves columns 1 to 3, so destination columns 0 to 2 get B, R and
  // the translucent pixel, and column 3 stays white.
  EXPECT_TRUE(BitBlt(D, 0, 3, 4, 2, S, 1, 0, SRCCOPY));  // source runs out after 3 columns
  EXPECT_EQ(Pic(Dst.BoundsRect()),
            "........\n"
            "......RB\n"
            "......BR\n"
            "BR......\n"
            "RB......\n"
            "........\n");
  EXPECT_EQ(Dst.Pixel(2, 3), 0x80FF0000u);  // alpha is copied
  EXPECT_EQ(Dst.Pixel(3, 3), kWhite);       // no source pixel: untouched
  EXPECT_EQ(Dst.Pixel(2, 4), 0x00000000u);
}

TEST_F(TDrawFixture, BitBltOverlappingOnOneSurface) {
  // Row 0 becomes B R B R B R B R.
  for (int x = 0; x < 8; ++x) Dst.SetPixel(x, 0, x % 2 ? kRed : kBlue);
  // The source and destination overlap on one DC. The result equals a copy of the row as it was
  // before the blit; a plain left-to-right copy would smear B across the whole row.
  EXPECT_TRUE(BitBlt(D, 1, 0, 7, 1, D, 0, 0, SRCCOPY));  // scroll right by one
  EXPECT_EQ(Pic(Rect(0, 0, 8, 1)), "BBRBRBRB\n");
}

// Before is the destination, Source the source pixel, Brush the selected brush, and After the
// expected result.
TEST_F(TDrawFixture, RasterOperationTable) {
  struct TCase {
    DWORD Rop;
    TColor32 Before, Source, Brush, After;
  };
  // Example: SRCPAINT ORs 0F0F00 with 00F0F0 to give 0FFFF0. SRCCOPY keeps the source alpha of
  // 0x80. BLACKNESS and WHITENESS give opaque results even over alpha 0.
  const TCase cases[] = {
      {SRCCOPY, 0xFF123456, 0x80ABCDEF, 0, 0x80ABCDEF},
      {SRCPAINT, 0xFF0F0F00, 0xFF00F0F0, 0, 0xFF0FFFF0},
      {SRCAND, 0xFF0F0F00, 0xFF00FF0F, 0, 0xFF000F00},
      {SRCINVERT, 0xFF0F0F00, 0xFF00FF0F, 0, 0xFF0FF00F},
      {NOTSRCCOPY, 0xFF000000, 0xFF0000FF, 0, 0xFFFFFF00},
      {DSTINVERT, 0xFF00FF00, 0, 0, 0xFFFF00FF},
      {PATCOPY, 0xFF123456, 0, 0xFF00FF00, 0xFF00FF00},
      {PATINVERT, 0xFF00FFFF, 0, 0xFF00FF00, 0xFF0000FF},
      {BLACKNESS, 0x00123456, 0, 0, 0xFF000000},
      {WHITENESS, 0x00123456, 0, 0, 0xFFFFFFFF},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Rop);
    Dst.SetPixel(0, 0, c.Before);
    Src.SetPixel(0, 0, c.Source);
    // The brush takes a COLORREF, so the 32-bit colour is converted before the brush is made.
    HBRUSH brush = CreateSolidBrush(detail::Color32ToColorRef(c.Brush));
    HGDIOBJ old = SelectObject(D, brush);
    EXPECT_TRUE(BitBlt(D, 0, 0, 1, 1, S, 0, 0, c.Rop));
    EXPECT_EQ(Dst.Pixel(0, 0), c.After);
    // The old brush goes back in before the new one is deleted, so the DC never holds a deleted
    // brush.
    SelectObject(D, old);
    DeleteObject(brush);
  }
  EXPECT_TRUE(PatBlt(D, 1, 1, 1, 1, BLACKNESS));
  EXPECT_EQ(Dst.Pixel(1, 1), kBlack);
  // SRCCOPY reads a source, and PatBlt has none to read, so the call fails.
  EXPECT_FALSE(PatBlt(D, 1, 1, 1, 1, SRCCOPY));  // needs a source
}

TEST_F(TDrawFixture, StretchBltNearestAndMirrored) {
  // 2 x 1 source pixels (R B) to 4 x 2, then mirrored.
  EXPECT_TRUE(StretchBlt(D, 0, 0, 4, 2, S, 0, 0, 2, 1, SRCCOPY));
  // A negative width draws leftward from x = 4, so row 2 reads B B R R.
  EXPECT_TRUE(StretchBlt(D, 4, 2, -4, 1, S, 0, 0, 2, 1, SRCCOPY));  // covers x 0..3, flipped
  // Column 4 takes source column 1 (B over R) and column 5 takes column 3, whose translucent and
  // transparent pixels show as '.'.
  EXPECT_TRUE(StretchBlt(D, 4, 3, 2, 2, S, 0, 0, 4, 2, SRCCOPY));   // shrink: every other pixel
  EXPECT_EQ(Pic(Rect(0, 0, 8, 5)),
            "RRBB....\n"
            "RRBB....\n"
            "BBRR....\n"
            "....B...\n"
            "....R...\n");
}

// Each blended pixel must match MergeRegEx exactly, for a range of constant alphas, with and
// without per-pixel alpha.
TEST_F(TDrawFixture, AlphaBlendMatchesTheMergeReference) {
  struct TCase {
    BYTE Constant;
    BYTE Format;
    TColor32 Source, Before;
  };
  const TCase cases[] = {
      {255, AC_SRC_ALPHA, 0x80FF0000, 0xFF0000FF},
      {255, AC_SRC_ALPHA, 0x00FF0000, 0xFF0000FF},
      {255, AC_SRC_ALPHA, 0xFFFF0000, 0x400000FF},
      {128, AC_SRC_ALPHA, 0xFFFF0000, 0xFF0000FF},
      {128, AC_SRC_ALPHA, 0x80FF0000, 0x00000000},
      {64, 0, 0x00FF0000, 0xFF0000FF},  // without AC_SRC_ALPHA the pixel alpha is ignored
      {0, AC_SRC_ALPHA, 0xFFFF0000, 0xFF0000FF},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.Constant) << " " << std::hex << c.Source << " " << c.Before);
    Src.SetPixel(0, 0, c.Source);
    Dst.SetPixel(0, 0, c.Before);
    BLENDFUNCTION blend;
    blend.SourceConstantAlpha = c.Constant;
    blend.AlphaFormat = c.Format;
    EXPECT_TRUE(AlphaBlend(D, 0, 0, 1, 1, S, 0, 0, 1, 1, blend));
    // Without AC_SRC_ALPHA the reference gets the source with alpha forced to 0xFF, so the pixel's
    // own alpha does not count.
    const TColor32 source = c.Format & AC_SRC_ALPHA ? c.Source : (c.Source | 0xFF000000u);
    EXPECT_EQ(Dst.Pixel(0, 0), MergeRegEx(source, c.Before, c.Constant));
  }
  BLENDFUNCTION bad;
  bad.BlendOp = 7;
  // A BlendOp value that is not a known operation makes the call fail.
  EXPECT_FALSE(AlphaBlend(D, 0, 0, 1, 1, S, 0, 0, 1, 1, bad));
  // Stretched: one opaque source pixel over a 3 x 2 block.
  Src.SetPixel(0, 0, kRed);
  // One opaque red source pixel fills the 3 x 2 block from 2,2. Column 5 stays white.
  EXPECT_TRUE(AlphaBlend(D, 2, 2, 3, 2, S, 0, 0, 1, 1, BLENDFUNCTION{}));
  EXPECT_EQ(Pic(Rect(2, 2, 6, 4)), "RRR.\nRRR.\n");
}

TEST_F(TDrawFixture, TransparentBltSkipsTheKeyColour) {
  // The key RGB(0, 0, 255) is kBlue. Source rows R B R and B R B become "R.R" and ".R." over
  // white.
  EXPECT_TRUE(TransparentBlt(D, 0, 0, 3, 2, S, 0, 0, 3, 2, RGB(0, 0, 255)));
  EXPECT_EQ(Pic(Rect(0, 0, 3, 2)),
            "R.R\n"
            ".R.\n");
  EXPECT_EQ(Dst.Pixel(1, 0), kWhite);
  // Stretched 2x; alpha of copied pixels is made opaque.
  Src.SetPixel(0, 0, 0x40FF0000);
  // The translucent red at 0,0 comes out as opaque kRed across a 2 x 2 block, and blue source
  // pixel 1,0 is still skipped.
  EXPECT_TRUE(TransparentBlt(D, 0, 2, 4, 2, S, 0, 0, 2, 1, RGB(0, 0, 255)));
  EXPECT_EQ(Pic(Rect(0, 2, 4, 4)), "RR..\nRR..\n");
}

TEST_F(TDrawFixture, FillFrameAndSystemBrushes) {
  const RECT r = Rect(1, 1, 5, 4);
  // The colour is saved and restored at the end so later tests see the original COLOR_WINDOW.
  const TColor savedWindowColor = GetSysColor(5);
  SetSysColor(5, RGB(0, 0, 255));  // COLOR_WINDOW
  // Handle id 6 is colour index 5 plus one, which stands for that system colour's brush, so the
  // fill is blue.
  EXPECT_TRUE(FillRect(D, &r, HandleFromId<HBRUSH>(5 + 1)));
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  // FrameRect draws a one-pixel border inside r, over the blue fill, so only the 2 x 1 middle
  // stays blue.
  EXPECT_TRUE(FrameRect(D, &r, red));
  EXPECT_EQ(Pic(Rect(0, 0, 6, 5)),
            "......\n"
            ".RRRR.\n"
            ".RBBR.\n"
            ".RRRR.\n"
            "......\n");
  EXPECT_EQ(GetObjectType(GetSysColorBrush(5)), OBJ_BRUSH);
  // A fill with the null brush reports failure.
  EXPECT_FALSE(FillRect(D, &r, HBRUSH(GetStockObject(NULL_BRUSH))));
  DeleteObject(red);
  SetSysColor(5, savedWindowColor);

  // A focus rectangle inverts every other pixel; drawn twice it is gone.
  Dst.Clear(kWhite);
  const RECT f = Rect(0, 0, 4, 3);
  EXPECT_TRUE(DrawFocusRect(D, &f));
  EXPECT_EQ(Pic(Rect(0, 0, 4, 3)),
            "k.k.\n"
            "...k\n"
            "k.k.\n");
  EXPECT_TRUE(DrawFocusRect(D, &f));
  EXPECT_EQ(Pic(Rect(0, 0, 4, 3)), "....\n....\n....\n");
}

TEST_F(TDrawFixture, ShapesWithPenAndBrush) {
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
  SelectObject(D, pen);
  SelectObject(D, brush);
  // The right and bottom edges are exclusive, so the outline covers columns 0 to 4 and rows 0 to
  // 3.
  EXPECT_TRUE(Rectangle(D, 0, 0, 5, 4));
  EXPECT_EQ(Pic(Rect(0, 0, 6, 5)),
            "RRRRR.\n"
            "RBBBR.\n"
            "RBBBR.\n"
            "RRRRR.\n"
            "......\n");
  // Without a pen the interior loses its right column and bottom row.
  Dst.Clear(kWhite);
  SelectObject(D, GetStockObject(NULL_PEN));
  EXPECT_TRUE(Rectangle(D, 0, 0, 5, 4));
  EXPECT_EQ(Pic(Rect(0, 0, 6, 5)),
            "BBBB..\n"
            "BBBB..\n"
            "BBBB..\n"
            "......\n"
            "......\n");

  // Ellipse: outline ring, blue inside, white corners.
  Dst.Clear(kWhite);
  SelectObject(D, pen);
  // The bounding box is the whole 8 x 6 bitmap: its corners stay white, and points on the box's
  // edges get the pen.
  EXPECT_TRUE(Ellipse(D, 0, 0, 8, 6));
  EXPECT_EQ(Dst.Pixel(0, 0), kWhite);
  EXPECT_EQ(Dst.Pixel(7, 5), kWhite);
  EXPECT_EQ(Dst.Pixel(3, 0), kRed);
  EXPECT_EQ(Dst.Pixel(0, 3), kRed);
  EXPECT_EQ(Dst.Pixel(3, 3), kBlue);

  // A hollow polygon keeps the background inside.
  Dst.Clear(kWhite);
  // With the null brush only the outline is drawn.
  SelectObject(D, GetStockObject(NULL_BRUSH));
  const POINT tri[] = {{0, 0}, {6, 0}, {0, 5}};
  EXPECT_TRUE(Polygon(D, tri, 3));
  EXPECT_EQ(Dst.Pixel(1, 1), kWhite);
  EXPECT_EQ(Dst.Pixel(3, 0), kRed);
  EXPECT_EQ(Dst.Pixel(0, 3), kRed);
  // Stock objects go back in first, so that deleting pen and brush succeeds.
  SelectObject(D, GetStockObject(BLACK_PEN));
  SelectObject(D, GetStockObject(WHITE_BRUSH));
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_TRUE(DeleteObject(brush));
}

TEST_F(TDrawFixture, RegionFillsAndFrames) {
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  // Regions are in logical coordinates.
  SetViewportOrgEx(D, 1, 0, nullptr);
  HRGN l = CreateRectRgn(0, 0, 3, 4);
  HRGN bar = CreateRectRgn(0, 3, 6, 4);
  // An L shape: a 3 x 4 block plus a one-row bar along row 3, out to x = 6.
  CombineRgn(l, l, bar, RGN_OR);
  EXPECT_TRUE(FillRgn(D, l, blue));
  EXPECT_TRUE(FrameRgn(D, l, red, 1, 1));
  // After the shift the L covers device columns 1 to 6. The 1 x 1 frame paints its edge red, and
  // only the inside, columns 2 and rows 1 to 2, stays blue.
  EXPECT_EQ(Pic(Rect(0, 0, 8, 5)),
            ".RRR....\n"
            ".RBR....\n"
            ".RBR....\n"
            ".RRRRRR.\n"
            "........\n");
  SelectObject(D, blue);
  SetViewportOrgEx(D, 0, 0, nullptr);
  HRGN corner = CreateRectRgn(7, 5, 8, 6);
  // PaintRgn fills with the selected brush, which is blue, at origin 0,0.
  EXPECT_TRUE(PaintRgn(D, corner));
  EXPECT_EQ(Dst.Pixel(7, 5), kBlue);
  // A zero frame width fails.
  EXPECT_FALSE(FrameRgn(D, l, red, 0, 1));
  EXPECT_TRUE(FrameRgn(D, l, red, 1000000000, 1));  // a huge frame width stays cheap
  DeleteObject(corner);
  // Once corner is deleted its handle no longer names a region, so the fill fails.
  EXPECT_FALSE(FillRgn(D, corner, red));  // stale region
  SelectObject(D, GetStockObject(WHITE_BRUSH));
  DeleteObject(l);
  DeleteObject(bar);
  DeleteObject(red);
  DeleteObject(blue);
}

TEST_F(TDrawFixture, RoundRectCorners) {
  TBitmap32 big(20, 20);
  big.Clear(kWhite);
  HDC dc = BitmapDC(big);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  SelectObject(dc, pen);
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  // The corners are cut by 8 x 8 ellipses, so 0,0 and 19,19 stay white while the middle of each
  // side gets the pen.
  EXPECT_TRUE(RoundRect(dc, 0, 0, 20, 20, 8, 8));
  EXPECT_EQ(big.Pixel(0, 0), kWhite);   // the corner is cut
  EXPECT_EQ(big.Pixel(10, 0), kRed);    // a straight edge
  EXPECT_EQ(big.Pixel(0, 10), kRed);
  EXPECT_EQ(big.Pixel(10, 10), kBlack); // the inside
  EXPECT_EQ(big.Pixel(19, 19), kWhite);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  DeleteObject(pen);
}

// Each LineTo stops one pixel short of its end point. The next segment starts there, so a path has
// no gaps.
TEST_F(TDrawFixture, LinesLeaveOutTheEndPoint) {
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  SelectObject(D, pen);
  POINT previous;
  MoveToEx(D, 0, 0, nullptr);
  EXPECT_TRUE(LineTo(D, 4, 0));
  // 4,0 to 4,3 draws rows 0 to 2 of column 4. With the first segment this makes row 0 "RRRRR".
  EXPECT_TRUE(LineTo(D, 4, 3));
  EXPECT_TRUE(MoveToEx(D, 0, 5, &previous));
  EXPECT_EQ(previous, Point(4, 3));
  // 0,5 to 3,2 sets 0,5, 1,4 and 2,3 but not 3,2.
  EXPECT_TRUE(LineTo(D, 3, 2));  // diagonal up
  const POINT poly[] = {{6, 0}, {6, 3}, {7, 3}};
  // Column 6 gets rows 0 to 2 from the first segment; the second segment starts at 6,3, and 7,3 is
  // left out.
  EXPECT_TRUE(Polyline(D, poly, 3));
  EXPECT_EQ(Pic(Dst.BoundsRect()),
            "RRRRR.R.\n"
            "....R.R.\n"
            "....R.R.\n"
            "..R...R.\n"
            ".R......\n"
            "R.......\n");
  // R2_XORPEN twice restores the line.
  SetROP2(D, R2_XORPEN);
  MoveToEx(D, 0, 0, nullptr);
  LineTo(D, 4, 0);
  // Red XOR red clears the colour bits and keeps alpha at 0xFF, which gives kBlack. The second XOR
  // brings back red.
  EXPECT_EQ(Dst.Pixel(0, 0), kBlack);
  MoveToEx(D, 0, 0, nullptr);
  LineTo(D, 4, 0);
  EXPECT_EQ(Dst.Pixel(0, 0), kRed);
  SetROP2(D, R2_COPYPEN);
  SelectObject(D, GetStockObject(BLACK_PEN));
  DeleteObject(pen);
}

TEST_F(TDrawFixture, DrawingFollowsOriginAndClip) {
  // SaveDC keeps the origin and clip so that RestoreDC(D, -1) can undo them for the rest of the
  // test.
  SaveDC(D);
  SetViewportOrgEx(D, 2, 2, nullptr);
  // In logical coordinates after the origin shift, this removes device pixel 3,3 from the clip.
  ExcludeClipRect(D, 1, 1, 2, 2);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  const RECT r = Rect(0, 0, 3, 3);
  // Logical 0..2 lands on device 2..4, with a hole at 3,3 where the clip was excluded.
  FillRect(D, &r, red);
  EXPECT_EQ(Pic(Rect(1, 1, 6, 6)),
            ".....\n"
            ".RRR.\n"
            ".R.R.\n"
            ".RRR.\n"
            ".....\n");
  // Logical -2,-2 is device 0,0, outside the excluded pixel, so R and B land in row 0.
  EXPECT_TRUE(BitBlt(D, -2, -2, 2, 1, S, 0, 0, SRCCOPY));
  EXPECT_EQ(Dst.Pixel(0, 0), kRed);
  EXPECT_EQ(Dst.Pixel(1, 0), kBlue);
  RestoreDC(D, -1);
  DeleteObject(red);
}

TEST_F(TDrawFixture, ExtremeCoordinatesAreSafe) {
  constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  SelectObject(D, pen);
  const RECT all = Rect(kMin, kMin, kMax, kMax);
  // A rectangle over the whole int range still fills every pixel of the bitmap.
  EXPECT_TRUE(FillRect(D, &all, red));
  EXPECT_EQ(Dst.Pixel(7, 5), kRed);
  Dst.Clear(kWhite);
  // A line to a far-away point is cut to what can show, and still passes through the right pixels.
  MoveToEx(D, 0, 0, nullptr);
  // Only the first eight pixels of a line toward x = INT_MAX can show, and all eight are set.
  EXPECT_TRUE(LineTo(D, kMax, 0));
  EXPECT_EQ(Pic(Rect(0, 0, 8, 1)), "RRRRRRRR\n");
  MoveToEx(D, kMin, kMin, nullptr);
  EXPECT_TRUE(LineTo(D, kMax, kMax));
  EXPECT_TRUE(SetViewportOrgEx(D, kMax, kMin, nullptr));
  EXPECT_TRUE(OffsetViewportOrgEx(D, kMax, kMax, nullptr));
  EXPECT_TRUE(SetWindowOrgEx(D, kMin, kMax, nullptr));
  EXPECT_NE(IntersectClipRect(D, kMin, kMin, kMax, kMax), ERROR);
  EXPECT_NE(ExcludeClipRect(D, kMax - 1, kMax - 1, kMax, kMax), ERROR);
  EXPECT_TRUE(Ellipse(D, kMin, kMin, kMax, kMax));
  EXPECT_TRUE(RoundRect(D, kMin, kMin, kMax, kMax, kMax, kMax));
  const POINT far[] = {{kMin, kMin}, {kMax, kMin}, {kMax, kMax}};
  EXPECT_TRUE(Polygon(D, far, 3));
  EXPECT_TRUE(BitBlt(D, kMin, kMin, kMax, kMax, S, kMax, kMax, SRCCOPY));
  EXPECT_TRUE(StretchBlt(D, kMax, kMax, kMin, kMin, S, kMin, kMin, kMax, kMax, SRCCOPY));
  // These calls only need to return without harm; the test checks no results for them.
  PtVisible(D, kMax, kMax);
  RECT text = Rect(kMin, kMin, kMax, kMax);
  DrawText(D, u"x", 1, &text, DT_SINGLELINE);
  EXPECT_TRUE(TextOut(D, kMax, kMin, u"x", 1));
  POINT p{kMax, kMin};
  EXPECT_TRUE(LPtoDP(D, &p, 1));
  // The origins and clip are reset so D is back at its defaults.
  SetViewportOrgEx(D, 0, 0, nullptr);
  SetWindowOrgEx(D, 0, 0, nullptr);
  SelectClipRgn(D, nullptr);
  SelectObject(D, GetStockObject(BLACK_PEN));
  DeleteObject(pen);
  DeleteObject(red);
}

TEST(GdiTextTest, DrawTextThroughTheDC) {
  TBitmap32 bitmap(120, 40);
  bitmap.Clear(kWhite);
  HDC dc = BitmapDC(bitmap);
  TFontDesc desc;
  desc.Name = u"DejaVu Sans";
  // A negative height asks for a character height of 14 rather than a cell height.
  desc.Height = -14;
  HFONT font = CreateFontFromDesc(desc);
  SelectObject(dc, font);
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, TRANSPARENT);

  RECT calc = Rect(0, 0, 0, 0);
  // DT_CALCRECT only measures. The DC's results must equal those of CalcTextRect, TextExtent and
  // GetFontMetrics, which work from the font description alone.
  const int height = DrawText(dc, u"Hello", -1, &calc, DT_CALCRECT | DT_SINGLELINE);
  TRect expected = Rect(0, 0, 0, 0);
  EXPECT_EQ(height, CalcTextRect(desc, u"Hello", expected, DT_CALCRECT | DT_SINGLELINE));
  EXPECT_EQ(calc, expected);
  EXPECT_GT(calc.Right, 20);
  SIZE extent;
  EXPECT_TRUE(GetTextExtentPoint32(dc, u"Hello", 5, &extent));
  EXPECT_EQ(extent.cx, TextExtent(desc, u"Hello").cx);
  TEXTMETRIC tm;
  EXPECT_TRUE(GetTextMetrics(dc, &tm));
  EXPECT_EQ(tm.tmHeight, GetFontMetrics(desc).Height);

  // Drawn through the DC's origin and clip: the left half is clipped away.
  SetViewportOrgEx(dc, 10, 5, nullptr);
  // The clip is in logical coordinates, so after the 10,5 shift it starts at device x = 10 +
  // calc.Right / 2.
  IntersectClipRect(dc, calc.Right / 2, 0, 200, 200);
  RECT r = calc;
  DrawText(dc, u"Hello", -1, &r, DT_SINGLELINE);
  auto inked = [&](TRect area) {
    for (int y = area.Top; y < area.Bottom; ++y)
      for (int x = area.Left; x < area.Right; ++x)
        if (bitmap.Pixel(x, y) != kWhite) return true;
    return false;
  };
  // Everything left of the clip edge stays white, the right half of the text has ink, and nothing
  // lands two pixels past its right end.
  EXPECT_FALSE(inked(Rect(0, 0, 10 + calc.Right / 2, 40)));
  EXPECT_TRUE(inked(Rect(10 + calc.Right / 2, 5, 10 + calc.Right, 5 + calc.Bottom)));
  EXPECT_FALSE(inked(Rect(10 + calc.Right + 2, 0, 120, 40)));

  // OPAQUE mode fills the text box with the background colour.
  SelectClipRgn(dc, nullptr);
  SetViewportOrgEx(dc, 0, 0, nullptr);
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, RGB(0, 0, 255));
  // In OPAQUE mode the text box is first filled with the blue background, so its top-left pixel at
  // 0,20 is blue.
  EXPECT_TRUE(TextOut(dc, 0, 20, u"H", 1));
  EXPECT_EQ(bitmap.Pixel(0, 20), kBlue);
  // A stock font goes back in before the created font is deleted.
  SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  DeleteObject(font);
}

}  // namespace
}  // namespace qx
