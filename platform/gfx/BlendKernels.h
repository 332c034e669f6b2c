// Internal: the row kernels behind the row functions of Blend.h, one set per
// SIMD path, and the table the dispatcher picks from.
#pragma once

#include <cstdint>

#include "platform/gfx/Blend.h"

namespace qx::detail {

struct TBlendKernels {
  void (*BlendLineEx)(const TColor32* src, TColor32* dst, int count, uint32_t master);
  void (*MergeLineEx)(const TColor32* src, TColor32* dst, int count, uint32_t master);
  void (*ColorMaskLine)(TColor32 color, const uint8_t* coverage, TColor32* dst, int count, TCombineMode mode);
  void (*ColorLine)(TColor32 color, TColor32* dst, int count, TCombineMode mode);
};

// Each returns its path's table; the SIMD ones may only be called when the
// processor supports them.
const TBlendKernels& ScalarBlendKernels();
const TBlendKernels& Sse2BlendKernels();
const TBlendKernels& Avx2BlendKernels();

}  // namespace qx::detail
