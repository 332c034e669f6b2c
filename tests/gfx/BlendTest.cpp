// The blend and merge operators: their defining properties on edge pixels,
// and every SIMD path held bit for bit to the scalar reference.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/gfx/Blend.h"

using namespace qx;

namespace {

// Runs the body once per SIMD path the processor supports, then restores the default.
template <class Body>
void ForEachSupportedPath(Body body) {
  // ForceSimdPath returns false for a path this processor lacks, and that path is skipped rather
  // than failed.
  for (TSimdPath path : {TSimdPath::Scalar, TSimdPath::Sse2, TSimdPath::Avx2}) {
    if (!ForceSimdPath(path)) continue;
    SCOPED_TRACE(SimdPathName(path));
    body(path);
  }
  ResetSimdPath();
}

// Random pixels salted with the values where arithmetic goes wrong first.
std::vector<TColor32> EdgyPixels(size_t n, uint32_t seed) {
  // A fixed seed keeps every run, and any failure, reproducible.
  std::mt19937 rng(seed);
  const TColor32 special[] = {0x00000000, 0xFFFFFFFF, 0x00FFFFFF, 0xFF000000, 0x80FFFFFF, 0x01FFFFFF,
                              0xFE000000, 0x7F808080, 0x80123456, 0xFF7F7F7F, 0x00123456, 0x01000000};
  std::vector<TColor32> v(n);
  for (size_t i = 0; i < n; ++i) {
    const uint32_t r = rng();
    // About one pixel in five is a special value, one in five is a random colour with alpha 00 or
    // FF, and the rest are fully random.
    switch (r % 5) {
      case 0:
        v[i] = special[rng() % std::size(special)];
        break;
      case 1:  // runs of equal alpha exercise the all-opaque / all-transparent shortcuts
        // Bit 3 of r chooses between alpha FF and alpha 00.
        v[i] = (rng() & 0x00FFFFFF) | ((r & 8) ? 0xFF000000u : 0u);
        break;
      default:
        v[i] = rng();
    }
  }
  return v;
}

}  // namespace

TEST(BlendReg, EdgeAlphas) {
  struct Case {
    TColor32 F, B;
    uint32_t M;
    TColor32 Blend, Merge;
  };
  const Case cases[] = {
      // opaque source copies exactly, transparent source leaves B
      {0xFF102030, 0x80405060, 255, 0xFF102030, 0xFF102030},
      {0x00102030, 0x80405060, 255, 0x80405060, 0x80405060},
      // master 0 leaves B; opaque source with master 255 copies
      {0xFF102030, 0x80405060, 0, 0x80405060, 0x80405060},
      // half over opaque white: both operators agree
      {0x80000000, 0xFFFFFFFF, 255, 0xFF7F7F7F, 0xFF7F7F7F},
      // half red over transparent: merge keeps the colour, blend mixes in the hidden black
      {0x80FF0000, 0x00000000, 255, 0x80800000, 0x80FF0000},
      // master halves the source alpha: a = div255(255 * 128) = 128
      {0xFF0000FF, 0xFF000000, 128, 0xFF000080, 0xFF000080},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.F << " over " << c.B << " M " << c.M);
    EXPECT_EQ(BlendRegEx(c.F, c.B, c.M), c.Blend);
    EXPECT_EQ(MergeRegEx(c.F, c.B, c.M), c.Merge);
  }
  EXPECT_EQ(BlendReg(0x80FF0000, 0xFF0000FF), BlendRegEx(0x80FF0000, 0xFF0000FF, 255));
  EXPECT_EQ(MergeReg(0x80FF0000, 0x400000FF), MergeRegEx(0x80FF0000, 0x400000FF, 255));
}

TEST(BlendReg, MergeEqualsBlendOverOpaqueBackground) {
  // For every alpha and channel levels from 0 to 255, merge and blend must agree whenever the
  // background alpha is FF.
  for (uint32_t a = 0; a < 256; ++a) {
    for (uint32_t c : {0u, 1u, 127u, 128u, 254u, 255u}) {
      const TColor32 F = (a << 24) | (c << 16) | ((255 - c) << 8) | 77;
      const TColor32 B = 0xFF000000u | ((255 - c) << 16) | (c << 8) | 200;
      ASSERT_EQ(MergeReg(F, B), BlendReg(F, B)) << a << " " << c;
    }
  }
}

TEST(CombineReg, LinearMixOfAllChannels) {
  EXPECT_EQ(CombineReg(0xFFFFFFFF, 0x00000000, 255), 0xFFFFFFFFu);
  EXPECT_EQ(CombineReg(0xFFFFFFFF, 0x00000000, 0), 0x00000000u);
  // All four channels, alpha included, mix by weight: FF at weight 128 gives 0x80, and FF taken
  // from B at the remaining weight gives 0x7F.
  EXPECT_EQ(CombineReg(0xFF00FF00, 0x00FF00FF, 128), 0x807F807Fu);
  EXPECT_EQ(CombineReg(0x10203040, 0x10203040, 77), 0x10203040u);
}

TEST(BlendLines, EveryPathMatchesTheReferenceBitForBit) {
  // Widths around the vector sizes and an odd start leave tails on every path.
  const std::vector<TColor32> src = EdgyPixels(1037, 1);
  const std::vector<TColor32> bg = EdgyPixels(1037, 2);
  for (uint32_t master : {0u, 1u, 127u, 128u, 254u, 255u}) {
    for (int width : {0, 1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 33, 1000}) {
      std::vector<TColor32> blendRef(bg), mergeRef(bg);
      for (int i = 0; i < width; ++i) {
        // The source starts at offset 3 and the destination at offset 1, so neither is vector
        // aligned; comparing whole vectors also checks that pixels outside the run stay untouched.
        blendRef[size_t(i) + 1] = BlendRegEx(src[size_t(i) + 3], bg[size_t(i) + 1], master);
        mergeRef[size_t(i) + 1] = MergeRegEx(src[size_t(i) + 3], bg[size_t(i) + 1], master);
      }
      ForEachSupportedPath([&](TSimdPath) {
        SCOPED_TRACE(testing::Message() << "master " << master << " width " << width);
        std::vector<TColor32> b(bg), m(bg);
        BlendLineEx(src.data() + 3, b.data() + 1, width, master);
        MergeLineEx(src.data() + 3, m.data() + 1, width, master);
        EXPECT_EQ(b, blendRef);
        EXPECT_EQ(m, mergeRef);
        // The forms without Ex must equal the Ex forms at master 255.
        if (master == 255) {
          std::vector<TColor32> b2(bg), m2(bg);
          BlendLine(src.data() + 3, b2.data() + 1, width);
          MergeLine(src.data() + 3, m2.data() + 1, width);
          EXPECT_EQ(b2, blendRef);
          EXPECT_EQ(m2, mergeRef);
        }
      });
    }
  }
}

TEST(BlendLines, ColorMaskAndColorLinesMatchTheReference) {
  std::mt19937 rng(3);
  std::vector<uint8_t> coverage(301);
  for (size_t i = 0; i < coverage.size(); ++i) {
    const uint32_t r = rng();
    // About a quarter of the coverage values are 0, a quarter are 255, and the rest take a byte
    // from r, which may itself be 0 or 255.
    coverage[i] = (r % 4 == 0) ? 0 : (r % 4 == 1) ? 255 : uint8_t(r >> 8);
  }
  for (size_t i = 40; i < 60; ++i) coverage[i] = 0;     // an all-zero stretch
  for (size_t i = 80; i < 100; ++i) coverage[i] = 255;  // an all-full stretch
  const std::vector<TColor32> bg = EdgyPixels(coverage.size(), 4);
  // The colours cover alpha FF, 80, 01 and 00.
  for (TColor32 color : {0xFF336699u, 0x80336699u, 0x01FFFFFFu, 0x00FFFFFFu}) {
    for (TCombineMode mode : {cmBlend, cmMerge}) {
      std::vector<TColor32> maskRef(bg), lineRef(bg);
      for (size_t i = 0; i < bg.size(); ++i) {
        // The reference treats coverage as the master alpha of CombineModeRegEx, and a plain
        // colour line as coverage 255.
        maskRef[i] = CombineModeRegEx(mode, color, bg[i], coverage[i]);
        lineRef[i] = CombineModeRegEx(mode, color, bg[i], 255);
      }
      ForEachSupportedPath([&](TSimdPath) {
        SCOPED_TRACE(testing::Message() << std::hex << color << " mode " << int(mode));
        std::vector<TColor32> d(bg), l(bg);
        BlendColorMaskLine(color, coverage.data(), d.data(), int(d.size()), mode);
        BlendColorLine(color, l.data(), int(l.size()), mode);
        EXPECT_EQ(d, maskRef);
        EXPECT_EQ(l, lineRef);
      });
    }
  }
}

TEST(BlendLines, CombineModeLineChoosesTheOperator) {
  const TColor32 src[2] = {0x80FF0000, 0x80FF0000};
  TColor32 blend[2] = {0, 0}, merge[2] = {0, 0};
  // Only the mode differs between the two calls, so any difference in the results comes from the
  // operator.
  CombineModeLine(src, blend, 2, cmBlend, 255);
  CombineModeLine(src, merge, 2, cmMerge, 255);
  EXPECT_EQ(blend[1], BlendReg(src[1], 0));
  EXPECT_EQ(merge[1], MergeReg(src[1], 0));
  TColor32 fill[5] = {};
  FillLongword(fill, 5, 0x12345678);
  for (TColor32 p : fill) EXPECT_EQ(p, 0x12345678u);
}

TEST(SimdPath, ForcingAndResetting) {
  EXPECT_TRUE(SimdPathSupported(TSimdPath::Scalar));
  EXPECT_TRUE(ForceSimdPath(TSimdPath::Scalar));
  EXPECT_EQ(ActiveSimdPath(), TSimdPath::Scalar);
  ResetSimdPath();
  // After a reset, the active path is the widest one the processor supports.
  const TSimdPath best = SimdPathSupported(TSimdPath::Avx2)   ? TSimdPath::Avx2
                         : SimdPathSupported(TSimdPath::Sse2) ? TSimdPath::Sse2
                                                              : TSimdPath::Scalar;
  EXPECT_EQ(ActiveSimdPath(), best);
  EXPECT_STREQ(SimdPathName(TSimdPath::Avx2), "avx2");
}
