#include "platform/gfx/Text.h"

#include <algorithm>
#include <climits>

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/Blend.h"

namespace qx {

namespace {

// Blends a w x h coverage mask whose top-left lies at (x0, y0), clipped.
void BlendCoverage(TBitmap32& bitmap, const TRect& clip, int x0, int y0, const uint8_t* coverage, int w, int h,
                   TColor32 color) {
  const int ys = std::max(y0, clip.Top);
  const int ye = std::min(y0 + h, clip.Bottom);
  const int xs = std::max(x0, clip.Left);
  const int xe = std::min(x0 + w, clip.Right);
  if (ys >= ye || xs >= xe) return;
  for (int y = ys; y < ye; ++y) {
    const uint8_t* row = coverage + size_t(y - y0) * size_t(w) + size_t(xs - x0);
    BlendColorMaskLine(color, row, bitmap.PixelPtr(xs, y), xe - xs, bitmap.CombineMode());
  }
}

// A solid band (underline, strike-out), clipped.
void FillBand(TBitmap32& bitmap, const TRect& clip, int x1, int y1, int x2, int y2, TColor32 color) {
  TRect band;
  if (!IntersectRect(band, TRect{x1, y1, x2, y2}, clip)) return;
  for (int y = band.Top; y < band.Bottom; ++y)
    BlendColorLine(color, bitmap.PixelPtr(band.Left, y), band.Width(), bitmap.CombineMode());
}

}  // namespace

TTextMetrics GetFontMetrics(const TFontDesc& font) {
  const detail::TFontSet fonts(font);
  const detail::TFaceMetrics& m = fonts.Metrics();
  TTextMetrics out;
  out.Height = m.Height;
  out.Ascent = m.Ascent;
  out.Descent = m.Descent;
  out.InternalLeading = std::max(0, m.Height - fonts.Primary().EmPixels());
  out.ExternalLeading = m.ExternalLeading;
  out.AveCharWidth = m.AveCharWidth;
  out.MaxCharWidth = m.MaxCharWidth;
  return out;
}

void PaintTextLayout(TBitmap32& bitmap, const TFontDesc& font, const TDrawTextLayout& layout, TColor32 color,
                     bool antialiased) {
  if (bitmap.Empty() || layout.Lines.empty()) return;
  TRect clip = bitmap.ClipRect();
  if (!(layout.Flags & DT_NOCLIP) && !IntersectRect(clip, clip, layout.ClipRect)) return;
  if (clip.IsEmpty()) return;
  detail::TrimGlyphCache();
  const detail::TFontSet fonts(font);
  const detail::TFaceMetrics& m = fonts.Metrics();
  const bool glyphs = !(layout.Flags & DT_PREFIXONLY);
  for (const TTextLine& line : layout.Lines) {
    const int baseline = line.Y + layout.Ascent;
    if (baseline - layout.LineHeight > clip.Bottom || baseline + layout.LineHeight < clip.Top) continue;
    if (glyphs) {
      for (const TLineGlyph& g : line.Glyphs) {
        const detail::TGlyphImage& image = g.Face->Glyph(g.Glyph, antialiased);
        if (image.Coverage.empty()) continue;
        const int x = line.X + ((g.X + 32) >> 6) + image.Left;
        const int y = baseline - ((g.Y + 32) >> 6) - image.Top;
        BlendCoverage(bitmap, clip, x, y, image.Coverage.data(), image.Width, image.Height, color);
      }
    }
    const int underlineTop = baseline + m.UnderlinePosition - (m.UnderlineThickness + 1) / 2;
    if (glyphs && font.Underline())
      FillBand(bitmap, clip, line.X, underlineTop, line.X + line.Width, underlineTop + m.UnderlineThickness, color);
    if (glyphs && font.StrikeOut()) {
      const int top = baseline - m.StrikeOutPosition;
      FillBand(bitmap, clip, line.X, top, line.X + line.Width, top + m.StrikeOutThickness, color);
    }
    if (line.PrefixX >= 0 && !(glyphs && font.Underline())) {
      const int x = line.X + line.PrefixX;
      FillBand(bitmap, clip, x, underlineTop, x + line.PrefixWidth, underlineTop + m.UnderlineThickness, color);
    }
  }
  bitmap.Changed();
}

int DrawText(TBitmap32& bitmap, const TFontDesc& font, const String& text, TRect& rect, unsigned flags,
             TColor32 color) {
  const TDrawTextLayout layout = LayoutText(font, text, rect, flags);
  if (layout.Flags & DT_CALCRECT) {
    rect = layout.Bounds;
    return layout.Result;
  }
  PaintTextLayout(bitmap, font, layout, color);
  return layout.Result;
}

int CalcTextRect(const TFontDesc& font, const String& text, TRect& rect, unsigned flags) {
  const TDrawTextLayout layout = LayoutText(font, text, rect, flags, true);
  rect = layout.Bounds;
  return layout.Result;
}

TSize TextExtent(const TFontDesc& font, const String& text) {
  TRect r;
  CalcTextRect(font, text, r, DT_SINGLELINE | DT_NOPREFIX);
  return TSize{r.Width(), r.Height()};
}

std::vector<int> TextCaretOffsets(const TFontDesc& font, const String& text) {
  String shaped = text;
  for (char16_t& c : shaped)
    if (c == u'\t') c = u' ';  // as TextExtent measures it
  const detail::TShapedText s = detail::ShapeText(detail::TFontSet(font), shaped);
  std::vector<bool> starts(text.size() + 1, false);
  for (const detail::TShapedGlyph& g : s.Glyphs)
    if (g.Cluster < text.size()) starts[g.Cluster] = true;
  std::vector<int> out(text.size() + 1, 0);
  int32_t x = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // A unit inside a cluster keeps the cluster's start.
    out[i] = starts[i] || i == 0 ? (x + 32) >> 6 : out[i - 1];
    x += s.UnitAdvance[i];
  }
  out[text.size()] = (x + 32) >> 6;
  for (size_t i = 1; i < out.size(); ++i) out[i] = std::max(out[i], out[i - 1]);
  return out;
}

void TextOut(TBitmap32& bitmap, const TFontDesc& font, int x, int y, const String& text, TColor32 color,
             bool antialiased) {
  const TRect rect{x, y, INT_MAX / 2, INT_MAX / 2};
  const TDrawTextLayout layout = LayoutText(font, text, rect, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
  PaintTextLayout(bitmap, font, layout, color, antialiased);
}

}  // namespace qx
