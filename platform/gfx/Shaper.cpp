#include "platform/gfx/Shaper.h"

#include <hb.h>

#include <algorithm>
#include <climits>
#include <memory>

#include "platform/gfx/Unicode.h"

namespace qx::detail {

namespace {

bool IsMark(char32_t c) {
  const hb_unicode_general_category_t cat = hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
  return cat == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
         cat == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK || cat == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK;
}

// Spaces and combining marks stay in the run of the character before them,
// so a fallback face does not split words or separate a mark from its base.
bool FollowsPrevious(char32_t c) {
  if (c == u' ' || c == 0x00A0 || c == 0x200B || c == 0x200C || c == 0x200D || c == 0x3000) return true;
  return IsMark(c);
}

struct TBufferDeleter {
  void operator()(hb_buffer_t* b) const { hb_buffer_destroy(b); }
};

hb_buffer_t* SharedBuffer() {
  static std::unique_ptr<hb_buffer_t, TBufferDeleter> buffer(hb_buffer_create());
  hb_buffer_clear_contents(buffer.get());
  return buffer.get();
}

// Larger sizes are drawn at this em size (a glyph image stays a few megabytes).
constexpr int kMaxEmPixels = 2048;

int EmPixels(const TFontDesc& font, const TFontFile& file) {
  if (font.Height > 0) {
    const int cell = std::min(font.Height, kMaxEmPixels);
    return std::clamp(AcquireFontFace(file, cell).EmPixelsForCellHeight(cell), 1, kMaxEmPixels);
  }
  if (font.Height < 0) return int(std::min<int64_t>(-int64_t(font.Height), kMaxEmPixels));
  return 11;  // height 0: the default user-interface size
}

// HarfBuzz keeps five code points of context on either side of an item; this
// many units always hold them.
constexpr size_t kContextUnits = 16;
// A long run is cut at least this far before the end of what was shaped, so
// the glyphs kept do not depend on where that shaping stopped.
constexpr size_t kCutMargin = 64;

// Shapes the pieces of one call of ShapePieces; owns the scratch buffers, so
// a sink may shape other text meanwhile.
class TPieceShaper {
 public:
  TPieceShaper(std::u16string_view text, const TPieceSink& sink) : FText(text), FSink(sink) {}

  // Shapes text[start, end) as one piece.
  bool Whole(TFontFace& face, size_t start, size_t end) {
    Shape(face, start, end);
    return Emit(face, start, end);
  }

  // Shapes text[start, end) of a run that goes on, and hands on the part
  // before the last place where it may be cut; `cut` gets that place.
  bool Partial(TFontFace& face, size_t start, size_t end, size_t& cut) {
    Shape(face, start, end);
    const size_t limit = end - kCutMargin;
    size_t best = 0;
    // Glyphs of one cluster are neighbours (clusters are monotonic in either direction).
    for (size_t g = 0; g < FGlyphs.size();) {
      const size_t cluster = FGlyphs[g].Cluster;
      bool safe = true;
      size_t k = g;
      for (; k < FGlyphs.size() && FGlyphs[k].Cluster == cluster; ++k) safe = safe && !FUnsafe[k];
      if (safe && cluster > start && cluster <= limit) best = std::max(best, cluster);
      g = k;
    }
    if (best > start) {
      cut = best;
      return Emit(face, start, cut);
    }
    // Nowhere safe (one endless cluster, say): cut at a code point that is not
    // a mark, and shape the part before on its own.
    cut = limit;
    for (int back = 0; back < 32 && cut > start + 1 && IsMark(CodePointAt(FText, cut)); ++back) --cut;
    if (IsLowSurrogate(FText[cut]) && IsHighSurrogate(FText[cut - 1]) && cut > start + 1) --cut;
    return Whole(face, start, cut);
  }

 private:
  void Shape(TFontFace& face, size_t start, size_t end) {
    hb_buffer_t* buffer = SharedBuffer();
    const size_t ctxStart = start > kContextUnits ? start - kContextUnits : 0;
    const size_t ctxEnd = std::min(FText.size(), end + kContextUnits);
    hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(FText.data() + ctxStart), int(ctxEnd - ctxStart),
                        unsigned(start - ctxStart), int(end - start));
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(face.HbFont(), buffer, nullptr, 0);
    unsigned count = 0;
    hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
    FGlyphs.clear();
    FUnsafe.clear();
    for (unsigned i = 0; i < count; ++i) {
      TShapedGlyph g;
      g.Face = &face;
      g.Glyph = info[i].codepoint;
      g.Cluster = uint32_t(info[i].cluster + ctxStart);
      g.XAdvance = pos[i].x_advance;
      if (g.XAdvance > 0) g.XAdvance += face.BoldAdvance();
      g.XOffset = pos[i].x_offset;
      g.YOffset = pos[i].y_offset;
      FGlyphs.push_back(g);
      FUnsafe.push_back((hb_glyph_info_get_glyph_flags(&info[i]) & HB_GLYPH_FLAG_UNSAFE_TO_BREAK) != 0);
    }
  }

  // Hands on the shaped glyphs of text[start, end).
  bool Emit(TFontFace& face, size_t start, size_t end) {
    // After a cut only the glyphs before it are kept.
    std::erase_if(FGlyphs, [end](const TShapedGlyph& g) { return g.Cluster >= end; });
    FUnits.assign(end - start, 0);
    int64_t advance = 0;
    for (const TShapedGlyph& g : FGlyphs) {
      int32_t& unit = FUnits[g.Cluster - start];
      unit = int32_t(std::clamp<int64_t>(int64_t(unit) + g.XAdvance, INT32_MIN, INT32_MAX));
      advance += g.XAdvance;
    }
    TShapedPiece piece;
    piece.Start = start;
    piece.End = end;
    piece.Face = &face;
    piece.Glyphs = FGlyphs;
    piece.UnitAdvance = FUnits;
    piece.Advance = advance;
    return FSink(piece);
  }

  std::u16string_view FText;
  const TPieceSink& FSink;
  std::vector<TShapedGlyph> FGlyphs;
  std::vector<bool> FUnsafe;
  std::vector<int32_t> FUnits;
};

}  // namespace

TFontSet::TFontSet(const TFontDesc& font) : FBold(font.Bold()), FItalic(font.Italic()) {
  const TFontFile file = MatchFontFile(font);
  FPrimary = &AcquireFontFace(file, EmPixels(font, file));
}

TFontFace& TFontSet::FaceFor(char32_t codePoint) const {
  if (FPrimary->HasChar(codePoint)) return *FPrimary;
  if (auto fallback = MatchFallbackFontFile(codePoint, FBold, FItalic))
    return AcquireFontFace(*fallback, FPrimary->EmPixels());
  return *FPrimary;
}

void ShapePieces(const TFontSet& fonts, std::u16string_view text, size_t from, size_t to, const TPieceSink& sink,
                 TFontFace* startFace, size_t pieceUnits) {
  to = std::min({to, text.size(), size_t(UINT32_MAX)});  // clusters are 32-bit
  if (from >= to) return;
  const std::u16string_view range = text.substr(0, to);  // no code point reaches past `to`
  TPieceShaper shaper(text, sink);
  pieceUnits = std::max<size_t>(pieceUnits, kCutMargin);
  size_t runStart = from;
  TFontFace* runFace = startFace;
  size_t i = from;
  while (i < to) {
    size_t units = 1;
    const char32_t c = CodePointAt(range, i, &units);
    TFontFace* face = (runFace && FollowsPrevious(c) && runFace->HasChar(c)) ? runFace : &fonts.FaceFor(c);
    if (face != runFace) {
      if (runFace && i > runStart && !shaper.Whole(*runFace, runStart, i)) return;
      runFace = face;
      runStart = i;
    } else if (i - runStart >= pieceUnits + kCutMargin) {
      // A long run: hand on what is gathered up to a safe cut.
      size_t cut = runStart;
      if (!shaper.Partial(*runFace, runStart, i, cut)) return;
      runStart = cut;
    }
    i += units;
  }
  if (runFace && to > runStart) shaper.Whole(*runFace, runStart, to);
}

TShapedText ShapeText(const TFontSet& fonts, std::u16string_view text) {
  TShapedText out;
  out.UnitAdvance.assign(text.size(), 0);
  ShapePieces(fonts, text, 0, text.size(), [&out](const TShapedPiece& piece) {
    out.Glyphs.insert(out.Glyphs.end(), piece.Glyphs.begin(), piece.Glyphs.end());
    std::copy(piece.UnitAdvance.begin(), piece.UnitAdvance.end(), out.UnitAdvance.begin() + ptrdiff_t(piece.Start));
    out.Advance += piece.Advance;
    return true;
  });
  return out;
}

}  // namespace qx::detail
