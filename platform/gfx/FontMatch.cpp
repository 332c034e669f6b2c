/*
 * Maps a requested family and style to a font file through fontconfig, and finds a face for a
 * single code point that the chosen face cannot show. A requested name is trimmed and looked up,
 * ignoring ASCII case, in a fixed table of classic names. The substitute, the name itself and the
 * generic sans families then go into one fontconfig pattern, and the best match becomes a
 * TFontFile that also says which bold or italic the rasteriser must synthesise. The fontconfig
 * configuration is loaded on first use, and both lookups keep process-wide caches that only
 * ClearFontMatchCache empties.
 */
#include "platform/gfx/FontMatch.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <tuple>
#include <utility>
#include <vector>

namespace qx {

namespace {

// Families Linux installs in place of the names that classic code asks for.
constexpr const char* kSans = "DejaVu Sans";
constexpr const char* kSerif = "DejaVu Serif";
constexpr const char* kMono = "DejaVu Sans Mono";
constexpr const char* kCjk = "WenQuanYi Micro Hei";

// One row of the substitution table; From is compared with the request after both sides are
// trimmed and ASCII lower-cased.
struct TSubstitution {
  const char* From;  // UTF-8
  const char* To;
};

// Searched front to back, so the first matching row wins. Many rows map to the same installed
// family: "Arial" and "Helvetica" both give DejaVu Sans.
constexpr TSubstitution kSubstitutions[] = {
    // Latin sans-serif user-interface faces.
    {"Tahoma", kSans},
    {"Segoe UI", kSans},
    {"Arial", kSans},
    {"Verdana", kSans},
    {"MS Sans Serif", kSans},
    {"Microsoft Sans Serif", kSans},
    {"MS Shell Dlg", kSans},
    {"MS Shell Dlg 2", kSans},
    {"Helvetica", kSans},
    {"Calibri", kSans},
    {"Trebuchet MS", kSans},
    {"System", kSans},
    {"sans-serif", kSans},
    // Serif faces.
    {"Times New Roman", kSerif},
    {"Times", kSerif},
    {"Georgia", kSerif},
    {"MS Serif", kSerif},
    {"Cambria", kSerif},
    {"serif", kSerif},
    // Fixed-pitch faces.
    {"Courier New", kMono},
    {"Courier", kMono},
    {"Consolas", kMono},
    {"Lucida Console", kMono},
    {"Fixedsys", kMono},
    {"Terminal", kMono},
    {"monospace", kMono},
    // Chinese faces.
    {"Microsoft YaHei", kCjk},
    {"Microsoft YaHei UI", kCjk},
    {"微软雅黑", kCjk},
    {"SimSun", kCjk},
    {"宋体", kCjk},
    {"NSimSun", kCjk},
    {"新宋体", kCjk},
    {"SimHei", kCjk},
    {"黑体", kCjk},
    {"KaiTi", kCjk},
    {"楷体", kCjk},
    {"FangSong", kCjk},
    {"仿宋", kCjk},
    {"DengXian", kCjk},
    {"等线", kCjk},
    {"Microsoft JhengHei", kCjk},
    {"微軟正黑體", kCjk},
    {"PMingLiU", kCjk},
    {"MingLiU", kCjk},
    {"新細明體", kCjk},
};

// Families tried, in order, for characters the requested face lacks.
constexpr const char* kCjkFallbacks[] = {kCjk, "Noto Sans CJK SC", "Droid Sans Fallback"};

// Lower-cases only A to Z and leaves the bytes of multi-byte UTF-8 sequences as they are, so
// Chinese names match only byte for byte.
std::string LowerAscii(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  return s;
}

// Strips spaces and tabs at both ends only; an all-blank string gives an empty one.
std::string Trim(const std::string& s) {
  size_t b = 0;
  size_t e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(b, e - b);
}

// Owns one FcPattern.
struct TPattern {
  FcPattern* P = nullptr;
  // Takes ownership of p, which may be null; copying is deleted so the pattern is destroyed
  // exactly once.
  explicit TPattern(FcPattern* p) : P(p) {}
  ~TPattern() {
    if (P) FcPatternDestroy(P);
  }
  TPattern(const TPattern&) = delete;
  TPattern& operator=(const TPattern&) = delete;
};

// The first call builds the configuration and later calls reuse it. If building throws EFontError,
// the static stays uninitialised, so the next call tries again.
FcConfig* Config() {
  // FcInitLoadConfigAndFonts honours FONTCONFIG_FILE, as the test suite needs.
  static FcConfig* config = [] {
    FcConfig* c = FcInitLoadConfigAndFonts();
    if (!c) throw EFontError("Cannot load the fontconfig configuration");
    return c;
  }();
  return config;
}

// The first string value of `object`, or an empty string when the pattern has none.
std::string PatternString(FcPattern* p, const char* object) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(p, object, 0, &value) != FcResultMatch || !value) return {};
  return reinterpret_cast<const char*>(value);
}

// The first integer value of `object`, or `fallback` when the pattern has none.
int PatternInt(FcPattern* p, const char* object, int fallback) {
  int value = 0;
  return FcPatternGetInteger(p, object, 0, &value) == FcResultMatch ? value : fallback;
}

// Fills the file fields of `out` from a matched pattern and says what style
// has to be synthesised.
TFontFile FileFromPattern(FcPattern* match, bool bold, bool italic) {
  TFontFile out;
  out.Path = PatternString(match, FC_FILE);
  out.Index = PatternInt(match, FC_INDEX, 0);
  out.Family = PatternString(match, FC_FAMILY);
  // A missing weight or slant counts as regular and roman, so a face that lacks them gets
  // synthetic bold or italic whenever they are asked for.
  const int weight = PatternInt(match, FC_WEIGHT, FC_WEIGHT_REGULAR);
  const int slant = PatternInt(match, FC_SLANT, FC_SLANT_ROMAN);
  // Only a weight below demibold needs emboldening: a regular face matched for a bold request is
  // synthesised, while a demibold or bold one is used as it is. Any slant other than roman,
  // oblique included, already counts as italic.
  out.SyntheticBold = bold && weight < FC_WEIGHT_DEMIBOLD;
  out.SyntheticItalic = italic && slant == FC_SLANT_ROMAN;
  return out;
}

FcPattern* NewStylePattern(bool bold, bool italic) {
  FcPattern* p = FcPatternCreate();
  FcPatternAddInteger(p, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(p, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  // Only scalable faces are requested, since glyphs are rendered from outlines at any pixel size.
  FcPatternAddBool(p, FC_SCALABLE, FcTrue);
  return p;
}

std::optional<TFontFile> RunMatch(FcPattern* pattern, bool bold, bool italic, char32_t mustHave) {
  FcConfig* config = Config();
  // Both substitution passes must run on the pattern before FcFontMatch; they apply the
  // configuration's rules and fill in defaults. They modify the caller's pattern.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  TPattern match(FcFontMatch(config, pattern, &result));
  if (!match.P) return std::nullopt;
  // A non-zero mustHave rejects a match whose character set lacks that code point, because
  // fontconfig still returns its nearest face when none covers it.
  if (mustHave) {
    FcCharSet* charset = nullptr;
    if (FcPatternGetCharSet(match.P, FC_CHARSET, 0, &charset) != FcResultMatch || !charset ||
        !FcCharSetHasChar(charset, mustHave))
      return std::nullopt;
  }
  TFontFile file = FileFromPattern(match.P, bold, italic);
  // A match without a file path is of no use to the rasteriser, so it counts as no match.
  if (file.Path.empty()) return std::nullopt;
  return file;
}

using TStyleKey = std::tuple<std::string, bool, bool>;

// Keyed by the trimmed, ASCII-lower-cased request and the two style flags, so "Arial" and " arial"
// share one entry.
std::map<TStyleKey, TFontFile>& MatchCache() {
  static std::map<TStyleKey, TFontFile> cache;
  return cache;
}

// Failed lookups are cached too, as an empty optional, so a code point that no face has is
// searched for only once per style.
std::map<std::tuple<char32_t, bool, bool>, std::optional<TFontFile>>& FallbackCache() {
  static std::map<std::tuple<char32_t, bool, bool>, std::optional<TFontFile>> cache;
  return cache;
}

}  // namespace

// Example: U+4E2D lies in the unified ideographs and U+AC00 in the hangul syllables, while Latin
// letters fall in none of the ranges.
bool IsCjkCodePoint(char32_t c) {
  return (c >= 0x1100 && c <= 0x11FF) ||    // hangul jamo
         (c >= 0x2E80 && c <= 0x303F) ||    // radicals, CJK symbols and punctuation
         (c >= 0x3040 && c <= 0x33FF) ||    // kana, bopomofo, compatibility
         (c >= 0x3400 && c <= 0x4DBF) ||    // extension A
         (c >= 0x4E00 && c <= 0x9FFF) ||    // unified ideographs
         (c >= 0xA960 && c <= 0xA97F) ||    // hangul jamo extended
         (c >= 0xAC00 && c <= 0xD7AF) ||    // hangul syllables
         (c >= 0xF900 && c <= 0xFAFF) ||    // compatibility ideographs
         (c >= 0xFE30 && c <= 0xFE4F) ||    // compatibility forms
         (c >= 0xFF00 && c <= 0xFFEF) ||    // half- and full-width forms
         (c >= 0x20000 && c <= 0x3FFFF);    // supplementary ideographs
}

// Example: "  MS Shell Dlg  " is trimmed, lower-cased to "ms shell dlg" and gives "DejaVu Sans";
// an unlisted "Foo" comes back trimmed as "Foo".
String SubstituteFontFamily(const String& family) {
  const std::string name = Trim(ToUtf8(family));
  if (name.empty()) return FromUtf8(kSans);
  const std::string lower = LowerAscii(name);
  for (const TSubstitution& s : kSubstitutions) {
    if (LowerAscii(s.From) == lower) return FromUtf8(s.To);
  }
  return FromUtf8(name);
}

TFontFile MatchFontFile(const String& family, bool bold, bool italic) {
  const std::string requested = Trim(ToUtf8(family));
  TStyleKey key{LowerAscii(requested), bold, italic};
  auto& cache = MatchCache();
  // A hit returns a copy of the cached file without calling fontconfig.
  if (auto it = cache.find(key); it != cache.end()) return it->second;

  // The substitute first, then the name as asked (an installed face of that
  // name serves when the table does not know it), then the generic families.
  const std::string substitute = ToUtf8(SubstituteFontFamily(family));
  TPattern pattern(NewStylePattern(bold, italic));
  // Family values added one after another form a preference list, with earlier ones preferred. The
  // requested name is skipped when it is empty or equals the substitute.
  FcPatternAddString(pattern.P, FC_FAMILY, reinterpret_cast<const FcChar8*>(substitute.c_str()));
  if (!requested.empty() && requested != substitute)
    FcPatternAddString(pattern.P, FC_FAMILY, reinterpret_cast<const FcChar8*>(requested.c_str()));
  FcPatternAddString(pattern.P, FC_FAMILY, reinterpret_cast<const FcChar8*>(kSans));
  FcPatternAddString(pattern.P, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
  std::optional<TFontFile> file = RunMatch(pattern.P, bold, italic, 0);
  // Only a failed match throws. The cache is filled only on success, so a later call tries again,
  // for example after fonts are installed.
  if (!file) throw EFontError("No font found for \"" + requested + "\"");
  cache.emplace(std::move(key), *file);
  return *file;
}

TFontFile MatchFontFile(const TFontDesc& font) { return MatchFontFile(font.Name, font.Bold(), font.Italic()); }

std::optional<TFontFile> MatchFallbackFontFile(char32_t codePoint, bool bold, bool italic) {
  auto& cache = FallbackCache();
  const std::tuple<char32_t, bool, bool> key{codePoint, bold, italic};
  if (auto it = cache.find(key); it != cache.end()) return it->second;

  // Stays empty until some family passes both the family-name check and the coverage check.
  std::optional<TFontFile> found;
  FcCharSet* charset = FcCharSetCreate();
  // This one-character set is used only by the generic search below, and is destroyed once both
  // searches are done.
  FcCharSetAddChar(charset, codePoint);
  if (IsCjkCodePoint(codePoint)) {
    // The CJK families by name first, so that Chinese text looks alike
    // whichever face happens to cover a character.
    for (const char* family : kCjkFallbacks) {
      TPattern pattern(NewStylePattern(bold, italic));
      FcPatternAddString(pattern.P, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
      FcPatternAddString(pattern.P, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
      found = RunMatch(pattern.P, bold, italic, codePoint);
      // Fontconfig may answer a family request with a different family, so only an exact
      // family-name match is accepted here; anything else moves on to the next name.
      if (found && found->Family == family) break;
      found.reset();
    }
  }
  // Reached for non-CJK code points, and for CJK ones that no listed family covers. Any installed
  // face whose character set holds the code point may then be chosen, with a Chinese language hint
  // for CJK.
  if (!found) {
    TPattern pattern(NewStylePattern(bold, italic));
    FcPatternAddCharSet(pattern.P, FC_CHARSET, charset);
    if (IsCjkCodePoint(codePoint))
      FcPatternAddString(pattern.P, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
    found = RunMatch(pattern.P, bold, italic, codePoint);
  }
  FcCharSetDestroy(charset);
  cache.emplace(key, found);
  return found;
}

// Goes through MatchFontFile and its cache, so it throws EFontError in the same case.
String ResolvedFontFamily(const TFontDesc& font) { return FromUtf8(MatchFontFile(font).Family); }

// The fontconfig configuration itself is kept; only the two result caches are emptied.
void ClearFontMatchCache() {
  MatchCache().clear();
  FallbackCache().clear();
}

}  // namespace qx
