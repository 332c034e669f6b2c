// Shaping: the faces that serve one font description (TFontSet: the matched
// face plus fallback faces for characters it lacks) and HarfBuzz shaping of
// UTF-16 text into positioned glyphs, split into runs by face.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/gfx/FontDesc.h"
#include "platform/gfx/GlyphCache.h"

namespace qx::detail {

// The faces for one font description, all at the same em size.
class TFontSet {
 public:
  explicit TFontSet(const TFontDesc& font);

  TFontFace& Primary() const { return *FPrimary; }
  // The primary face when it has the character, else the fallback face that
  // has it, else the primary face (which then shows its missing-glyph box).
  TFontFace& FaceFor(char32_t codePoint) const;
  const TFaceMetrics& Metrics() const { return FPrimary->Metrics(); }

 private:
  TFontFace* FPrimary = nullptr;
  bool FBold = false;
  bool FItalic = false;
};

// A glyph placed by the shaper; positions in 26.6 fixed point. Cluster is the
// index of the first UTF-16 unit of the text the glyph belongs to.
struct TShapedGlyph {
  TFontFace* Face = nullptr;
  uint32_t Glyph = 0;
  uint32_t Cluster = 0;
  int32_t XAdvance = 0;
  int32_t XOffset = 0;
  int32_t YOffset = 0;
};

struct TShapedText {
  std::vector<TShapedGlyph> Glyphs;  // in visual order
  // The advance (26.6) of every UTF-16 unit: a cluster's advance sits on its
  // first unit, the other units of the cluster have 0.
  std::vector<int32_t> UnitAdvance;
  int32_t Advance = 0;  // sum of all advances (26.6)
};

// Decodes the code point at text[i] (a surrogate pair counts as one) and
// says how many units it takes.
char32_t CodePointAt(std::u16string_view text, size_t i, size_t* units = nullptr);

TShapedText ShapeText(const TFontSet& fonts, std::u16string_view text);

}  // namespace qx::detail
