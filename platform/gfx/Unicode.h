// UTF-8 and UTF-16 coding, in one place: surrogate helpers, the code point at
// a position of UTF-16 text, one code point decoded from UTF-8, appending a
// code point as UTF-8 or UTF-16, and validation.
//
// Policies. Text of the model is UTF-16 and keeps what it holds: a lone
// surrogate in it is read as that surrogate code point (one unit) and kept by
// AppendUtf16. UTF-8 is only ever written well formed: AppendUtf8 writes
// U+FFFD for a surrogate or a value above U+10FFFF. Ill-formed UTF-8 decodes
// to U+FFFD: a byte that cannot start a sequence, or a lead byte without its
// continuation bytes (a cut-off sequence), costs one byte; a complete sequence
// that codes an overlong form, a surrogate or a value above U+10FFFF costs
// the whole sequence.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qx {

inline constexpr char32_t kReplacementChar = 0xFFFD;
inline constexpr char32_t kMaxCodePoint = 0x10FFFF;

constexpr bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
constexpr bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }
// A code point that UTF can code: at most U+10FFFF and not a surrogate.
constexpr bool IsScalarValue(char32_t c) { return c <= kMaxCodePoint && !IsSurrogate(c); }

// The supplementary code point of a high and a low surrogate.
constexpr char32_t CombineSurrogates(char32_t high, char32_t low) {
  return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}
// The two surrogates of a supplementary code point (U+10000 .. U+10FFFF).
constexpr char16_t HighSurrogateOf(char32_t c) { return char16_t(0xD800 + ((c - 0x10000) >> 10)); }
constexpr char16_t LowSurrogateOf(char32_t c) { return char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)); }

// The code point at text[i] (i < text.size()): a surrogate pair is one code
// point of two units, anything else one unit. `units` receives the count.
inline char32_t CodePointAt(std::u16string_view text, size_t i, size_t* units = nullptr) {
  const char16_t c = text[i];
  if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
    if (units) *units = 2;
    return CombineSurrogates(c, text[i + 1]);
  }
  if (units) *units = 1;
  return c;
}

// The code point that ends just before text[i] (0 < i <= text.size()).
char32_t CodePointBefore(std::u16string_view text, size_t i, size_t* units = nullptr);

// One code point decoded from UTF-8.
struct TUtf8Decoded {
  char32_t CodePoint = kReplacementChar;  // U+FFFD when !Valid
  size_t Length = 1;                      // bytes taken, at least one
  bool Valid = false;
};

// Decodes the sequence at text[i] (i < text.size()) by the policy above.
inline TUtf8Decoded DecodeUtf8(std::string_view text, size_t i) {
  const auto byte = [&](size_t k) { return uint32_t(static_cast<unsigned char>(text[i + k])); };
  const auto continues = [&](size_t k) { return i + k < text.size() && (byte(k) & 0xC0) == 0x80; };
  const uint32_t b0 = byte(0);
  if (b0 < 0x80) return {b0, 1, true};
  char32_t c;
  size_t length;
  char32_t least;
  if ((b0 & 0xE0) == 0xC0 && continues(1)) {
    c = ((b0 & 0x1F) << 6) | (byte(1) & 0x3F);
    length = 2, least = 0x80;
  } else if ((b0 & 0xF0) == 0xE0 && continues(1) && continues(2)) {
    c = ((b0 & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    length = 3, least = 0x800;
  } else if ((b0 & 0xF8) == 0xF0 && continues(1) && continues(2) && continues(3)) {
    c = ((b0 & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
    length = 4, least = 0x10000;
  } else {
    return {};
  }
  if (c < least || !IsScalarValue(c)) return {kReplacementChar, length, false};
  return {c, length, true};
}

// Appends `c` as UTF-8 (U+FFFD for a surrogate or a value above U+10FFFF).
inline void AppendUtf8(std::string& out, char32_t c) {
  if (!IsScalarValue(c)) c = kReplacementChar;
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

// Appends `c` as UTF-16: a pair above U+FFFF, one unit below (a surrogate
// code point included), U+FFFD above U+10FFFF.
inline void AppendUtf16(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out += char16_t(c);
  } else if (c <= kMaxCodePoint) {
    out += HighSurrogateOf(c);
    out += LowSurrogateOf(c);
  } else {
    out += char16_t(kReplacementChar);
  }
}

// Well-formed text: UTF-8 that decodes without a U+FFFD of the policy above;
// UTF-16 without a lone surrogate.
bool IsValidUtf8(std::string_view text);
bool IsValidUtf16(std::u16string_view text);

}  // namespace qx
