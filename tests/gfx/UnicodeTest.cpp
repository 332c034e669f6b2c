// The Unicode module: UTF-8 decoding by its policy (one U+FFFD per bad byte or
// per complete bad sequence), UTF-16 code points with lone surrogates kept,
// appending in both codings, and validation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gfx/Unicode.h"

namespace qx {
namespace {

// One row of the decode table. Valid is what IsValidUtf8 must report for the whole of Bytes.
struct TDecodeCase {
  const char* Name;
  std::string Bytes;
  std::vector<char32_t> CodePoints;  // what the bytes decode to, in order
  bool Valid;
};

// Advances by each result's Length. A step that consumed no bytes would never move i forward, so
// the check reports such a decoder.
std::vector<char32_t> DecodeAll(std::string_view bytes) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < bytes.size();) {
    const TUtf8Decoded d = DecodeUtf8(bytes, i);
    EXPECT_GE(d.Length, 1u);
    out.push_back(d.CodePoint);
    i += d.Length;
  }
  return out;
}

TEST(Unicode, DecodeUtf8Table) {
  const char32_t R = kReplacementChar;
  // The expectations fix the policy. A sequence cut short gives one replacement per byte present,
  // so two lone leading bytes give two. A complete sequence that is disallowed (overlong, an
  // encoded surrogate, above U+10FFFF) gives a single replacement.
  const TDecodeCase cases[] = {
      {"ascii", "Az~", {U'A', U'z', U'~'}, true},
      {"two bytes", "\xC3\xA9", {0xE9}, true},
      {"three bytes", "\xE4\xB8\xAD", {0x4E2D}, true},
      {"four bytes", "\xF0\x9F\x98\x80", {0x1F600}, true},
      {"replacement character itself", "\xEF\xBF\xBD", {0xFFFD}, true},
      {"U+10FFFF", "\xF4\x8F\xBF\xBF", {0x10FFFF}, true},
      {"U+110000 costs its sequence", "\xF4\x90\x80\x80", {R}, false},
      {"overlong slash", "\xC0\xAF", {R}, false},
      {"overlong three bytes",
       "\xE0\x80\xAF"
       "a",
       {R, U'a'},
       false},
      {"overlong four bytes", "\xF0\x80\x80\xAF", {R}, false},
      {"encoded surrogate", "\xED\xA0\x80", {R}, false},
      {"stray continuation",
       "\x80"
       "a",
       {R, U'a'},
       false},
      {"bad lead byte", "\xFF\xFE", {R, R}, false},
      {"truncated at the end", "a\xE4\xB8", {U'a', R, R}, false},
      {"truncated before ascii",
       "\xF0\x9F"
       "b",
       {R, R, U'b'},
       false},
      {"empty", "", {}, true},
  };
  for (const TDecodeCase& c : cases) {
    EXPECT_EQ(DecodeAll(c.Bytes), c.CodePoints) << c.Name;
    EXPECT_EQ(IsValidUtf8(c.Bytes), c.Valid) << c.Name;
  }
}

TEST(Unicode, CodePointsOfUtf16) {
  // The units are: 'a' at 0, a surrogate pair at 1 and 2, a lone high surrogate at 3, 'z' at 4 and
  // a lone low surrogate at 5.
  const std::u16string text = u"a\U0001F600\xD800z\xDC00";
  struct {
    size_t At;
    char32_t Expected;
    size_t Units;
  } const at[] = {{0, U'a', 1}, {1, 0x1F600, 2}, {2, 0xDE00, 1}, {3, 0xD800, 1}, {4, U'z', 1}, {5, 0xDC00, 1}};
  for (const auto& c : at) {
    size_t units = 0;
    EXPECT_EQ(CodePointAt(text, c.At, &units), c.Expected) << c.At;
    EXPECT_EQ(units, c.Units) << c.At;
  }
  size_t units = 0;
  // Reading back from index 3 steps over the whole pair and reports 2 units.
  EXPECT_EQ(CodePointBefore(text, 3, &units), 0x1F600u);
  EXPECT_EQ(units, 2u);
  EXPECT_EQ(CodePointBefore(text, 4, &units), 0xD800u);  // lone high surrogate
  EXPECT_EQ(CodePointBefore(text, 1, &units), U'a');
  // The low surrogate at the end follows 'z', not a high surrogate, so it stands alone as 1 unit.
  EXPECT_EQ(CodePointBefore(text, 6, &units), 0xDC00u);
  EXPECT_EQ(units, 1u);

  EXPECT_TRUE(IsValidUtf16(u"a\U0001F600\U0010FFFF"));
  // Invalid because of the lone surrogates at indices 3 and 5.
  EXPECT_FALSE(IsValidUtf16(text));
  EXPECT_FALSE(IsValidUtf16(u"\xDC00\xD800"));  // the pair the wrong way round
  // A high surrogate at the very end has no partner.
  EXPECT_FALSE(IsValidUtf16(u"x\xD800"));
}

TEST(Unicode, AppendBothCodings) {
  struct {
    char32_t C;
    std::string Utf8;
    std::u16string Utf16;
  } const cases[] = {
      {U'A', "A", u"A"},
      {0x7FF, "\xDF\xBF", u"\u07FF"},
      {0x800, "\xE0\xA0\x80", u"\u0800"},
      {0xFFFF, "\xEF\xBF\xBF", u"\uFFFF"},
      {0x10000, "\xF0\x90\x80\x80", u"\U00010000"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
      {0x110000, "\xEF\xBF\xBD", u"\uFFFD"},
      // A lone surrogate stays in UTF-16 and is never written to UTF-8.
      {0xD800, "\xEF\xBF\xBD", std::u16string(1, char16_t(0xD800))},
      {0xDFFF, "\xEF\xBF\xBD", std::u16string(1, char16_t(0xDFFF))},
  };
  for (const auto& c : cases) {
    std::string utf8;
    std::u16string utf16;
    AppendUtf8(utf8, c.C);
    AppendUtf16(utf16, c.C);
    EXPECT_EQ(utf8, c.Utf8) << std::hex << uint32_t(c.C);
    EXPECT_EQ(utf16, c.Utf16) << std::hex << uint32_t(c.C);
    // Round trips are checked only for scalar values, because surrogates and 0x110000 do not come
    // back as themselves from UTF-8.
    if (IsScalarValue(c.C)) {
      EXPECT_EQ(DecodeUtf8(utf8, 0).CodePoint, c.C);
      EXPECT_EQ(CodePointAt(utf16, 0), c.C);
    }
  }
  EXPECT_EQ(CombineSurrogates(HighSurrogateOf(0x1F600), LowSurrogateOf(0x1F600)), 0x1F600u);
}

}  // namespace
}  // namespace qx
