/*
 * Converts between the model's UTF-16 String and UTF-8 through the Unicode helpers, and intersects
 * and joins rectangles.
 */
#include "platform/gfx/Types.h"

#include "platform/gfx/Unicode.h"

namespace qx {

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  // The UTF-16 length is only a starting capacity; non-ASCII code points take more bytes than
  // units.
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    size_t units;
    AppendUtf8(out, CodePointAt(text, i, &units));  // a lone surrogate becomes U+FFFD
    i += units;
  }
  return out;
}

String FromUtf8(std::string_view text) {
  String out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    // Each step takes at least one byte, so ill-formed input still ends the loop, with U+FFFD for
    // each bad sequence.
    const TUtf8Decoded d = DecodeUtf8(text, i);
    AppendUtf16(out, d.CodePoint);
    i += d.Length;
  }
  return out;
}

bool IntersectRect(TRect& dst, const TRect& a, const TRect& b) {
  // The result is built before dst is written, so dst may be the same object as a or b.
  TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
          std::min(a.Bottom, b.Bottom)};
  if (r.IsEmpty()) r = TRect{};
  dst = r;
  return !r.IsEmpty();
}

bool UnionRect(TRect& dst, const TRect& a, const TRect& b) {
  if (a.IsEmpty()) {
    dst = b.IsEmpty() ? TRect{} : b;
  } else if (b.IsEmpty()) {
    dst = a;
  } else {
    dst = {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
           std::max(a.Bottom, b.Bottom)};
  }
  return !dst.IsEmpty();
}

}  // namespace qx
