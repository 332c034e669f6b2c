// Check boxes, radio boxes, the switch and the edit's small check box.
#include "apps/qxskin-art/ArtFamilies.h"
#include "apps/qxskin-art/ArtStyle.h"

namespace qx::art {

using namespace palette;

namespace {

constexpr TColor32 BoxBorder = Rgb(156, 168, 182);

// A square box of `size` at (pos, pos) with its check mark when checked.
void DrawBox(TBitmap32& f, double pos, double size, bool checked, bool hot) {
  const TFloatRect r = Box(pos, pos, size, size);
  const auto corners = TCorners::All(metrics::Radius);
  if (checked) {
    FillRound(f, r, corners, hot ? AccentHot : Accent);
    const double c = pos + size / 2;
    CheckMark(f, c, c, size * 0.62, OnAccent, size > 13 ? 1.9 : 1.7);
  } else {
    Panel(f, r, corners, hot ? Rgb(244, 249, 255) : Field, hot ? Accent : BoxBorder);
  }
}

void Radio(TBitmap32& f, bool checked, bool hot) {
  const double c = f.Width() / 2.0, r = c - 1;
  if (checked) {
    Disc(f, c, c, r, hot ? AccentHot : Accent);
    Disc(f, c, c, 2.75, OnAccent);
  } else {
    Disc(f, c, c, r, hot ? Rgb(244, 249, 255) : Field);
    Circle(f, c, c, r, hot ? Accent : BoxBorder);
  }
}

}  // namespace

// Four 17 x 17 frames: unchecked, unchecked hot, checked, checked hot.
void CheckBoxStrip(TBitmap32& b) {
  PaintFrames(b, 4, false, [](TBitmap32& f, int i) { DrawBox(f, 1, f.Width() - 2, i >= 2, i % 2 == 1); });
}

// Four 17 x 17 frames: unchecked, checked, checked hot, unchecked hot.
void RadioStrip(TBitmap32& b) {
  PaintFrames(b, 4, false, [](TBitmap32& f, int i) { Radio(f, i == 1 || i == 2, i >= 2); });
}

// Three 34 x 17 frames (normal, hot, pressed) of one switch position: a pill
// track, the accent when on, with a white knob at the matching end.
void SwitchStrip(TBitmap32& b, bool on) {
  PaintFrames(b, 3, false, [on](TBitmap32& f, int i) {
    const TColor32 onTrack[] = {Accent, AccentHot, AccentPressed};
    const TColor32 offTrack[] = {Rgb(190, 199, 210), Rgb(158, 188, 226), Rgb(148, 162, 179)};
    const double h = f.Height() - 2;
    FillRound(f, Box(1, 1, f.Width() - 2, h), TCorners::All(h / 2), on ? onTrack[i] : offTrack[i]);
    const double cy = f.Height() / 2.0;
    const double cx = on ? f.Width() - cy : cy;
    Disc(f, cx, cy, cy - 3, OnAccent);
  });
}

// The edit's 15 x 15 check box, one image per state.
void EditCheckBox(TBitmap32& b, bool checked, bool hot) { DrawBox(b, 1, b.Width() - 2, checked, hot); }

}  // namespace qx::art
