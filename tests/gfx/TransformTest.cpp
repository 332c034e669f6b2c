// Affine transformations: point mapping of each operation and their chains,
// bounds, and Transform() on small fixtures (translation copies, scaling,
// quarter turns, draw modes, clipping).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/gfx/Transform.h"

using namespace qx;

namespace {

// Compares both coordinates within 1e-9 rather than exactly, so floating rounding in a built
// matrix does not fail a case, and tags any failure with the case label.
void ExpectNear(TFloatPoint a, TFloatPoint b, const char* what) {
  EXPECT_NEAR(a.X, b.X, 1e-9) << what;
  EXPECT_NEAR(a.Y, b.Y, 1e-9) << what;
}

// Pixels 1, 2, 3, ... row by row, opaque, in the blue byte.
void Numbered(TBitmap32& b, int w, int h) {
  b.SetSize(w, h);
  // Each pixel gets y * w + x + 1 in its low byte. In a 3-wide bitmap, pixel (1, 2) gets 2 * 3 + 1
  // + 1 = 8, so the stored value is 0xFF000008.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, 0xFF000000u | uint32_t(y * w + x + 1));
}

// Collects the low byte of every pixel, row by row, in the same order Numbered writes them, so an
// expected vector reads directly against the 1, 2, 3 numbering. The expectations take a pixel of a
// fresh destination that was never drawn to read as 0.
std::vector<uint32_t> Blue(const TBitmap32& b) {
  std::vector<uint32_t> v;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) v.push_back(b.Pixel(x, y) & 0xFF);
  return v;
}

}  // namespace

// Each case is checked both ways: Transform must map in to out, and ReverseTransform must map out
// back to in. So every case here has to be invertible.
TEST(AffineTransformation, OperationsMapPoints) {
  struct Case {
    const char* name;
    std::function<void(TAffineTransformation&)> build;
    TFloatPoint in, out;
  };
  // Worked traces. For "operations apply in order", (0, 0) is translated to (1, 0) and then scaled
  // to (2, 0). Rotate(90) sends (1, 0) to (0, -1) because y grows downward on screen. A half turn
  // about (1, 1) sends (0, 0) to (2, 2).
  const Case cases[] = {
      {"identity", [](auto&) {}, {3, 4}, {3, 4}},
      {"translate", [](auto& t) { t.Translate(3, 4); }, {1, 1}, {4, 5}},
      {"scale", [](auto& t) { t.Scale(2, 3); }, {1, 1}, {2, 3}},
      {"uniform scale", [](auto& t) { t.Scale(0.5); }, {4, 2}, {2, 1}},
      {"quarter turn is counter-clockwise on screen", [](auto& t) { t.Rotate(90); }, {1, 0}, {0, -1}},
      {"half turn about a centre", [](auto& t) { t.Rotate(1, 1, 180); }, {0, 0}, {2, 2}},
      {"skew", [](auto& t) { t.Skew(1, 0); }, {0, 1}, {1, 1}},
      {"operations apply in order", [](auto& t) { t.Translate(1, 0); t.Scale(2); }, {0, 0}, {2, 0}},
      {"clear forgets", [](auto& t) { t.Translate(9, 9); t.Clear(); }, {1, 2}, {1, 2}},
  };
  for (const Case& c : cases) {
    // A fresh transformation for every case, so no earlier case's matrix carries over.
    TAffineTransformation t;
    c.build(t);
    ExpectNear(t.Transform(c.in), c.out, c.name);
    ExpectNear(t.ReverseTransform(c.out), c.in, c.name);
  }
}

// The 4 x 2 source's corners under the quarter turn are (0,0)→(0,0), (4,0)→(0,-4), (4,2)→(2,-4)
// and (0,2)→(2,0), so the bounds are 0..2 across and -4..0 down.
TEST(AffineTransformation, BoundsAndSingularMatrices) {
  TAffineTransformation t;
  t.SetSrcRect(Rect(0, 0, 4, 2));
  t.Rotate(90);
  const TFloatRect b = t.GetTransformedBounds();
  EXPECT_NEAR(b.Left, 0, 1e-12);
  EXPECT_NEAR(b.Top, -4, 1e-12);
  EXPECT_NEAR(b.Right, 2, 1e-12);
  EXPECT_NEAR(b.Bottom, 0, 1e-12);
  // Clear resets the matrix to identity but keeps the source rectangle, as the next line asserts.
  t.Clear();
  EXPECT_EQ(t.SrcRect(), (TFloatRect{0, 0, 4, 2}));  // kept
  t.Scale(3.5);
  // With the kept 4 x 2 source, a uniform 3.5 scale gives 14 x 7.
  EXPECT_EQ(t.GetTransformedBounds(), (TFloatRect{0, 0, 14, 7}));
  EXPECT_TRUE(t.IsInvertible());
  // Scale composes onto the existing 3.5, so the x factor becomes 0 and the matrix is singular.
  t.Scale(0, 1);
  EXPECT_FALSE(t.IsInvertible());
  // Reversing through a singular matrix is expected to give a huge coordinate rather than a finite
  // point.
  EXPECT_GT(t.ReverseTransform({1, 1}).X, 1e20);
}

TEST(TransformBitmap, TranslationCopiesAFrameExactly) {
  // A strip of three 2 x 2 frames; frame 1 comes out at the origin.
  TBitmap32 strip;
  // The strip's rows read 1..6 and 7..12. Source columns 2 and 3 therefore hold 3, 4 over 9, 10,
  // which Translate(-2, 0) moves to the 2 x 2 frame's origin.
  Numbered(strip, 6, 2);
  for (TDrawMode mode : {dmOpaque, dmBlend}) {
    strip.SetDrawMode(mode);
    TBitmap32 frame(2, 2);
    TAffineTransformation t;
    t.SetSrcRect(Rect(2, 0, 4, 2));
    t.Translate(-2, 0);
    // In dmBlend an opaque source replaces the destination on every draw, so eight draws must
    // equal one. Any rounding drift in blending would show up in the colour or in the alpha byte
    // checked below.
    for (int i = 0; i < 8; ++i) Transform(frame, strip, t);  // repeated draws of an opaque source stay exact
    EXPECT_EQ(Blue(frame), (std::vector<uint32_t>{3, 4, 9, 10})) << int(mode);
    EXPECT_EQ(frame.Pixel(0, 0) >> 24, 0xFFu);
  }
}

TEST(TransformBitmap, WholePixelShiftMatchesSubPixelSampling) {
  // A whole-pixel shift takes the plain draw; a shift by a hair less than a
  // pixel goes through the sampler. With the nearest resampler both pick the same pixels.
  TBitmap32 src;
  // The source rows are 1 2 3, 4 5 6, 7 8 9. Pixel (1, 1) is overwritten so that its blue byte is
  // 0xEF.
  Numbered(src, 3, 3);
  src.SetPixel(1, 1, 0x00ABCDEF);  // transparent but coloured: an opaque draw copies it
  for (double dx : {1.0, 1.0 - 1e-7}) {
    TBitmap32 dst(4, 4);
    dst.SetClipRect(Rect(0, 0, 3, 4));
    TAffineTransformation t;
    t.Translate(dx, 0);
    // The explicit rectangle allows rows 1..3 and the destination clip allows columns 0..2, so
    // only their overlap is written. Shifting right by one puts source (0,1)=4 and (1,1)=0xEF at
    // destination (1,1) and (2,1), and source 7, 8 on row 2. Row 0 is cut by the explicit
    // rectangle, column 3 by the clip, and row 3 has no source row.
    Transform(dst, src, t, Rect(0, 1, 4, 4));
    EXPECT_EQ(Blue(dst), (std::vector<uint32_t>{0, 0, 0, 0, 0, 4, 0xEF, 0, 0, 7, 8, 0, 0, 0, 0, 0})) << dx;
    EXPECT_EQ(dst.Pixel(2, 1), 0x00ABCDEFu);
    EXPECT_EQ(dst.ClipRect(), Rect(0, 0, 3, 4));  // restored
  }
}

// Repeated translucent draws onto the same pixel must accumulate rather than replace.
TEST(TransformBitmap, RepeatedBlendedDrawsBuildUp) {
  TBitmap32 src(1, 1);
  src.SetPixel(0, 0, 0x40FF0000);
  src.SetDrawMode(dmBlend);
  TBitmap32 dst(1, 1);
  // Starts from 0, the value the expectations take for a fresh destination. It is then folded
  // through BlendReg once per draw, so Transform must match BlendReg draw for draw.
  TColor32 expect = 0;
  TAffineTransformation t;
  for (int i = 0; i < 8; ++i) {
    Transform(dst, src, t);
    expect = BlendReg(0x40FF0000, expect);
  }
  EXPECT_EQ(dst.Pixel(0, 0), expect);
  // Checks that coverage keeps growing over the eight draws instead of staying at the source's own
  // 0x40 alpha.
  EXPECT_GT(dst.Pixel(0, 0) >> 24, 0xD0u);
}

TEST(TransformBitmap, ScaleRotateAndClip) {
  TBitmap32 src;
  // The source is 1 2 over 3 4.
  Numbered(src, 2, 2);
  struct Case {
    const char* name;
    std::function<void(TAffineTransformation&)> build;
    int w, h;
    TRect clip;
    std::vector<uint32_t> expect;
  };
  // Larger than every destination here, so only the destination's own bounds limit these cases.
  const TRect all = Rect(0, 0, 99, 99);
  // Traces. Mirroring maps x to 2 - x, which swaps the columns to 2 1 / 4 3. The quarter turn
  // about (1, 1) sends the centre of source pixel (1, 0), value 2, to destination pixel (0, 0),
  // giving 2 4 / 1 3. The clipped case keeps only row 1, columns 1 and 2 of the doubled picture,
  // which hold 1 and 2.
  const Case cases[] = {
      {"scale two", [](auto& t) { t.Scale(2); }, 4, 4, all, {1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4, 3, 3, 4, 4}},
      {"quarter turn about the centre", [](auto& t) { t.Rotate(1, 1, 90); }, 2, 2, all, {2, 4, 1, 3}},
      {"mirror", [](auto& t) { t.Scale(-1, 1); t.Translate(2, 0); }, 2, 2, all, {2, 1, 4, 3}},
      {"shift leaves uncovered pixels alone", [](auto& t) { t.Translate(1, 1); }, 3, 3, all,
       {0, 0, 0, 0, 1, 2, 0, 3, 4}},
      {"clipped", [](auto& t) { t.Scale(2); }, 4, 4, Rect(1, 1, 3, 2), {0, 0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"singular draws nothing", [](auto& t) { t.Scale(0); }, 2, 2, all, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    TBitmap32 dst(c.w, c.h);
    TAffineTransformation t;
    c.build(t);
    Transform(dst, src, t, c.clip);
    EXPECT_EQ(Blue(dst), c.expect) << c.name;
  }
  // The destination's own ClipRect counts too.
  TBitmap32 dst(4, 4);
  // Only pixel (0, 0) is inside this clip; with no explicit clip argument it alone receives source
  // pixel 1.
  dst.SetClipRect(Rect(0, 0, 1, 1));
  TAffineTransformation t;
  t.Scale(2);
  Transform(dst, src, t);
  EXPECT_EQ(Blue(dst), (std::vector<uint32_t>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(TransformBitmap, LinearScaleMatchesTheLinearStretch) {
  TBitmap32 src(3, 2);
  // Blue is i * 40 and green is i * 20 for pixel index i, so neighbours differ and interpolation
  // errors show.
  for (int i = 0; i < 6; ++i) src.SetPixel(i % 3, i / 3, 0xFF000000u | uint32_t(i * 40) | uint32_t(i * 20) << 8);
  // A translucent pixel in the middle makes both paths also have to agree on how alpha is
  // interpolated.
  src.SetPixel(1, 1, 0x20FFFFFF);
  src.SetResampler(std::make_unique<TLinearResampler>(pamTransparent));
  TBitmap32 stretched(6, 4), transformed(6, 4);
  src.DrawTo(stretched, stretched.BoundsRect());
  TAffineTransformation t;
  t.SetSrcRect(src.BoundsRect());
  t.Scale(2);
  // A source rectangle covering the whole 3 x 2 bitmap, scaled by 2, lands exactly on the 6 x 4
  // target that DrawTo stretched into. Every pixel must then match exactly.
  Transform(transformed, src, t);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(transformed.Pixel(x, y), stretched.Pixel(x, y)) << x << "," << y;
}
