// Resamplers on tiny fixtures: nearest, linear (clamped and transparent
// edges) and draft stretches, point samples, and the class-name registry.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/Resampler.h"

using namespace qx;

namespace {

// A w x h bitmap of opaque greys taken row by row from `values`.
// (Bitmaps are neither copied nor moved: the window system may hold on to one.)
std::unique_ptr<TBitmap32> Greys(int w, int h, std::vector<uint8_t> values) {
  // values must hold at least w * h entries, read row by row at index y * w + x, so Greys(2, 1,
  // {0, 255}) puts 0 at x = 0 and 255 at x = 1.
  auto b = std::make_unique<TBitmap32>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b->SetPixel(x, y, Gray32(values[size_t(y * w + x)]));
  return b;
}

// Stretches the whole of src to a w x h bitmap through r and returns the blue bytes.
std::vector<int> StretchBlue(const TCustomResampler& r, const TBitmap32& src, int w, int h) {
  TBitmap32 dst(w, h);
  // All three rectangles are dst's bounds, so the whole of dst is produced. The sink receives n
  // finished pixels of row y starting at column x, and copying them into the scan line is the only
  // way they reach dst.
  r.Stretch(src, src.BoundsRect(), dst.BoundsRect(), dst.BoundsRect(), [&](int x, int y, const TColor32* p, int n) {
    std::copy(p, p + n, dst.ScanLine(y) + x);
  });
  std::vector<int> out;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out.push_back(BlueComponent(dst.Pixel(x, y)));
  return out;
}

}  // namespace

TEST(Resampler, StretchTables) {
  const auto twoPtr = Greys(2, 1, {0, 255});
  const TBitmap32& two = *twoPtr;
  const auto fourPtr = Greys(4, 4, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150});
  const TBitmap32& four = *fourPtr;
  const TNearestResampler nearest;
  const TLinearResampler linear;
  const TDraftResampler draft;
  struct Case {
    const char* name;
    const TCustomResampler& r;
    const TBitmap32& src;
    int w, h;
    std::vector<int> expect;
  };
  // Destination centres map to source x = (x + 0.5) * srcW / dstW - 0.5. Linear 2 to 4 samples at
  // -0.25, 0.25, 0.75 and 1.25: clamping makes the ends 0 and 255, and 63.75 and 191.25 round to
  // 64 and 191. Halving 4x4 samples at 0.5 and 2.5, so nearest reads pixels 1 and 3 (50, 70, 130,
  // 150) and linear averages 2x2 blocks, (0 + 10 + 40 + 50) / 4 = 25.
  const Case cases[] = {
      {"nearest enlarges by repeating", nearest, two, 4, 1, {0, 0, 255, 255}},
      {"nearest reduces by picking centres", nearest, four, 2, 2, {50, 70, 130, 150}},
      {"linear enlarges with clamped edges", linear, two, 4, 1, {0, 64, 191, 255}},
      {"linear at the same size copies", linear, four, 4, 4,
       {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150}},
      {"linear halves between centres", linear, four, 2, 2, {25, 45, 105, 125}},
      {"draft reduces by box averages", draft, four, 2, 2, {25, 45, 105, 125}},
      {"draft enlarges like linear", draft, two, 4, 1, {0, 64, 191, 255}},
      {"draft reduces unevenly", draft, four, 3, 1, {60, 70, 85}},
  };
  // In the uneven draft case the column means over all four rows are 60, 70, 80 and 90, and 85 is
  // the mean of the last two. The case name labels any failure.
  for (const Case& c : cases) EXPECT_EQ(StretchBlue(c.r, c.src, c.w, c.h), c.expect) << c.name;
}

TEST(Resampler, TransparentEdgesFadeAlphaButKeepColour) {
  TBitmap32 red(2, 1);
  red.Clear(0xFFFF0000);
  // pamTransparent treats pixels beyond the edges as transparent, while the default-constructed
  // resampler clamps to the edge pixels. At -0.25 a quarter of the weight falls outside, so alpha
  // is 255 * 0.75 = 191.25, 0xBF, and the colour stays red.
  const TLinearResampler soft(pamTransparent);
  TBitmap32 dst(4, 1);
  soft.Stretch(red, red.BoundsRect(), dst.BoundsRect(), dst.BoundsRect(),
               [&](int x, int y, const TColor32* p, int n) { std::copy(p, p + n, dst.ScanLine(y) + x); });
  EXPECT_EQ(dst.Pixel(0, 0), 0xBFFF0000u);  // a quarter of the weight lies outside
  // Pixel 1 maps to 0.25, between the two source pixels, so no weight lies outside and it stays
  // opaque.
  EXPECT_EQ(dst.Pixel(1, 0), 0xFFFF0000u);
  EXPECT_EQ(dst.Pixel(3, 0), 0xBFFF0000u);
  // Clamped edges stay opaque.
  EXPECT_EQ(TLinearResampler().GetSample(red, -0.25, 0), 0xFFFF0000u);
  EXPECT_EQ(soft.GetSample(red, -0.25, 0), 0xBFFF0000u);
}

TEST(Resampler, AlphaWeightedMixLendsNoColourFromTransparentPixels) {
  TBitmap32 b(2, 1);
  b.SetPixel(0, 0, 0xFFFF0000);  // opaque red
  b.SetPixel(1, 0, 0x000000FF);  // transparent blue
  // Halfway between the two pixels, alpha is (255 + 0) / 2 = 127.5, 0x80. Colours are weighted by
  // alpha, so the transparent blue adds nothing and the colour stays pure red.
  EXPECT_EQ(TLinearResampler().GetSample(b, 0.5, 0), 0x80FF0000u);
  TBitmap32 box(1, 1);
  // A 2 to 1 draft box averages the same two pixels and must agree; the one-pixel sink needs only
  // p[0].
  TDraftResampler().Stretch(b, b.BoundsRect(), box.BoundsRect(), box.BoundsRect(),
                            [&](int x, int y, const TColor32* p, int) { box.SetPixel(x, y, p[0]); });
  EXPECT_EQ(box.Pixel(0, 0), 0x80FF0000u);
}

TEST(Resampler, LinearStretchEqualsPointSamples) {
  // Mixed alphas at an uneven ratio: the row-wise stretch and GetSample agree.
  TBitmap32 src(5, 4);
  uint32_t seed = 12345;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) {
      // A fixed-seed linear congruential sequence gives repeatable colours. Pixels where (x + y) %
      // 3 == 0 are forced opaque, and the rest keep whatever alpha the sequence gives.
      seed = seed * 1103515245u + 12345u;
      src.SetPixel(x, y, (x + y) % 3 == 0 ? (seed | 0xFF000000u) : seed);
    }
  for (TPixelAccessMode mode : {pamSafe, pamTransparent}) {
    const TLinearResampler r(mode);
    TBitmap32 dst(13, 9);
    r.Stretch(src, src.BoundsRect(), dst.BoundsRect(), dst.BoundsRect(),
              [&](int x, int y, const TColor32* p, int n) { std::copy(p, p + n, dst.ScanLine(y) + x); });
    // Each destination pixel is checked against the centre-to-centre mapping. At x = 0 that is 0.5
    // * 5 / 13 - 0.5, about -0.31, so both edge modes are exercised.
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 13; ++x)
        ASSERT_EQ(dst.Pixel(x, y), r.GetSample(src, (x + 0.5) * 5 / 13 - 0.5, (y + 0.5) * 4 / 9 - 0.5))
            << x << "," << y << " mode " << int(mode);
  }
}

TEST(Resampler, WholePixelPositionsReadThePixelsThemselves) {
  TBitmap32 b(3, 2);
  // Alpha-0 pixels with colour bits set are included. At a whole position they must come back bit
  // for bit, colour and all.
  const TColor32 pixels[6] = {0x00123456, 0xFF000000, 0x80FFFFFF, 0x00FFFFFF, 0x01020304, 0xFFABCDEF};
  for (int i = 0; i < 6; ++i) b.SetPixel(i % 3, i / 3, pixels[i]);
  for (TPixelAccessMode mode : {pamSafe, pamTransparent}) {
    const TLinearResampler linear(mode);
    TNearestResampler nearest;
    nearest.SetPixelAccessMode(mode);
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(linear.GetSample(b, i % 3, i / 3), pixels[i]) << i;
      EXPECT_EQ(nearest.GetSample(b, i % 3, i / 3), pixels[i]) << i;
    }
  }
}

TEST(Resampler, PointSamples) {
  const auto bPtr = Greys(2, 2, {10, 20, 30, 40});
  const TBitmap32& b = *bPtr;
  TNearestResampler nearest;
  struct Case {
    double x, y;
    TPixelAccessMode mode;
    TColor32 expect;
  };
  // Nearest rounds halves up: 0.49 reads pixel 0 and 0.5 reads pixel 1. In pamSafe, (-5, 7) clamps
  // to pixel (0, 1) = 30 and (1e300, -1e300) clamps to (1, 0) = 20, while pamTransparent gives 0.
  const Case cases[] = {
      {0.0, 0.0, pamSafe, Gray32(10)},  {0.49, 0.0, pamSafe, Gray32(10)}, {0.5, 0.0, pamSafe, Gray32(20)},
      {1.0, 1.0, pamSafe, Gray32(40)},  {-5.0, 7.0, pamSafe, Gray32(30)}, {-5.0, 7.0, pamTransparent, 0},
      {1e300, -1e300, pamSafe, Gray32(20)},
  };
  for (const Case& c : cases) {
    nearest.SetPixelAccessMode(c.mode);
    EXPECT_EQ(nearest.GetSample(b, c.x, c.y), c.expect) << c.x << "," << c.y;
  }
  // At (0.5, 0.5) linear weights all four pixels equally, (10 + 20 + 30 + 40) / 4 = 25. An empty
  // bitmap samples as 0.
  EXPECT_EQ(TLinearResampler().GetSample(b, 0.5, 0.5), Gray32(25));
  EXPECT_EQ(TLinearResampler().GetSample(TBitmap32(), 0, 0), 0u);
}

TEST(ResamplerRegistry, CreatesByClassName) {
  for (const char16_t* name : {u"TNearestResampler", u"TLinearResampler", u"TDraftResampler"}) {
    // Lookup ignores letter case, but ClassName gives the registered spelling.
    EXPECT_EQ(CreateResampler(name)->ClassName(), name);
    EXPECT_TRUE(ResamplerClassExists(name));
  }
  EXPECT_EQ(CreateResampler(u"tlinearresampler")->ClassName(), u"TLinearResampler");
  try {
    CreateResampler(u"TKernelResamplerX");
    FAIL() << "no exception";
  } catch (const EResamplerError& e) {
    EXPECT_EQ(e.Message(), u"Unknown resampler class \"TKernelResamplerX\"");
  }

  struct TBoxResampler : TNearestResampler {
    String ClassName() const override { return u"TBoxResampler"; }
    std::unique_ptr<TCustomResampler> Clone() const override { return std::make_unique<TBoxResampler>(*this); }
  };
  // A locally defined subclass registered under its own name appears in ResamplerClassNames and is
  // accepted by TBitmap32. A null factory is refused with EResamplerError.
  RegisterResampler(u"TBoxResampler", [] { return std::make_unique<TBoxResampler>(); });
  const auto names = ResamplerClassNames();
  EXPECT_NE(std::find(names.begin(), names.end(), u"TBoxResampler"), names.end());
  TBitmap32 b;
  b.SetResamplerClassName(u"TBoxResampler");
  EXPECT_EQ(b.ResamplerClassName(), u"TBoxResampler");
  EXPECT_THROW(RegisterResampler(u"TEmpty", nullptr), EResamplerError);
}
