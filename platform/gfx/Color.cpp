#include "platform/gfx/Color.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace qx {

namespace {

constexpr int kSysColorCount = 31;

// The stock desktop palette of the classic system (index = COLOR_* constant).
std::array<TColor, kSysColorCount> DefaultSysColors() {
  return {
      RGB(200, 200, 200),  // 0 scroll bar
      RGB(0, 0, 0),        // 1 desktop background
      RGB(153, 180, 209),  // 2 active caption
      RGB(191, 205, 219),  // 3 inactive caption
      RGB(240, 240, 240),  // 4 menu
      RGB(255, 255, 255),  // 5 window
      RGB(100, 100, 100),  // 6 window frame
      RGB(0, 0, 0),        // 7 menu text
      RGB(0, 0, 0),        // 8 window text
      RGB(0, 0, 0),        // 9 caption text
      RGB(180, 180, 180),  // 10 active border
      RGB(244, 247, 252),  // 11 inactive border
      RGB(171, 171, 171),  // 12 application work space
      RGB(0, 120, 215),    // 13 highlight
      RGB(255, 255, 255),  // 14 highlight text
      RGB(240, 240, 240),  // 15 button face
      RGB(160, 160, 160),  // 16 button shadow
      RGB(109, 109, 109),  // 17 grey text
      RGB(0, 0, 0),        // 18 button text
      RGB(0, 0, 0),        // 19 inactive caption text
      RGB(255, 255, 255),  // 20 button highlight
      RGB(105, 105, 105),  // 21 3D dark shadow
      RGB(227, 227, 227),  // 22 3D light
      RGB(0, 0, 0),        // 23 info text
      RGB(255, 255, 225),  // 24 info background
      RGB(0, 0, 0),        // 25 (unused)
      RGB(0, 102, 204),    // 26 hot light
      RGB(185, 209, 234),  // 27 gradient active caption
      RGB(215, 228, 242),  // 28 gradient inactive caption
      RGB(51, 153, 255),   // 29 menu highlight
      RGB(240, 240, 240),  // 30 menu bar
  };
}

std::array<TColor, kSysColorCount>& SysColors() {
  static std::array<TColor, kSysColorCount> table = DefaultSysColors();
  return table;
}

uint8_t ClampByte(double v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); }

}  // namespace

TColor GetSysColor(int index) {
  if (index < 0 || index >= kSysColorCount) return 0;
  return SysColors()[size_t(index)];
}

void SetSysColor(int index, TColor rgb) {
  if (index < 0 || index >= kSysColorCount) return;
  SysColors()[size_t(index)] = rgb & 0x00FFFFFF;
}

TColor ColorToRGB(TColor color) {
  if (color < 0) return GetSysColor(color & 0xFF);
  return color & 0x00FFFFFF;
}

TColor32 Color32(TColor color) {
  const TColor rgb = ColorToRGB(color);
  return Color32(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb), 0xFF);
}

TColor WinColor(TColor32 color) { return RGB(RedComponent(color), GreenComponent(color), BlueComponent(color)); }

uint8_t Intensity(TColor32 color) {
  return uint8_t((RedComponent(color) * 61u + GreenComponent(color) * 174u + BlueComponent(color) * 21u) >> 8);
}

TColor32 Gray32(uint8_t intensity, uint8_t alpha) { return Color32(intensity, intensity, intensity, alpha); }

// Hue runs once round the circle over 0..255 (red 0, green 85, blue 171);
// saturation and lightness are the usual HSL ones scaled to 0..255.
void RGBtoHSL(TColor32 rgb, uint8_t& h, uint8_t& s, uint8_t& l) {
  const int r = RedComponent(rgb);
  const int g = GreenComponent(rgb);
  const int b = BlueComponent(rgb);
  const int mx = std::max({r, g, b});
  const int mn = std::min({r, g, b});
  const int sum = mx + mn;
  l = uint8_t((sum + 1) / 2);
  if (mx == mn) {
    h = 0;
    s = 0;
    return;
  }
  const int delta = mx - mn;
  const int denom = sum <= 255 ? sum : 510 - sum;
  s = uint8_t(std::min(255, (delta * 255 + denom / 2) / denom));
  double hue;
  if (mx == r)
    hue = double(g - b) / delta;
  else if (mx == g)
    hue = 2.0 + double(b - r) / delta;
  else
    hue = 4.0 + double(r - g) / delta;
  hue *= 256.0 / 6.0;
  if (hue < 0) hue += 256.0;
  h = uint8_t(std::lround(hue) & 0xFF);
}

TColor32 HSLtoRGB(uint8_t h, uint8_t s, uint8_t l, uint8_t alpha) {
  if (s == 0) return Color32(l, l, l, alpha);
  const double L = l / 255.0;
  const double S = s / 255.0;
  const double q = L < 0.5 ? L * (1 + S) : L + S - L * S;
  const double p = 2 * L - q;
  auto channel = [&](double t) {
    t -= std::floor(t);
    double v;
    if (t < 1.0 / 6)
      v = p + (q - p) * 6 * t;
    else if (t < 0.5)
      v = q;
    else if (t < 2.0 / 3)
      v = p + (q - p) * (2.0 / 3 - t) * 6;
    else
      v = p;
    return ClampByte(v * 255.0);
  };
  const double H = h / 256.0;
  return Color32(channel(H + 1.0 / 3), channel(H), channel(H - 1.0 / 3), alpha);
}

}  // namespace qx
