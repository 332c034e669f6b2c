// Push buttons, flat buttons, the drop-down arrow part, edit and panel
// borders, page-control tabs and the colour tabs of the tab set.
#include "apps/qxskin-art/ArtFamilies.h"
#include "apps/qxskin-art/ArtStyle.h"

namespace qx::art {

using namespace palette;

namespace {

TFloatRect Whole(const TBitmap32& b) { return Box(0, 0, b.Width(), b.Height()); }

}  // namespace

// Five frames: normal, hot, pressed, disabled, and a fifth that no state asks
// for, drawn as the default-button look. Buttons stretch them by thirds
// (22 x 9 pixel corners), so the rounding stays well inside the corners and
// the middle third is the same in every column and every row.
void PushButtonStrip(TBitmap32& b) {
  PaintFrames(b, 5, false, [](TBitmap32& f, int i) {
    const TFloatRect r = Whole(f);
    const auto corners = TCorners::All(metrics::Radius);
    switch (i) {
      case 0: Panel(f, r, corners, Face, Border); break;
      case 1: Panel(f, r, corners, FaceHot, AccentBorder); break;
      case 2: Panel(f, r, corners, FacePressed, BorderPressed); break;
      case 3: Panel(f, r, corners, FaceDisabled, BorderDisabled); break;
      default:
        Panel(f, r, corners, Face, Accent);
        Ring(f, Box(1, 1, f.Width() - 2, f.Height() - 2), TCorners::All(metrics::Radius - 1), AccentSoft);
        break;
    }
  });
}

// Three frames (normal, hot, pressed) of a flat button: nothing until the
// pointer comes, then a light accent tint with an accent edge. Used for tool
// buttons, toolbar items and title-strip menu items, stretched by thirds.
void FlatButtonStrip(TBitmap32& b) {
  PaintFrames(b, 3, false, [](TBitmap32& f, int i) {
    if (i == 0) return;
    const TFloatRect r = Whole(f);
    const auto corners = TCorners::All(metrics::Radius);
    if (i == 1) Panel(f, r, corners, SetAlpha(Accent, 28), SetAlpha(Accent, 100));
    if (i == 2) Panel(f, r, corners, SetAlpha(Accent, 64), SetAlpha(Accent, 160));
  });
}

// Four frames of 15 x 32: normal, hot, pressed, and a disabled look no state
// asks for. A button shows the vertically centred middle (its height less 4),
// so the separator runs the full height and the arrow sits at the centre.
void DropdownMenuStrip(TBitmap32& b) {
  PaintFrames(b, 4, false, [](TBitmap32& f, int i) {
    const double cy = f.Height() / 2.0, cx = (1 + f.Width()) / 2.0;
    if (i == 1) FillRect(f, 1, 0, f.Width() - 1, f.Height(), SetAlpha(Accent, 30));
    if (i == 2) FillRect(f, 1, 0, f.Width() - 1, f.Height(), SetAlpha(Accent, 64));
    FillRect(f, 0, 2, 1, f.Height() - 4, i == 3 ? BorderDisabled : Separator);
    const TColor32 glyph[] = {Glyph, Accent, AccentPressed, GlyphDisabled};
    Chevron(f, cx, cy, TDir::Down, 7, 3.5, glyph[i], metrics::Stroke);
  });
}

// Edit and border-panel frames: opaque, stretched by thirds, and only the
// outer two-pixel ring reaches the screen; the inside is the edit's white.
void BorderFrame(TBitmap32& b, bool hot) {
  const int w = b.Width(), h = b.Height();
  b.FillRect(0, 0, w, h, Field);
  b.FrameRectS(0, 0, w, h, hot ? Accent : Border);
  if (hot) b.FrameRectS(1, 1, w - 1, h - 1, AccentSoft);
}

// A page-control tab, stretched by thirds (3-pixel sides, 8-pixel top and
// bottom): rounded top corners, no bottom edge, so the selected tab opens
// into its page. The selected tab is white with an accent bar on top.
void PageTab(TBitmap32& b, TState state) {
  // The outline runs one row below the bitmap: the bottom edge stays open.
  const TFloatRect r = Box(0, 0, b.Width(), b.Height() + 1);
  const auto corners = TCorners::Top(metrics::Radius);
  switch (state) {
    case TState::Pressed:
      Panel(b, r, corners, Field, Border);
      BandLayer(b, 0, 2, [&](TBitmap32& l) { FillRound(l, r, corners, Accent); });
      break;
    case TState::Hot: Panel(b, r, corners, FaceHot, AccentBorder); break;
    default: Panel(b, r, corners, Rgb(233, 237, 242), Border); break;
  }
}

// The opaque selected tab: square, white, side edges and the accent bar.
void SelectedTabOpaque(TBitmap32& b) {
  const int w = b.Width(), h = b.Height();
  b.FillRect(0, 0, w, h, Field);
  b.FillRect(0, 0, 1, h, Border);
  b.FillRect(w - 1, 0, w, h, Border);
  b.FillRect(0, 0, w, 2, Accent);
}

// Three frames of 120 x 40 (normal, hot, selected), resized to the tab size
// with every piece stretched and 40 x 13 corners: flat rounded-top tabs with
// a pixel of air at each side; the selected tab is the accent (white text).
void ColorTabsStrip(TBitmap32& b) {
  PaintFrames(b, 3, false, [](TBitmap32& f, int i) {
    const TColor32 fill[] = {Rgb(233, 237, 242), Rgb(246, 248, 251), Accent};
    FillRound(f, Box(1, 0, f.Width() - 2, f.Height()), TCorners::Top(6), fill[i]);
  });
}

}  // namespace qx::art
