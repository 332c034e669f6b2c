// Per-pixel colour routines and small conversions of skin bitmaps.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "foundation/uQxGR32Lib.h"
#include "platform/gfx/ImageLoader.h"
#include "platform/gfx/Transform.h"

namespace qx {

// An out-of-range Alpha leaves the bitmap as it was. No pixel is touched: the blend draw mode and
// master alpha only take effect when the bitmap is later drawn.
void ApplyAlpha(TBitmap32& Bitmap32, int Alpha) {
  if (Alpha < 0 || Alpha > 255) return;
  Bitmap32.SetDrawMode(dmBlend);
  Bitmap32.SetMasterAlpha(uint8_t(Alpha));
}

void ApplyHSL(TBitmap32& Bitmap32, int DH, int DS, int DL) {
  if (Bitmap32.Empty()) return;
  TColor32* p = Bitmap32.Bits();
  // The pixel count is multiplied in size_t so that a large width times height cannot overflow
  // int.
  const size_t n = size_t(Bitmap32.Width()) * size_t(Bitmap32.Height());
  for (size_t i = 0; i < n; ++i) {
    const uint8_t a = AlphaComponent(p[i]);
    // Fully transparent pixels are skipped and keep their colour bytes unchanged.
    if (a == 0) continue;
    uint8_t h, s, l;
    RGBtoHSL(p[i], h, s, l);
    // The hue wraps around instead of clamping. For example, h=250 with DH=10 gives 4, and h=10
    // with DH=-300 gives (-290 % 256 = -34) + 256 = 222.
    const int hue = (((int(h) + DH) % 256) + 256) % 256;
    // A negative DS lowers saturation by that percentage of the current value: s=200 with DS=-50
    // gives 100. A positive DS adds directly: s=200 with DS=80 gives 280, which the clamp below
    // turns into 255.
    const int sat = DS <= 0 ? int(s) + DS * int(s) / 100 : int(s) + DS;
    const int lum = int(l) + DL;
    // The pixel's original alpha is written back unchanged.
    p[i] = HSLtoRGB(uint8_t(hue), uint8_t(std::clamp(sat, 0, 255)), uint8_t(std::clamp(lum, 0, 255)), a);
  }
  Bitmap32.Changed();
}

void PremultiplyBitmap(TBitmap32& Bitmap32) {
  if (Bitmap32.Empty()) return;
  TColor32* p = Bitmap32.Bits();
  const size_t n = size_t(Bitmap32.Width()) * size_t(Bitmap32.Height());
  for (size_t i = 0; i < n; ++i) {
    const uint32_t a = AlphaComponent(p[i]);
    // (a*257*c)>>16 is an integer form of a*c/255. For example, a=128 and c=200 give 6579200>>16 =
    // 100. Each call multiplies again, so premultiplying a bitmap twice darkens it twice.
    auto mul = [a](uint32_t c) { return uint8_t((a * 257u * c) >> 16); };
    p[i] = Color32(mul(RedComponent(p[i])), mul(GreenComponent(p[i])), mul(BlueComponent(p[i])), uint8_t(a));
  }
  Bitmap32.Changed();
}

// Alpha is ignored, so transparent pixels count toward the average as fully as opaque ones.
TColor GetAverageColor(const TBitmap32& Bitmap32) {
  uint64_t r = 0, g = 0, b = 0;
  const size_t n = size_t(Bitmap32.Width()) * size_t(Bitmap32.Height());
  const TColor32* p = Bitmap32.Bits();
  for (size_t i = 0; i < n; ++i) {
    r += RedComponent(p[i]);
    g += GreenComponent(p[i]);
    b += BlueComponent(p[i]);
  }
  // For an empty bitmap the divisor becomes 1 and the sums are 0, so the result is black. The
  // 64-bit sums cannot overflow for any bitmap size int allows.
  const uint64_t count = std::max<uint64_t>(n, 1);
  return RGB(uint8_t(r / count), uint8_t(g / count), uint8_t(b / count));
}

// ---------------------------------------------------------------------------
// Conversions

void Pngs2Bmps(const TPngArray& Pngs, TBmpArray& Bmps) {
  // Bmps is emptied first. A null PNG still adds an empty slot, so each bitmap keeps the index of
  // its PNG.
  FreeArrayBmps(Bmps);
  for (const auto& png : Pngs) {
    if (!png) {
      Bmps.emplace_back();
      continue;
    }
    auto bitmap = std::make_unique<TBitmap32>();
    png->AssignToBitmap32(*bitmap);
    Bmps.push_back(std::move(bitmap));
  }
}

void Pngs2Bmps(const TPngArray9Block& Pngs, TBmpArray9Block& Bmps, bool SetBlend) {
  FreeArray9BlockBmp(Bmps);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // Null pieces stay empty after the free above. Blending is enabled only when requested and
      // the PNG actually has alpha.
      if (!Pngs[i][j]) continue;
      auto bitmap = std::make_unique<TBitmap32>();
      PngToBitmap32(*Pngs[i][j], *bitmap, SetBlend && PngHasAlpha(*Pngs[i][j]));
      Bmps[i][j] = std::move(bitmap);
    }
}

void ClearBmp32(TBitmap32& Bitmap) { Bitmap.SetSize(0, 0); }

TFloatRect RectToFloatRect(const TRect& R) { return {double(R.Left), double(R.Top), double(R.Right), double(R.Bottom)}; }

TRect FloatRectToRect(const TFloatRect& R) {
  // std::lround rounds halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
  return {int(std::lround(R.Left)), int(std::lround(R.Top)), int(std::lround(R.Right)), int(std::lround(R.Bottom))};
}

TArrayOfFixedPoint RectToFixedPoint(const TRect& R) {
  auto fixed = [](int x, int y) { return TFixedPoint{TFixed(x) * FixedOne, TFixed(y) * FixedOne}; };
  // The corners go clockwise from top-left: top-right, bottom-right, then bottom-left.
  return {fixed(R.Left, R.Top), fixed(R.Right, R.Top), fixed(R.Right, R.Bottom), fixed(R.Left, R.Bottom)};
}

void Bmp32ToJpg(const TBitmap32& Bitmap, TJPEGImage& Jpeg) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(Bitmap.Width(), Bitmap.Height());
  // Pixels are copied only when the source has any; an empty source still yields an empty 24-bit
  // picture of matching size.
  if (!Bitmap.Empty()) std::copy_n(Bitmap.Bits(), size_t(Bitmap.Width()) * size_t(Bitmap.Height()), bitmap.Bitmap32().Bits());
  Jpeg.Assign(&bitmap);
}

void Bmp32ToJpg(const TBitmap32& Bitmap, const String& FileName) {
  TJPEGImage jpeg;
  Bmp32ToJpg(Bitmap, jpeg);
  jpeg.SaveToFile(FileName);
}

// Returns an empty string for a non-positive size. Otherwise the image is stretched to exactly
// Width×Height, ignoring aspect ratio, and saved beside the source. For example, photo.png at
// 64×48 becomes photo_64x48.jpg.
String ResizeJpgImage(const String& FileName, int Width, int Height) {
  if (Width <= 0 || Height <= 0) return String();
  std::unique_ptr<TBitmap32> source = LoadImage(FileName);
  source->SetResampler(std::make_unique<TLinearResampler>());
  TBitmap32 resized(Width, Height);
  // Black shows wherever the stretched source does not cover the target.
  resized.Clear(clBlack32);
  source->DrawTo(resized, resized.BoundsRect(), source->BoundsRect());
  const std::filesystem::path path(ToUtf8(FileName));
  std::filesystem::path target = path.parent_path() / (path.stem().string() + "_" + std::to_string(Width) + "x" +
                                                       std::to_string(Height) + ".jpg");
  const String name = FromUtf8(target.string());
  Bmp32ToJpg(resized, name);
  return name;
}

}  // namespace qx
