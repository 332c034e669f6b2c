// Pattern brushes: a bitmap's pixels repeated from the device origin by the
// brush calls (FillRect, FillRgn, shapes, PatBlt and the pattern raster
// operations), and the two-colour checker brush.
#include <gtest/gtest.h>

#include <string>

#include "platform/gfx/Bitmap32.h"
#include "platform/win/Gdi.h"

namespace qx {
namespace {

constexpr TColor32 kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;
constexpr COLORREF kRedRef = 0x0000FF, kBlueRef = 0xFF0000;

// Rows of an area: 'R' red, 'B' blue, 'W' white, 'K' black, '.' anything else.
std::string Picture(const TBitmap32& b, TRect area) {
  std::string s;
  for (int y = area.Top; y < area.Bottom; ++y) {
    for (int x = area.Left; x < area.Right; ++x) {
      const TColor32 c = b.Pixel(x, y);
      s += c == kRed ? 'R' : c == kBlue ? 'B' : c == kWhite ? 'W' : c == kBlack ? 'K' : '.';
    }
    s += '\n';
  }
  return s;
}

struct TPatternBrushTest : ::testing::Test {
  TBitmap32 Dst{6, 4};
  HDC D = nullptr;
  HBITMAP Pattern = nullptr;  // 2 x 1: red, blue
  void SetUp() override {
    Dst.Clear(kWhite);
    D = BitmapDC(Dst);
    Pattern = CreateCompatibleBitmap(nullptr, 2, 1);
    BitmapOf(Pattern)->SetPixel(0, 0, kRed);
    BitmapOf(Pattern)->SetPixel(1, 0, kBlue);
  }
  void TearDown() override { DeleteObject(Pattern); }
};

TEST_F(TPatternBrushTest, FillRectRepeatsThePatternFromTheDeviceOrigin) {
  HBRUSH brush = CreatePatternBrush(Pattern);
  ASSERT_NE(brush, nullptr);
  RECT r{1, 0, 5, 2};
  EXPECT_TRUE(FillRect(D, &r, brush));
  // Column 1 is the pattern's second pixel: the pattern does not restart at the rectangle.
  EXPECT_EQ(Picture(Dst, {0, 0, 6, 3}), "WBRBRW\nWBRBRW\nWWWWWW\n");
  // The pattern is fixed to device pixels: a moved viewport does not move it.
  Dst.Clear(kWhite);
  SetViewportOrgEx(D, 1, 0, nullptr);
  RECT all{0, 0, 4, 1};
  FillRect(D, &all, brush);
  EXPECT_EQ(Picture(Dst, {0, 0, 6, 1}), "WBRBRW\n");
  DeleteObject(brush);
}

TEST_F(TPatternBrushTest, TheBrushKeepsItsOwnCopyOfTheBitmap) {
  HBRUSH brush = CreatePatternBrush(Pattern);
  LOGBRUSH lb;
  ASSERT_EQ(GetObject(brush, sizeof(lb), &lb), int(sizeof(lb)));
  EXPECT_EQ(lb.lbStyle, BS_PATTERN);
  EXPECT_EQ(lb.lbHatch, IdFromHandle(Pattern));
  BitmapOf(Pattern)->SetPixel(0, 0, kBlack);
  DeleteObject(Pattern);
  Pattern = nullptr;
  RECT r{0, 0, 2, 1};
  FillRect(D, &r, brush);
  EXPECT_EQ(Picture(Dst, {0, 0, 2, 1}), "RB\n");
  DeleteObject(brush);
  EXPECT_EQ(CreatePatternBrush(HandleFromId<HBITMAP>(0x7FFFFFF0)), nullptr);
  lb.lbStyle = BS_PATTERN;
  lb.lbHatch = 0x7FFFFFF0;
  EXPECT_EQ(CreateBrushIndirect(&lb), nullptr);
}

TEST_F(TPatternBrushTest, SelectedPatternPaintsShapesRegionsAndPatBlt) {
  HBRUSH brush = CreatePatternBrush(Pattern);
  HGDIOBJ oldBrush = SelectObject(D, brush);
  HGDIOBJ oldPen = SelectObject(D, GetStockObject(NULL_PEN));
  Rectangle(D, 0, 0, 5, 2);  // without a pen: one pixel less right and bottom
  EXPECT_EQ(Picture(Dst, {0, 0, 6, 2}), "RBRBWW\nWWWWWW\n");
  Dst.Clear(kWhite);
  HRGN region = CreateRectRgn(2, 1, 4, 3);
  PaintRgn(D, region);
  EXPECT_EQ(Picture(Dst, {0, 0, 6, 4}), "WWWWWW\nWWRBWW\nWWRBWW\nWWWWWW\n");
  DeleteObject(region);
  Dst.Clear(kWhite);
  EXPECT_TRUE(PatBlt(D, 0, 0, 6, 1, PATCOPY));
  EXPECT_EQ(Picture(Dst, {0, 0, 6, 1}), "RBRBRB\n");
  // PATINVERT twice gives the picture back.
  PatBlt(D, 0, 0, 6, 1, PATINVERT);
  PatBlt(D, 0, 0, 6, 1, PATINVERT);
  EXPECT_EQ(Picture(Dst, {0, 0, 6, 1}), "RBRBRB\n");
  SelectObject(D, oldPen);
  SelectObject(D, oldBrush);
  DeleteObject(brush);
}

TEST_F(TPatternBrushTest, CheckerBrushAlternatesItsTwoColoursOnEveryPixel) {
  HBRUSH checker = CreateCheckerBrush(kRedRef, kBlueRef);
  RECT r{0, 0, 6, 4};
  FillRect(D, &r, checker);
  EXPECT_EQ(Picture(Dst, r), "RBRBRB\nBRBRBR\nRBRBRB\nBRBRBR\n");
  // A drag rectangle drawn with it by PATINVERT is removed by drawing it again.
  Dst.Clear(kWhite);
  HGDIOBJ old = SelectObject(D, checker);
  PatBlt(D, 0, 0, 6, 4, PATINVERT);
  EXPECT_NE(Picture(Dst, r), "WWWWWW\nWWWWWW\nWWWWWW\nWWWWWW\n");
  PatBlt(D, 0, 0, 6, 4, PATINVERT);
  EXPECT_EQ(Picture(Dst, r), "WWWWWW\nWWWWWW\nWWWWWW\nWWWWWW\n");
  SelectObject(D, old);
  EXPECT_TRUE(DeleteObject(checker));
}

}  // namespace
}  // namespace qx
