// Colour conversions, overlays, gradients, the text glow and its blur, the
// hue/saturation/lightness shifts, edge fading and the small helpers.
#include <gtest/gtest.h>

#include <cmath>

#include "FoundationFixtures.h"
#include "foundation/uBitmapHelper.h"
#include "foundation/uQxComm.h"
#include "foundation/uQxGR32Lib.h"
#include "platform/gfx/ImageLoader.h"
#include "platform/win/Gdi.h"
#include "platform/win/HeadlessDriver.h"
#include "vcl/VclTestSupport.h"

namespace qx {
namespace {

// A platform bitmap of one colour with a canvas to draw on.
std::unique_ptr<TBitmap> CanvasBitmap(int width, int height, TColor32 colour) {
  // Uses a 32-bit format so the colour written through Bitmap32 is what the canvas draws on.
  auto bitmap = std::make_unique<TBitmap>(width, height);
  bitmap->SetPixelFormat(pf32bit);
  bitmap->Bitmap32().Clear(colour);
  return bitmap;
}

TEST(FoundationColour, Conversions) {
  // A web colour 0xRRGGBB comes back with its bytes reversed as 0xBBGGRR, and a four-byte value is
  // reversed whole.
  EXPECT_EQ(WebColorToTColor(0x112233), TColor(0x332211));
  EXPECT_EQ(WebColorToTColor(0x11223344), TColor(0x44332211));
  uint8_t r, g, b;
  TColor2RGB(RGB(1, 2, 3), r, g, b);
  EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{1, 2, 3}));

  TBitmap32 pixels(2, 1);
  pixels.SetPixel(0, 0, Color32(255, 100, 0, 128));
  pixels.SetPixel(1, 0, Color32(0, 0, 255, 0));
  // The average ignores alpha: red (255 + 0) / 2 = 127, green 100 / 2 = 50, blue 255 / 2 = 127.
  EXPECT_EQ(GetAverageColor(pixels), RGB(127, 50, 127));
  PremultiplyBitmap(pixels);
  // Red 255 * 128 * 257 >> 16 = 127 and green 100 * 128 * 257 >> 16 = 50; alpha stays 128.
  EXPECT_EQ(pixels.Pixel(0, 0), Color32(127, 50, 0, 128));  // c * a * 257 >> 16
  EXPECT_EQ(pixels.Pixel(1, 0), Color32(0, 0, 0, 0));
  // An empty bitmap averages to black.
  EXPECT_EQ(GetAverageColor(TBitmap32()), RGB(0, 0, 0));

  // An alpha above 255 sets the opaque draw mode; 90 sets blending with a master alpha of 90.
  ApplyAlpha(pixels, 300);
  EXPECT_EQ(pixels.DrawMode(), dmOpaque);
  ApplyAlpha(pixels, 90);
  EXPECT_EQ(pixels.DrawMode(), dmBlend);
  EXPECT_EQ(pixels.MasterAlpha(), 90);
}

TEST(FoundationColour, ApplyHSLShiftsEveryVisiblePixel) {
  const TColor32 colour = Color32(200, 80, 40);
  uint8_t h, s, l;
  RGBtoHSL(colour, h, s, l);
  struct Case {
    int dh, ds, dl;
    int h, s, l;
  };
  const Case cases[] = {
      {0, -50, 0, h, s - 50 * s / 100, l},  // a percentage decrease
      {0, 50, 0, h, std::min(s + 50, 255), l},  // an absolute increase
      {250, 0, 0, (h + 250) % 256, s, l},
      {0, 0, -300, h, s, 0},
  };
  for (const Case& c : cases) {
    TBitmap32 bitmap(2, 1);
    // The visible pixel keeps its alpha of 0x90 through the shift.
    bitmap.SetPixel(0, 0, SetAlpha(colour, 0x90));
    bitmap.SetPixel(1, 0, SetAlpha(colour, 0));
    ApplyHSL(bitmap, c.dh, c.ds, c.dl);
    EXPECT_EQ(bitmap.Pixel(0, 0), HSLtoRGB(uint8_t(c.h), uint8_t(c.s), uint8_t(c.l), 0x90)) << c.dh << " " << c.ds;
    EXPECT_EQ(bitmap.Pixel(1, 0), SetAlpha(colour, 0));  // invisible pixels stay
  }
}

TEST(FoundationColour, HueSaturationBrightnessAdjustment) {
  struct Case {
    TColor in;
    int hue, saturation, brightness;
    TColor out;
  };
  const Case cases[] = {
      {RGB(255, 0, 0), 120, 0, 0, RGB(0, 255, 0)},
      {RGB(255, 0, 0), 240, 0, 0, RGB(0, 0, 255)},
      {RGB(10, 20, 30), 0, 0, 100, RGB(255, 255, 255)},
      {RGB(10, 20, 30), 0, 0, -100, RGB(0, 0, 0)},
      {RGB(200, 100, 50), 0, -100, 0, RGB(125, 125, 125)},
      {RGB(90, 90, 90), 45, 60, 0, RGB(90, 90, 90)},  // grey has no hue or saturation
  };
  for (const Case& c : cases) {
    TColor result = 0;
    MakeHSBColor(c.in, c.hue, c.saturation, c.brightness, result);
    EXPECT_EQ(result, c.out) << c.hue << " " << c.saturation << " " << c.brightness;
  }
  TBitmap bitmap(2, 2);
  bitmap.SetPixelFormat(pf24bit);
  GdipHSBAdjustment(bitmap, 0, 0, 0);
  EXPECT_EQ(bitmap.PixelFormat(), pf24bit);  // nothing at all, not even the conversion
  bitmap.Bitmap32().Clear(Color32(255, 0, 0, 0x40));
  // A non-zero shift converts the 24-bit bitmap to 32 bits and keeps the pixel's alpha of 0x40.
  GdipHSBAdjustment(bitmap, 120, 0, 0);
  EXPECT_EQ(bitmap.PixelFormat(), pf32bit);
  EXPECT_EQ(bitmap.Bitmap32().Pixel(1, 1), Color32(0, 255, 0, 0x40));
}

TEST(FoundationColour, MakeBmpFadesTheRightAndBottomEdges) {
  TBitmap bitmap(300, 200);
  TBitmap32& pixels = bitmap.Bitmap32();
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x) pixels.SetPixel(x, y, x < 150 ? Color32(200, 0, 0) : Color32(0, 0, 200));
  TColor average = 0;
  MakeBmp(bitmap, average);
  EXPECT_EQ(average, RGB(100, 0, 100));
  // MakeBmp leaves a 24-bit bitmap.
  EXPECT_EQ(bitmap.PixelFormat(), pf24bit);
  EXPECT_EQ(pixels.Pixel(199, 99), Color32(0, 0, 200));  // kept
  EXPECT_EQ(pixels.Pixel(0, 0), Color32(200, 0, 0));
  EXPECT_EQ(pixels.Pixel(200, 50), Color32(0, 0, 200));  // the first faded column is still the picture
  // Far into the fade the average colour dominates.
  const TColor32 edge = pixels.Pixel(299, 50);
  EXPECT_NEAR(RedComponent(edge), 100, 4);
  EXPECT_NEAR(BlueComponent(edge), 101, 4);
  const TColor32 corner = pixels.Pixel(299, 199);
  EXPECT_NEAR(RedComponent(corner), 100, 4);
}

TEST(FoundationOverlay, ColorBlendAndGradient) {
  auto bitmap = CanvasBitmap(4, 4, clWhite32);
  HDC dc = BitmapDC(bitmap->Bitmap32());
  // Half-strength red over white inside the 2 x 2 rectangle only.
  ColorBlend(dc, {0, 0, 2, 2}, clRed, 128);
  EXPECT_EQ(bitmap->Bitmap32().Pixel(0, 0), MergeRegEx(clRed32, clWhite32, 128));
  EXPECT_EQ(bitmap->Bitmap32().Pixel(3, 3), clWhite32);

  auto gradient = CanvasBitmap(6, 4, clWhite32);
  FillGradient(gradient->Canvas(), clBlack, RGB(255, 0, 0), true, {1, 0, 5, 2});
  // Four columns from 0 to 255: 255 * i / 4 gives 0, 63.75, 127.5, 191.25, truncated.
  const int expected[] = {0, 63, 127, 191};  // start, then one step short of the end
  for (int i = 0; i < 4; ++i) EXPECT_EQ(gradient->Bitmap32().Pixel(1 + i, 1), Color32(uint8_t(expected[i]), 0, 0)) << i;
  EXPECT_EQ(gradient->Bitmap32().Pixel(0, 0), clWhite32);
  // The fourth argument false runs the gradient down the rows: row 2 of 4 is 200 - 200 * 2 / 4 =
  // 100 blue.
  FillGradient(gradient->Canvas(), RGB(0, 0, 200), RGB(0, 0, 0), false, {0, 0, 6, 4});
  EXPECT_EQ(gradient->Bitmap32().Pixel(3, 0), Color32(0, 0, 200));
  EXPECT_EQ(gradient->Bitmap32().Pixel(3, 2), Color32(0, 0, 100));
}

TEST(FoundationOverlay, RoundRectangleAndCircleClip) {
  auto bitmap = CanvasBitmap(20, 20, clWhite32);
  DrawRoundRectangle(bitmap->Canvas(), {0, 0, 20, 20}, clBlue, 8);
  EXPECT_EQ(bitmap->Bitmap32().Pixel(10, 10), clBlue32);
  EXPECT_EQ(bitmap->Bitmap32().Pixel(0, 0), clWhite32);  // the corner is cut round

  // The bounds show that the third and fourth values are width and height: 2 + 20 = 22 and 3 + 10
  // = 13.
  TGPGraphicsPath path = CreateRoundRectangle({2, 3, 20, 10}, 8);
  const TFloatRect bounds = PolygonBounds(path);
  EXPECT_NEAR(bounds.Left, 2, 1e-9);
  EXPECT_NEAR(bounds.Top, 3, 1e-9);
  EXPECT_NEAR(bounds.Right, 22, 1e-9);
  EXPECT_NEAR(bounds.Bottom, 13, 1e-9);

  auto circle = CanvasBitmap(20, 20, clWhite32);
  TBitmap32 image(20, 20);
  image.Clear(clLime32);
  // An image as large as the rectangle fills the circle; the corner outside it stays white.
  DrawImageInCircle(BitmapDC(circle->Bitmap32()), {0, 0, 20, 20}, &image, clRed);
  EXPECT_EQ(circle->Bitmap32().Pixel(10, 10), clLime32);
  EXPECT_EQ(circle->Bitmap32().Pixel(0, 0), clWhite32);
  TBitmap32 small(4, 4);
  small.Clear(clLime32);
  // A 4 x 4 image leaves the rest of the circle in the red background colour.
  DrawImageInCircle(BitmapDC(circle->Bitmap32()), {0, 0, 20, 20}, &small, clRed);
  EXPECT_EQ(circle->Bitmap32().Pixel(10, 5), clRed32);    // the background colour around a small image
  EXPECT_EQ(circle->Bitmap32().Pixel(10, 17), clLime32);  // a small image sits at the bottom
}

TEST(FoundationText, BoxBlurAveragesThenGreys) {
  TBitmap bitmap(5, 1);
  bitmap.Bitmap32().Clear(clWhite32);
  bitmap.Bitmap32().SetPixel(2, 0, Color32(0, 0, 0));
  // With radius 1, the window at x = 1 holds 255, 255 and 0, giving 170. The end pixels, whose
  // clipped windows miss the black one, stay 255.
  QxBoxBlur(&bitmap, 1, 1);
  const int expected[] = {255, 170, 170, 170, 255};
  for (int x = 0; x < 5; ++x) EXPECT_EQ(RedComponent(bitmap.Bitmap32().Pixel(x, 0)), expected[x]) << x;
  TBitmap colour(3, 1);
  colour.Bitmap32().Clear(Color32(30, 60, 90));
  QxBoxBlur(&colour, 0, 1);  // radius 0: nothing
  EXPECT_EQ(colour.Bitmap32().Pixel(0, 0), Color32(30, 60, 90));
  // The result is grey at the channel average: (30 + 60 + 90) / 3 = 60.
  QxBoxBlur(&colour, 1, 1);
  EXPECT_EQ(colour.Bitmap32().Pixel(0, 0), Color32(60, 60, 60));
}

TEST(FoundationText, GlowLeavesBlankTextAndZeroRadiusUntouched) {
  auto bitmap = CanvasBitmap(40, 20, clWhite32);
  bitmap->Bitmap32().SetPixel(5, 5, clBlue32);
  TBitmap32 before;
  before.Assign(bitmap->Bitmap32());
  auto unchanged = [&] {
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 40; ++x)
        if (bitmap->Bitmap32().Pixel(x, y) != before.Pixel(x, y)) return false;
    return true;
  };
  // Blank text, a radius of 0 and a rectangle of negative width each return without touching a
  // pixel.
  DrawEffectText(bitmap->Canvas(), {0, 0, 40, 20}, u"  ", DT_SINGLELINE, 0, clRed, 4);
  EXPECT_TRUE(unchanged());
  DrawEffectText(bitmap->Canvas(), {0, 0, 40, 20}, u"Ab", DT_SINGLELINE, 0, clRed, 0);
  EXPECT_TRUE(unchanged());
  DrawEffectText(bitmap->Canvas(), {0, 0, -1, 20}, u"Ab", DT_SINGLELINE, 0, clRed, 4);
  EXPECT_TRUE(unchanged());
}

TEST(FoundationText, GlowTintsTheTextAreaTowardTheColour) {
  auto bitmap = CanvasBitmap(60, 30, clWhite32);
  bitmap->Canvas()->Font()->SetSize(14);
  // A glow of radius 3 in red around centred text.
  DrawEffectText(bitmap->Canvas(), {0, 0, 60, 30}, u"WWW", DT_SINGLELINE | DT_VCENTER | DT_CENTER, 0, clRed, 3);
  int tinted = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x) {
      const TColor32 p = bitmap->Bitmap32().Pixel(x, y);
      // A pixel counts as tinted when red is still full but green has fallen below 200.
      if (RedComponent(p) == 255 && GreenComponent(p) < 200) ++tinted;
      ASSERT_EQ(RedComponent(p), 255);  // moving toward red never lowers red on white
    }
  EXPECT_GT(tinted, 20);
  // Far from the text the picture hardly moves: at most one step per pass.
  EXPECT_GE(GreenComponent(bitmap->Bitmap32().Pixel(0, 0)), 255 - 2 * 3);
}

TEST(FoundationText, MeasuringFollowsDrawText) {
  auto bitmap = CanvasBitmap(10, 10, clWhite32);
  HDC dc = BitmapDC(bitmap->Bitmap32());
  SelectObject(dc, bitmap->Canvas()->Font()->Handle());
  // The measured height is per line, so two lines must measure exactly twice one line.
  const int oneLine = CalcTextHeightW(dc, u"Ag");
  EXPECT_GT(oneLine, 0);
  EXPECT_EQ(CalcTextHeightW(dc, u"Ag\nAg"), 2 * oneLine);
  EXPECT_GT(CalcTextWidthW(dc, u"WWWW"), CalcTextWidthW(dc, u"W"));
  // Without a device context the width is 0.
  EXPECT_EQ(CalcTextWidthW(nullptr, u"W"), 0);
}

TEST(FoundationHelpers, StringsAndRectangles) {
  struct Case {
    const char16_t* text;
    bool isInt;
  };
  for (const Case& c : {Case{u"1234567890", true}, Case{u"", false}, Case{u"12a", false}, Case{u"123456", true},
                        Case{u"99999999999", true}}) {
    // The 11-digit value lies beyond a 32-bit int and still passes, so only the characters matter;
    // an empty string fails.
    EXPECT_EQ(IsIntString(c.text), c.isInt) << ToUtf8(c.text);
  }
  const TRect r{0, 0, 10, 10};
  // The right and bottom edges count as inside the rectangle. RectInRect is strict, so a rectangle
  // is not inside itself.
  EXPECT_TRUE(PointInRect(r, {10, 10}));
  EXPECT_FALSE(PointInRect(r, {11, 0}));
  EXPECT_FALSE(RectInRect(r, r));
  EXPECT_TRUE(RectInRect({1, 1, 9, 9}, r));
  EXPECT_TRUE(IsNullRect({0, 0, 0, 5}));
  EXPECT_FALSE(IsNullRect(r));
  // Each coordinate is rounded on its own: 0.4 to 0, 0.6 to 1, 9.5 to 10, 2.49 to 2.
  EXPECT_EQ(IntRect({0.4, 0.6, 9.5, 2.49}), (TRect{0, 1, 10, 2}));
  TRect moved = r;
  IncRect(moved, 2, 3);
  EXPECT_EQ(moved, (TRect{2, 3, 12, 13}));
  // Index 2 is the right-bottom corner (3, 4), scaled by FixedOne.
  EXPECT_EQ(RectToFixedPoint({1, 2, 3, 4})[2], (TFixedPoint{3 * FixedOne, 4 * FixedOne}));
}

TEST(FoundationPictures, ConversionsKeepPixelsAndAlpha) {
  TBitmap bitmap(3, 2);
  bitmap.SetPixelFormat(pf32bit);
  bitmap.Bitmap32().Clear(Color32(10, 20, 30, 40));
  auto png = ConvertBmpToPng(bitmap);
  // The PNG and its decoded image keep the straight colour and the alpha of 40.
  EXPECT_EQ(png->Bitmap32().Pixel(2, 1), Color32(10, 20, 30, 40));
  auto decoded = PngToGPImage(*png);
  EXPECT_EQ(decoded->Pixel(0, 0), Color32(10, 20, 30, 40));
  // After SetBitmapAlpha the pixel reads as black with alpha 77.
  SetBitmapAlpha(bitmap, 77);
  EXPECT_EQ(bitmap.Bitmap32().Pixel(1, 1), Color32(0, 0, 0, 77));

  TImageList list(nullptr);
  list.SetWidth(2);
  list.SetHeight(2);
  TBitmap32 image(2, 2);
  image.Clear(Color32(1, 2, 3, 128));
  list.Add(image);
  auto fromList = GetPngFromImageList(&list, 0);
  ASSERT_NE(fromList, nullptr);
  EXPECT_EQ(fromList->Bitmap32().Pixel(1, 1), Color32(1, 2, 3, 128));
  // Index 1 is past the single image in the list, so nullptr comes back.
  EXPECT_EQ(GetPngFromImageList(&list, 1), nullptr);

  // A picture drawn at a point: a PNG with its alpha, another graphic as it is.
  TBitmap32 target(4, 4);
  target.Clear(clWhite32);
  TPicture picture;
  picture.SetGraphic(png.get());
  DrawPicture(&picture, 1, 1, target);
  // The PNG is blended onto white by its alpha; the opaque bitmap below is copied as it is.
  EXPECT_EQ(target.Pixel(1, 1), MergeReg(Color32(10, 20, 30, 40), clWhite32));
  EXPECT_EQ(target.Pixel(0, 0), clWhite32);
  TBitmap opaque(1, 1);
  opaque.Bitmap32().Clear(clRed32);
  picture.SetGraphic(&opaque);
  DrawPicture(&picture, 3, 3, target);
  EXPECT_EQ(target.Pixel(3, 3), clRed32);
}

TEST(FoundationPictures, JpegFilesAndResizedCopies) {
  const std::string folder = ::testing::TempDir();
  const String file = FromUtf8(folder + "foundation_picture.jpg");
  TBitmap32 bitmap(8, 6);
  bitmap.Clear(Color32(200, 100, 50));
  // Writes the source file into the test's temporary folder.
  Bmp32ToJpg(bitmap, file);
  const String resized = ResizeJpgImage(file, 4, 3);
  // The resized copy is written beside the original, named with a _4x3 suffix.
  EXPECT_EQ(resized, FromUtf8(folder + "foundation_picture_4x3.jpg"));
  TImageInfo info;
  auto loaded = LoadImage(resized, &info);
  EXPECT_EQ(info.Format, TImageFormat::Jpeg);
  EXPECT_EQ(loaded->Width(), 4);
  // JPEG is lossy, so red is allowed a few steps of error.
  EXPECT_NEAR(RedComponent(loaded->Pixel(2, 1)), 200, 6);
  // A zero width gives an empty name, and a missing file throws EImageError.
  EXPECT_EQ(ResizeJpgImage(file, 0, 3), String());
  EXPECT_THROW(ResizeJpgImage(FromUtf8(folder + "no_such_picture.jpg"), 4, 3), EImageError);
}

class FoundationMonitors : public test::TVclTest {};

TEST_F(FoundationMonitors, WorkAreaOfTheNearestMonitor) {
  // With true the result is the work area, 768 - 40 = 728 high; with false it is the whole screen.
  Headless().SetScreen(1024, 768, 40);
  EXPECT_EQ(GetMonitorWorkArea(nullptr, true), (TRect{0, 0, 1024, 728}));
  EXPECT_EQ(GetMonitorWorkArea(nullptr, false), (TRect{0, 0, 1024, 768}));
  Headless().SetMonitors({{{0, 0, 800, 600}, {0, 0, 800, 560}, true, u"left"},
                          {{800, 0, 1600, 600}, {800, 30, 1600, 600}, false, u"right"}});
  // x = 900 lies within 800..1600, so the form is on the second monitor, whose work area starts at
  // y = 30.
  TForm* form = NewForm(900, 100, 200, 100);
  form->Show();
  EXPECT_EQ(GetMonitorWorkArea(form->Handle(), true), (TRect{800, 30, 1600, 600}));
  EXPECT_EQ(GetMonitorWorkArea(form->Handle(), false), (TRect{800, 0, 1600, 600}));
}

}  // namespace
}  // namespace qx
