// The hot pixel loops of the graphics layer against pixman and memcpy on the
// same sizes in one run: blending a translucent 1024 x 1024 bitmap, copying
// it, and stretching a 68 x 27 button frame to 1024 x 1024.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstring>
#include <random>
#include <vector>

#include "platform/gfx/Bitmap32.h"

using namespace qx;

namespace {

// The side of every destination, so each iteration of every benchmark here covers 1024 x 1024 =
// 1,048,576 pixels.
constexpr int kSide = 1024;
// The source frame that the stretch benchmarks scale up to kSide x kSide.
constexpr int kFrameW = 68;
constexpr int kFrameH = 27;

// Translucent pixels (alpha 1..254, so no opaque or empty shortcut applies).
void FillTranslucent(TBitmap32& b, uint32_t seed) {
  std::mt19937 rng(seed);
  for (int y = 0; y < b.Height(); ++y) {
    TColor32* row = b.ScanLine(y);
    for (int x = 0; x < b.Width(); ++x) {
      // The alpha runs from 1 to 254. For example, x = 0 and y = 0 gives 1, and x = 1 and y = 35
      // gives 1 + 462 % 254 = 209.
      const uint32_t alpha = 1 + uint32_t(x * 7 + y * 13) % 254;
      // The random generator supplies only the colour bits, and the top byte is replaced by the
      // computed alpha.
      row[x] = (alpha << 24) | (rng() & 0x00FFFFFF);
    }
  }
}

void FillOpaque(TBitmap32& b, uint32_t seed) {
  // Setting the top byte to 0xFF makes every pixel opaque. The seed only picks the colours.
  std::mt19937 rng(seed);
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) b.SetPixel(x, y, rng() | 0xFF000000u);
}

// pixman works on premultiplied pixels.
std::vector<uint32_t> Premultiplied(const TBitmap32& b) {
  // Reads Width x Height pixels from Bits() as one run, in the same order as the output vector.
  std::vector<uint32_t> out(size_t(b.Width()) * size_t(b.Height()));
  const TColor32* p = b.Bits();
  for (size_t i = 0; i < out.size(); ++i) {
    // Each channel is scaled by a/255 with rounding. For example, c = 255 and a = 128 gives (32640
    // + 127) / 255 = 128, and at a = 255 every channel stays unchanged.
    const uint32_t a = p[i] >> 24;
    auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
    out[i] = (a << 24) | (mul((p[i] >> 16) & 0xFF) << 16) | (mul((p[i] >> 8) & 0xFF) << 8) | mul(p[i] & 0xFF);
  }
  return out;
}

pixman_image_t* PixmanImage(std::vector<uint32_t>& bits, int w, int h) {
  // The stride is w * 4 bytes. pixman draws into the vector's storage directly, so the vector must
  // outlive the image and must not be resized.
  return pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, bits.data(), w * 4);
}

void SetPixelCounters(benchmark::State& state, int64_t pixels) {
  // Reports pixels and bytes per run at 4 bytes a pixel, so 1024 x 1024 gives 4 MiB per iteration.
  state.SetItemsProcessed(state.iterations() * pixels);
  state.SetBytesProcessed(state.iterations() * pixels * 4);
}

}  // namespace

void BlendQx(benchmark::State& state) {
  TBitmap32 src(kSide, kSide), dst(kSide, kSide);
  FillTranslucent(src, 1);
  FillOpaque(dst, 2);
  // dst is never refilled, so each iteration blends the source over the result of the previous
  // one.
  src.SetDrawMode(dmBlend);
  for (auto _ : state) {
    dst.Draw(0, 0, src);
    benchmark::DoNotOptimize(dst.Bits());
  }
  SetPixelCounters(state, int64_t(kSide) * kSide);
  // The label records which SIMD path did the work.
  state.SetLabel(SimdPathName(ActiveSimdPath()));
}

// The same on a forced path (skipped where the processor lacks it).
void BlendQxOn(benchmark::State& state, TSimdPath path) {
  // When the path cannot be forced, the benchmark is skipped before BlendQx runs.
  if (!ForceSimdPath(path)) {
    state.SkipWithError("path not supported");
    return;
  }
  BlendQx(state);
  // Undoes the forced path so the benchmarks that follow do not inherit it.
  ResetSimdPath();
}

static void BM_Blend1024_Qx(benchmark::State& state) { BlendQx(state); }
BENCHMARK(BM_Blend1024_Qx);

static void BM_Blend1024_QxSse2(benchmark::State& state) { BlendQxOn(state, TSimdPath::Sse2); }
BENCHMARK(BM_Blend1024_QxSse2);

static void BM_Blend1024_QxScalar(benchmark::State& state) { BlendQxOn(state, TSimdPath::Scalar); }
BENCHMARK(BM_Blend1024_QxScalar);

static void BM_Blend1024_Pixman(benchmark::State& state) {
  TBitmap32 src(kSide, kSide), dst(kSide, kSide);
  FillTranslucent(src, 1);
  FillOpaque(dst, 2);
  // Both buffers are converted because pixman expects premultiplied data. The opaque destination
  // comes out unchanged.
  std::vector<uint32_t> srcBits = Premultiplied(src), dstBits = Premultiplied(dst);
  pixman_image_t* s = PixmanImage(srcBits, kSide, kSide);
  pixman_image_t* d = PixmanImage(dstBits, kSide, kSide);
  for (auto _ : state) {
    // OVER across the full 1024 x 1024 area with no mask, which is the same work as BlendQx.
    pixman_image_composite32(PIXMAN_OP_OVER, s, nullptr, d, 0, 0, 0, 0, 0, 0, kSide, kSide);
    benchmark::DoNotOptimize(dstBits.data());
  }
  pixman_image_unref(s);
  pixman_image_unref(d);
  SetPixelCounters(state, int64_t(kSide) * kSide);
}
BENCHMARK(BM_Blend1024_Pixman);

static void BM_Copy1024_Memcpy(benchmark::State& state) {
  std::vector<uint32_t> src(size_t(kSide) * kSide, 0x80402010), dst(size_t(kSide) * kSide);
  for (auto _ : state) {
    // A plain 4 MiB copy, used as the lower bound for moving these pixels.
    std::memcpy(dst.data(), src.data(), src.size() * 4);
    benchmark::DoNotOptimize(dst.data());
  }
  SetPixelCounters(state, int64_t(kSide) * kSide);
}
BENCHMARK(BM_Copy1024_Memcpy);

static void BM_StretchNearest_Qx(benchmark::State& state) {
  TBitmap32 src(kFrameW, kFrameH), dst(kSide, kSide);
  FillOpaque(src, 3);
  for (auto _ : state) {
    // Stretches the 68 x 27 source over the whole destination using the source's current
    // resampler.
    src.DrawTo(dst, dst.BoundsRect());
    benchmark::DoNotOptimize(dst.Bits());
  }
  SetPixelCounters(state, int64_t(kSide) * kSide);
}
BENCHMARK(BM_StretchNearest_Qx);

static void BM_StretchNearest_Pixman(benchmark::State& state) {
  TBitmap32 src(kFrameW, kFrameH);
  FillOpaque(src, 3);
  // The raw pixels are passed without premultiplying, which is harmless because FillOpaque makes
  // them all opaque.
  std::vector<uint32_t> srcBits(src.Bits(), src.Bits() + kFrameW * kFrameH);
  std::vector<uint32_t> dstBits(size_t(kSide) * kSide);
  pixman_image_t* s = PixmanImage(srcBits, kFrameW, kFrameH);
  pixman_image_t* d = PixmanImage(dstBits, kSide, kSide);
  pixman_transform_t t;
  // pixman's transform maps destination points to source points, so the scale is source over
  // destination: 68/1024 ≈ 0.066 across and 27/1024 ≈ 0.026 down.
  pixman_transform_init_scale(&t, pixman_double_to_fixed(double(kFrameW) / kSide),
                              pixman_double_to_fixed(double(kFrameH) / kSide));
  pixman_image_set_transform(s, &t);
  pixman_image_set_filter(s, PIXMAN_FILTER_NEAREST, nullptr, 0);
  for (auto _ : state) {
    // SRC overwrites the destination, so nothing from earlier iterations is blended in.
    pixman_image_composite32(PIXMAN_OP_SRC, s, nullptr, d, 0, 0, 0, 0, 0, 0, kSide, kSide);
    benchmark::DoNotOptimize(dstBits.data());
  }
  pixman_image_unref(s);
  pixman_image_unref(d);
  SetPixelCounters(state, int64_t(kSide) * kSide);
}
BENCHMARK(BM_StretchNearest_Pixman);

static void BM_StretchLinear_Qx(benchmark::State& state) {
  TBitmap32 src(kFrameW, kFrameH), dst(kSide, kSide);
  FillOpaque(src, 3);
  // Swaps in the linear resampler, so the same DrawTo call filters instead of sampling nearest.
  src.SetResampler(std::make_unique<TLinearResampler>());
  for (auto _ : state) {
    src.DrawTo(dst, dst.BoundsRect());
    benchmark::DoNotOptimize(dst.Bits());
  }
  SetPixelCounters(state, int64_t(kSide) * kSide);
}
BENCHMARK(BM_StretchLinear_Qx);
