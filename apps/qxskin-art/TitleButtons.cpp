// Buttons of the title strip (close, maximise, minimise, restore), the close
// button of dialogs and popups, and the small close button of tabs and tips.
#include "apps/qxskin-art/ArtFamilies.h"
#include "apps/qxskin-art/ArtStyle.h"

namespace qx::art {

using namespace palette;

namespace {

// The glyph area: the buttons hang one pixel above the window, so the
// visible part is rows 1 to 18; glyphs are 10 pixels, rows 5 to 14.
constexpr int GlyphTop = 5;
constexpr int GlyphSize = 10;

void SystemGlyph(TBitmap32& f, TSysGlyph glyph) {
  const int left = (f.Width() - GlyphSize) / 2;
  switch (glyph) {
    case TSysGlyph::Close: {
      const double cx = f.Width() / 2.0, cy = GlyphTop + 4.5;
      Cross(f, cx, cy, 4.5, OnTitle, 1.5);
      break;
    }
    case TSysGlyph::Maximize: Ring(f, Box(left, GlyphTop, GlyphSize, GlyphSize), {}, OnTitle); break;
    case TSysGlyph::Minimize: FillRect(f, left, GlyphTop + 5, GlyphSize, 1, OnTitle); break;
    case TSysGlyph::Restore: {
      // Front window 8 x 8 at the bottom left, the back one peeking out above
      // and to the right of it.
      Ring(f, Box(left, GlyphTop + 2, 8, 8), {}, OnTitle);
      const int bl = left + 2, br = left + 9, bt = GlyphTop, bb = GlyphTop + 7;
      FillRect(f, bl, bt, br - bl + 1, 1, OnTitle);      // top edge
      FillRect(f, br, bt, 1, bb - bt + 1, OnTitle);      // right edge
      FillRect(f, bl, bt, 1, 2, OnTitle);                // left stub above the front window
      FillRect(f, left + 8, bb, br - left - 8, 1, OnTitle);  // bottom stub right of it
      break;
    }
  }
}

}  // namespace

// Three frames (normal, hot, pressed) of 39 x 19 (close) or 28 x 19: white
// glyphs on the title strip; hot lifts the strip, pressed darkens it; the
// close button turns red.
void SystemButtonStrip(TBitmap32& b, TSysGlyph glyph) {
  PaintFrames(b, 3, false, [glyph](TBitmap32& f, int i) {
    const bool close = glyph == TSysGlyph::Close;
    if (i == 1) FillRect(f, 0, 0, f.Width(), f.Height(), close ? Danger : TitleHotVeil);
    if (i == 2) FillRect(f, 0, 0, f.Width(), f.Height(), close ? DangerPressed : TitlePressedVeil);
    SystemGlyph(f, glyph);
  });
}

// Three 18 x 18 frames (normal, hot, pressed) of the close button that
// message boxes and popup messages put in their title strip.
void TipsCloseStrip(TBitmap32& b) {
  PaintFrames(b, 3, false, [](TBitmap32& f, int i) {
    const double c = f.Width() / 2.0;
    if (i == 1) Disc(f, c, c, c, Danger);
    if (i == 2) Disc(f, c, c, c, DangerPressed);
    Cross(f, c, c, 3.5, OnTitle, 1.4);
  });
}

// Two 12 x 12 frames (normal, hot) of the close button on tabs and tips.
void MiniCloseStrip(TBitmap32& b) {
  PaintFrames(b, 2, false, [](TBitmap32& f, int i) {
    const double c = f.Width() / 2.0;
    if (i == 1) Disc(f, c, c, c, Danger);
    // Translucent dark: reads on light tabs and on the accent alike.
    Cross(f, c, c, 2.5, i == 1 ? OnAccent : Rgb(24, 32, 44, 150), 1.4);
  });
}

}  // namespace qx::art
