/*
 * Draws and measures text. PaintTextLayout blends each laid-out glyph's coverage mask, then the
 * underline, strike-out and prefix bands, into the bitmap, clipped to the bitmap's ClipRect and,
 * without DT_NOCLIP, to the layout's rectangle. DrawText and TextOut build a layout limited to the
 * visible area and paint it, while CalcTextRect, TextExtent and DT_CALCRECT only measure.
 * TTextRuler shapes one line piece by piece through ShapePieces and keeps the caret offset of
 * every UTF-16 unit as a 64-bit base per block plus 32-bit deltas, which FirstAtOrAfter and
 * IndexAt search.
 */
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
  // The mask's span clipped to the clip rectangle, in bitmap coordinates; an empty span means the
  // mask lies wholly outside.
  const int ys = std::max(y0, clip.Top);
  const int ye = std::min(y0 + h, clip.Bottom);
  const int xs = std::max(x0, clip.Left);
  const int xe = std::min(x0 + w, clip.Right);
  if (ys >= ye || xs >= xe) return;
  for (int y = ys; y < ye; ++y) {
    // Moves (y - y0) rows of w bytes into the mask, then skips the xs - x0 columns cut off on the
    // left.
    const uint8_t* row = coverage + size_t(y - y0) * size_t(w) + size_t(xs - x0);
    BlendColorMaskLine(color, row, bitmap.PixelPtr(xs, y), xe - xs, bitmap.CombineMode());
  }
}

// A solid band (underline, strike-out), clipped.
void FillBand(TBitmap32& bitmap, const TRect& clip, int64_t x1, int y1, int64_t x2, int y2, TColor32 color) {
  // Clamping to half the int range keeps the int conversion defined and lets Right - Left fit in
  // an int.
  x1 = std::clamp<int64_t>(x1, INT_MIN / 2, INT_MAX / 2);
  x2 = std::clamp<int64_t>(x2, INT_MIN / 2, INT_MAX / 2);
  TRect band;
  if (!IntersectRect(band, TRect{int(x1), y1, int(x2), y2}, clip)) return;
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
  // The part of the cell height beyond the em size, never negative.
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
  // Without DT_NOCLIP the clip narrows to the layout's rectangle; an empty intersection draws
  // nothing.
  if (!(layout.Flags & DT_NOCLIP) && !IntersectRect(clip, clip, layout.ClipRect)) return;
  if (clip.IsEmpty()) return;
  detail::TrimGlyphCache();
  const detail::TFontSet fonts(font);
  const detail::TFaceMetrics& m = fonts.Metrics();
  const bool glyphs = !(layout.Flags & DT_PREFIXONLY);
  // Glyphs whose pen lies this far outside the clip cannot reach into it.
  const int64_t reach = 8 * int64_t(std::max(layout.LineHeight, fonts.Primary().EmPixels())) + 64;
  for (const TTextLine& line : layout.Lines) {
    const int baseline = line.Y + layout.Ascent;
    // Skips a line whose baseline lies more than a line height outside the clip vertically.
    if (baseline - layout.LineHeight > clip.Bottom || baseline + layout.LineHeight < clip.Top) continue;
    if (glyphs) {
      for (const TLineGlyph& g : line.Glyphs) {
        // Rounds 26.6 to the nearest pixel, for example g.X = 100 (1.56 px) gives (100 + 32) >> 6
        // = 2.
        const int64_t pen = line.X + ((g.X + 32) >> 6);
        if (pen < clip.Left - reach || pen > clip.Right + reach) continue;
        const detail::TGlyphImage& image = g.Face->Glyph(g.Glyph, antialiased);
        if (image.Coverage.empty()) continue;
        const int x = int(pen) + image.Left;
        const int y = baseline - ((g.Y + 32) >> 6) - image.Top;
        BlendCoverage(bitmap, clip, x, y, image.Coverage.data(), image.Width, image.Height, color);
      }
    }
    const int64_t right = int64_t(line.X) + line.Width;
    // Centres the band on UnderlinePosition below the baseline, for example position 2 and
    // thickness 3 give top = baseline + 2 - 2, covering rows baseline to baseline + 2.
    const int underlineTop = baseline + m.UnderlinePosition - (m.UnderlineThickness + 1) / 2;
    if (glyphs && font.Underline())
      FillBand(bitmap, clip, line.X, underlineTop, right, underlineTop + m.UnderlineThickness, color);
    if (glyphs && font.StrikeOut()) {
      const int top = baseline - m.StrikeOutPosition;
      FillBand(bitmap, clip, line.X, top, right, top + m.StrikeOutThickness, color);
    }
    // The prefix mark is drawn only when the whole line is not already underlined, so its pixels
    // are not blended twice. With DT_PREFIXONLY it is the only thing drawn.
    if (line.PrefixX >= 0 && !(glyphs && font.Underline())) {
      const int64_t x = int64_t(line.X) + line.PrefixX;
      FillBand(bitmap, clip, x, underlineTop, x + line.PrefixWidth, underlineTop + m.UnderlineThickness, color);
    }
  }
  bitmap.Changed();
}

int DrawText(TBitmap32& bitmap, const TFontDesc& font, const String& text, TRect& rect, unsigned flags,
             TColor32 color) {
  // Tested on the effective flags, because a DT_TABSTOP tab size clears DT_CALCRECT.
  if (EffectiveTextFlags(flags) & DT_CALCRECT) {
    const TDrawTextLayout layout = detail::MeasureText(font, text, rect, flags);
    rect = layout.Bounds;
    return layout.Result;
  }
  const TDrawTextLayout layout = LayoutVisibleText(font, text, rect, flags, bitmap.ClipRect());
  PaintTextLayout(bitmap, font, layout, color);
  return layout.Result;
}

int CalcTextRect(const TFontDesc& font, const String& text, TRect& rect, unsigned flags) {
  const TDrawTextLayout layout = detail::MeasureText(font, text, rect, flags);
  rect = layout.Bounds;
  return layout.Result;
}

TSize TextExtent(const TFontDesc& font, const String& text) {
  TRect r;
  CalcTextRect(font, text, r, DT_SINGLELINE | DT_NOPREFIX);
  return TSize{r.Width(), r.Height()};
}

// --- TTextRuler

TTextRuler::TTextRuler(const TFontDesc& font, std::u16string_view text, int64_t maxWidth) {
  String spaced;
  std::u16string_view shaped = text;
  if (text.find(u'\t') != std::u16string_view::npos) {
    spaced.assign(text);
    std::replace(spaced.begin(), spaced.end(), u'\t', u' ');  // as TextExtent measures it
    shaped = spaced;
  }
  FBase.clear();
  FRelative.clear();
  // Starts a new 64-bit base at every kBlock-th unit and stores the offset relative to it,
  // saturated at INT32_MAX.
  auto push = [this](size_t index, int64_t offset) {
    if (index % kBlock == 0) FBase.push_back(offset);
    FRelative.push_back(int32_t(std::min<int64_t>(offset - FBase.back(), INT32_MAX)));
  };
  const detail::TFontSet fonts(font);
  int64_t x = 0;     // 26.6
  int64_t last = 0;  // the offset pushed last
  std::vector<bool> starts;
  detail::ShapePieces(fonts, shaped, 0, shaped.size(), [&](const detail::TShapedPiece& piece) {
    starts.assign(piece.End - piece.Start, false);
    for (const detail::TShapedGlyph& g : piece.Glyphs) starts[g.Cluster - piece.Start] = true;
    for (size_t i = piece.Start; i < piece.End; ++i) {
      // A unit inside a cluster keeps the cluster's start.
      if (starts[i - piece.Start] || i == 0) last = std::max(last, (x + 32) >> 6);
      push(i, last);
      x += piece.UnitAdvance[i - piece.Start];
    }
    FLength = piece.End;
    // Returning false stops shaping once the width passes maxWidth, so FLength ends at that piece.
    return ((x + 32) >> 6) <= maxWidth;
  });
  // The entry after the last unit is the line's width.
  push(FLength, std::max(last, (x + 32) >> 6));
}

size_t TTextRuler::FirstAtOrAfter(int64_t x) const {
  size_t lo = 0;
  // The result is FLength + 1 when every offset, including the width, is below x.
  size_t hi = FLength + 1;
  while (lo < hi) {
    const size_t mid = lo + (hi - lo) / 2;
    if (OffsetOf(mid) < x)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

size_t TTextRuler::IndexAt(int64_t x) const {
  const size_t after = FirstAtOrAfter(x);
  if (after == 0) return 0;
  size_t nearest = FLength;
  // Picks the nearer neighbour, with ties going left. With offsets 0, 10, 20 and x = 14, after =
  // 2, and 14 - 10 <= 20 - 14 gives 1. Beyond the width it gives Length().
  if (after <= FLength) nearest = x - OffsetOf(after - 1) <= OffsetOf(after) - x ? after - 1 : after;
  // Maps back to the smallest index with that offset, so a position inside a cluster returns the
  // cluster's start.
  return FirstAtOrAfter(OffsetOf(nearest));
}

std::vector<int> TextCaretOffsets(const TFontDesc& font, const String& text) {
  const TTextRuler ruler(font, text);
  std::vector<int> out(ruler.Length() + 1);
  for (size_t i = 0; i < out.size(); ++i) out[i] = int(std::min<int64_t>(ruler.OffsetOf(i), INT_MAX));
  return out;
}

void TextOut(TBitmap32& bitmap, const TFontDesc& font, int x, int y, const String& text, TColor32 color,
             bool antialiased) {
  // A rectangle reaching far right and down, so the single line is never cut and only the bitmap's
  // clip applies.
  const TRect rect{x, y, INT_MAX / 2, INT_MAX / 2};
  const TDrawTextLayout layout =
      LayoutVisibleText(font, text, rect, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP, bitmap.ClipRect());
  PaintTextLayout(bitmap, font, layout, color, antialiased);
}

}  // namespace qx
