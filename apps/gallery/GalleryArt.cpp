// Pictures of the gallery, drawn pixel by pixel with smooth (anti-aliased) edges.
#include "GalleryArt.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

#include "platform/gfx/Bitmap32.h"
#include "resources/uQxSkinResManager.h"

namespace qx::gallery {

namespace {

struct TRgb {
  double R, G, B;
};

TRgb Mix(TRgb a, TRgb b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  return {a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t};
}

// 0 outside, 1 inside, a one-pixel ramp across the edge at distance d (negative inside).
double Coverage(double d) { return std::clamp(0.5 - d, 0.0, 1.0); }

TColor32 ToColor(TRgb c, double alpha = 1.0) {
  auto byte = [](double v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); };
  return Color32(byte(c.R), byte(c.G), byte(c.B), byte(alpha * 255));
}

// A pale morning landscape: sky, sun, two rows of hills and a lake.
void DrawLandscape(TBitmap32& b) {
  const int w = b.Width(), h = b.Height();
  const TRgb skyTop{168, 206, 240}, skyLow{250, 228, 214}, sun{255, 246, 222};
  const TRgb farHill{176, 204, 218}, nearHill{188, 222, 190}, lake{202, 226, 242};
  const double sunX = w * 0.72, sunY = h * 0.30, sunR = h * 0.09;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      TRgb c = Mix(skyTop, skyLow, double(y) / (h * 0.62));
      const double ds = std::hypot(x - sunX, y - sunY) - sunR;
      c = Mix(c, sun, Coverage(ds) + 0.35 * std::exp(-std::max(ds, 0.0) / (h * 0.08)));
      const double far = h * 0.56 + h * 0.05 * std::sin(x * 0.011 + 0.8) + h * 0.025 * std::sin(x * 0.031);
      c = Mix(c, farHill, Coverage(far - y));
      const double nearY = h * 0.70 + h * 0.06 * std::sin(x * 0.008 + 2.4) + h * 0.02 * std::sin(x * 0.027 + 1);
      c = Mix(c, Mix(nearHill, TRgb{150, 196, 160}, (y - nearY) / (h * 0.3)), Coverage(nearY - y));
      const double shore = h * 0.86 + h * 0.015 * std::sin(x * 0.02);
      c = Mix(c, Mix(lake, TRgb{176, 208, 232}, (y - shore) / (h * 0.14)), Coverage(shore - y));
      b.SetPixel(x, y, ToColor(c));
    }
  }
}

// Frame i of the ring: a light track with an accent arc of (i + 1) / n of a turn.
void DrawRing(TBitmap32& b, int frame, int frames, int size) {
  const TRgb track{222, 230, 239}, accent{36, 132, 224}, dot{84, 162, 238};
  const double cx = size / 2.0, cy = size / 2.0, radius = size * 0.36, half = size * 0.07;
  const double sweep = 2 * std::numbers::pi * (frame + 1) / frames;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double px = frame * size + x;
      const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      const double dist = std::hypot(dx, dy);
      const double ring = Coverage(std::abs(dist - radius) - half);
      double angle = std::atan2(dx, -dy);  // 0 at the top, clockwise
      if (angle < 0) angle += 2 * std::numbers::pi;
      const double onArc = std::clamp((sweep - angle) * radius + 0.5, 0.0, 1.0);
      const TRgb c = Mix(track, accent, onArc);
      const double centre = Coverage(dist - size * 0.12 * (0.5 + 0.5 * (frame + 1) / frames));
      const double alpha = std::max(ring, centre);
      const TRgb mixed = centre > ring ? dot : c;
      b.SetPixel(int(px), y, ToColor(mixed, alpha));
    }
  }
}

// A round button with a play triangle; frame 0 normal, 1 hot, 2 pressed.
void DrawPlay(TBitmap32& b, int frame, int size) {
  const TRgb faces[] = {{36, 132, 224}, {84, 162, 238}, {22, 100, 180}};
  const double r = size / 2.0 - 1.5, cx = size / 2.0, cy = size / 2.0 + (frame == 2 ? 0.5 : 0);
  // The triangle: a little right of centre so it looks centred.
  const double tx0 = cx - r * 0.28, tx1 = cx + r * 0.42, th = r * 0.42;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      const double disc = Coverage(std::hypot(px - cx, py - cy) - r);
      // Distance to the triangle's three edges (negative inside).
      const double left = tx0 - px;
      const double slope = th / (tx1 - tx0), norm = std::hypot(1.0, slope);
      const double upper = ((cy - th) + slope * (px - tx0) - py) / norm;
      const double lower = (py - (cy + th) + slope * (px - tx0)) / norm;
      const double tri = Coverage(std::max({left, upper, lower}));
      const TRgb c = Mix(faces[frame], TRgb{255, 255, 255}, tri);
      b.SetPixel(frame * size + x, y, ToColor(c, disc));
    }
  }
}

}  // namespace

void RegisterGalleryImages() {
  TQxSkinResManager* store = TQxSkinResManagerObj();
  if (store->IndexOfRes(kPictureID) < 0) {
    TBitmap32 picture(640, 480);
    DrawLandscape(picture);
    store->AddRes(picture, kPictureID, u"Gallery background picture");
  }
  if (store->IndexOfRes(kRingID) < 0) {
    TBitmap32 ring(kRingFrames * kRingSize, kRingSize);
    ring.Clear(0);
    for (int i = 0; i < kRingFrames; ++i) DrawRing(ring, i, kRingFrames, kRingSize);
    ring.SetDrawMode(dmBlend);
    store->AddRes(ring, kRingID, u"Gallery animate-button strip");
  }
  if (store->IndexOfRes(kPlayID) < 0) {
    TBitmap32 play(3 * kPlaySize, kPlaySize);
    play.Clear(0);
    for (int i = 0; i < 3; ++i) DrawPlay(play, i, kPlaySize);
    store->AddRes(play, kPlayID, u"Gallery image-button strip");
  }
}

}  // namespace qx::gallery
