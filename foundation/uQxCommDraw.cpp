// Colour overlays, gradients, rounded rectangles, the circular image clip and
// the picture conversions.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/uQxComm.h"
#include "foundation/uQxGR32Lib.h"
#include "platform/gfx/PngCodec.h"
#include "platform/win/Gdi.h"

namespace qx {

// A one-pixel bitmap of the colour is stretched by AlphaBlend over the whole rectangle with Alpha
// as its constant opacity, clamped first, so 300 acts as 255 and -5 as 0.
void ColorBlend(HDC DC, const TRect& Rect, TColor Color, int Alpha) {
  if (!DC || Rect.IsEmpty()) return;
  TBitmap32 colour(1, 1);
  colour.SetPixel(0, 0, Color32(ColorToRGB(Color)));
  BLENDFUNCTION blend;
  blend.SourceConstantAlpha = BYTE(std::clamp(Alpha, 0, 255));
  AlphaBlend(DC, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), BitmapDC(colour), 0, 0, 1, 1, blend);
}

// Width and height are held at 1 or more, so the division for step never divides by zero. The
// gradient is built in a bitmap of that size and drawn at the rectangle's top-left.
void FillGradient(TCanvas* Canvas, TColor StartColor, TColor EndColor, bool Horizontal, const TRect& Rect) {
  HDC dc = detail::CanvasHandle(Canvas);
  if (!dc) return;
  const TColor start = ColorToRGB(StartColor), end = ColorToRGB(EndColor);
  const int w = std::max(Rect.Right - Rect.Left, 1);
  const int h = std::max(Rect.Bottom - Rect.Top, 1);
  // step is 2^24 divided by the length, in 24-bit fixed point; it is rounded for horizontal and
  // truncated for vertical. With w = 256, step is 65536. At i = 128 with a channel difference of
  // 100, 65536 * 128 * 100 >> 24 = 50, so halfway gives start + 50. The last column, i = 255, gets
  // start + 99, one short of EndColor.
  const int64_t step = Horizontal ? std::llround(double(1 << 24) / w) : (int64_t(1) << 24) / h;
  const int s[3] = {GetRValue(start), GetGValue(start), GetBValue(start)};
  const int d[3] = {GetRValue(end) - s[0], GetGValue(end) - s[1], GetBValue(end) - s[2]};
  auto channel = [&](int k, int i) {
    // Floor of step * i * d / 2^24 (an arithmetic shift), kept inside a byte.
    return uint8_t(std::clamp<int64_t>(s[k] + ((step * i * d[k]) >> 24), 0, 255));
  };
  TBitmap32 gradient(w, h);
  const int n = Horizontal ? w : h;
  // One colour per column (horizontal) or per row (vertical), drawn as a full line across the
  // other direction.
  for (int i = 0; i < n; ++i) {
    const TColor32 c = Color32(channel(0, i), channel(1, i), channel(2, i));
    if (Horizontal)
      gradient.VertLine(i, 0, h, c);
    else
      gradient.HorzLine(0, i, w, c);
  }
  DrawBitmap(dc, Rect.Left, Rect.Top, gradient);
}

void DrawRoundRectangle(TCanvas* Canvas, const TRect& Rect, TColor Color, int Radius) {
  HDC dc = detail::CanvasHandle(Canvas);
  if (!dc || Rect.IsEmpty()) return;
  const int w = Rect.Width(), h = Rect.Height();
  TBitmap32 area(w, h);
  // The pixels already under the rectangle are copied in first, so the polygon's anti-aliased edge
  // blends with them before the block is copied back. A negative radius is treated as 0.
  BitBlt(BitmapDC(area), 0, 0, w, h, dc, Rect.Left, Rect.Top, SRCCOPY);
  PolygonFS(area, BuildRoundRect({0, 0, double(w), double(h)}, std::max(Radius, 0)), Color32(ColorToRGB(Color)));
  BitBlt(dc, Rect.Left, Rect.Top, w, h, BitmapDC(area), 0, 0, SRCCOPY);
}

TGPGraphicsPath CreateRoundRectangle(const TGPRect& Rect, int Diameter) {
  // This halving is integer division: Diameter 21 gives d = 10, so each corner box is 10 x 10 and
  // each arc has radius 5.
  const double d = double(Diameter / 2);
  TGPGraphicsPath path;
  // A quarter of the ellipse in the box (x, y, d, d), from `start` degrees
  // sweeping 90 clockwise on the screen.
  auto arc = [&](double x, double y, double start) {
    const double rx = d / 2, ry = d / 2, cx = x + rx, cy = y + ry;
    // Each quarter has nine points, 36 for the whole outline. With the screen's y pointing down,
    // 180 to 270 degrees runs from the left point to the top point of the top-left corner.
    constexpr int kSteps = 8;
    for (int i = 0; i <= kSteps; ++i) {
      const double a = (start + 90.0 * i / kSteps) * std::numbers::pi / 180.0;
      path.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
  };
  const double x = Rect.X, y = Rect.Y, w = Rect.Width, h = Rect.Height;
  arc(x, y, 180);
  arc(x + w - d, y, 270);
  arc(x + w - d, y + h - d, 0);
  arc(x, y + h - d, 90);
  return path;
}

std::unique_ptr<TGPImage> PngToGPImage(const TPngImage& Png) {
  auto image = std::make_unique<TGPImage>();
  // An empty PNG gives an empty image, not null, and the image also stays empty when encoding
  // fails.
  if (Png.Empty()) return image;
  // Through the encoded form, as an image opened from a stream.
  std::vector<uint8_t> bytes;
  if (SaveBitmap32ToPNG(detail::PngPixels(Png), bytes)) LoadPNGintoBitmap32(*image, bytes);
  return image;
}

std::unique_ptr<TGPImage> BitToGPImage(const TBitmap& Bitmap) {
  auto image = std::make_unique<TGPImage>();
  if (Bitmap.Empty()) return image;
  TBitmap32 pixels;
  Bitmap.AssignToBitmap32(pixels);
  std::vector<uint8_t> bytes;
  if (SaveBitmap32ToPNG(pixels, bytes)) LoadPNGintoBitmap32(*image, bytes);
  return image;
}

void DrawImageInCircle(HDC DC, const TRect& Rect, const TGPImage* Image, TColor Color) {
  if (!DC || Rect.IsEmpty()) return;
  const int W = Rect.Width(), H = Rect.Height();
  TBitmap32 area(W, H);
  BitBlt(BitmapDC(area), 0, 0, W, H, DC, Rect.Left, Rect.Top, SRCCOPY);
  TBitmap32 texture(W, H);
  texture.Clear(Color32(ColorToRGB(Color)));
  if (Image && !Image->Empty()) {
    const double w = Image->Width(), h = Image->Height();
    TFloatRect dst;
    // An image that fits keeps its size, centred across and sitting on the bottom. One too wide
    // only is scaled to width W at the bottom, and one too tall only is scaled to height H and
    // centred. One too big both ways is fitted by height when taller than wide, otherwise by
    // width. In a 100 x 100 rect, a 200 x 50 image becomes a 100 x 25 strip from y = 75.
    if (w <= W && h <= H)
      dst = {(W - w) / 2, H - h, (W - w) / 2 + w, double(H)};
    else if (w >= W && h <= H)
      dst = {0, H - h * W / w, double(W), double(H)};
    else if (w <= W && h >= H)
      dst = {(W - w * H / h) / 2, 0, (W - w * H / h) / 2 + w * H / h, double(H)};
    else if (w < h)
      dst = {(W - w * H / h) / 2, 0, (W - w * H / h) / 2 + w * H / h, double(H)};
    else
      dst = {0, H - h * W / w, double(W), double(H)};
    TBitmap32 scaled;
    scaled.Assign(*Image);
    scaled.SetResampler(std::make_unique<TLinearResampler>(pamTransparent));
    scaled.SetDrawMode(dmBlend);
    scaled.DrawTo(texture, FloatRectToRect(dst), scaled.BoundsRect());
  }
  // The ellipse is filled with the texture onto the copy of the DC's pixels, so outside the
  // ellipse the copy back leaves the DC as it was.
  PolygonFS(area, BuildEllipse(TFloatRect{0, 0, double(W - 1), double(H - 1)}), TBitmapPolygonFiller(texture));
  BitBlt(DC, Rect.Left, Rect.Top, W, H, BitmapDC(area), 0, 0, SRCCOPY);
}

// ---------------------------------------------------------------------------
// Colours and picture conversions

void TColor2RGB(TColor Color, uint8_t& R, uint8_t& G, uint8_t& B) {
  R = GetRValue(Color);
  G = GetGValue(Color);
  B = GetBValue(Color);
}

TColor WebColorToTColor(uint32_t Value) {
  // 0x112233 becomes 0x332211; above 0xFFFFFF, 0x11223344 becomes 0x44332211.
  if (Value <= 0xFFFFFF) return TColor(((Value & 0xFF) << 16) | (Value & 0xFF00) | ((Value >> 16) & 0xFF));
  return TColor(((Value & 0xFF) << 24) | ((Value & 0xFF00) << 8) | ((Value >> 8) & 0xFF00) | (Value >> 24));
}

void SetBitmapAlpha(TBitmap& Bitmap, uint8_t Alpha) {
  Bitmap.SetPixelFormat(pf32bit);
  Bitmap.Bitmap32().Clear(Color32(0, 0, 0, Alpha));
}

std::unique_ptr<TPngImage> ConvertBmpToPng(const TBitmap& Bitmap) {
  auto png = std::make_unique<TPngImage>();
  TBitmap32& pixels = png->Bitmap32();
  // 32-bit pixels are copied element for element so alpha survives; other formats go through
  // AssignToBitmap32.
  if (Bitmap.PixelFormat() == pf32bit) {
    // Colour and alpha of every pixel as they are.
    const TBitmap32& bits = Bitmap.Bitmap32();
    pixels.SetSize(bits.Width(), bits.Height());
    if (!bits.Empty()) std::copy_n(bits.Bits(), size_t(bits.Width()) * size_t(bits.Height()), pixels.Bits());
  } else {
    Bitmap.AssignToBitmap32(pixels);
  }
  return png;
}

std::unique_ptr<TPngImage> GetPngFromImageList(TCustomImageList* ImageList, int Index) {
  // Null for no list or an index outside 0..Count - 1; a slot with no image gives a fully
  // transparent image of the list's size.
  if (!ImageList || Index < 0 || Index >= ImageList->Count()) return nullptr;
  // The list holds 32-bit images with alpha: drawn over a cleared bitmap.
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf32bit);
  bitmap.SetAlphaFormat(afDefined);
  bitmap.SetSize(ImageList->Width(), ImageList->Height());
  bitmap.Bitmap32().Clear(0);
  if (const TBitmap32* image = ImageList->Image(Index)) {
    TBitmap32 copy;
    copy.Assign(*image);
    copy.SetDrawMode(dmBlend);
    copy.SetCombineMode(cmMerge);
    copy.DrawTo(bitmap.Bitmap32(), 0, 0);
  }
  return ConvertBmpToPng(bitmap);
}

}  // namespace qx
