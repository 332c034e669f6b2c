// Menu pieces, message-box icons, the floating panel of the alpha form and
// the soft shadow of the layered form border.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "apps/qxskin-art/ArtFamilies.h"
#include "apps/qxskin-art/ArtStyle.h"

namespace qx::art {

using namespace palette;

// The menu window's picture, stretched with every piece scaled and 60 x 19
// corners kept: a white sheet with a thin edge (the menu keeps a 6-pixel
// padding inside it).
void MenuBackground(TBitmap32& b) {
  Panel(b, Box(0, 0, b.Width(), b.Height()), TCorners::All(metrics::MenuRadius), Field, Rgb(190, 199, 210));
}

// Under the selected item (white caption), stretched by thirds.
void MenuHighlight(TBitmap32& b) {
  FillRound(b, Box(0, 0, b.Width(), b.Height()), TCorners::All(metrics::Radius), Accent);
}

// Three 7 x 11 frames: normal, hot (on the highlight), disabled.
void MenuSubArrowStrip(TBitmap32& b) {
  PaintFrames(b, 3, false, [](TBitmap32& f, int i) {
    const TColor32 glyph[] = {Glyph, OnAccent, GlyphDisabled};
    Chevron(f, f.Width() / 2.0, f.Height() / 2.0, TDir::Right, 7, 3.5, glyph[i], metrics::Stroke);
  });
}

// Three 20 x 20 frames: normal, hot (on the highlight), disabled.
void MenuMarkStrip(TBitmap32& b, bool radio) {
  PaintFrames(b, 3, false, [radio](TBitmap32& f, int i) {
    const TColor32 mark[] = {Accent, OnAccent, GlyphDisabled};
    const double c = f.Width() / 2.0;
    if (radio)
      Disc(f, c, c, 3.5, mark[i]);
    else
      CheckMark(f, c, c, 11, mark[i], 1.8);
  });
}

namespace {

// The exclamation and information strokes: a stem from y0 to y1 and a dot.
void Stem(TBitmap32& b, double x, double y0, double y1, double dotY) {
  Stroke(b, {{x, y0}, {x, y1}}, OnAccent, 3.6, false, esRound);
  Disc(b, x, dotY, 2.3, OnAccent);
}

}  // namespace

// 40 x 40 icons: a coloured disc (a rounded triangle for the warning) with a
// white sign.
void MessageIcon(TBitmap32& b, TMsgIcon icon) {
  const double c = b.Width() / 2.0, r = c - 2;
  switch (icon) {
    case TMsgIcon::Error:
      Disc(b, c, c, r, Danger);
      Cross(b, c, c, 6.5, OnAccent, 3.4);
      break;
    case TMsgIcon::Warning: {
      const TArrayOfFloatPoint tri{{c, 5}, {b.Width() - 4.0, b.Height() - 6.0}, {4.0, b.Height() - 6.0}};
      Fill(b, tri, Warning);
      Stroke(b, tri, Warning, 4, true, esRound, jsRound);
      Stem(b, c, 15, 24.5, 29.5);
      break;
    }
    case TMsgIcon::Info:
      Disc(b, c, c, r, Accent);
      Disc(b, c, 12.5, 2.4, OnAccent);
      Stroke(b, {{c, 18.5}, {c, 28.5}}, OnAccent, 3.6, false, esRound);
      break;
    case TMsgIcon::OK:
      Disc(b, c, c, r, Success);
      CheckMark(b, c, c + 0.5, 21, OnAccent, 3.4);
      break;
    case TMsgIcon::Question: {
      Disc(b, c, c, r, Question);
      TArrayOfFloatPoint q;
      const double qx = c, qy = 15.5, qr = 5.5;
      for (int a = 200; a <= 400; a += 10) {
        const double t = a * std::numbers::pi / 180;
        q.push_back({qx + qr * std::cos(t), qy + qr * std::sin(t)});
      }
      q.push_back({c, 22.5});
      q.push_back({c, 24});
      Stroke(b, q, OnAccent, 3.4, false, esRound, jsRound);
      Disc(b, c, 29.5, 2.3, OnAccent);
      break;
    }
  }
}

// The alpha form's whole surface, stretched by thirds (20 x 44 corners, the
// top and bottom edges repeat): a small window with a title band in the
// title colour, so the white title-strip buttons read on it.
void FloatingPanel(TBitmap32& b) {
  const TFloatRect r = Box(0, 0, b.Width(), b.Height());
  const auto corners = TCorners::All(metrics::PanelRadius);
  FillRound(b, r, corners, Rgb(246, 248, 250, 250));
  BandLayer(b, 0, 27, [&](TBitmap32& l) { FillRound(l, r, corners, Title); });
  Ring(b, r, corners, Rgb(20, 44, 70, 90));
}

// The layered border's picture: stretched by thirds around the form with the
// form's edge 8 pixels in; the shadow fades out over those 8 pixels and stays
// at its full strength under the form (which covers it).
void FormShadow(TBitmap32& b) {
  const int spread = metrics::ShadowSpread;
  const double left = spread, top = spread, right = b.Width() - spread, bottom = b.Height() - spread;
  const double radius = 4;
  for (int y = 0; y < b.Height(); ++y) {
    for (int x = 0; x < b.Width(); ++x) {
      // Distance from the pixel centre to the rounded rectangle of the form.
      const double px = x + 0.5, py = y + 0.5;
      const double dx = std::max({left + radius - px, 0.0, px - (right - radius)});
      const double dy = std::max({top + radius - py, 0.0, py - (bottom - radius)});
      const double d = std::max(0.0, std::hypot(dx, dy) - radius);
      const double t = std::clamp(d / spread, 0.0, 1.0);
      const double strength = std::pow(1 - t, 2.2);
      const auto alpha = uint8_t(std::lround(metrics::ShadowAlpha * strength));
      b.SetPixel(x, y, SetAlpha(Shadow, alpha));
    }
  }
}

}  // namespace qx::art
