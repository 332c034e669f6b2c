// The layered image view: background, main bitmap placement, bitmap layers
// with position, scaling and alpha, hit testing, mouse routing and the
// optimised repaint of the areas a layer change touches.
#include <gtest/gtest.h>

#include "SkinTestSupport.h"
#include "platform/vcl/Image32.h"

namespace qx::test {
namespace {

// Fixture: a 50 x 40 blue view at (10, 10) on a white 400 x 300 form. Every point the tests check
// is in the view's own coordinates, and the first paint has already run by the time each test
// starts.
class Image32 : public TSkinTest {
 protected:
  TImage32* View = nullptr;
  void SetUp() override {
    TSkinTest::SetUp();
    TForm* form = ShownForm(400, 300, clWhite);
    View = new TImage32(form);
    View->SetParent(form);
    View->SetBounds(10, 10, 50, 40);
    View->SetColor(clBlue);
    // A 10 x 10 red bitmap whose top-left pixel is green.
    TBitmap32 bitmap(10, 10);
    bitmap.Clear(clRed32);
    bitmap.SetPixel(0, 0, clLime32);
    View->SetBitmap(bitmap);
    Pump();
  }
};

TEST_F(Image32, TheMainBitmapIsPlacedByScaleModeAndAlignment) {
  struct {
    TScaleMode Mode;
    TBitmapAlign Align;
    double Scale;
    TRect Where;
    // Where is the bitmap rectangle the view should report, and Pixels are spot checks. With
    // baCenter the 10 x 10 bitmap sits at ((50-10)/2, (40-10)/2) = (20, 15), so (19, 15) shows the
    // blue background.
    std::vector<std::pair<TPoint, TColor32>> Pixels;
  } cases[] = {
      {smNormal, baTopLeft, 1, {0, 0, 10, 10}, {{{0, 0}, clLime32}, {{5, 5}, clRed32}, {{20, 20}, clBlue32}}},
      {smNormal, baCenter, 1, {20, 15, 30, 25}, {{{20, 15}, clLime32}, {{29, 24}, clRed32}, {{19, 15}, clBlue32}}},
      {smStretch, baTopLeft, 1, {0, 0, 50, 40}, {{{0, 0}, clLime32}, {{49, 39}, clRed32}}},
      {smScale, baTopLeft, 2, {0, 0, 20, 20}, {{{1, 1}, clLime32}, {{2, 2}, clRed32}, {{25, 25}, clBlue32}}},
      {smNormal, baTile, 1, {0, 0, 10, 10}, {{{10, 10}, clLime32}, {{40, 30}, clLime32}, {{45, 35}, clRed32}}},
  };
  for (auto& c : cases) {
    View->SetScaleMode(c.Mode);
    View->SetBitmapAlign(c.Align);
    View->SetScale(c.Scale);
    Pump();
    EXPECT_EQ(View->GetBitmapRect(), c.Where) << int(c.Mode) << "/" << int(c.Align);
    for (auto& [p, colour] : c.Pixels)
      EXPECT_EQ(Hex(PixelAt(View, p.X, p.Y)), Hex(colour)) << int(c.Mode) << "/" << int(c.Align) << " at " << p.X
                                                           << "," << p.Y;
  }
}

TEST_F(Image32, BitmapLayersBlendTheirBitmapAtTheirLocation) {
  auto* layer = View->Layers()->Add<TBitmapLayer>();
  layer->Bitmap()->SetSize(4, 4);
  layer->Bitmap()->Clear(SetAlpha(clWhite32, 128));
  // A 4 x 4 bitmap is stretched over 30..38 x 20..28. The right and bottom edges are exclusive, so
  // (38, 28) shows the view's blue.
  layer->SetLocation({30, 20, 38, 28});  // stretched to 8 x 8
  Pump();
  EXPECT_EQ(Hex(PixelAt(View, 30, 20)), Hex(Over(clBlue32, clWhite32, 128)));
  EXPECT_EQ(Hex(PixelAt(View, 37, 27)), Hex(Over(clBlue32, clWhite32, 128)));
  EXPECT_EQ(Hex(PixelAt(View, 38, 28)), Hex(clBlue32));
  // Scaled: the location is in bitmap pixels and follows the bitmap's zoom.
  layer->SetScaled(true);
  // With Scaled set, the location is multiplied by the zoom: {1,1,3,3} x 2 = {2,2,6,6}. Pixel (3,
  // 3) blends over the red main bitmap and (6, 6) lies just outside. ControlToBitmap rounds 7 / 2
  // down to 3.
  layer->SetLocation({1, 1, 3, 3});
  View->SetScaleMode(smScale);
  View->SetScale(2);
  Pump();
  EXPECT_EQ(layer->GetAdjustedLocation(), (TFloatRect{2, 2, 6, 6}));
  EXPECT_EQ(Hex(PixelAt(View, 3, 3)), Hex(Over(clRed32, clWhite32, 128)));
  EXPECT_EQ(Hex(PixelAt(View, 6, 6)), Hex(clRed32));
  EXPECT_EQ(View->ControlToBitmap({7, 7}), (TPoint{3, 3}));
  EXPECT_EQ(View->BitmapToControl({3, 3}), (TPoint{6, 6}));
}

TEST_F(Image32, HitTestingFindsTheTopmostVisibleLayer) {
  TLayerCollection* layers = View->Layers();
  // Layers are stacked in the order they are added, so the later high layer sits above low.
  auto* low = layers->Add<TPositionedLayer>();
  low->SetLocation({0, 0, 30, 30});
  auto* high = layers->Add<TBitmapLayer>();
  high->SetLocation({10, 10, 20, 20});
  high->Bitmap()->SetSize(2, 1);
  high->Bitmap()->Clear(clRed32);
  // The 2 x 1 bitmap covers x 10..20, so its transparent right pixel spans x 15..20. That is why
  // (17, 12) falls through to low once alpha hit testing is on.
  high->Bitmap()->SetPixel(1, 0, 0);  // the right half is fully transparent
  struct {
    int X, Y;
    TCustomLayer* Expected;
    const char* What;
  } cases[] = {
      {12, 12, high, "inside both: the upper one"},
      {5, 5, low, "only the lower one"},
      {35, 35, nullptr, "none"},
      {30, 5, nullptr, "right edge excluded"},
  };
  for (auto& c : cases) EXPECT_EQ(layers->FindLayerAtPos(c.X, c.Y), c.Expected) << c.What;
  high->SetAlphaHit(true);
  EXPECT_EQ(layers->FindLayerAtPos(12, 12), high);
  EXPECT_EQ(layers->FindLayerAtPos(17, 12), low) << "a transparent pixel lets the point through";
  high->SetVisible(false);
  EXPECT_EQ(layers->FindLayerAtPos(12, 12), low);
  // The extra argument limits the search to layers that take mouse events. No layer has them on
  // here, so nothing is found.
  EXPECT_EQ(layers->FindLayerAtPos(12, 12, true), nullptr) << "no layer takes mouse events";
  high->SendToBack();
  EXPECT_EQ(high->Index(), 0);
  EXPECT_EQ(low->Index(), 1);
}

TEST_F(Image32, TheMouseGoesToTheLayerUnderIt) {
  auto* layer = View->Layers()->Add<TPositionedLayer>();
  layer->SetLocation({10, 10, 30, 30});
  layer->SetMouseEvents(true);
  TPoint down{-1, -1};
  TCustomLayer* reported = nullptr;
  layer->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int x, int y) { down = {x, y}; };
  View->OnLayerMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int, TCustomLayer* l) { reported = l; };
  ClickAt(View, 15, 20);
  // The layer's handler gets the click point in view coordinates, unchanged. The view's handler
  // reports nullptr for a click that hits no layer.
  EXPECT_EQ(down, (TPoint{15, 20}));
  EXPECT_EQ(reported, layer);
  ClickAt(View, 40, 5);
  EXPECT_EQ(reported, nullptr);
}

TEST_F(Image32, TheOptimisingModeRedrawsOnlyWhatALayerChangeTouched) {
  View->SetRepaintMode(rmOptimizer);
  TRect painted;
  auto* background = View->Layers()->Add<TCustomLayer>();
  // The lowest layer records the clip rectangle of each paint, which shows which area the
  // optimiser redrew.
  background->OnPaint = [&](TObject*, TBitmap32& buffer) { painted = buffer.ClipRect(); };
  auto* moving = View->Layers()->Add<TBitmapLayer>();
  moving->Bitmap()->SetSize(5, 5);
  moving->Bitmap()->Clear(clLime32);
  moving->SetLocation({0, 20, 5, 25});
  Pump();
  moving->SetLocation({30, 20, 35, 25});
  Pump();
  // Moving the layer from x 0..5 to x 30..35 redraws the union of both places, {0, 20, 35, 25}.
  EXPECT_EQ(painted, Rect(0, 20, 35, 25)) << "the old and the new place";
  EXPECT_EQ(Hex(PixelAt(View, 2, 22)), Hex(clBlue32)) << "the old place shows the background again";
  EXPECT_EQ(Hex(PixelAt(View, 32, 22)), Hex(clLime32));
  View->Invalidate();
  Pump();
  EXPECT_EQ(painted, Rect(0, 0, 50, 40)) << "a full invalidation redraws everything";
}

TEST_F(Image32, AnUpdateBracketCollapsesChangesIntoOnePaint) {
  const uint64_t paints = View->PaintBufferCount();
  int changes = 0;
  View->OnChange = [&](TObject*) { ++changes; };
  View->BeginUpdate();
  // Five layer additions and a scale change inside the bracket must still give exactly one paint
  // and one OnChange.
  for (int i = 0; i < 5; ++i) View->Layers()->Add<TPositionedLayer>()->SetLocation({0, 0, double(i), 1});
  View->SetScale(3);
  View->EndUpdate();
  Pump();
  EXPECT_EQ(View->PaintBufferCount(), paints + 1);
  EXPECT_EQ(changes, 1);
  View->Layers()->Delete(0);
  EXPECT_EQ(View->Layers()->Count(), 4);
  View->Layers()->Clear();
  EXPECT_EQ(View->Layers()->Count(), 0);
  // Indexing an empty collection throws rather than returning null.
  EXPECT_THROW(View->Layers()->Items(0), EListError);
}

}  // namespace
}  // namespace qx::test
