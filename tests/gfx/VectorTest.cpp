// Vector drawing: coverage of fills, fill rules, stroke widths, caps and
// joins measured by ink, dashes, gradients, clipping and the shape builders.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/Vector.h"
#include "tests/gfx/InkBounds.h"

using namespace qx;
using qx::test::InkBounds;
using qx::test::InkCount;

namespace {

constexpr TColor32 kWhite = 0xFFFFFFFF;

class VectorTest : public ::testing::Test {
 protected:
  TBitmap32 FBmp{100, 100};
  void SetUp() override { FBmp.Clear(kWhite); }
  TRect Ink() const { return InkBounds(FBmp, kWhite); }
};

// A five-pointed star drawn in one stroke: its centre pentagon is wound twice.
TArrayOfFloatPoint Star(double cx, double cy, double r) {
  TArrayOfFloatPoint points;
  for (int i = 0; i < 5; ++i) points.push_back(RotatePoint({cx, cy - r}, {cx, cy}, i * 144.0));
  return points;
}

}  // namespace

TEST_F(VectorTest, RectangleCoverageIsExact) {
  detail::TCoverageMask mask;
  ASSERT_TRUE(detail::RasterizePolygons({BuildRectangle({10, 10, 20, 30})}, pfAlternate, TRect{0, 0, 100, 100}, mask));
  EXPECT_EQ(mask.Bounds, (TRect{10, 10, 20, 30}));
  for (int y = 10; y < 30; ++y)
    for (int x = 10; x < 20; ++x) ASSERT_EQ(mask.At(x, y), 255) << x << "," << y;

  // Half a pixel in on the left and right edges: half coverage there.
  ASSERT_TRUE(
      detail::RasterizePolygons({BuildRectangle({10.5, 10, 19.5, 30})}, pfAlternate, TRect{0, 0, 100, 100}, mask));
  EXPECT_NEAR(mask.At(10, 20), 128, 2);
  EXPECT_NEAR(mask.At(19, 20), 128, 2);
  EXPECT_EQ(mask.At(15, 20), 255);

  PolygonFS(FBmp, BuildRectangle({10, 10, 20, 30}), 0xFF336699);
  EXPECT_EQ(Ink(), (TRect{10, 10, 20, 30}));
  EXPECT_EQ(FBmp.Pixel(10, 10), 0xFF336699u);
  EXPECT_EQ(FBmp.Pixel(19, 29), 0xFF336699u);
}

TEST_F(VectorTest, FillRulesDifferOnASelfOverlappingStar) {
  PolygonFS(FBmp, Star(50, 50, 40), clBlack32, pfAlternate);
  EXPECT_EQ(FBmp.Pixel(50, 50), kWhite) << "even-odd leaves the doubly wound centre empty";
  EXPECT_EQ(FBmp.Pixel(50, 18), clBlack32) << "a point of the star is filled";
  FBmp.Clear(kWhite);
  PolygonFS(FBmp, Star(50, 50, 40), clBlack32, pfWinding);
  EXPECT_EQ(FBmp.Pixel(50, 50), clBlack32);
  EXPECT_EQ(FBmp.Pixel(50, 18), clBlack32);
}

TEST_F(VectorTest, PolyPolygonCutsHolesByRule) {
  // Both squares wound the same way: even-odd cuts the hole, winding does not.
  const TArrayOfArrayOfFloatPoint squares{BuildRectangle({10, 10, 90, 90}), BuildRectangle({30, 30, 70, 70})};
  PolyPolygonFS(FBmp, squares, clBlack32, pfEvenOdd);
  EXPECT_EQ(FBmp.Pixel(50, 50), kWhite);
  EXPECT_EQ(FBmp.Pixel(20, 20), clBlack32);
  PolyPolygonFS(FBmp, squares, clBlack32, pfNonZero);
  EXPECT_EQ(FBmp.Pixel(50, 50), clBlack32);
}

TEST_F(VectorTest, StrokeWidthAndCapsByInkExtents) {
  const TArrayOfFloatPoint line{{20, 50}, {80, 50}};
  const struct {
    TEndStyle End;
    TRect Ink;
  } cases[] = {
      {esButt, {20, 47, 80, 53}},
      {esSquare, {17, 47, 83, 53}},
      {esRound, {17, 47, 83, 53}},
  };
  for (const auto& c : cases) {
    FBmp.Clear(kWhite);
    PolylineFS(FBmp, line, clBlack32, false, 6, jsMiter, c.End);
    EXPECT_EQ(Ink(), c.Ink) << int(c.End);
    EXPECT_EQ(FBmp.Pixel(50, 47), clBlack32);  // full coverage across the width
    EXPECT_EQ(FBmp.Pixel(50, 52), clBlack32);
    // A round cap leaves its corner pixels partly covered, a square one fills them.
    if (c.End == esRound) {
      EXPECT_NE(FBmp.Pixel(17, 47), clBlack32);
    }
    if (c.End == esSquare) {
      EXPECT_EQ(FBmp.Pixel(17, 47), clBlack32);
    }
  }
}

TEST_F(VectorTest, JoinsShapeTheOuterCorner) {
  // An L turning at (60, 60); the outer corner is at the bottom right.
  const TArrayOfFloatPoint corner{{20, 60}, {60, 60}, {60, 20}};
  FBmp.Clear(kWhite);
  PolylineFS(FBmp, corner, clBlack32, false, 8, jsMiter, esButt);
  EXPECT_EQ(Ink(), (TRect{20, 20, 64, 64}));
  EXPECT_EQ(FBmp.Pixel(63, 63), clBlack32);
  FBmp.Clear(kWhite);
  PolylineFS(FBmp, corner, clBlack32, false, 8, jsBevel, esButt);
  EXPECT_EQ(FBmp.Pixel(63, 63), kWhite);
  FBmp.Clear(kWhite);
  PolylineFS(FBmp, corner, clBlack32, false, 8, jsRound, esButt);
  EXPECT_EQ(FBmp.Pixel(63, 63), kWhite);  // outside the quarter circle
  EXPECT_EQ(FBmp.Pixel(61, 61), clBlack32);

  // A sharp turn: its miter would reach 8 half-widths past the vertex, over
  // the limit of 4, so it is bevelled; a limit of 20 lets it through.
  const TArrayOfFloatPoint sharp{{40, 90}, {50, 20}, {60, 90}};
  FBmp.Clear(kWhite);
  PolylineFS(FBmp, sharp, clBlack32, false, 6, jsMiter, esButt, 4);
  EXPECT_GE(Ink().Top, 17);
  FBmp.Clear(kWhite);
  PolylineFS(FBmp, sharp, clBlack32, false, 6, jsMiter, esButt, 20);
  EXPECT_EQ(Ink().Top, 0);
}

TEST_F(VectorTest, ClosedStrokeIsARing) {
  PolylineFS(FBmp, BuildRectangle({20, 20, 80, 80}), clBlack32, true, 4);
  EXPECT_EQ(Ink(), (TRect{18, 18, 82, 82}));
  EXPECT_EQ(FBmp.Pixel(50, 50), kWhite);
  EXPECT_EQ(FBmp.Pixel(50, 19), clBlack32);
  EXPECT_EQ(FBmp.Pixel(18, 18), clBlack32);  // miter corners
  EXPECT_EQ(BuildPolyPolyline({BuildRectangle({20, 20, 80, 80})}, true, 4).size(), 2u);
}

TEST_F(VectorTest, DashesLeaveGaps) {
  const TArrayOfArrayOfFloatPoint dashes = BuildDashedLine({{0, 50}, {100, 50}}, {10, 5});
  ASSERT_EQ(dashes.size(), 7u);  // 0-10, 15-25, ... 90-100
  EXPECT_DOUBLE_EQ(dashes[1].front().X, 15);
  EXPECT_DOUBLE_EQ(dashes[1].back().X, 25);

  DashLineFS(FBmp, {{0, 50}, {100, 50}}, {10, 5}, clBlack32, false, 2);
  for (int x : {1, 9, 16, 24, 91, 99}) EXPECT_EQ(FBmp.Pixel(x, 50), clBlack32) << x;
  for (int x : {11, 13, 26, 28, 86}) EXPECT_EQ(FBmp.Pixel(x, 50), kWhite) << x;

  // An offset shifts the pattern; a dash runs on around a corner.
  EXPECT_DOUBLE_EQ(BuildDashedLine({{0, 0}, {100, 0}}, {10, 5}, 5)[0].back().X, 5);
  const auto around = BuildDashedLine({{0, 0}, {8, 0}, {8, 8}}, {10, 5});
  ASSERT_EQ(around[0].size(), 3u);
  EXPECT_DOUBLE_EQ(around[0].back().Y, 2);
  // A pattern without length, or too fine to see, gives the whole line back.
  EXPECT_EQ(BuildDashedLine({{0, 0}, {10, 0}}, {0, 0}).size(), 1u);
  EXPECT_EQ(BuildDashedLine({{0, 0}, {1e6, 0}}, {1e-3, 1e-3}).size(), 1u);
}

TEST_F(VectorTest, LinearGradientStops) {
  TLinearGradientPolygonFiller filler;
  filler.SetPoints({0, 0}, {100, 0});
  filler.Gradient().AddColorStop(0, 0xFFFF0000);
  filler.Gradient().AddColorStop(1, 0xFF0000FF);
  filler.Gradient().AddColorStop(0.5, 0xFF00FF00);  // added out of order
  PolygonFS(FBmp, BuildRectangle({0, 0, 100, 10}), filler);
  EXPECT_GE(RedComponent(FBmp.Pixel(0, 5)), 250);
  EXPECT_LE(BlueComponent(FBmp.Pixel(0, 5)), 2);
  EXPECT_GE(GreenComponent(FBmp.Pixel(50, 5)), 250);
  EXPECT_GE(BlueComponent(FBmp.Pixel(99, 5)), 250);
  EXPECT_LE(RedComponent(FBmp.Pixel(99, 5)), 2);
  // A quarter of the way: half red, half green.
  EXPECT_NEAR(RedComponent(FBmp.Pixel(25, 5)), 128, 4);
  EXPECT_NEAR(GreenComponent(FBmp.Pixel(25, 5)), 128, 4);

  // Clamped beyond the axis, alpha interpolated like the colour.
  const TColor32Gradient g(0x00000000, 0xFF000000);
  EXPECT_EQ(g.ColorAt(-1), 0x00000000u);
  EXPECT_EQ(g.ColorAt(2), 0xFF000000u);
  EXPECT_NEAR(AlphaComponent(g.ColorAt(0.5)), 128, 1);
  // Equal offsets make a hard edge: the later stop wins past it.
  TColor32Gradient hard;
  hard.AddColorStop(0.5, clRed32);
  hard.AddColorStop(0.5, clBlue32);
  EXPECT_EQ(hard.ColorAt(0.49), clRed32);
  EXPECT_EQ(hard.ColorAt(0.51), clBlue32);
}

TEST_F(VectorTest, BitmapFillerClipsAPictureToAShape) {
  TBitmap32 picture(20, 20);
  picture.Clear(clRed32);
  picture.FillRect(10, 0, 20, 20, clBlue32);
  PolygonFS(FBmp, BuildCircle(40, 40, 30), TBitmapPolygonFiller(picture, 30, 30));
  EXPECT_EQ(Ink(), (TRect{30, 30, 50, 50})) << "only where circle and picture overlap";
  EXPECT_EQ(FBmp.Pixel(35, 40), clRed32);
  EXPECT_EQ(FBmp.Pixel(45, 40), clBlue32);
  FBmp.Clear(kWhite);
  PolygonFS(FBmp, BuildRectangle({0, 0, 100, 10}), TBitmapPolygonFiller(picture, 0, 0, true));
  EXPECT_EQ(FBmp.Pixel(25, 5), clRed32);
  EXPECT_EQ(FBmp.Pixel(35, 5), clBlue32);
}

TEST_F(VectorTest, FillsStayInsideTheClipRect) {
  FBmp.SetClipRect(TRect{20, 20, 60, 60});
  PolygonFS(FBmp, BuildCircle(50, 50, 45), clBlack32);
  EXPECT_EQ(Ink(), (TRect{20, 20, 60, 60}));
  FBmp.ResetClipRect();
  FBmp.Clear(kWhite);
  // Entirely outside, far away, or not a number: nothing drawn and no crash.
  PolygonFS(FBmp, BuildRectangle({200, 200, 300, 300}), clBlack32);
  PolygonFS(FBmp, {{-1e12, -1e12}, {1e12, -1e12}, {0, 1e12}}, clBlack32);
  EXPECT_EQ(FBmp.Pixel(50, 50), clBlack32) << "a huge triangle covers the bitmap";
  FBmp.Clear(kWhite);
  PolygonFS(FBmp, {{NAN, 0}, {10, 10}, {0, 10}}, clBlack32);
  PolylineFS(FBmp, {{0, 0}, {INFINITY, 5}}, clBlack32);
  EXPECT_TRUE(Ink().IsEmpty());
  PolylineFS(FBmp, {{0, 0}, {50, 50}, {0, 90}}, clBlack32, false, 1e300, jsRound, esRound);
  EXPECT_EQ(FBmp.Pixel(50, 50), clBlack32) << "an enormous pen covers everything";
}

TEST_F(VectorTest, TranslucentFillBlendsByCombineMode) {
  PolygonFS(FBmp, BuildRectangle({0, 0, 10, 10}), 0x80000000);
  EXPECT_EQ(FBmp.Pixel(5, 5), BlendReg(0x80000000, kWhite));
  TBitmap32 layer(10, 10);
  layer.Clear(0);
  layer.SetCombineMode(cmMerge);
  PolygonFS(layer, BuildRectangle({0, 0, 10, 10}), 0x80FF0000);
  EXPECT_EQ(layer.Pixel(5, 5), 0x80FF0000u);
}

TEST(VectorShapes, BuildersPlacePoints) {
  // Arc angles count counter-clockwise on the screen from 3 o'clock.
  const TArrayOfFloatPoint arc = BuildArc({50, 50}, 0, 90, 10);
  EXPECT_NEAR(arc.front().X, 60, 1e-9);
  EXPECT_NEAR(arc.front().Y, 50, 1e-9);
  EXPECT_NEAR(arc.back().X, 50, 1e-9);
  EXPECT_NEAR(arc.back().Y, 40, 1e-9);  // 12 o'clock
  for (const TFloatPoint& p : arc) EXPECT_NEAR(std::hypot(p.X - 50, p.Y - 50), 10, 1e-9);
  const TArrayOfFloatPoint back = BuildArc({0, 0}, 90, 0, 5);
  EXPECT_NEAR(back.front().Y, -5, 1e-9);
  EXPECT_NEAR(back.back().X, 5, 1e-9);

  const TFloatPoint turned = RotatePoint({10, 0}, {0, 0}, 90);
  EXPECT_NEAR(turned.X, 0, 1e-9);
  EXPECT_NEAR(turned.Y, -10, 1e-9);  // up on the screen

  for (const TFloatPoint& p : BuildEllipse(50, 40, 30, 10))
    EXPECT_NEAR(std::pow((p.X - 50) / 30, 2) + std::pow((p.Y - 40) / 10, 2), 1, 1e-9);
  EXPECT_GE(BuildCircle(0, 0, 100).size(), 64u);

  // A rounded rectangle stays in its box and rounds its corners.
  const TArrayOfFloatPoint rr = BuildRoundRect({0, 0, 100, 50}, 10);
  const TFloatRect box = PolygonBounds(rr);
  EXPECT_EQ(box, (TFloatRect{0, 0, 100, 50}));
  for (const TFloatPoint& p : rr) EXPECT_GT(std::hypot(p.X, p.Y), 4.0);  // the arc passes 4.14 from the corner
  EXPECT_EQ(BuildRoundRect({0, 0, 10, 10}, 0).size(), 4u);

  // Curves end where they should.
  const TArrayOfFloatPoint cubic = BuildCubicBezier({0, 0}, {0, 100}, {100, 100}, {100, 0});
  EXPECT_EQ(cubic.back(), (TFloatPoint{100, 0}));
  EXPECT_NEAR(cubic[cubic.size() / 2 - 1].Y + cubic[cubic.size() / 2].Y, 2 * 75, 10);
  EXPECT_EQ(BuildQuadraticBezier({0, 0}, {50, 50}, {100, 0}).back(), (TFloatPoint{100, 0}));

  EXPECT_EQ(FixedToFloatPoints(FloatToFixedPoints({{1.5, -2.25}})), (TArrayOfFloatPoint{{1.5, -2.25}}));
}

TEST(VectorShapes, StrokeOutlinesOfDegenerateLines) {
  EXPECT_TRUE(BuildPolyline({{5, 5}}, 4, jsMiter, esButt).empty());
  EXPECT_TRUE(BuildPolyline({{5, 5}, {5, 5}}, 4).empty());
  EXPECT_FALSE(BuildPolyline({{5, 5}}, 4, jsMiter, esRound).empty());
  EXPECT_EQ(PolygonBounds(BuildPolyline({{5, 5}}, 4, jsMiter, esSquare)), (TFloatRect{3, 3, 7, 7}));
  EXPECT_TRUE(BuildPolyline({{0, 0}, {10, 0}}, 0).empty());
  // An open two-point line gives one outline: the four corners of its band.
  EXPECT_EQ(PolygonBounds(BuildPolyline({{0, 0}, {10, 0}}, 2)), (TFloatRect{0, -1, 10, 1}));
  // A line that turns back on itself still strokes (no hole at the cusp).
  TBitmap32 bmp(40, 20);
  bmp.Clear(kWhite);
  PolylineFS(bmp, {{5, 10}, {30, 10}, {15, 10}}, clBlack32, false, 4, jsRound, esButt);
  EXPECT_EQ(bmp.Pixel(20, 10), clBlack32);
  EXPECT_EQ(bmp.Pixel(29, 10), clBlack32);
}
