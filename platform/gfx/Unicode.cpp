/*
 * Steps backwards by code point through UTF-16 text and checks UTF-8 and UTF-16 text against the
 * header's policies.
 */
#include "platform/gfx/Unicode.h"

namespace qx {

char32_t CodePointBefore(std::u16string_view text, size_t i, size_t* units) {
  // A low surrogate is half of a pair only when a high surrogate precedes it; otherwise the single
  // unit before i is returned, lone surrogates included.
  if (i >= 2 && IsLowSurrogate(text[i - 1]) && IsHighSurrogate(text[i - 2])) {
    if (units) *units = 2;
    return CombineSurrogates(text[i - 2], text[i - 1]);
  }
  if (units) *units = 1;
  return text[i - 1];
}

bool IsValidUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    const TUtf8Decoded d = DecodeUtf8(text, i);
    if (!d.Valid) return false;
    i += d.Length;
  }
  return true;
}

bool IsValidUtf16(std::u16string_view text) {
  for (size_t i = 0; i < text.size();) {
    size_t units;
    // CodePointAt returns a surrogate only when it is unpaired.
    if (IsSurrogate(CodePointAt(text, i, &units))) return false;
    i += units;
  }
  return true;
}

}  // namespace qx
