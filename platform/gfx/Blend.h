// Blending and merging of non-premultiplied 32-bit pixels: the single place
// where the pixel arithmetic of the graphics layer is defined, as inline
// per-pixel functions and as row functions with scalar, SSE2 and AVX2 paths
// chosen at run time.
//
// Notation: every value is a byte 0..255. F is the foreground (source) pixel,
// B the background (destination) pixel, Fa/Ba their alpha, Fc/Bc one colour
// channel, M the master alpha. div255(x) is x / 255 rounded to nearest, in
// integers: t = x + 128; div255 = (t + (t >> 8)) >> 8 (exact for 0 <= x <= 65025).
//
//   CombineReg(X, Y, W)  linear mix of all four channels:
//                        R = div255(X * W + Y * (255 - W))
//
//   BlendReg(F, B)       "blend" (cmBlend): F is laid over B as if B were opaque
//                        paint; the colour moves toward F by Fa, and the alpha
//                        grows as two stacked layers of paint would:
//                        a  = Fa
//                        Rc = div255(Fc * a + Bc * (255 - a))
//                        Ra = div255(255 * a + Ba * (255 - a))
//                        i.e. R = CombineReg(F with alpha 255, B, a).
//   BlendRegEx(F, B, M)  the same with a = div255(Fa * M).
//
//   MergeReg(F, B)       "merge" (cmMerge): the full "over" operator of two
//                        non-premultiplied layers, right also over a
//                        translucent or transparent background:
//                        a  = Fa
//                        wb = div255(Ba * (255 - a))     background weight
//                        Ra = a + wb
//                        Rc = (Fc * a + Bc * wb + Ra / 2) / Ra   (integer division)
//   MergeRegEx(F, B, M)  the same with a = div255(Fa * M).
//
// Guarantees of both operators (tested):
//   - a = 255 (opaque source, full master) gives F exactly;
//   - a = 0 (transparent source or master 0) gives B exactly;
//   - over an opaque background (Ba = 255) merge and blend give the same pixel.
//
// The row functions give, pixel for pixel, exactly the result of the per-pixel
// functions above whichever SIMD path runs. BlendColorMaskLine treats each
// coverage byte as the master alpha of a solid colour (text and vector masks).
#pragma once

#include <cstdint>

#include "platform/gfx/Color.h"

namespace qx {

// How a bitmap's pixels are put onto another bitmap.
enum TDrawMode : uint8_t {
  dmOpaque,  // copy (source alpha is copied too)
  dmBlend,   // combine by the CombineMode, scaled by MasterAlpha
  dmCustom,  // the source's OnPixelCombine decides each pixel
};

// Which operator dmBlend uses (see above).
enum TCombineMode : uint8_t { cmBlend, cmMerge };

namespace detail {
inline constexpr uint32_t Div255(uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}
}  // namespace detail

// --- per-pixel operators (the reference arithmetic)

inline constexpr TColor32 CombineReg(TColor32 X, TColor32 Y, uint32_t W) {
  const uint32_t iw = 255 - W;
  TColor32 r = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t x = (X >> shift) & 0xFF;
    const uint32_t y = (Y >> shift) & 0xFF;
    r |= detail::Div255(x * W + y * iw) << shift;
  }
  return r;
}

inline constexpr TColor32 BlendRegEx(TColor32 F, TColor32 B, uint32_t M) {
  const uint32_t a = detail::Div255((F >> 24) * M);
  if (a == 0) return B;
  if (a == 255) return F;
  return CombineReg(F | 0xFF000000u, B, a);
}

inline constexpr TColor32 BlendReg(TColor32 F, TColor32 B) { return BlendRegEx(F, B, 255); }

inline constexpr TColor32 MergeRegEx(TColor32 F, TColor32 B, uint32_t M) {
  const uint32_t a = detail::Div255((F >> 24) * M);
  if (a == 0) return B;
  if (a == 255) return F;
  const uint32_t wb = detail::Div255((B >> 24) * (255 - a));
  const uint32_t ra = a + wb;  // >= a > 0
  TColor32 r = ra << 24;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t fc = (F >> shift) & 0xFF;
    const uint32_t bc = (B >> shift) & 0xFF;
    r |= ((fc * a + bc * wb + ra / 2) / ra) << shift;
  }
  return r;
}

inline constexpr TColor32 MergeReg(TColor32 F, TColor32 B) { return MergeRegEx(F, B, 255); }

// The operator of a combine mode.
inline constexpr TColor32 CombineModeRegEx(TCombineMode mode, TColor32 F, TColor32 B, uint32_t M) {
  return mode == cmMerge ? MergeRegEx(F, B, M) : BlendRegEx(F, B, M);
}

// In-place forms.
inline void BlendMem(TColor32 F, TColor32& B) { B = BlendReg(F, B); }
inline void BlendMemEx(TColor32 F, TColor32& B, uint32_t M) { B = BlendRegEx(F, B, M); }
inline void MergeMem(TColor32 F, TColor32& B) { B = MergeReg(F, B); }
inline void MergeMemEx(TColor32 F, TColor32& B, uint32_t M) { B = MergeRegEx(F, B, M); }

// --- row functions (dst[i] = op(src[i], dst[i]) for i in [0, count); count <= 0 does nothing)

void BlendLine(const TColor32* src, TColor32* dst, int count);
void BlendLineEx(const TColor32* src, TColor32* dst, int count, uint32_t master);
void MergeLine(const TColor32* src, TColor32* dst, int count);
void MergeLineEx(const TColor32* src, TColor32* dst, int count, uint32_t master);
// By combine mode, with master alpha.
void CombineModeLine(const TColor32* src, TColor32* dst, int count, TCombineMode mode, uint32_t master);
// dst[i] = op(color, dst[i]) with master alpha coverage[i].
void BlendColorMaskLine(TColor32 color, const uint8_t* coverage, TColor32* dst, int count, TCombineMode mode);
// dst[i] = op(color, dst[i]) (a solid colour laid over a row).
void BlendColorLine(TColor32 color, TColor32* dst, int count, TCombineMode mode);
// dst[i] = value.
void FillLongword(TColor32* dst, int count, TColor32 value);

// --- SIMD path selection

enum class TSimdPath : uint8_t { Scalar, Sse2, Avx2 };

// The path the row functions use now (the best the processor supports unless forced).
TSimdPath ActiveSimdPath();
// Whether this processor can run the path.
bool SimdPathSupported(TSimdPath path);
// Forces a path (for tests and measurements); returns false and changes nothing
// when the processor does not support it.
bool ForceSimdPath(TSimdPath path);
// Back to the best supported path.
void ResetSimdPath();
const char* SimdPathName(TSimdPath path);

}  // namespace qx
