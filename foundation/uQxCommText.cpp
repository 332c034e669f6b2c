// The text glow, its box blur and text measuring.
#include <algorithm>
#include <vector>

#include "foundation/uQxComm.h"
#include "platform/win/Gdi.h"

namespace qx {

namespace {

// One line of n channel values (stride apart) blurred in place: each value
// becomes the mean of the window of 2 * radius + 1 values around it, the ends
// repeating the end value.
void BlurLine(uint8_t* line, int n, int stride, int radius, std::vector<int>& scratch) {
  if (n <= 0) return;
  scratch.resize(size_t(n));
  for (int i = 0; i < n; ++i) scratch[size_t(i)] = line[size_t(i) * size_t(stride)];
  const int64_t r = radius;
  auto at = [&](int64_t i) { return int64_t(scratch[size_t(std::clamp<int64_t>(i, 0, n - 1))]); };
  const int64_t window = 2 * r + 1;
  // The first window: the first value r + 1 times, then values 1 .. r (the
  // last one repeating past the end).
  int64_t sum = (r + 1) * at(0);
  for (int64_t k = 1; k <= std::min<int64_t>(r, n - 1); ++k) sum += at(k);
  if (r > n - 1) sum += (r - (n - 1)) * at(n - 1);
  for (int i = 0; i < n; ++i) {
    line[size_t(i) * size_t(stride)] = uint8_t(sum / window);
    sum += at(i + r + 1) - at(i - r);
  }
}

}  // namespace

void QxBoxBlur(TBitmap* Bitmap, int Radius, int Passes) {
  if (!Bitmap || Bitmap->Empty() || Radius < 1) return;
  TBitmap32& bits = Bitmap->Bitmap32();
  const int W = bits.Width(), H = bits.Height();
  auto* bytes = reinterpret_cast<uint8_t*>(bits.Bits());
  std::vector<int> scratch;
  for (int pass = 0; pass < Passes; ++pass)
    for (int y = 0; y < H; ++y)
      for (int channel = 0; channel < 3; ++channel)
        BlurLine(bytes + (size_t(y) * size_t(W)) * 4 + size_t(channel), W, 4, Radius, scratch);
  for (int pass = 0; pass < Passes + 1; ++pass)
    for (int x = 0; x < W; ++x)
      for (int channel = 0; channel < 3; ++channel)
        BlurLine(bytes + size_t(x) * 4 + size_t(channel), H, W * 4, Radius, scratch);
  TColor32* p = bits.Bits();
  for (size_t i = 0, n = size_t(W) * size_t(H); i < n; ++i) {
    const uint8_t grey = uint8_t((RedComponent(p[i]) + GreenComponent(p[i]) + BlueComponent(p[i])) / 3);
    p[i] = Color32(grey, grey, grey, AlphaComponent(p[i]));
  }
  bits.Changed();
}

void DrawEffectText(TCanvas* Canvas, const TRect& Rect, const String& Text, uint32_t Format, int32_t Reserved,
                    TColor Color, int32_t Radius, bool ReservedFlag) {
  (void)Reserved;
  (void)ReservedFlag;
  HDC dc = detail::CanvasHandle(Canvas);
  if (!dc) return;
  const bool blank = std::all_of(Text.begin(), Text.end(), [](char16_t c) { return c <= u' '; });
  if (blank || Rect.Width() < 0 || Rect.Height() < 0) return;
  const int w = Rect.Width(), h = Rect.Height();
  if (w == 0 || h == 0) return;

  // What the canvas shows under the text.
  TBitmap32 background(w, h);
  BitBlt(BitmapDC(background), 0, 0, w, h, dc, Rect.Left, Rect.Top, SRCCOPY);

  // The text in red on white, blurred and greyed: low values on the text,
  // high far from it.
  TBitmap mask;
  mask.SetPixelFormat(pf24bit);
  mask.SetSize(w, h);
  mask.Bitmap32().Clear(clWhite32);
  {
    HDC maskDC = BitmapDC(mask.Bitmap32());
    const int saved = SaveDC(maskDC);
    SelectObject(maskDC, Canvas->Font()->Handle());
    SetTextColor(maskDC, RGB(255, 0, 0));
    SetBkMode(maskDC, TRANSPARENT);
    TRect layout{0, 0, w, h};
    DrawText(maskDC, Text, &layout, Format);
    RestoreDC(maskDC, saved);
  }
  QxBoxBlur(&mask, 1, 2);

  // Each pass moves every channel toward the glow colour by the mask's weight.
  const TColor rgb = ColorToRGB(Color);
  const int target[3] = {GetBValue(rgb), GetGValue(rgb), GetRValue(rgb)};  // blue, green, red
  const int passes = std::max(0, 2 * Radius);
  const TColor32* m = mask.Bitmap32().Bits();
  TColor32* p = background.Bits();
  for (size_t i = 0, n = size_t(w) * size_t(h); i < n; ++i) {
    const int weight = RedComponent(m[i]);
    int c[3] = {BlueComponent(p[i]), GreenComponent(p[i]), RedComponent(p[i])};
    for (int pass = 0; pass < passes; ++pass) {
      bool moved = false;
      for (int k = 0; k < 3; ++k) {
        const int next = target[k] + (((c[k] - target[k]) * weight) >> 8);  // floor division by 256
        moved |= next != c[k];
        c[k] = next;
      }
      if (!moved) break;  // later passes would change nothing either
    }
    p[i] = Color32(uint8_t(c[2]), uint8_t(c[1]), uint8_t(c[0]), AlphaComponent(p[i]));
  }
  BitBlt(dc, Rect.Left, Rect.Top, w, h, BitmapDC(background), 0, 0, SRCCOPY);
}

namespace {
TRect CalcTextRect(HDC DC, const String& Text) {
  TRect r{0, 0, 0, 0};
  if (DC) DrawText(DC, Text, &r, DT_CALCRECT);
  return r;
}
}  // namespace

int CalcTextWidthW(HDC DC, const String& Text) { return CalcTextRect(DC, Text).Width(); }

int CalcTextHeightW(HDC DC, const String& Text) { return CalcTextRect(DC, Text).Height(); }

}  // namespace qx
