// Shaping: the faces that serve one font description (TFontSet: the matched
// face plus fallback faces for characters it lacks) and HarfBuzz shaping of
// UTF-16 text into positioned glyphs, split into runs by face and, for long
// runs, into pieces of bounded size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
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
  int64_t Advance = 0;  // sum of all advances (26.6); 64 bits: long texts pass 2^31
};

// One piece of shaped text: the glyphs of text[Start, End) in visual order
// (clusters are indexes into the whole text), all from the run face Face.
struct TShapedPiece {
  size_t Start = 0;
  size_t End = 0;
  TFontFace* Face = nullptr;
  std::span<const TShapedGlyph> Glyphs;
  std::span<const int32_t> UnitAdvance;  // End - Start entries, as in TShapedText
  int64_t Advance = 0;
};

// Receives the pieces in text order; returns false to stop shaping.
using TPieceSink = std::function<bool(const TShapedPiece&)>;

// Runs longer than this many UTF-16 units are shaped in pieces.
inline constexpr size_t kShapePieceUnits = 4096;

// Shapes text[from, to) (the text around it is the shaping context) and hands
// it to `sink` piece by piece, so memory stays bounded however long the text
// is and a caller that needs only the start can stop early. A piece is a run
// of one face or part of one: long runs are cut where HarfBuzz reports that
// shaping the two sides apart gives the same glyphs, so the pieces put
// together equal the text shaped whole. `startFace` continues the run face of
// an earlier piece that ended at `from` (shaping resumed at a piece boundary
// then gives the same pieces as shaping straight through).
void ShapePieces(const TFontSet& fonts, std::u16string_view text, size_t from, size_t to, const TPieceSink& sink,
                 TFontFace* startFace = nullptr, size_t pieceUnits = kShapePieceUnits);

// The whole text shaped at once (for short texts; glyphs of every piece).
TShapedText ShapeText(const TFontSet& fonts, std::u16string_view text);

}  // namespace qx::detail
