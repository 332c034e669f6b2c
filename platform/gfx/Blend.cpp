// The scalar reference row kernels and the run-time choice of SIMD path.
#include "platform/gfx/Blend.h"

#include <algorithm>
#include <atomic>

#include "platform/gfx/BlendKernels.h"

namespace qx {

namespace detail {
namespace {

// Reference kernel for the blend row, also used for the tail pixels of the AVX2 kernels; a master
// of 0 leaves the whole row untouched.
void ScalarBlendLineEx(const TColor32* src, TColor32* dst, int count, uint32_t master) {
  if (master == 0) return;
  for (int i = 0; i < count; ++i) dst[i] = BlendRegEx(src[i], dst[i], master);
}

void ScalarMergeLineEx(const TColor32* src, TColor32* dst, int count, uint32_t master) {
  if (master == 0) return;
  for (int i = 0; i < count; ++i) dst[i] = MergeRegEx(src[i], dst[i], master);
}

// No early exit here: a coverage byte of 0 acts as master 0, and the per-pixel operator returns
// dst unchanged for it.
void ScalarColorMaskLine(TColor32 color, const uint8_t* coverage, TColor32* dst, int count, TCombineMode mode) {
  if (mode == cmMerge) {
    for (int i = 0; i < count; ++i) dst[i] = MergeRegEx(color, dst[i], coverage[i]);
  } else {
    for (int i = 0; i < count; ++i) dst[i] = BlendRegEx(color, dst[i], coverage[i]);
  }
}

void ScalarColorLine(TColor32 color, TColor32* dst, int count, TCombineMode mode) {
  const uint32_t a = color >> 24;
  if (a == 0) return;
  // An opaque colour gives F exactly under both operators, so a plain fill matches the per-pixel
  // result without any arithmetic.
  if (a == 255) {
    std::fill_n(dst, count, color);
    return;
  }
  if (mode == cmMerge) {
    for (int i = 0; i < count; ++i) dst[i] = MergeReg(color, dst[i]);
  } else {
    for (int i = 0; i < count; ++i) dst[i] = BlendReg(color, dst[i]);
  }
}

}  // namespace

// Built once, on first call; the AVX2 kernels also fetch this table to finish rows whose length is
// not a multiple of eight.
const TBlendKernels& ScalarBlendKernels() {
  static const TBlendKernels kernels{ScalarBlendLineEx, ScalarMergeLineEx, ScalarColorMaskLine, ScalarColorLine};
  return kernels;
}

}  // namespace detail

namespace {

bool CpuHasSse2() {
#if defined(__x86_64__) || defined(__i386__)
  return __builtin_cpu_supports("sse2");
#else
  return false;
#endif
}

bool CpuHasAvx2() {
#if defined(__x86_64__) || defined(__i386__)
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

// AVX2 is preferred over SSE2; off x86 both checks return false, so the choice is Scalar.
TSimdPath BestPath() {
  if (CpuHasAvx2()) return TSimdPath::Avx2;
  if (CpuHasSse2()) return TSimdPath::Sse2;
  return TSimdPath::Scalar;
}

// Scalar falls through to the shared return, so every path without its own table gets the
// reference kernels.
const detail::TBlendKernels& KernelsOf(TSimdPath path) {
  switch (path) {
    case TSimdPath::Avx2:
      return detail::Avx2BlendKernels();
    case TSimdPath::Sse2:
      return detail::Sse2BlendKernels();
    case TSimdPath::Scalar:
      break;
  }
  return detail::ScalarBlendKernels();
}

// The active path; the user-interface thread is the only one that draws, the
// atomic only keeps a forced path from tearing.
std::atomic<TSimdPath>& ActivePath() {
  // BestPath runs on the first call to ActivePath, not at static initialisation.
  static std::atomic<TSimdPath> path{BestPath()};
  return path;
}

// Re-read on every row call, so a path set by ForceSimdPath applies from the next row onward.
const detail::TBlendKernels& Kernels() { return KernelsOf(ActivePath().load(std::memory_order_relaxed)); }

}  // namespace

TSimdPath ActiveSimdPath() { return ActivePath().load(); }

bool SimdPathSupported(TSimdPath path) {
  switch (path) {
    case TSimdPath::Avx2:
      return CpuHasAvx2();
    case TSimdPath::Sse2:
      return CpuHasSse2();
    case TSimdPath::Scalar:
      break;
  }
  // Scalar needs no processor feature, so it is always supported.
  return true;
}

bool ForceSimdPath(TSimdPath path) {
  // An unsupported path is rejected before the store, so the active path stays as it was.
  if (!SimdPathSupported(path)) return false;
  ActivePath().store(path);
  return true;
}

void ResetSimdPath() { ActivePath().store(BestPath()); }

const char* SimdPathName(TSimdPath path) {
  switch (path) {
    case TSimdPath::Avx2:
      return "avx2";
    case TSimdPath::Sse2:
      return "sse2";
    case TSimdPath::Scalar:
      break;
  }
  return "scalar";
}

void BlendLine(const TColor32* src, TColor32* dst, int count) {
  if (count > 0) Kernels().BlendLineEx(src, dst, count, 255);
}

void BlendLineEx(const TColor32* src, TColor32* dst, int count, uint32_t master) {
  // Master is clamped, so 300 becomes 255; a master of 0 never reaches the kernel.
  if (count > 0 && master > 0) Kernels().BlendLineEx(src, dst, count, std::min<uint32_t>(master, 255));
}

void MergeLine(const TColor32* src, TColor32* dst, int count) {
  if (count > 0) Kernels().MergeLineEx(src, dst, count, 255);
}

void MergeLineEx(const TColor32* src, TColor32* dst, int count, uint32_t master) {
  if (count > 0 && master > 0) Kernels().MergeLineEx(src, dst, count, std::min<uint32_t>(master, 255));
}

void CombineModeLine(const TColor32* src, TColor32* dst, int count, TCombineMode mode, uint32_t master) {
  // Every mode other than cmMerge takes the blend operator.
  if (mode == cmMerge)
    MergeLineEx(src, dst, count, master);
  else
    BlendLineEx(src, dst, count, master);
}

void BlendColorMaskLine(TColor32 color, const uint8_t* coverage, TColor32* dst, int count, TCombineMode mode) {
  // A fully transparent colour changes no pixel whatever the coverage, so the row is skipped
  // before the coverage bytes are read.
  if (count > 0 && (color >> 24) != 0) Kernels().ColorMaskLine(color, coverage, dst, count, mode);
}

void BlendColorLine(TColor32 color, TColor32* dst, int count, TCombineMode mode) {
  if (count > 0) Kernels().ColorLine(color, dst, count, mode);
}

// A plain copy of the value with no blending: its alpha is written as is.
void FillLongword(TColor32* dst, int count, TColor32 value) {
  if (count > 0) std::fill_n(dst, count, value);
}

}  // namespace qx
