// Font matching: turns a family name and style into a font file through
// fontconfig. Classic family names that applications ask for (Tahoma,
// 微软雅黑 …) go through a substitution table to families Linux has, and
// characters the matched face lacks are looked up in a fallback face, CJK
// faces first.
#pragma once

#include <optional>
#include <string>

#include "platform/gfx/Exception.h"
#include "platform/gfx/FontDesc.h"
#include "platform/gfx/Types.h"

namespace qx {

// No font could be found or opened.
class EFontError : public Exception {
 public:
  using Exception::Exception;
};

// A font file chosen for a request, and what the request asked for that the
// file does not have (the rasteriser then makes it up: emboldening, slanting).
struct TFontFile {
  std::string Path;
  int Index = 0;             // face index inside a collection (.ttc)
  std::string Family;        // the face's family name as fontconfig reports it
  bool SyntheticBold = false;
  bool SyntheticItalic = false;
  friend bool operator==(const TFontFile&, const TFontFile&) = default;
};

// The family that the substitution table puts in place of a classic name
// (compared trimmed and, for ASCII names, without regard to case); the name
// itself when the table does not list it. An empty name gives "DejaVu Sans".
String SubstituteFontFamily(const String& family);

// The best file for a family and style. Never fails while any font is
// installed; throws EFontError when fontconfig finds none at all.
TFontFile MatchFontFile(const String& family, bool bold, bool italic);
TFontFile MatchFontFile(const TFontDesc& font);

// A face that has `codePoint`, preferring CJK families for CJK characters;
// nothing when no installed face has it.
std::optional<TFontFile> MatchFallbackFontFile(char32_t codePoint, bool bold, bool italic);

// The family name a font description resolves to ("Tahoma" -> "DejaVu Sans").
String ResolvedFontFamily(const TFontDesc& font);

// True for code points of the CJK scripts (ideographs, kana, hangul, CJK
// punctuation and full-width forms): they get the CJK fallback and may be
// broken between by word wrapping.
bool IsCjkCodePoint(char32_t codePoint);

// Forgets the cached matches (after fonts were installed or the configuration changed).
void ClearFontMatchCache();

}  // namespace qx
