// Test helper for text and vector tests: the box of the pixels that differ
// from a background colour.
#pragma once

#include "platform/gfx/Bitmap32.h"

namespace qx::test {

// The smallest rectangle holding every pixel of `bitmap` that is not
// `background`; empty when there is none.
inline TRect InkBounds(const TBitmap32& bitmap, TColor32 background) {
  TRect r{bitmap.Width(), bitmap.Height(), 0, 0};
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      if (bitmap.Pixel(x, y) == background) continue;
      r.Left = std::min(r.Left, x);
      r.Top = std::min(r.Top, y);
      r.Right = std::max(r.Right, x + 1);
      r.Bottom = std::max(r.Bottom, y + 1);
    }
  }
  return r.IsEmpty() ? TRect{} : r;
}

// Number of pixels that are not `background` inside `area`.
inline int InkCount(const TBitmap32& bitmap, TColor32 background, const TRect& area) {
  int n = 0;
  for (int y = std::max(0, area.Top); y < std::min(bitmap.Height(), area.Bottom); ++y)
    for (int x = std::max(0, area.Left); x < std::min(bitmap.Width(), area.Right); ++x)
      if (bitmap.Pixel(x, y) != background) ++n;
  return n;
}

}  // namespace qx::test
