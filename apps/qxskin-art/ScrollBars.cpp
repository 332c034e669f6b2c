// Scroll bar pieces (thumbs, tracks, arrows), the toolbar's scroll buttons
// and the image slider's arrows.
#include "apps/qxskin-art/ArtFamilies.h"
#include "apps/qxskin-art/ArtStyle.h"

namespace qx::art {

using namespace palette;

// A thin pill thumb. The bar cuts it into three along its axis and stretches
// the middle, so the rounded ends stay inside the outer thirds (vertical
// 14 rows, horizontal 11 columns of which the last image column is not used).
void ScrollThumb(TBitmap32& b, bool vertical, TState state) {
  const TColor32 color = state == TState::Pressed ? ThumbDown : state == TState::Hot ? ThumbHot : Thumb;
  const TFloatRect r = vertical ? Box(2, 1, b.Width() - 4, b.Height() - 2) : Box(1, 2, b.Width() - 3, b.Height() - 4);
  FillRound(b, r, TCorners::All(3), color);
}

// The track: one faint tint, the same along the whole axis, so any cut and
// stretch of it looks alike.
void ScrollTrack(TBitmap32& b, bool /*vertical*/) { FillRect(b, 0, 0, b.Width(), b.Height(), Rgb(132, 144, 158, 44)); }

// Arrow buttons, shown only while the pointer is over the bar: a small crisp
// triangle; hot adds an accent tint, pressed fills with the accent.
void ScrollArrow(TBitmap32& b, TDir dir, TState state) {
  const int w = b.Width(), h = b.Height();
  if (state == TState::Hot) FillRound(b, Box(0, 0, w, h), TCorners::All(2), SetAlpha(Accent, 40));
  if (state == TState::Pressed) FillRound(b, Box(0, 0, w, h), TCorners::All(2), Accent);
  const TColor32 glyph = state == TState::Pressed ? OnAccent : state == TState::Hot ? Accent : GlyphMuted;
  const bool vertical = dir == TDir::Up || dir == TDir::Down;
  // Six pixels across, three deep, centred in the 10 x 9 (or 9 x 10) piece.
  if (vertical)
    PixelTriangle(b, (w - 6) / 2, (h - 3) / 2, dir, 6, 3, glyph);
  else
    PixelTriangle(b, (h - 6) / 2, (w - 3) / 2, dir, 6, 3, glyph);
}

// Four frames in the order normal, hot, pressed, disabled, side by side for
// the row buttons (30 x 29) and stacked for the column buttons (29 x 30);
// the forward buttons store them the other way round.
void BrowseButtonStrip(TBitmap32& b, TDir dir, bool reversed) {
  const bool vertical = dir == TDir::Up || dir == TDir::Down;
  PaintFrames(b, 4, vertical, [dir, reversed](TBitmap32& f, int i) {
    const int s = reversed ? 3 - i : i;
    const TColor32 face[] = {SetAlpha(Face, 240), FaceHot, FacePressed, SetAlpha(Face, 200)};
    const TColor32 edge[] = {Border, AccentBorder, BorderPressed, BorderDisabled};
    const TColor32 glyph[] = {Glyph, Accent, AccentPressed, GlyphDisabled};
    Panel(f, Box(1, 1, f.Width() - 2, f.Height() - 2), TCorners::All(metrics::Radius), face[s], edge[s]);
    Chevron(f, f.Width() / 2.0, f.Height() / 2.0, dir, 8, 4, glyph[s], metrics::Stroke);
  });
}

// Four 40 x 69 frames: left hot, right hot, left normal, right normal; a
// dark veil with a white chevron, over pictures.
void SlideArrowStrip(TBitmap32& b) {
  PaintFrames(b, 4, false, [](TBitmap32& f, int i) {
    const bool hot = i < 2, left = i % 2 == 0;
    FillRound(f, Box(6, 14, f.Width() - 12, f.Height() - 28), TCorners::All(metrics::PanelRadius),
              hot ? ScrimHot : Scrim);
    Chevron(f, f.Width() / 2.0, f.Height() / 2.0, left ? TDir::Left : TDir::Right, 14, 7, OnAccent, 2.5);
  });
}

}  // namespace qx::art
