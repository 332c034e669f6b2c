#include "platform/gfx/Shaper.h"

#include <hb.h>

#include <algorithm>
#include <memory>

namespace qx::detail {

namespace {

// Spaces and combining marks stay in the run of the character before them,
// so a fallback face does not split words or separate a mark from its base.
bool FollowsPrevious(char32_t c) {
  if (c == u' ' || c == 0x00A0 || c == 0x200B || c == 0x200C || c == 0x200D || c == 0x3000) return true;
  const hb_unicode_general_category_t cat = hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
  return cat == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
         cat == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK || cat == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK;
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

void ShapeRun(TFontFace& face, std::u16string_view text, size_t start, size_t length, TShapedText& out) {
  hb_buffer_t* buffer = SharedBuffer();
  hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.data()), int(text.size()), unsigned(start),
                      int(length));
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(face.HbFont(), buffer, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
  for (unsigned i = 0; i < count; ++i) {
    TShapedGlyph g;
    g.Face = &face;
    g.Glyph = info[i].codepoint;
    g.Cluster = info[i].cluster;
    g.XAdvance = pos[i].x_advance;
    if (g.XAdvance > 0) g.XAdvance += face.BoldAdvance();
    g.XOffset = pos[i].x_offset;
    g.YOffset = pos[i].y_offset;
    if (g.Cluster < out.UnitAdvance.size()) out.UnitAdvance[g.Cluster] += g.XAdvance;
    out.Advance += g.XAdvance;
    out.Glyphs.push_back(g);
  }
}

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

char32_t CodePointAt(std::u16string_view text, size_t i, size_t* units) {
  const char16_t c = text[i];
  if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
    if (units) *units = 2;
    return 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
  }
  if (units) *units = 1;
  return c;
}

TShapedText ShapeText(const TFontSet& fonts, std::u16string_view text) {
  TShapedText out;
  out.UnitAdvance.assign(text.size(), 0);
  size_t runStart = 0;
  TFontFace* runFace = nullptr;
  size_t i = 0;
  while (i < text.size()) {
    size_t units = 1;
    const char32_t c = CodePointAt(text, i, &units);
    TFontFace* face = (runFace && FollowsPrevious(c) && runFace->HasChar(c)) ? runFace : &fonts.FaceFor(c);
    if (face != runFace) {
      if (runFace) ShapeRun(*runFace, text, runStart, i - runStart, out);
      runFace = face;
      runStart = i;
    }
    i += units;
  }
  if (runFace) ShapeRun(*runFace, text, runStart, text.size() - runStart, out);
  return out;
}

}  // namespace qx::detail
