// The rasteriser side of the text engine: FreeType faces opened at one pixel
// size (TFontFace, with their metrics and their HarfBuzz font) and the cache
// of grayscale glyph images keyed by face, size and glyph.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/FontMatch.h"

struct FT_FaceRec_;
struct hb_font_t;

namespace qx::detail {

// A rendered glyph: 8-bit coverage, Width bytes per row. Left is the offset
// of the first column from the pen position, Top the number of rows above the
// baseline (so row 0 lies at baseline - Top).
struct TGlyphImage {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  std::vector<uint8_t> Coverage;
};

// Whole-pixel metrics of a face at its size. Positions are measured from the
// baseline: underline downwards, strike-out upwards.
struct TFaceMetrics {
  int Ascent = 0;
  int Descent = 0;
  int Height = 0;  // Ascent + Descent: the line height
  int ExternalLeading = 0;
  int AveCharWidth = 0;
  int MaxCharWidth = 0;
  int UnderlinePosition = 1;
  int UnderlineThickness = 1;
  int StrikeOutPosition = 3;
  int StrikeOutThickness = 1;
};

// One font file opened at one em size in pixels, with the style the file
// lacks made up at rasterisation. Faces live as long as the process (see
// AcquireFontFace) and are only used from the user-interface thread.
class TFontFace {
 public:
  TFontFace(const TFontFile& file, int emPixels);
  ~TFontFace();
  TFontFace(const TFontFace&) = delete;
  TFontFace& operator=(const TFontFace&) = delete;

  const TFontFile& File() const { return FFile; }
  int EmPixels() const { return FEmPixels; }
  const TFaceMetrics& Metrics() const { return FMetrics; }
  // A number unique to this face among all faces ever opened (the glyph cache key).
  uint32_t Serial() const { return FSerial; }
  // The advance (26.6) that synthetic emboldening adds to every glyph.
  int32_t BoldAdvance() const { return FBoldAdvance; }
  bool HasChar(char32_t codePoint) const;
  hb_font_t* HbFont() const { return FHbFont; }
  // The em size that gives a line (ascent + descent) of `cellHeight` pixels.
  int EmPixelsForCellHeight(int cellHeight) const;

  // The glyph's image from the glyph cache, rendered on first use. The
  // reference stays valid until the next TrimGlyphCache().
  const TGlyphImage& Glyph(uint32_t glyph, bool antialiased);

 private:
  TGlyphImage Render(uint32_t glyph, bool antialiased) const;

  TFontFile FFile;
  int FEmPixels = 0;
  uint32_t FSerial = 0;
  FT_FaceRec_* FFace = nullptr;
  hb_font_t* FHbFont = nullptr;
  TFaceMetrics FMetrics;
  int32_t FBoldAdvance = 0;
};

// The face for a file at an em size, opened once and kept.
TFontFace& AcquireFontFace(const TFontFile& file, int emPixels);

// Glyph cache statistics (for tests and tuning).
struct TGlyphCacheStats {
  size_t Glyphs = 0;
  size_t Bytes = 0;
  size_t Hits = 0;
  size_t Misses = 0;
};
TGlyphCacheStats GlyphCacheStats();
// Empties the cache when it holds more than its budget; text drawing calls it
// before it starts, so glyph references never dangle while a text is drawn.
void TrimGlyphCache();
// Empties it unconditionally.
void ClearGlyphCache();

}  // namespace qx::detail
