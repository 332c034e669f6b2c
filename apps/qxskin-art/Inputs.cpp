// Edit buttons (spin, drop-down), the progress bar and slider thumb, and the
// small icons of the input controls.
#include "apps/qxskin-art/ArtFamilies.h"
#include "apps/qxskin-art/ArtStyle.h"

namespace qx::art {

using namespace palette;

namespace {

constexpr TColor32 IconGrey = Rgb(124, 134, 147);

}  // namespace

// The spin edit's buttons, 23 x 12 each, stacked at the edit's right inside
// its two-pixel border: up at row 1, down at row 13. A separator on the left,
// a chevron centred in the part that lies inside the border; the
// tints leave the border's inner ring free.
void SpinButton(TBitmap32& b, TDir dir, TState state) {
  const bool up = dir == TDir::Up;
  const int w = b.Width(), h = b.Height();
  const int fillTop = up ? 1 : 0, fillRows = h - 1;
  if (state == TState::Hot) FillRect(b, 1, fillTop, w - 2, fillRows, SetAlpha(Accent, 30));
  if (state == TState::Pressed) FillRect(b, 1, fillTop, w - 2, fillRows, SetAlpha(Accent, 64));
  FillRect(b, 0, up ? 3 : 0, 1, h - 3, Separator);
  const TColor32 glyph = state == TState::Pressed ? AccentPressed : state == TState::Hot ? Accent : Glyph;
  // Centred on the part inside the border: columns 1 to 21, rows 1 to 11
  // (up) or 0 to 10 (down).
  Chevron(b, w / 2.0, up ? 6.5 : 5.5, dir, 7, 3.5, glyph, metrics::Stroke);
}

// The combo boxes' drop arrow, 23 x 24 at the right inside the border.
void DropArrow(TBitmap32& b, bool hot) {
  const int w = b.Width(), h = b.Height();
  if (hot) FillRect(b, 1, 1, w - 2, h - 2, SetAlpha(Accent, 30));
  FillRect(b, 0, 4, 1, h - 8, Separator);
  Chevron(b, (1 + w - 1) / 2.0, h / 2.0, TDir::Down, 8, 4, hot ? Accent : Glyph, metrics::Stroke);
}

// The progress bar's track, resized to the bar's width with 34-pixel ends.
void ProgressTrack(TBitmap32& b) {
  Panel(b, Box(0, 0, b.Width(), b.Height()), TCorners::All(metrics::MenuRadius), Track, TrackBorder);
}

// The filled part: cut to the filled length keeping 6 pixels at each end.
void ProgressFill(TBitmap32& b) {
  FillRound(b, Box(0, 0, b.Width(), b.Height()), TCorners::All(metrics::MenuRadius), Accent);
}

// The colour slider's thumb, 12 x 21: a pointer whose tip overlaps the ramp.
void SliderThumb(TBitmap32& b) {
  const double r = b.Width() - 0.5, bottom = b.Height() - 0.5, mid = b.Width() / 2.0;
  const TArrayOfFloatPoint shape{{mid, 0.5}, {r, 6}, {r, bottom}, {0.5, bottom}, {0.5, 6}};
  Fill(b, shape, Field);
  Stroke(b, shape, Rgb(118, 130, 145), 1, true, esButt, jsMiter);
  FillRect(b, 4, 10, 1, 7, GlyphMuted);
  FillRect(b, 7, 10, 1, 7, GlyphMuted);
}

// One bullet of the password edit.
void PasswordBullet(TBitmap32& b) { Disc(b, b.Width() / 2.0, b.Height() / 2.0, b.Width() / 2.0, Rgb(52, 60, 72)); }

// The password edit's on-screen-keyboard button.
void KeyboardIcon(TBitmap32& b) {
  Ring(b, Box(1, 5, 18, 11), TCorners::All(2), IconGrey);
  for (int x = 3; x <= 15; x += 3) FillRect(b, x, 7, 2, 2, IconGrey);
  for (int x = 4; x <= 13; x += 3) FillRect(b, x, 10, 2, 2, IconGrey);
  FillRect(b, 6, 13, 8, 1, IconGrey);
}

// The search edit's magnifier.
void SearchIcon(TBitmap32& b) {
  Circle(b, 6.5, 6, 5, IconGrey, 1.5);
  Stroke(b, {{10.2, 9.7}, {13.8, 13.2}}, IconGrey, 2.2, false, esRound);
}

// The date-time picker's calendar button, 25 x 16; hot in the accent.
void CalendarIcon(TBitmap32& b, bool hot) {
  const TColor32 c = hot ? Accent : IconGrey;
  Ring(b, Box(6, 2, 13, 13), TCorners::All(2), c);
  FillRect(b, 7, 3, 11, 2, c);
  FillRect(b, 9, 1, 1, 3, c);
  FillRect(b, 15, 1, 1, 3, c);
  for (int x = 8; x <= 14; x += 3) FillRect(b, x, 7, 2, 2, c);
  for (int x = 8; x <= 11; x += 3) FillRect(b, x, 10, 2, 2, c);
}

// The icon button list's delete badge: grey, red when hot.
void CancelBadge(TBitmap32& b, bool hot) {
  const double c = b.Width() / 2.0;
  Disc(b, c, c, c - 1, hot ? Danger : Rgb(168, 177, 188));
  Cross(b, c, c, 3.5, OnAccent, 1.6);
}

// The expand box's title icons (white, on the coloured title): a chevron up
// while expanded (collapse), down while collapsed (expand).
void ExpandIcon(TBitmap32& b, bool expanded) {
  const double c = b.Width() / 2.0;
  Circle(b, c, c, c - 0.5, Rgb(255, 255, 255, 190), 1.2);
  Chevron(b, c, expanded ? c - 0.5 : c + 0.5, expanded ? TDir::Up : TDir::Down, 7, 3.5, OnAccent, 1.6);
}

// The size grip: six dots stepping down to the corner.
void SizeGripDots(TBitmap32& b) {
  const TColor32 c = Rgb(150, 160, 172);
  const int pts[][2] = {{6, 0}, {3, 3}, {6, 3}, {0, 6}, {3, 6}, {6, 6}};
  for (auto [x, y] : pts) FillRect(b, x, y, 2, 2, c);
}

}  // namespace qx::art
