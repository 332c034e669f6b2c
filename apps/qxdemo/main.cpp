// qxdemo: a small tour of the graphics layer until the gallery exists. It
// renders bitmaps, vector shapes and text into 32-bit bitmaps, writes them as
// PNG files (plus one JPEG and one BMP) into a folder and prints their paths.
//
//   qxdemo [output-folder]     (default ./qxdemo-out)
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/Exception.h"
#include "platform/gfx/ImageLoader.h"
#include "platform/gfx/Resampler.h"
#include "platform/gfx/Text.h"
#include "platform/gfx/Vector.h"

using namespace qx;

namespace {

constexpr TColor32 kPaper = 0xFFF4F6FA;
constexpr TColor32 kInk = 0xFF1F2933;
constexpr TColor32 kAccent = 0xFF2F80ED;

// A soft vertical two-colour background.
void FillBackground(TBitmap32& b, TColor32 top, TColor32 bottom) {
  for (int y = 0; y < b.Height(); ++y) {
    const uint32_t w = b.Height() > 1 ? uint32_t(y * 255 / (b.Height() - 1)) : 0;
    b.FillRect(0, y, b.Width(), y + 1, CombineReg(bottom, top, w));
  }
}

// A small translucent tile: a radial glow whose alpha falls off to the edge.
void MakeGlow(TBitmap32& glow, int size, TColor32 color) {
  glow.SetSize(size, size);
  const double r = size / 2.0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const double d = std::hypot(x + 0.5 - r, y + 0.5 - r) / r;
      const double a = d >= 1 ? 0 : (1 - d) * (1 - d);
      glow.SetPixel(x, y, SetAlpha(color, uint8_t(std::lround(a * 255))));
    }
  glow.SetDrawMode(dmBlend);
}

void Caption(TBitmap32& b, int x, int y, const char* text) {
  TFontDesc font;
  font.Height = -12;
  TextOut(b, font, x, y, FromUtf8(text), kInk);
}

// Bitmaps: blending a translucent tile, merge versus blend, stretching with two resamplers.
void RenderBitmaps(TBitmap32& b) {
  b.SetSize(480, 240);
  FillBackground(b, 0xFFFFFFFF, 0xFFDDE6F2);
  TBitmap32 glow;
  MakeGlow(glow, 64, 0xFFFF8800);
  for (int i = 0; i < 5; ++i) glow.DrawTo(b, 16 + i * 40, 24 + (i % 2) * 20);
  Caption(b, 16, 120, "translucent tiles blended");

  // Stretch a 6 x 6 checker to 96 x 96 with nearest and linear sampling.
  TBitmap32 checker(6, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) checker.SetPixel(x, y, (x + y) % 2 ? kAccent : 0xFFFFFFFF);
  checker.DrawTo(b, Rect(260, 20, 356, 116));
  checker.SetResampler(std::make_unique<TLinearResampler>());
  checker.DrawTo(b, Rect(368, 20, 464, 116));
  Caption(b, 260, 120, "nearest / linear stretch");

  // The same translucent red over a transparent strip: blend vs merge.
  TBitmap32 layer(200, 60);
  layer.Clear(0x00000000);
  layer.SetCombineMode(cmBlend);
  layer.FillRectT(0, 0, 120, 60, 0x80FF0000);
  layer.FillRectT(80, 0, 200, 60, 0x800000FF);
  layer.SetDrawMode(dmBlend);
  layer.DrawTo(b, 16, 150);
  layer.Clear(0x00000000);
  layer.SetCombineMode(cmMerge);
  layer.FillRectT(0, 0, 120, 60, 0x80FF0000);
  layer.FillRectT(80, 0, 200, 60, 0x800000FF);
  layer.DrawTo(b, 260, 150);
  Caption(b, 16, 214, "cmBlend on transparent");
  Caption(b, 260, 214, "cmMerge on transparent");
}

// Vector shapes: gradient rounded rectangle, ellipses, a star, strokes, dashes and an arc.
void RenderShapes(TBitmap32& b) {
  b.SetSize(480, 240);
  b.Clear(kPaper);
  TLinearGradientPolygonFiller gradient(TColor32Gradient(0xFF56CCF2, 0xFF2F80ED));
  gradient.SetPoints(FloatPoint(16, 16), FloatPoint(16, 116));
  PolygonFS(b, BuildRoundRect(TFloatRect{16, 16, 176, 116}, 14), gradient);
  PolygonFS(b, BuildEllipse(250, 66, 56, 40), 0xC0EB5757);
  PolygonFS(b, BuildCircle(290, 86, 30), 0x8027AE60);

  TArrayOfFloatPoint star;
  for (int i = 0; i < 10; ++i) {
    const double angle = -90 + i * 36.0;
    const double radius = i % 2 ? 20 : 48;
    star.push_back(FloatPoint(410 + radius * std::cos(angle * M_PI / 180), 66 + radius * std::sin(angle * M_PI / 180)));
  }
  PolygonFS(b, star, 0xFFF2C94C, pfWinding);
  PolylineFS(b, star, 0xFF8A6D00, true, 1.5, jsRound);

  const TArrayOfFloatPoint zigzag = {FloatPoint(24, 150), FloatPoint(70, 200), FloatPoint(116, 150),
                                     FloatPoint(162, 200)};
  PolylineFS(b, zigzag, kInk, false, 8, jsRound, esRound);
  DashLineFS(b, {FloatPoint(200, 160), FloatPoint(300, 160), FloatPoint(300, 210)}, {12, 6}, kAccent, false, 3);
  PolylineFS(b, BuildArc(FloatPoint(400, 190), 0, 270, 34), 0xFFEB5757, false, 6, jsRound, esRound);
}

// Text: alignment, word wrap, ellipsis, the & prefix and CJK.
void RenderText(TBitmap32& b) {
  b.SetSize(480, 240);
  b.Clear(0xFFFFFFFF);
  TFontDesc font;
  font.Height = -14;
  TRect r = Rect(16, 12, 464, 36);
  b.FillRect(r.Left, r.Top, r.Right, r.Bottom, 0xFFE8F0FE);
  DrawText(b, font, u"Centred on one line", r, DT_CENTER | DT_VCENTER | DT_SINGLELINE, kInk);

  r = Rect(16, 48, 230, 140);
  b.FrameRectS(r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1, 0xFFB0BEC5);
  DrawText(b, font,
           u"Word break: a paragraph that wraps inside its rectangle, line after line, the way "
           u"labels and message boxes lay out their text.",
           r, DT_WORDBREAK, kInk);

  r = Rect(250, 48, 464, 70);
  DrawText(b, font, u"An end ellipsis cuts what does not fit in the box", r, DT_SINGLELINE | DT_END_ELLIPSIS, kInk);
  r = Rect(250, 76, 464, 98);
  DrawText(b, font, u"C:\\Skins\\Default\\Buttons\\QxSkinButton.png", r, DT_SINGLELINE | DT_PATH_ELLIPSIS, kInk);
  r = Rect(250, 104, 464, 126);
  DrawText(b, font, u"&File  E&xit  (underlined keys)", r, DT_SINGLELINE, kInk);

  TFontDesc big;
  big.Height = -22;
  big.Style = fsBold;
  r = Rect(16, 156, 464, 190);
  DrawText(b, big, FromUtf8("确定  取消  今天  清空"), r, DT_SINGLELINE | DT_CENTER, kAccent);
  TFontDesc italic;
  italic.Height = -13;
  italic.Style = fsItalic | fsUnderline;
  r = Rect(16, 200, 464, 228);
  DrawText(b, italic, u"Italic, underlined, right-aligned", r, DT_SINGLELINE | DT_RIGHT, 0xC0000000);
}

std::string Save(const TBitmap32& bitmap, const std::filesystem::path& path) {
  SaveImage(bitmap, FromUtf8(path.string()));
  return path.string();
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path dir = argc > 1 ? argv[1] : "qxdemo-out";
  try {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) throw Exception("Cannot create the folder \"" + dir.string() + "\": " + error.message());

    std::vector<std::string> written;
    TBitmap32 bitmap;
    RenderBitmaps(bitmap);
    written.push_back(Save(bitmap, dir / "bitmaps.png"));
    RenderShapes(bitmap);
    written.push_back(Save(bitmap, dir / "shapes.png"));
    written.push_back(Save(bitmap, dir / "shapes.jpg"));
    RenderText(bitmap);
    written.push_back(Save(bitmap, dir / "text.png"));
    written.push_back(Save(bitmap, dir / "text.bmp"));

    // Every file is read back through the loader, which picks its codec by content.
    for (const std::string& path : written) {
      TImageInfo info;
      const std::unique_ptr<TBitmap32> back = LoadImage(FromUtf8(path), &info);
      std::printf("%s  (%d x %d)\n", path.c_str(), info.Width, info.Height);
    }
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "qxdemo: %s\n", e.what());
    return 1;
  }
}
