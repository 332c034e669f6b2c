// AVX2 row kernels: eight pixels at a time, the same arithmetic as the scalar
// reference in Blend.h to the bit (see BlendSse2.cpp for the modulo-2^16
// argument). Compiled with -mavx2 and only called after the processor check;
// nothing here runs at static initialisation.
#include "platform/gfx/BlendKernels.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include <cstring>

namespace qx::detail {
namespace {

// div255 of t = x + 128 per 16-bit lane in one multiply (see BlendSse2.cpp).
inline __m256i Div255Epi16(__m256i t) { return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257)); }

inline __m256i ScaleAlpha(__m256i a, uint32_t master) {
  if (master == 255) return a;
  const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(a, _mm256_set1_epi32(int(master))), _mm256_set1_epi32(128));
  return Div255Epi16(t);
}

inline __m256i LerpHalf(__m256i f, __m256i b, __m256i a) {
  const __m256i b255 = _mm256_sub_epi16(_mm256_slli_epi16(b, 8), b);
  const __m256i t =
      _mm256_add_epi16(_mm256_add_epi16(b255, _mm256_mullo_epi16(_mm256_sub_epi16(f, b), a)), _mm256_set1_epi16(128));
  return Div255Epi16(t);
}

// Unpack and pack work inside each 128-bit half, so the pixel order survives.
inline __m256i Lerp8(__m256i fo, __m256i b, __m256i a) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i a16 = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));
  const __m256i alo = _mm256_shuffle_epi32(a16, _MM_SHUFFLE(1, 1, 0, 0));
  const __m256i ahi = _mm256_shuffle_epi32(a16, _MM_SHUFFLE(3, 3, 2, 2));
  const __m256i lo = LerpHalf(_mm256_unpacklo_epi8(fo, zero), _mm256_unpacklo_epi8(b, zero), alo);
  const __m256i hi = LerpHalf(_mm256_unpackhi_epi8(fo, zero), _mm256_unpackhi_epi8(b, zero), ahi);
  return _mm256_packus_epi16(lo, hi);
}

// The merge operator on eight pixels; a in 32-bit lanes. Each channel is an
// exact integer division done in single precision: the numerator is below
// 2^16 and the divisor at most 255, so the truncated quotient is the integer one.
inline __m256i Merge8(__m256i f, __m256i b, __m256i a) {
  const __m256i mask8 = _mm256_set1_epi32(0xFF);
  const __m256i wb = Div255Epi16(
      _mm256_add_epi16(_mm256_mullo_epi16(_mm256_srli_epi32(b, 24), _mm256_sub_epi32(mask8, a)), _mm256_set1_epi32(128)));
  const __m256i ra = _mm256_add_epi32(a, wb);
  const __m256 divisor = _mm256_cvtepi32_ps(ra);
  const __m256i half = _mm256_srli_epi32(ra, 1);
  __m256i r = _mm256_slli_epi32(ra, 24);
  for (int s = 0; s < 24; s += 8) {
    const __m256i fc = _mm256_and_si256(_mm256_srli_epi32(f, s), mask8);
    const __m256i bc = _mm256_and_si256(_mm256_srli_epi32(b, s), mask8);
    const __m256i n = _mm256_add_epi32(_mm256_add_epi32(_mm256_mullo_epi16(fc, a), _mm256_mullo_epi16(bc, wb)), half);
    const __m256i q = _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(n), divisor));
    r = _mm256_or_si256(r, _mm256_slli_epi32(q, s));
  }
  // a = 0 keeps B (also where both are transparent and the division was 0 / 0); a = 255 gives F.
  const __m256i none = _mm256_cmpeq_epi32(a, _mm256_setzero_si256());
  const __m256i full = _mm256_cmpeq_epi32(a, mask8);
  r = _mm256_or_si256(_mm256_and_si256(none, b), _mm256_andnot_si256(none, r));
  return _mm256_or_si256(_mm256_and_si256(full, f), _mm256_andnot_si256(full, r));
}

// The per-pixel functions of Blend.h are not called here: compiled with
// -mavx2 an out-of-line copy of them could be picked by the linker for the
// whole program. Tails and mixed chunks go to the scalar kernels instead.
inline const TBlendKernels& Scalar() { return ScalarBlendKernels(); }

inline __m256i AlphaMask() { return _mm256_set1_epi32(int(0xFF000000u)); }

inline bool AllEqual(__m256i a, int value) {
  return _mm256_movemask_epi8(_mm256_cmpeq_epi32(a, _mm256_set1_epi32(value))) == -1;
}

inline bool AllOpaque(__m256i px) {
  const __m256i ones = AlphaMask();
  return _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(px, ones), ones)) == -1;
}

inline __m256i Load(const TColor32* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
inline void Store(TColor32* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }

void BlendLineEx(const TColor32* src, TColor32* dst, int count, uint32_t master) {
  if (master == 0) return;
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i f = Load(src + i);
    const __m256i a = ScaleAlpha(_mm256_srli_epi32(f, 24), master);
    if (AllEqual(a, 0)) continue;
    if (AllEqual(a, 255)) {
      Store(dst + i, f);
      continue;
    }
    Store(dst + i, Lerp8(_mm256_or_si256(f, AlphaMask()), Load(dst + i), a));
  }
  if (i < count) Scalar().BlendLineEx(src + i, dst + i, count - i, master);
}

void MergeLineEx(const TColor32* src, TColor32* dst, int count, uint32_t master) {
  if (master == 0) return;
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i f = Load(src + i);
    const __m256i a = ScaleAlpha(_mm256_srli_epi32(f, 24), master);
    if (AllEqual(a, 0)) continue;
    if (AllEqual(a, 255)) {
      Store(dst + i, f);
      continue;
    }
    const __m256i b = Load(dst + i);
    if (AllOpaque(b)) {
      Store(dst + i, Lerp8(_mm256_or_si256(f, AlphaMask()), b, a));
      continue;
    }
    Store(dst + i, Merge8(f, b, a));
  }
  if (i < count) Scalar().MergeLineEx(src + i, dst + i, count - i, master);
}

void ColorMaskLine(TColor32 color, const uint8_t* coverage, TColor32* dst, int count, TCombineMode mode) {
  const __m256i fo = _mm256_set1_epi32(int(color | 0xFF000000u));
  const __m256i f = _mm256_set1_epi32(int(color));
  const __m256i ca = _mm256_set1_epi32(int(color >> 24));
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    uint64_t cov8;
    std::memcpy(&cov8, coverage + i, 8);
    if (cov8 == 0) continue;
    const __m256i cov = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(int64_t(cov8)));
    const __m256i a = Div255Epi16(_mm256_add_epi16(_mm256_mullo_epi16(cov, ca), _mm256_set1_epi32(128)));
    if (AllEqual(a, 255)) {
      Store(dst + i, f);
      continue;
    }
    const __m256i b = Load(dst + i);
    if (mode == cmBlend || AllOpaque(b)) {
      Store(dst + i, Lerp8(fo, b, a));
      continue;
    }
    Store(dst + i, Merge8(f, b, a));
  }
  if (i < count) Scalar().ColorMaskLine(color, coverage + i, dst + i, count - i, mode);
}

void ColorLine(TColor32 color, TColor32* dst, int count, TCombineMode mode) {
  const uint32_t alpha = color >> 24;
  if (alpha == 0) return;
  int i = 0;
  if (alpha == 255) {
    const __m256i f = _mm256_set1_epi32(int(color));
    for (; i + 8 <= count; i += 8) Store(dst + i, f);
    for (; i < count; ++i) dst[i] = color;
    return;
  }
  const __m256i fo = _mm256_set1_epi32(int(color | 0xFF000000u));
  const __m256i a = _mm256_set1_epi32(int(alpha));
  const __m256i f = _mm256_set1_epi32(int(color));
  for (; i + 8 <= count; i += 8) {
    const __m256i b = Load(dst + i);
    if (mode == cmBlend || AllOpaque(b)) {
      Store(dst + i, Lerp8(fo, b, a));
      continue;
    }
    Store(dst + i, Merge8(f, b, a));
  }
  if (i < count) Scalar().ColorLine(color, dst + i, count - i, mode);
}

}  // namespace

const TBlendKernels& Avx2BlendKernels() {
  static const TBlendKernels kernels{BlendLineEx, MergeLineEx, ColorMaskLine, ColorLine};
  return kernels;
}

}  // namespace qx::detail

#else

namespace qx::detail {
const TBlendKernels& Avx2BlendKernels() { return ScalarBlendKernels(); }
}  // namespace qx::detail

#endif
