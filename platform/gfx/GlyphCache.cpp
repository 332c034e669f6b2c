/*
 * Opens FreeType faces at a fixed pixel em size, derives whole-pixel metrics for them, and renders
 * glyphs into 8-bit coverage images kept in one process-wide cache. AcquireFontFace keeps each
 * face for the life of the process, keyed by file, index, synthetic style and em size. Each face
 * gets a serial number; the serial, the glyph index and the antialiasing flag together key the
 * glyph cache. Synthetic italic and bold are applied to the outline before rendering. The FreeType
 * library starts before the face table, so static destruction closes the faces first.
 */
#include "platform/gfx/GlyphCache.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include <hb-ft.h>
#include <hb.h>

#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>

namespace qx::detail {

namespace {

// Light hinting: crisp horizontal stems, whole-pixel advances, shapes kept.
constexpr FT_Int32 kLoadFlags = FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT;
// Monochrome hinting for one-bit output, chosen when antialiasing is off.
constexpr FT_Int32 kLoadFlagsMono = FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO;
// Slant of synthetic italics (about 12 degrees), 16.16.
constexpr FT_Fixed kItalicShear = 0x0366A;
// The cache is emptied when it grows past this many bytes of coverage.
constexpr size_t kGlyphCacheBudget = 8u << 20;

// Owns the FreeType library handle; failing to start it throws EFontError.
class TFreeType {
 public:
  TFreeType() {
    if (FT_Init_FreeType(&FLibrary) != 0) throw EFontError("Cannot start FreeType");
  }
  ~TFreeType() { FT_Done_FreeType(FLibrary); }
  TFreeType(const TFreeType&) = delete;
  TFreeType& operator=(const TFreeType&) = delete;
  FT_Library Library() const { return FLibrary; }

 private:
  FT_Library FLibrary = nullptr;
};

FT_Library Library() {
  static TFreeType freeType;
  return freeType.Library();
}

// Converts font units to pixels with rounding. Example: an underline 150 units thick in a
// 2048-unit em at 16 pixels gives lround(1.17) = 1. A units-per-em of zero gives 0.
int Scale(long units, int emPixels, int unitsPerEm) {
  return unitsPerEm > 0 ? int(std::lround(double(units) * emPixels / unitsPerEm)) : 0;
}

struct TGlyphKey {
  uint32_t Face = 0;
  uint32_t Glyph = 0;
  bool Antialiased = true;
  friend bool operator==(const TGlyphKey&, const TGlyphKey&) = default;
};

// Mixes the face serial with a multiplicative constant and shifts the glyph index left, so the
// antialiasing flag owns the low bit.
struct TGlyphKeyHash {
  size_t operator()(const TGlyphKey& k) const {
    return (size_t(k.Face) * 0x9E3779B1u) ^ (size_t(k.Glyph) << 1) ^ size_t(k.Antialiased);
  }
};

struct TGlyphCache {
  std::unordered_map<TGlyphKey, TGlyphImage, TGlyphKeyHash> Map;
  TGlyphCacheStats Stats;
};

TGlyphCache& Cache() {
  static TGlyphCache cache;
  return cache;
}

// Counts up from 1, so no face ever gets serial 0.
uint32_t NextSerial() {
  static uint32_t serial = 0;
  return ++serial;
}

}  // namespace

// An emPixels below 1 is raised to 1. If sizing fails, the face is closed before throwing, because
// the destructor does not run for a constructor that throws.
TFontFace::TFontFace(const TFontFile& file, int emPixels)
    : FFile(file), FEmPixels(std::max(1, emPixels)), FSerial(NextSerial()) {
  if (FT_New_Face(Library(), file.Path.c_str(), file.Index, &FFace) != 0)
    throw EFontError("Cannot open the font file " + file.Path);
  if (FT_Set_Pixel_Sizes(FFace, 0, FT_UInt(FEmPixels)) != 0) {
    FT_Done_Face(FFace);
    throw EFontError("Cannot size the font " + file.Path);
  }
  FHbFont = hb_ft_font_create_referenced(FFace);
  hb_ft_font_set_load_flags(FHbFont, kLoadFlags);

  const FT_Size_Metrics& sm = FFace->size->metrics;
  const int upem = FFace->units_per_EM;
  // Size metrics are 26.6 fixed point, and adding 32 then shifting by 6 rounds to whole pixels:
  // 700/64 = 10.9 gives (700 + 32) >> 6 = 11. The descender is negative, hence the sign.
  FMetrics.Ascent = int((sm.ascender + 32) >> 6);
  FMetrics.Descent = int((-sm.descender + 32) >> 6);
  FMetrics.Height = FMetrics.Ascent + FMetrics.Descent;
  // Leading is the part of the face's line spacing beyond ascent plus descent, and is never below
  // 0.
  FMetrics.ExternalLeading = std::max(0, int((sm.height + 32) >> 6) - FMetrics.Height);
  FMetrics.MaxCharWidth = int((sm.max_advance + 32) >> 6);
  FMetrics.UnderlineThickness = std::max(1, Scale(FFace->underline_thickness, FEmPixels, upem));
  // underline_position is negative below the baseline; negating it gives a downward distance of at
  // least 1 pixel.
  FMetrics.UnderlinePosition = std::max(1, Scale(-FFace->underline_position, FEmPixels, upem));
  FMetrics.StrikeOutThickness = FMetrics.UnderlineThickness;
  // Default strike-out values, kept when there is no usable OS/2 table or it gives no value.
  FMetrics.StrikeOutPosition = std::max(1, FMetrics.Ascent * 3 / 10);
  if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(FFace, FT_SFNT_OS2)); os2 && os2->version != 0xFFFF) {
    if (os2->yStrikeoutSize > 0) FMetrics.StrikeOutThickness = std::max(1, Scale(os2->yStrikeoutSize, FEmPixels, upem));
    if (os2->yStrikeoutPosition > 0) FMetrics.StrikeOutPosition = Scale(os2->yStrikeoutPosition, FEmPixels, upem);
    FMetrics.AveCharWidth = Scale(os2->xAvgCharWidth, FEmPixels, upem);
  }
  // A face without an OS/2 average width gets half the em size, at least 1.
  if (FMetrics.AveCharWidth <= 0) FMetrics.AveCharWidth = std::max(1, FEmPixels / 2);
  // FT_MulFix(units_per_EM, y_scale) is the em in 26.6 units, so at a 12-pixel em the strength is
  // 768 / 24 = 32, half a pixel.
  if (file.SyntheticBold) {
    // The strength FreeType's own emboldening uses: 1/24 em.
    FBoldAdvance = FT_Pos(FT_MulFix(FFace->units_per_EM, sm.y_scale) / 24);
  }
}

TFontFace::~TFontFace() {
  hb_font_destroy(FHbFont);
  FT_Done_Face(FFace);
}

bool TFontFace::HasChar(char32_t codePoint) const { return FT_Get_Char_Index(FFace, codePoint) != 0; }

// Uses the OS/2 Windows ascent and descent when present, otherwise ascender minus descender.
// Example: 2048 units per em, winAscent 1854 + winDescent 434 = 2288, and a cell of 16 gives
// lround(16 * 2048 / 2288) = 14.
int TFontFace::EmPixelsForCellHeight(int cellHeight) const {
  const TT_OS2* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(FFace, FT_SFNT_OS2));
  long cell = FFace->ascender - FFace->descender;
  if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0)
    cell = long(os2->usWinAscent) + long(os2->usWinDescent);
  if (cell <= 0) return cellHeight;
  return std::max(1, int(std::lround(double(cellHeight) * FFace->units_per_EM / cell)));
}

TGlyphImage TFontFace::Render(uint32_t glyph, bool antialiased) const {
  TGlyphImage out;
  // A glyph that fails to load or render gives an empty image, which Glyph caches like any other.
  if (FT_Load_Glyph(FFace, glyph, antialiased ? kLoadFlags : kLoadFlagsMono) != 0) return out;
  FT_GlyphSlot slot = FFace->glyph;
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    if (FFile.SyntheticItalic) {
      // Shears x in proportion to y, so points above the baseline lean right. The shear comes
      // first, and the emboldening below then works on the slanted outline.
      FT_Matrix shear{0x10000, kItalicShear, 0, 0x10000};
      FT_Outline_Transform(&slot->outline, &shear);
    }
    // The strength is FBoldAdvance horizontally and half of that vertically.
    if (FFile.SyntheticBold) FT_Outline_EmboldenXY(&slot->outline, FBoldAdvance, FBoldAdvance / 2);
  }
  if (FT_Render_Glyph(slot, antialiased ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0) return out;
  const FT_Bitmap& bm = slot->bitmap;
  out.Left = slot->bitmap_left;
  out.Top = slot->bitmap_top;
  out.Width = int(bm.width);
  out.Height = int(bm.rows);
  out.Coverage.assign(size_t(out.Width) * size_t(out.Height), 0);
  for (int y = 0; y < out.Height; ++y) {
    // pitch may be negative, hence the signed row offset.
    const unsigned char* src = bm.buffer + ptrdiff_t(y) * bm.pitch;
    uint8_t* dst = out.Coverage.data() + size_t(y) * size_t(out.Width);
    if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
      // One bit per pixel, most significant bit first, widened to 0 or 255.
      for (int x = 0; x < out.Width; ++x) dst[x] = (src[x >> 3] & (0x80 >> (x & 7))) ? 0xFF : 0;
    } else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
      // Other gray depths are stretched to 0..255: with 16 grays (levels 15), a value of 15
      // becomes 255. Other pixel modes leave the row at 0.
      const unsigned levels = bm.num_grays > 1 ? bm.num_grays - 1 : 255;
      for (int x = 0; x < out.Width; ++x) dst[x] = levels == 255 ? src[x] : uint8_t(src[x] * 255u / levels);
    }
  }
  return out;
}

const TGlyphImage& TFontFace::Glyph(uint32_t glyph, bool antialiased) {
  TGlyphCache& cache = Cache();
  // The serial identifies both the file and the em size, since each face is opened at one size.
  const TGlyphKey key{FSerial, glyph, antialiased};
  if (auto it = cache.Map.find(key); it != cache.Map.end()) {
    ++cache.Stats.Hits;
    return it->second;
  }
  ++cache.Stats.Misses;
  TGlyphImage image = Render(glyph, antialiased);
  // Bytes adds the coverage plus the image struct for each entry. Only ClearGlyphCache resets it,
  // while Hits and Misses keep counting.
  cache.Stats.Bytes += image.Coverage.size() + sizeof(TGlyphImage);
  auto [it, inserted] = cache.Map.emplace(key, std::move(image));
  cache.Stats.Glyphs = cache.Map.size();
  // References to unordered_map elements survive rehashing, so this one stays valid until the map
  // is cleared.
  return it->second;
}

TFontFace& AcquireFontFace(const TFontFile& file, int emPixels) {
  using TKey = std::tuple<std::string, int, bool, bool, int>;
  // FreeType starts first so that it is shut down after the faces.
  Library();
  static std::map<TKey, std::unique_ptr<TFontFace>> faces;
  TKey key{file.Path, file.Index, file.SyntheticBold, file.SyntheticItalic, emPixels};
  auto it = faces.find(key);
  // The face is built only when the key is new; if the constructor throws, the map is left
  // unchanged.
  if (it == faces.end()) it = faces.emplace(std::move(key), std::make_unique<TFontFace>(file, emPixels)).first;
  return *it->second;
}

TGlyphCacheStats GlyphCacheStats() { return Cache().Stats; }

// Once the byte count passes the 8 MiB budget, the whole cache is cleared, not only part of it.
void TrimGlyphCache() {
  if (Cache().Stats.Bytes > kGlyphCacheBudget) ClearGlyphCache();
}

void ClearGlyphCache() {
  TGlyphCache& cache = Cache();
  cache.Map.clear();
  cache.Stats.Glyphs = 0;
  cache.Stats.Bytes = 0;
}

}  // namespace qx::detail
