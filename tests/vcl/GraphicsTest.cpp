// Canvas drawing, bitmaps and pictures, image lists.
#include <climits>
#include <cstdio>

#include "VclTestSupport.h"
#include "platform/vcl/ImgList.h"

namespace qx::test {
namespace {

using TGraphicsTest = TVclTest;

TEST_F(TGraphicsTest, CanvasDrawsWithPenBrushAndFont) {
  TBitmap bmp(40, 30);
  TCanvas* c = bmp.Canvas();
  c->Brush()->SetColor(clWhite);
  c->FillRect(Rect(0, 0, 40, 30));
  c->Brush()->SetColor(clRed);
  c->Pen()->SetColor(clBlue);
  // Rectangle draws the outline with the pen and fills the inside with the brush; the right and
  // bottom edges are left out, so (15,15) stays white.
  c->Rectangle(5, 5, 15, 15);
  EXPECT_EQ(c->Pixels(5, 5), clBlue);     // outline
  EXPECT_EQ(c->Pixels(10, 10), clRed);    // interior
  EXPECT_EQ(c->Pixels(15, 15), clWhite);  // right and bottom exclusive
  c->Pen()->SetColor(clLime);
  c->MoveTo(20, 2);
  c->LineTo(30, 2);
  EXPECT_EQ(c->Pixels(20, 2), clLime);
  // LineTo leaves out its end point but moves the pen position to it.
  EXPECT_EQ(c->Pixels(30, 2), clWhite);   // end point left out
  EXPECT_EQ(c->PenPos(), Point(30, 2));
  c->SetPixels(1, 28, clYellow);
  EXPECT_EQ(c->Pixels(1, 28), clYellow);
  EXPECT_EQ(c->ClipRect(), Rect(0, 0, 40, 30));
  // Text in the font colour on a clear brush.
  c->Brush()->SetStyle(bsClear);
  c->Font()->SetColor(clBlack);
  c->TextOut(18, 10, u"W");
  // Text may be anti-aliased, so a pixel counts as ink if it is pure black or dark (intensity
  // below 80).
  bool ink = false;
  for (int y = 10; y < 24; ++y)
    for (int x = 18; x < 30; ++x) ink |= c->Pixels(x, y) == clBlack || Intensity(Color32(c->Pixels(x, y))) < 80;
  EXPECT_TRUE(ink);
  EXPECT_GT(c->TextWidth(u"WW"), c->TextWidth(u"W"));
  EXPECT_EQ(c->TextExtent(u"W").cy, c->TextHeight(u"W"));
  // The same colour again makes the clear brush solid, so the next fill paints.
  c->Brush()->SetColor(c->Brush()->Color());
  EXPECT_EQ(c->Brush()->Style(), bsSolid);
}

TEST_F(TGraphicsTest, FontSizeAndHeightAreTwoViewsOfOneValue) {
  TFont f;
  int changes = 0;
  f.OnChange = [&](TObject*) { ++changes; };
  EXPECT_EQ(f.Size(), 8);
  // Height is the negative pixel size at 96 pixels per inch: 8 * 96 / 72 = 10.67, rounded to 11;
  // 12 points gives exactly 16.
  EXPECT_EQ(f.Height(), -11);
  f.SetSize(12);
  EXPECT_EQ(f.Height(), -16);
  f.SetHeight(-16);
  // Setting the height to the value it already has fires no change event.
  EXPECT_EQ(changes, 1);
  f.SetStyle(fsBold | fsItalic);
  EXPECT_TRUE(f.Desc().Bold());
  EXPECT_EQ(changes, 2);
}

TEST_F(TGraphicsTest, FontSizesBeyondTheTextEngineAreCapped) {
  struct TCase {
    bool BySize;
    int Value;
    int Height;
  };
  // Worked case: 100 points is 133.3 pixels, hence -133. Larger values are capped at
  // kMaxFontHeight; a negative size gives a positive height, and SetHeight keeps the sign it is
  // given.
  const TCase cases[] = {
      {true, 100, -133},
      {true, 1536, -kMaxFontHeight},
      {true, INT_MAX, -kMaxFontHeight},
      {true, INT_MIN, kMaxFontHeight},
      {false, INT_MIN, -kMaxFontHeight},
      {false, INT_MAX, kMaxFontHeight},
  };
  for (const TCase& c : cases) {
    TFont f;
    if (c.BySize) f.SetSize(c.Value);
    else f.SetHeight(c.Value);
    EXPECT_EQ(f.Height(), c.Height) << c.Value;
  }
  TFont f;
  TFontDesc desc;
  desc.Height = INT_MIN;
  f.SetDesc(desc);
  EXPECT_EQ(f.Height(), -kMaxFontHeight);
  // The size read back from the capped height is 1536 points.
  EXPECT_EQ(f.Size(), 1536);
}

TEST_F(TGraphicsTest, CanvasTextRectFormatsAndMeasures) {
  TBitmap bmp(100, 40);
  TRect r = Rect(0, 0, 100, 0);
  String text = u"a b c";
  // tfCalcRect measures instead of drawing and widens or heightens r to the size the text needs.
  bmp.Canvas()->TextRect(r, text, {tfCalcRect, tfSingleLine});
  EXPECT_EQ(r.Width(), bmp.Canvas()->TextWidth(u"a b c"));
  EXPECT_GT(r.Height(), 0);
}

TEST_F(TGraphicsTest, BitmapStreamsAsBmpAndPicturePicksTheCodecByExtension) {
  TBitmap bmp(4, 3);
  bmp.SetPixelFormat(pf24bit);
  bmp.Canvas()->Brush()->SetColor(clRed);
  bmp.Canvas()->FillRect(Rect(0, 0, 4, 3));
  TMemoryStream stream;
  bmp.SaveToStream(&stream);
  // A stream saved from a bitmap starts with the BMP file signature.
  EXPECT_EQ(stream.Memory()[0], 'B');
  stream.SetPosition(0);
  TBitmap back;
  back.LoadFromStream(&stream);
  EXPECT_EQ(back.Width(), 4);
  EXPECT_EQ(back.PixelFormat(), pf24bit);
  // Pixel 2 of row 1, masked to its colour bits, must be pure red after the round trip.
  EXPECT_EQ(back.ScanLine(1)[2] & 0xFFFFFF, 0xFF0000u);
  // Rows run from 0 to Height - 1, so row 3 of a 3-row bitmap throws.
  EXPECT_THROW(back.ScanLine(3), EInvalidGraphic);

  String dir = FromUtf8(::testing::TempDir());
  TPicture picture;
  picture.Bitmap()->Assign(&bmp);
  for (const char16_t* ext : {u".png", u".jpg", u".bmp"}) {
    String file = dir + u"vclgui_picture" + ext;
    TPicture saved;
    TGraphic* g = nullptr;
    // The factory picks the codec from the file extension; TPicture then reads the file back, and
    // only the size is compared, since JPEG is lossy.
    std::unique_ptr<TGraphic> made = CreateGraphicForFile(file);
    made->Assign(&bmp);
    made->SaveToFile(file);
    saved.LoadFromFile(file);
    g = saved.Graphic();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->Width(), 4);
    EXPECT_EQ(g->Height(), 3);
    std::remove(ToUtf8(file).c_str());
  }
  // Extensions match in any case, and both .jpg and .jpeg give a JPEG image; an extension with no
  // codec throws.
  EXPECT_TRUE(dynamic_cast<TPngImage*>(CreateGraphicForFile(u"x.PNG").get()));
  EXPECT_TRUE(dynamic_cast<TJPEGImage*>(CreateGraphicForFile(u"x.jpeg").get()));
  EXPECT_THROW(CreateGraphicForFile(u"x.gif"), EInvalidGraphic);
  TMemoryStream junk;
  junk.WriteBuffer("nope", 4);
  junk.SetPosition(0);
  // Data that is not a bitmap throws instead of leaving a partly read image.
  EXPECT_THROW(back.LoadFromStream(&junk), EInvalidGraphic);
}

TEST_F(TGraphicsTest, TransparentBitmapLeavesItsKeyColourOut) {
  TBitmap src(2, 1);
  src.Canvas()->SetPixels(0, 0, clFuchsia);
  src.Canvas()->SetPixels(1, 0, clBlue);
  src.SetTransparent(true);
  src.SetTransparentColor(clFuchsia);
  TBitmap dst(2, 1);
  dst.Canvas()->Brush()->SetColor(clWhite);
  dst.Canvas()->FillRect(Rect(0, 0, 2, 1));
  dst.Canvas()->Draw(0, 0, &src);
  EXPECT_EQ(dst.Canvas()->Pixels(0, 0), clWhite);
  EXPECT_EQ(dst.Canvas()->Pixels(1, 0), clBlue);
}

TEST_F(TGraphicsTest, ImageListDrawsWithAlpha) {
  TImageList list(nullptr);
  list.SetWidth(2);
  list.SetHeight(1);
  TBitmap32 strip(4, 1);
  strip.SetPixel(0, 0, Color32(255, 0, 0, 255));  // image 0: opaque red, transparent
  strip.SetPixel(1, 0, 0);
  strip.SetPixel(2, 0, Color32(0, 0, 255, 128));  // image 1: half blue, opaque green
  strip.SetPixel(3, 0, Color32(0, 255, 0, 255));
  int changes = 0;
  list.OnChange = [&](TObject*) { ++changes; };
  // A 4 x 1 strip in a list of 2 x 1 images becomes two images; Add returns the index of the
  // first, and one change event is fired for the whole strip.
  EXPECT_EQ(list.Add(strip), 0);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(changes, 1);

  TBitmap dst(2, 1);
  dst.Canvas()->Brush()->SetColor(clWhite);
  dst.Canvas()->FillRect(Rect(0, 0, 2, 1));
  list.Draw(dst.Canvas(), 0, 0, 1);
  TColor32 half = dst.Bitmap32().Pixel(0, 0);
  // Blue at alpha 128 over white: red falls to about 255 * (1 - 128/255), about 127, while blue
  // stays 255.
  EXPECT_NEAR(RedComponent(half), 127, 2);
  EXPECT_NEAR(BlueComponent(half), 255, 2);
  EXPECT_EQ(dst.Bitmap32().Pixel(1, 0) & 0xFFFFFF, 0x00FF00u);
  list.Draw(dst.Canvas(), 0, 0, 0);
  EXPECT_EQ(dst.Bitmap32().Pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(dst.Bitmap32().Pixel(1, 0) & 0xFFFFFF, 0x00FF00u);  // transparent pixel keeps what was there
  // Disabled: grey and faded.
  dst.Canvas()->FillRect(Rect(0, 0, 2, 1));
  // Drawing disabled gives equal red and green and a pixel lighter than plain red's intensity.
  list.Draw(dst.Canvas(), 0, 0, 0, false);
  TColor32 grey = dst.Bitmap32().Pixel(0, 0);
  EXPECT_EQ(RedComponent(grey), GreenComponent(grey));
  EXPECT_GT(RedComponent(grey), Intensity(Color32(255, 0, 0)));

  TBitmap out;
  ASSERT_TRUE(list.GetBitmap(1, &out));
  EXPECT_EQ(out.PixelFormat(), pf32bit);
  EXPECT_EQ(AlphaComponent(out.Bitmap32().Pixel(0, 0)), 128);
  // GetBitmap reports an index out of range by returning false, while Delete throws.
  EXPECT_FALSE(list.GetBitmap(5, &out));
  list.Delete(0);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_THROW(list.Delete(3), EListError);
}

TEST_F(TGraphicsTest, AddMaskedMakesTheMaskColourTransparent) {
  TImageList list(nullptr);
  list.SetWidth(2);
  list.SetHeight(1);
  TBitmap bmp(2, 1);
  bmp.Canvas()->SetPixels(0, 0, clFuchsia);
  bmp.Canvas()->SetPixels(1, 0, clRed);
  EXPECT_EQ(list.AddMasked(&bmp, clFuchsia), 0);
  // AddMasked turns pixels of the mask colour fully transparent and leaves the others opaque.
  EXPECT_EQ(AlphaComponent(list.Image(0)->Pixel(0, 0)), 0);
  EXPECT_EQ(AlphaComponent(list.Image(0)->Pixel(1, 0)), 255);
}

}  // namespace
}  // namespace qx::test
