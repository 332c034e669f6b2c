// SSE2 row kernels: four pixels at a time, the same arithmetic as the scalar
// reference in Blend.h to the bit. Lanes hold 16-bit channel values; the
// products are taken modulo 2^16, which is exact because every final sum
// F * a + B * (255 - a) + 128 lies in 0..65153.
#include "platform/gfx/BlendKernels.h"

#if defined(__x86_64__) || defined(__i386__)
#include <emmintrin.h>

#include <cstring>

namespace qx::detail {
namespace {

// div255 of t = x + 128 per 16-bit lane: (t * 257) >> 16 equals
// (t + (t >> 8)) >> 8 for every t in 128..65153 (checked exhaustively), in one multiply.
inline __m128i Div255Epi16(__m128i t) { return _mm_mulhi_epu16(t, _mm_set1_epi16(257)); }

// a = div255(a * master) on 32-bit lanes holding 0..255.
inline __m128i ScaleAlpha(__m128i a, uint32_t master) {
  if (master == 255) return a;
  const __m128i t = _mm_add_epi16(_mm_mullo_epi16(a, _mm_set1_epi32(int(master))), _mm_set1_epi32(128));
  return Div255Epi16(t);
}

// Half of a lerp: two pixels widened to 16-bit channels.
inline __m128i LerpHalf(__m128i f, __m128i b, __m128i a) {
  const __m128i b255 = _mm_sub_epi16(_mm_slli_epi16(b, 8), b);
  const __m128i t = _mm_add_epi16(_mm_add_epi16(b255, _mm_mullo_epi16(_mm_sub_epi16(f, b), a)), _mm_set1_epi16(128));
  return Div255Epi16(t);
}

// div255(fo * a + b * (255 - a)) per channel of four pixels; a in 32-bit lanes.
inline __m128i Lerp4(__m128i fo, __m128i b, __m128i a) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i a16 = _mm_or_si128(a, _mm_slli_epi32(a, 16));
  const __m128i alo = _mm_shuffle_epi32(a16, _MM_SHUFFLE(1, 1, 0, 0));
  const __m128i ahi = _mm_shuffle_epi32(a16, _MM_SHUFFLE(3, 3, 2, 2));
  const __m128i lo = LerpHalf(_mm_unpacklo_epi8(fo, zero), _mm_unpacklo_epi8(b, zero), alo);
  const __m128i hi = LerpHalf(_mm_unpackhi_epi8(fo, zero), _mm_unpackhi_epi8(b, zero), ahi);
  return _mm_packus_epi16(lo, hi);
}

// The merge operator on four pixels; a in 32-bit lanes. Each channel is an
// exact integer division done in single precision: the numerator is below
// 2^16 and the divisor at most 255, so the truncated quotient is the integer one.
inline __m128i Merge4(__m128i f, __m128i b, __m128i a) {
  const __m128i mask8 = _mm_set1_epi32(0xFF);
  const __m128i wb = Div255Epi16(
      _mm_add_epi16(_mm_mullo_epi16(_mm_srli_epi32(b, 24), _mm_sub_epi32(mask8, a)), _mm_set1_epi32(128)));
  const __m128i ra = _mm_add_epi32(a, wb);
  const __m128 divisor = _mm_cvtepi32_ps(ra);
  const __m128i half = _mm_srli_epi32(ra, 1);
  __m128i r = _mm_slli_epi32(ra, 24);
  for (int s = 0; s < 24; s += 8) {
    const __m128i fc = _mm_and_si128(_mm_srli_epi32(f, s), mask8);
    const __m128i bc = _mm_and_si128(_mm_srli_epi32(b, s), mask8);
    const __m128i n = _mm_add_epi32(_mm_add_epi32(_mm_mullo_epi16(fc, a), _mm_mullo_epi16(bc, wb)), half);
    const __m128i q = _mm_cvttps_epi32(_mm_div_ps(_mm_cvtepi32_ps(n), divisor));
    r = _mm_or_si128(r, _mm_slli_epi32(q, s));
  }
  // a = 0 keeps B (also where both are transparent and the division was 0 / 0); a = 255 gives F.
  const __m128i none = _mm_cmpeq_epi32(a, _mm_setzero_si128());
  const __m128i full = _mm_cmpeq_epi32(a, mask8);
  r = _mm_or_si128(_mm_and_si128(none, b), _mm_andnot_si128(none, r));
  return _mm_or_si128(_mm_and_si128(full, f), _mm_andnot_si128(full, r));
}

inline __m128i AlphaMask() { return _mm_set1_epi32(int(0xFF000000u)); }

inline bool AllEqual(__m128i a, int value) {
  return _mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_set1_epi32(value))) == 0xFFFF;
}

inline bool AllOpaque(__m128i px) {
  const __m128i ones = _mm_set1_epi32(int(0xFF000000u));
  return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(px, ones), ones)) == 0xFFFF;
}

void BlendLineEx(const TColor32* src, TColor32* dst, int count, uint32_t master) {
  if (master == 0) return;
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    const __m128i a = ScaleAlpha(_mm_srli_epi32(f, 24), master);
    if (AllEqual(a, 0)) continue;
    if (AllEqual(a, 255)) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), f);
      continue;
    }
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), Lerp4(_mm_or_si128(f, AlphaMask()), b, a));
  }
  for (; i < count; ++i) dst[i] = BlendRegEx(src[i], dst[i], master);
}

void MergeLineEx(const TColor32* src, TColor32* dst, int count, uint32_t master) {
  if (master == 0) return;
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    const __m128i a = ScaleAlpha(_mm_srli_epi32(f, 24), master);
    if (AllEqual(a, 0)) continue;
    if (AllEqual(a, 255)) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), f);
      continue;
    }
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    if (AllOpaque(b)) {  // over an opaque background merge equals blend
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), Lerp4(_mm_or_si128(f, AlphaMask()), b, a));
      continue;
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), Merge4(f, b, a));
  }
  for (; i < count; ++i) dst[i] = MergeRegEx(src[i], dst[i], master);
}

void ColorMaskLine(TColor32 color, const uint8_t* coverage, TColor32* dst, int count, TCombineMode mode) {
  const __m128i fo = _mm_set1_epi32(int(color | 0xFF000000u));
  const __m128i f = _mm_set1_epi32(int(color));
  const __m128i ca = _mm_set1_epi32(int(color >> 24));
  const __m128i zero = _mm_setzero_si128();
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    uint32_t cov4;
    std::memcpy(&cov4, coverage + i, 4);
    if (cov4 == 0) continue;
    const __m128i cov = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(cov4)), zero), zero);
    const __m128i a = Div255Epi16(_mm_add_epi16(_mm_mullo_epi16(cov, ca), _mm_set1_epi32(128)));
    if (AllEqual(a, 0)) continue;
    if (AllEqual(a, 255)) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), f);
      continue;
    }
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    if (mode == cmBlend || AllOpaque(b)) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), Lerp4(fo, b, a));
      continue;
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), Merge4(f, b, a));
  }
  for (; i < count; ++i) dst[i] = CombineModeRegEx(mode, color, dst[i], coverage[i]);
}

void ColorLine(TColor32 color, TColor32* dst, int count, TCombineMode mode) {
  const uint32_t alpha = color >> 24;
  if (alpha == 0) return;
  int i = 0;
  if (alpha == 255) {
    const __m128i f = _mm_set1_epi32(int(color));
    for (; i + 4 <= count; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), f);
    for (; i < count; ++i) dst[i] = color;
    return;
  }
  const __m128i fo = _mm_set1_epi32(int(color | 0xFF000000u));
  const __m128i a = _mm_set1_epi32(int(alpha));
  const __m128i f = _mm_set1_epi32(int(color));
  for (; i + 4 <= count; i += 4) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    if (mode == cmBlend || AllOpaque(b)) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), Lerp4(fo, b, a));
      continue;
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), Merge4(f, b, a));
  }
  for (; i < count; ++i) dst[i] = CombineModeRegEx(mode, color, dst[i], 255);
}

}  // namespace

const TBlendKernels& Sse2BlendKernels() {
  static const TBlendKernels kernels{BlendLineEx, MergeLineEx, ColorMaskLine, ColorLine};
  return kernels;
}

}  // namespace qx::detail

#else

namespace qx::detail {
const TBlendKernels& Sse2BlendKernels() { return ScalarBlendKernels(); }
}  // namespace qx::detail

#endif
