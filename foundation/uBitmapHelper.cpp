// Hue/saturation/brightness adjustment and the edge fading of pictures.
#include "foundation/uBitmapHelper.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/uQxGR32Lib.h"

namespace qx {

namespace {

int ClampByte(int v) { return std::clamp(v, 0, 255); }

// Hue and saturation of one pixel (integer arithmetic, divisions truncate).
void AdjustHueSaturation(int& R, int& G, int& B, int hue, int s) {
  // mx, mn and md are the largest, smallest and middle channels. L is the lightness and S is the
  // saturation, both on 0..255. Example: (200, 100, 50) gives mx 200, mn 50, md 100, L 125, and S
  // = 150 * 255 / 250 = 153.
  int mx = std::max({R, G, B});
  int mn = std::min({R, G, B});
  if (mx == mn) return;  // grey: no hue to turn, no saturation to change
  // The middle channel is whatever is left after removing the largest and smallest from the sum.
  int md = R + G + B - mx - mn;
  const int L = (mx + mn) / 2;
  const int S = mx + mn > 255 ? (mx - mn) * 255 / (510 - mx - mn) : (mx - mn) * 255 / (mx + mn);
  if (hue != 0) {
    int h;
    // The hue in degrees is measured from the largest channel. In the example above, red is
    // largest, so h = (100 - 50) * 60 / 150 = 20.
    if (R == mx)
      h = (G - B) * 60 / (mx - mn);
    else if (G == mx)
      h = (B - R) * 60 / (mx - mn) + 120;
    else
      h = (R - G) * 60 / (mx - mn) + 240;
    // The hue is wrapped back into 0..360 once. With Hue 100, the example's h becomes 120.
    h += hue;
    if (h < 0)
      h += 360;
    else if (h > 360)
      h -= 360;
    // For the example, h = 120 gives sector 2 and f = 0, so e = (0 + 30) / 60 = 0. The S step then
    // pulls e toward 128: e = 0 - 102 * (0 - 128) / 255 = 51.
    const int sector = (h / 60) % 6;
    int f = h % 60;
    if (sector % 2 == 1) f = 60 - f;
    int e = (f * 255 + 30) / 60;
    e = e - (255 - S) * (e - 128) / 255;
    // The new middle channel is shifted by how far L is from 128. In the example, d = -3, so md =
    // 51 * -3 / 128 + 51 = 50.
    const int d = L - 128;
    if (d > 0)
      md = (d * (255 - e) + 64) / 128 + e;
    else if (d < 0)
      md = e * d / 128 + e;
    else
      md = e;
    md = ClampByte(md);
    // The swaps place the three values by sector. In the example, (200, 50, 50) in sector 2
    // becomes R 50, G 200, B 50.
    switch (sector) {
      case 1: std::swap(mx, md); break;
      case 2: std::swap(mx, mn); std::swap(md, mn); break;
      case 3: std::swap(mx, mn); break;
      case 4: std::swap(mx, md); std::swap(md, mn); break;
      case 5: std::swap(md, mn); break;
      default: break;
    }
    R = mx;
    G = md;
    B = mn;
  }
  if (s != 0) {
    // A positive s is turned into a gain that grows as the pixel's own saturation gets lower. With
    // s 127 and S 153, t stays 153, so s = 65025 / 153 - 255 = 170.
    if (s > 0) {
      int t = S;
      if (s + t < 255) t = 255 - s;
      s = 65025 / t - 255;
    }
    // Each channel moves away from L by s / 255 of its distance when s is positive, and toward L
    // when s is negative.
    R = ClampByte(R + s * (R - L) / 255);
    G = ClampByte(G + s * (G - L) / 255);
    B = ClampByte(B + s * (B - L) / 255);
  }
}

// A positive b moves the channel toward 255 by b / 255 of the remaining gap; a negative b moves it
// toward 0. For example, c 100 with b 127 gives 127 * 155 / 255 + 100 = 177.
int Brighten(int c, int b) {
  if (b > 0) return ClampByte(b * (255 - c) / 255 + c);
  if (b < 0) return ClampByte(b * c / 255 + c);
  return c;
}

void AdjustBrightness(int& R, int& G, int& B, int b) {
  R = Brighten(R, b);
  G = Brighten(G, b);
  B = Brighten(B, b);
}

}  // namespace

void HSBAdjustPixel(uint8_t& R, uint8_t& G, uint8_t& B, int Hue, int Saturation, int Brightness) {
  // Percentages are mapped onto 0..255, so 50 becomes 127 and -100 becomes -255.
  const int s = Saturation * 255 / 100;
  const int b = Brightness * 255 / 100;
  int r = R, g = G, bl = B;
  // When saturation is raised and brightness changes too, brightness is applied before hue and
  // saturation. In every other case it is applied after them.
  if (s > 0 && b != 0) {
    AdjustBrightness(r, g, bl, b);
    AdjustHueSaturation(r, g, bl, Hue, s);
  } else {
    AdjustHueSaturation(r, g, bl, Hue, s);
    if (b != 0) AdjustBrightness(r, g, bl, b);
  }
  R = uint8_t(r);
  G = uint8_t(g);
  B = uint8_t(bl);
}

void GdipHSBAdjustment(TBitmap& Bitmap, int Hue, int Saturation, int Brightness) {
  if (Hue == 0 && Saturation == 0 && Brightness == 0) return;
  Bitmap.SetPixelFormat(pf32bit);
  TBitmap32& bits = Bitmap.Bitmap32();
  TColor32* p = bits.Bits();
  // The pixels are walked as one flat run of Width * Height values, with the count computed in
  // size_t.
  for (size_t i = 0, n = size_t(bits.Width()) * size_t(bits.Height()); i < n; ++i) {
    uint8_t r = RedComponent(p[i]), g = GreenComponent(p[i]), b = BlueComponent(p[i]);
    HSBAdjustPixel(r, g, b, Hue, Saturation, Brightness);
    p[i] = Color32(r, g, b, AlphaComponent(p[i]));
  }
  // The change notifications run after the pixels are written.
  bits.Changed();
  Bitmap.SetModified(true);
}

void MakeHSBColor(TColor Color, int Hue, int Saturation, int Brightness, TColor& Result) {
  // ColorToRGB turns a system colour into plain RGB before its channels are read.
  const TColor rgb = ColorToRGB(Color);
  uint8_t r = GetRValue(rgb), g = GetGValue(rgb), b = GetBValue(rgb);
  HSBAdjustPixel(r, g, b, Hue, Saturation, Brightness);
  Result = RGB(r, g, b);
}

void MakeBmp(TBitmap& Bitmap, TColor& AverageColor, TSides Sides) {
  (void)Sides;
  constexpr int F = 100;  // the width of the faded edges
  Bitmap.SetPixelFormat(pf24bit);
  const TBitmap32& source = Bitmap.Bitmap32();
  AverageColor = GetAverageColor(source);
  const int W = source.Width(), H = source.Height();
  // An empty bitmap still returns its average colour and the 24-bit conversion.
  if (W == 0 || H == 0) return;
  const TColor32 average = Color32(AverageColor);

  TBitmap32 result(W, H);
  // The result starts as the average colour, so any pixel the copy or fades do not reach stays
  // that colour.
  result.Clear(average);
  // The picture itself, away from the faded edges.
  for (int y = 0; y < std::max(H - F, 0); ++y)
    std::copy_n(source.ScanLine(y), std::max(W - F, 0), result.ScanLine(y));
  // The source pixel at (x, y) laid over the average colour with `opacity`.
  auto fade = [&](int x, int y, int opacity) {
    // Coordinates outside the bitmap are skipped, so pictures narrower or shorter than 100 pixels
    // only get the part of each fade that lands inside them.
    if (x < 0 || y < 0 || x >= W || y >= H) return;
    result.SetPixel(x, y, CombineReg(source.Pixel(x, y), average, uint32_t(std::clamp(opacity, 0, 255))));
  };
  // std::nearbyint uses the current rounding mode, which by default rounds a half to even.
  auto round = [](double v) { return int(std::nearbyint(v)); };
  // The corner square fades with the distance from its top-left.
  for (int y = 0; y < F; ++y)
    for (int x = 0; x < F; ++x)
      fade(W - F + x, H - F + y, 255 - round(std::min(std::sqrt(double(x * x + y * y)), 99.0) * 2.55));
  // The right strip column by column, the bottom strip row by row.
  for (int n = 0; n < F; ++n)
    for (int y = 0; y < H - F; ++y) fade(W - F + n, y, uint8_t(255 - round(n * 2.55)));
  // The bottom strip steps by 255.0 / F, which is the same 2.55 the right strip uses, so the two
  // strips meet with matching opacities.
  for (int n = 0; n < F; ++n)
    for (int x = 0; x < W - F; ++x) fade(x, H - F + n, 255 - round(n * 255.0 / F));
  // The whole picture is built in result first and then copied over the bitmap's own pixels.
  std::copy_n(result.Bits(), size_t(W) * size_t(H), Bitmap.Bitmap32().Bits());
  Bitmap.Bitmap32().Changed();
  Bitmap.SetModified(true);
}

}  // namespace qx
