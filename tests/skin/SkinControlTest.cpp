// The skinned control base: translucent painting over what lies below (a
// skinned parent, a plain parent, a skin form's background, overlapping
// siblings), the buffer's invalidation rules, message 3025, the delayed
// refresh, background events, the layer control and the DPI routines.
#include <gtest/gtest.h>

#include "SkinTestSupport.h"
#include "controls/base/uQxCommParent.h"
#include "controls/base/uQxSkinCtrls.h"
#include "controls/base/uQxSkinPanel.h"
#include "platform/win/Gdi.h"

namespace qx::test {
namespace {

// A transparent skinned control that fills itself with one colour at an alpha.
class TVeil : public TQxSkinCustomControl {
 public:
  // The colour is stored with its alpha already applied. `DrawBody` blends it over the captured
  // background, so each pixel is `Over(background, color, alpha)`.
  TVeil(TComponent* owner, TColor32 color, uint8_t alpha) : TQxSkinCustomControl(owner), FVeil(SetAlpha(color, alpha)) {}
  // `Bodies` counts calls to `DrawBody`, which tells a redraw of the buffer apart from a plain
  // copy of it.
  int Bodies = 0;
  // `BodiesWhileStopped` counts the calls made while `StopDrawBody` is set during a delayed
  // refresh.
  int BodiesWhileStopped = 0;
  bool Stopped() const { return StopDrawBody; }
  // These offsets shift the rectangle taken from the parent. At (30, 20) with offsets (5, 7), the
  // veil's (0, 0) reads the parent's (35, 27).
  void SetOffsets(int x, int y) {
    XOffset = x;
    YOffset = y;
  }

 protected:
  void DrawBody(TBitmap32* b) override {
    ++Bodies;
    if (StopDrawBody) ++BodiesWhileStopped;
    b->FillRectTS(0, 0, b->Width(), b->Height(), FVeil);
  }

 private:
  TColor32 FVeil;
};

// The parent is also the owner, so each veil is freed along with it.
TVeil* AddVeil(TWinControl* parent, TRect bounds, TColor32 color = clRed32, uint8_t alpha = 128) {
  auto* v = new TVeil(parent, color, alpha);
  v->SetParent(parent);
  v->SetBoundsRect(bounds);
  return v;
}

class SkinControl : public TSkinTest {};

// The veil sits at the panel's (0, 0), so veil coordinates equal panel coordinates. Points (0, 0)
// and (1, 1) lie on the panel's border.
TEST_F(SkinControl, TranslucentOverASkinnedGradientParentShowsItsPixelsBorderIncluded) {
  TForm* form = ShownForm();
  auto* panel = new TQxSkinPanel(form);
  panel->SetParent(form);
  panel->SetBounds(10, 10, 300, 200);
  panel->SetAlpha(255);
  panel->SetBackgroundFillType(ftGradient);
  panel->SetGradientDirection(gdHorizontal);
  panel->SetGradientAlign(gaLeft);
  panel->SetGradientSize(100);
  TVeil* veil = AddVeil(panel, Bounds(0, 0, 120, 80));
  Pump();
  const TBitmap32& below = *panel->BackgroundPicture();
  for (TPoint p : {TPoint{0, 0}, TPoint{1, 1}, TPoint{2, 40}, TPoint{60, 0}, TPoint{119, 79}}) {
    const TColor32 expected = Over(below.Pixel(p.X, p.Y), clRed32, 128);
    EXPECT_EQ(Hex(PixelAt(veil, p.X, p.Y)), Hex(expected)) << p.X << "," << p.Y;
  }
  // The gradient runs under the veil: its left and right ends differ.
  EXPECT_NE(PixelAt(veil, 2, 40), PixelAt(veil, 119, 40));
}

// The panel's pixels are sampled before the veil exists, so the expected values are the panel's
// own paint.
TEST_F(SkinControl, TranslucentOverAPlainPanelShowsThePanelsPaint) {
  TForm* form = ShownForm();
  auto* plain = new TPanel(form);
  plain->SetParent(form);
  plain->SetBounds(20, 20, 200, 120);
  plain->SetColor(clYellow);
  plain->SetCaption(u"Plain");
  Pump();
  std::vector<TColor32> before;
  const std::vector<TPoint> points = {{0, 0}, {1, 1}, {40, 50}, {99, 59}};
  for (TPoint p : points) before.push_back(PixelAt(plain, p.X, p.Y));
  TVeil* veil = AddVeil(plain, Bounds(0, 0, 100, 60), clBlue32, 100);
  Pump();
  for (size_t i = 0; i < points.size(); ++i)
    EXPECT_EQ(Hex(PixelAt(veil, points[i].X, points[i].Y)), Hex(Over(before[i], clBlue32, 100)))
        << points[i].X << "," << points[i].Y;
}

// The veil is at client (20, 30), and the expected cache pixel is (20 + x + Dx, 30 + y + Dy). For
// the second case, point (10, 5) reads CoordColor(34, 65).
TEST_F(SkinControl, TranslucentOverASkinFormTakesItsBackgroundCache) {
  struct TCase {
    TQxSkinStyle Style;
    TBorderStyle Border;
    int Dx, Dy;  // where the control's (0, 0) lies in the cache
  } cases[] = {
      {ssColor, bsSizeable, 4, 0},
      {ssPicture, bsSizeable, 4, 30},
      {ssPicture, bsNone, 0, 0},
  };
  for (const TCase& c : cases) {
    TForm* form = NewForm();
    form->SetBorderStyle(c.Border);
    form->SetClientWidth(300);
    form->SetClientHeight(200);
    auto* skin = new TFakeSkinForm(form, 4, 30, c.Style);
    skin->Picture().SetSize(320, 240);
    // Each pixel encodes its own coordinates, so `CoordColor` names the exact pixel expected.
    FillCoords(skin->Picture());
    TVeil* veil = AddVeil(form, Bounds(20, 30, 50, 40));
    form->Show();
    Pump();
    for (TPoint p : {TPoint{0, 0}, TPoint{49, 39}, TPoint{10, 5}}) {
      const TColor32 expected = Over(CoordColor(20 + p.X + c.Dx, 30 + p.Y + c.Dy), clRed32, 128);
      EXPECT_EQ(Hex(PixelAt(veil, p.X, p.Y)), Hex(expected)) << "style " << int(c.Style) << " border "
                                                            << int(c.Border) << " at " << p.X << "," << p.Y;
    }
    // The skin form is freed with the form, and the registry must be empty before the next case.
    delete form;
    EXPECT_EQ(TQxFormSkinHelperObj()->Count(), 0);
  }
}

TEST_F(SkinControl, OverlappingSiblingsBelowShowThroughAndTheirChangesReachTheUpperOne) {
  TForm* form = ShownForm(400, 300, clWhite);
  auto* lower = new TQxSkinPanel(form);
  lower->SetParent(form);
  lower->SetBounds(20, 20, 100, 80);
  lower->SetBorderSides({});
  lower->SetAlpha(128);
  lower->SetColor(clBlue);
  TVeil* upper = AddVeil(form, Bounds(70, 50, 100, 80), clRed32, 128);
  auto* plain = new TPanel(form);
  plain->SetParent(form);
  plain->SetBounds(200, 150, 80, 60);
  plain->SetBevelOuter(bvNone);
  plain->SetCaption(u"");
  plain->SetColor(clLime);
  // Sent to the back, the lime panel lies below `overPlain`.
  plain->SendToBack();
  TVeil* overPlain = AddVeil(form, Bounds(240, 170, 80, 60), clRed32, 128);
  Pump();
  // Upper's (0, 0) is the form's (70, 50), inside lower (20..120, 20..100), while its (60, 40) is
  // at (130, 90), past lower. OverPlain's (5, 5) is at (245, 175), inside the lime panel, while
  // its (60, 50) is at (300, 220), outside it.
  const TColor32 blueOnWhite = Over(clWhite32, clBlue32, 128);
  EXPECT_EQ(Hex(PixelAt(upper, 0, 0)), Hex(Over(blueOnWhite, clRed32, 128)));  // over the lower panel
  EXPECT_EQ(Hex(PixelAt(upper, 60, 40)), Hex(Over(clWhite32, clRed32, 128)));   // only the form below
  EXPECT_EQ(Hex(PixelAt(overPlain, 5, 5)), Hex(Over(clLime32, clRed32, 128)));  // a plain sibling below
  EXPECT_EQ(Hex(PixelAt(overPlain, 60, 50)), Hex(Over(clWhite32, clRed32, 128)));

  // The lower panel changes: the upper one recaptures it, with nothing else asked.
  const int bodies = upper->Bodies;
  lower->SetColor(clLime);
  Pump();
  // Exactly one redraw of the upper veil follows from the lower panel's change alone.
  EXPECT_EQ(upper->Bodies, bodies + 1);
  EXPECT_EQ(Hex(PixelAt(upper, 0, 0)), Hex(Over(Over(clWhite32, clLime32, 128), clRed32, 128)));
}

// The parent picture's render count shows reuse. Ten invalidations with the parent unchanged
// render nothing, and after the parent's colour changes, one render serves all ten children.
TEST_F(SkinControl, ManyChildrenOnAPlainParentCostOneParentPaint) {
  TForm* form = ShownForm(400, 300, clSilver);
  std::vector<TVeil*> veils;
  for (int i = 0; i < 10; ++i) veils.push_back(AddVeil(form, Bounds(10 + 30 * i, 10, 25, 25)));
  Pump();
  const uint64_t renders = detail::ParentPictureRenderCount();
  for (TVeil* v : veils) v->Invalidate();
  Pump();
  EXPECT_EQ(detail::ParentPictureRenderCount(), renders) << "the parent did not change: its picture is reused";
  form->SetColor(clAqua);
  for (TVeil* v : veils) v->Invalidate();
  Pump();
  EXPECT_EQ(detail::ParentPictureRenderCount(), renders + 1) << "one new parent picture for all ten";
  EXPECT_EQ(Hex(PixelAt(veils[9], 3, 3)), Hex(Over(Color32(clAqua), clRed32, 128)));
}

// The second veil spans 380..430, past the form's 400 width.
TEST_F(SkinControl, ABufferIsRedrawnOnlyAfterInvalidationUnlessTheControlSticksOut) {
  TForm* form = ShownForm(400, 300);
  TVeil* inside = AddVeil(form, Bounds(10, 10, 50, 50));
  TVeil* outside = AddVeil(form, Bounds(380, 10, 50, 50));
  Pump();
  const int in0 = inside->Bodies, out0 = outside->Bodies;
  // The windows repaint; the buffers were not invalidated.
  InvalidateRect(inside->Handle(), nullptr, FALSE);
  InvalidateRect(outside->Handle(), nullptr, FALSE);
  Pump();
  EXPECT_EQ(inside->Bodies, in0) << "a valid buffer is only copied";
  EXPECT_EQ(outside->Bodies, out0 + 1) << "a control sticking out captures and draws at every paint";
  EXPECT_FALSE(outside->BufferValid());
  EXPECT_TRUE(inside->BufferValid());
  inside->Invalidate();
  Pump();
  EXPECT_EQ(inside->Bodies, in0 + 1);
}

// A black veil at alpha 0 adds nothing to what lies below it.
TEST_F(SkinControl, TransparentStoresOnlyAndColorAlwaysRepaints) {
  TForm* form = ShownForm(400, 300, clWhite);
  TVeil* veil = AddVeil(form, Bounds(10, 10, 40, 40), clBlack32, 0);
  Pump();
  int bodies = veil->Bodies;
  veil->SetTransparent(false);
  Pump();
  EXPECT_EQ(veil->Bodies, bodies) << "Transparent takes effect at the next repaint";
  veil->SetColor(veil->Color());
  Pump();
  EXPECT_EQ(veil->Bodies, bodies + 1) << "setting Color repaints even when unchanged";
  // Once it is no longer transparent, the buffer starts from Color and the veil at alpha 0 adds
  // nothing, so the pixel is plain navy.
  veil->SetColor(clNavy);
  Pump();
  EXPECT_EQ(Hex(PixelAt(veil, 5, 5)), Hex(Color32(clNavy))) << "not transparent: filled with Color";
}

// Calling `RefreshSubControl(true)` redraws nothing here. After the panel turns blue, only
// `RefreshSubControl(false)` makes the child take the new picture.
TEST_F(SkinControl, RefreshSubControlReachesDirectWindowedChildrenOnly) {
  TForm* form = ShownForm();
  auto* panel = new TQxSkinPanel(form);
  panel->SetParent(form);
  panel->SetBounds(10, 10, 300, 200);
  panel->SetAlpha(255);
  panel->SetColor(clWhite);
  TVeil* child = AddVeil(panel, Bounds(10, 10, 100, 100));
  TVeil* grandchild = AddVeil(child, Bounds(5, 5, 20, 20));
  Pump();
  const int c0 = child->Bodies, g0 = grandchild->Bodies;
  panel->RefreshSubControl(true);
  Pump();
  EXPECT_EQ(child->Bodies, c0);
  // The parent's picture changes; the child keeps the old one until told.
  panel->SetColor(clBlue);
  Pump();
  EXPECT_EQ(Hex(PixelAt(child, 50, 50)), Hex(Over(clWhite32, clRed32, 128)));
  panel->RefreshSubControl(false);
  Pump();
  EXPECT_EQ(child->Bodies, c0 + 1);
  EXPECT_EQ(grandchild->Bodies, g0) << "grandchildren are not told";
  EXPECT_EQ(Hex(PixelAt(child, 50, 50)), Hex(Over(clBlue32, clRed32, 128)));
  // Message 3025 sent directly does the same.
  child->Perform(CWM_CHECKPARENTBG, 0, 0);
  Pump();
  EXPECT_EQ(child->Bodies, c0 + 2);
}

// With AutoInvalidate on, moving the parent redraws the child. The child's pixel is red over the
// parent's blue-over-white at alpha 60.
TEST_F(SkinControl, AutoInvalidateRepaintsAndTellsTheChildrenWhenMoved) {
  TForm* form = ShownForm();
  TVeil* parent = AddVeil(form, Bounds(10, 10, 200, 150), clBlue32, 60);
  TVeil* child = AddVeil(parent, Bounds(10, 10, 50, 50));
  parent->SetAutoInvalidate(true);
  Pump();
  const int c0 = child->Bodies;
  parent->SetLeft(40);
  Pump();
  EXPECT_EQ(child->Bodies, c0 + 1);
  EXPECT_EQ(Hex(PixelAt(child, 1, 1)), Hex(Over(Over(clWhite32, clBlue32, 60), clRed32, 128)));
}

// Without a parent, the captured image is filled with opaque white, which overwrites the black.
TEST_F(SkinControl, WithoutAParentTheBackgroundIsOpaqueWhite) {
  TVeil veil(nullptr, clRed32, 0);
  TBitmap32 bitmap(8, 6);
  bitmap.Clear(clBlack32);
  GetParentImage(&veil, &bitmap, Bounds(0, 0, 8, 6));
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(bitmap.Pixel(x, y), clWhite32);
}

TEST_F(SkinControl, OffsetsShiftTheCapturedRectangle) {
  TForm* form = ShownForm();
  TVeil* parent = AddVeil(form, Bounds(0, 0, 300, 200), clRed32, 0);
  // The handler replaces the parent's captured background. The parent's alpha 0 body adds nothing,
  // so the child sees coordinate colours.
  parent->OnBackgroundChanging = [](TObject*, TBitmap32* b, bool& handled) {
    FillCoords(*b);
    handled = true;
  };
  TVeil* veil = AddVeil(parent, Bounds(30, 20, 40, 40), clRed32, 0);
  veil->SetOffsets(5, 7);
  Pump();
  EXPECT_EQ(Hex(PixelAt(veil, 0, 0)), Hex(CoordColor(35, 27)));
}

TEST_F(SkinControl, BackgroundEventsLetTheApplicationPaintTheBackground) {
  TForm* form = ShownForm();
  TVeil* veil = AddVeil(form, Bounds(10, 10, 40, 40), clRed32, 0);
  bool changed = false;
  // Setting `handled` makes the lime fill the background. `OnBackgroundChanged` then gets the
  // sender and `BackgroundPicture`, and `changed` is true only if all three checks hold.
  veil->OnBackgroundChanging = [](TObject*, TBitmap32* b, bool& handled) {
    b->Clear(clLime32);
    handled = true;
  };
  veil->OnBackgroundChanged = [&](TObject* sender, TBitmap32* b) {
    changed = sender == veil && b == veil->BackgroundPicture() && b->Pixel(0, 0) == clLime32;
  };
  veil->Invalidate();
  Pump();
  EXPECT_TRUE(changed);
  EXPECT_EQ(Hex(PixelAt(veil, 3, 3)), Hex(clLime32));
}

// The width changes every 5 ms for 100 ms, so there are never 10 quiet milliseconds and drawing
// stays stopped.
TEST_F(SkinControl, DelayedRefreshDrawsTheBodyOnce10msAfterTheLastSizeChange) {
  TForm* form = ShownForm();
  TVeil* veil = AddVeil(form, Bounds(10, 10, 40, 40));
  veil->SetDelayRefresh(true);
  Pump();
  for (int i = 1; i <= 20; ++i) {
    veil->SetWidth(40 + i);
    Pump();
    Headless().AdvanceClock(5);
    EXPECT_TRUE(veil->Stopped()) << "step " << i;
  }
  const int bodies = veil->Bodies, stopped = veil->BodiesWhileStopped;
  // After 10 quiet ms, the body is drawn once with the stop cleared. `BodiesWhileStopped` is
  // unchanged because no body is drawn while stopped.
  Headless().AdvanceClock(10);
  Pump();
  EXPECT_FALSE(veil->Stopped());
  EXPECT_EQ(veil->Bodies, bodies + 1);
  EXPECT_EQ(veil->BodiesWhileStopped, stopped);
  Headless().AdvanceClock(100);
  Pump();
  EXPECT_EQ(veil->Bodies, bodies + 1) << "the timer stopped itself";
}

// The message returns 1 in every case, but the buffer reaches the DC only when EraseBackground is
// on and lParam is 1. At alpha 255 the red is opaque.
TEST_F(SkinControl, EraseRequestsMarkedWithOneDrawTheBuffer) {
  TForm* form = ShownForm();
  TVeil* veil = AddVeil(form, Bounds(10, 10, 20, 20), clRed32, 255);
  Pump();
  TBitmap32 target(20, 20);
  target.Clear(clBlack32);
  HDC dc = BitmapDC(target);
  EXPECT_EQ(veil->Perform(WM_ERASEBKGND, WPARAM(dc), 1), 1);
  EXPECT_EQ(target.Pixel(5, 5), clBlack32) << "EraseBackground off";
  veil->SetEraseBackground(true);
  EXPECT_EQ(veil->Perform(WM_ERASEBKGND, WPARAM(dc), 0), 1);
  EXPECT_EQ(target.Pixel(5, 5), clBlack32) << "not marked";
  veil->Perform(WM_ERASEBKGND, WPARAM(dc), 1);
  EXPECT_EQ(Hex(target.Pixel(5, 5)), Hex(clRed32));
}

// The layer keeps the parent's picture in `Bitmap`, which has the control's width of 60.
TEST_F(SkinControl, LayerControlTakesTheParentPictureIntoItsBitmap) {
  TForm* form = ShownForm(400, 300, clWhite);
  auto* panel = new TQxSkinPanel(form);
  panel->SetParent(form);
  panel->SetBounds(0, 0, 300, 200);
  panel->SetAlpha(255);
  panel->SetColor(clYellow);
  panel->SetBorderSides({});
  auto* layer = new TQxSkinCustomLayerControl(form);
  layer->SetParent(panel);
  layer->SetBounds(20, 20, 60, 40);
  layer->SetTransparent(true);
  Pump();
  ASSERT_EQ(layer->Bitmap()->Width(), 60);
  EXPECT_EQ(Hex(layer->Bitmap()->Pixel(10, 10)), Hex(Color32(clYellow)));
  EXPECT_EQ(Hex(PixelAt(layer, 10, 10)), Hex(Color32(clYellow))) << "shown after the paint that follows";
  panel->SetColor(clFuchsia);
  Pump();
  // After the parent's colour changes, the layer takes the new picture once this message arrives.
  layer->Perform(CWM_CHECKPARENTBG, 0, 0);
  Pump();
  EXPECT_EQ(Hex(PixelAt(layer, 10, 10)), Hex(Color32(clFuchsia)));
  layer->SetTransparent(false);
  Pump();
  // When it is not transparent, the layer shows its Color.
  EXPECT_EQ(Hex(PixelAt(layer, 10, 10)), Hex(Color32(clBtnFace))) << "not transparent: its Color";
}

// The plain buffered control is double buffered and stays out of the list, yet it repaints its
// buffer once on the message.
TEST_F(SkinControl, PlainBufferedControlRepaintsOn3025AndIsNotListed) {
  const int listed = TQxWinControlHelperObj()->Count();
  TForm* form = ShownForm();
  auto* plain = new TQxCustomControl(form);
  plain->SetParent(form);
  Pump();
  EXPECT_EQ(TQxWinControlHelperObj()->Count(), listed);
  EXPECT_TRUE(plain->DoubleBuffered());
  const uint64_t paints = plain->PaintBufferCount();
  plain->Perform(CWM_CHECKPARENTBG, 0, 0);
  Pump();
  EXPECT_EQ(plain->PaintBufferCount(), paints + 1);
}

// A child paint box throws while the veil captures the panel. Both the panel and the paint box
// must still end without csPaintCopy.
TEST_F(SkinControl, AFailingChildPaintLeavesNoPaintCopyMarkBehind) {
  TForm* form = ShownForm();
  auto* plain = new TPanel(form);
  plain->SetParent(form);
  plain->SetBounds(0, 0, 200, 150);
  auto* box = new TPaintBox(form);
  box->SetParent(plain);
  box->SetBounds(0, 0, 50, 50);
  box->OnPaint = [](TObject*) { throw Exception("paint failed"); };
  TVeil* veil = AddVeil(plain, Bounds(10, 10, 40, 40));
  (void)veil;
  Pump();
  EXPECT_FALSE(plain->ControlState().Contains(csPaintCopy));
  EXPECT_FALSE(box->ControlState().Contains(csPaintCopy));
}

// Found among a form's components by its class name, as the canvas capture does.
class TQxSkinForm : public TFakeSkinForm {
 public:
  using TFakeSkinForm::TFakeSkinForm;
};

TPaintBox* FilledBox(TWinControl* parent, TRect bounds, TColor colour) {
  auto* box = new TPaintBox(parent);
  box->SetParent(parent);
  box->SetBoundsRect(bounds);
  // The lambda captures the box pointer and the colour by value.
  box->OnPaint = [box, colour](TObject*) {
    box->Canvas()->Brush()->SetColor(colour);
    box->Canvas()->FillRect(Rect(0, 0, box->Width(), box->Height()));
  };
  return box;
}

TEST_F(SkinControl, CanvasCaptureServesGraphicControls) {
  TForm* form = NewForm();
  form->SetClientWidth(300);
  form->SetClientHeight(200);
  auto* skin = new TQxSkinForm(form, 4, 30, ssPicture);
  skin->Picture().SetSize(320, 260);
  FillCoords(skin->Picture());
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  panel->SetBounds(100, 20, 150, 120);
  panel->SetBevelOuter(bvNone);
  panel->SetColor(clYellow);
  FilledBox(panel, Bounds(0, 0, 30, 30), clRed);        // beneath the probe
  auto* probe = FilledBox(panel, Bounds(20, 20, 20, 20), clBlue);
  FilledBox(panel, Bounds(35, 35, 30, 30), clLime);     // above it
  auto* onForm = FilledBox(form, Bounds(20, 30, 10, 10), clBlack);
  form->Show();
  Pump();

  TBitmap32 target(20, 20);
  TCanvas canvas;
  canvas.SetHandle(BitmapDC(target));
  GetParentImage(onForm, &canvas, onForm->BoundsRect());
  // `onForm` is at client (20, 30), and the skin picture is shifted by the frame of 4 and the
  // title of 30, giving (24, 60).
  EXPECT_EQ(Hex(target.Pixel(0, 0)), Hex(CoordColor(24, 60))) << "the skin form's picture, moved by frame and title";
  GetParentImageEx(probe, &canvas);
  // The probe's (2, 2) is the panel's (22, 22), inside the red box (0..30).
  EXPECT_EQ(Hex(target.Pixel(2, 2)), Hex(Color32(clRed))) << "a graphic sibling beneath";
  // The probe's (12, 12) is the panel's (32, 32), past red and before lime, so it shows the yellow
  // parent.
  EXPECT_EQ(Hex(target.Pixel(12, 12)), Hex(Color32(clYellow))) << "the parent";
  // The probe's (17, 17) is the panel's (37, 37), inside lime, but lime was created after the
  // probe and is left out.
  EXPECT_EQ(Hex(target.Pixel(17, 17)), Hex(Color32(clYellow))) << "the sibling above is left out";
  canvas.SetHandle(nullptr);

  // PaintControls: the graphic children at their places moved by the offset.
  TBitmap32 copy(200, 200);
  copy.Clear(clBlack32);
  // The offset is (5, 7). Copy pixel (30, 32) is the panel's (25, 25), where red and blue overlap
  // and blue, painted later, is expected. Pixel (45, 47) is the panel's (40, 40), in lime only.
  PaintControls(BitmapDC(copy), panel, false, {5, 7}, 0);
  EXPECT_EQ(Hex(copy.Pixel(5, 7)), Hex(Color32(clRed)));
  EXPECT_EQ(Hex(copy.Pixel(30, 32)), Hex(Color32(clBlue)));
  EXPECT_EQ(Hex(copy.Pixel(45, 47)), Hex(Color32(clLime)));
  // Pixel (150, 150) is the panel's (145, 143), outside every child, so it stays black.
  EXPECT_EQ(Hex(copy.Pixel(150, 150)), Hex(clBlack32)) << "nothing outside the children";
}

TEST_F(SkinControl, DpiRoutinesReturnTheirInputWhileTheSwitchIsOff) {
  EXPECT_FALSE(AppIsHighDPIMode());
  EXPECT_FALSE(AppInHighDPIMode());
  EXPECT_EQ(GetDPIScaleValue(nullptr), 1.0);
  EXPECT_EQ(GetDPIScaledPixels(nullptr, 13), 13);
  EXPECT_EQ(GetDPIScaledPixels(nullptr, Rect(1, 2, 3, 4)), Rect(1, 2, 3, 4));
  EXPECT_EQ(GetDPIScaledFontSize(nullptr, 9), 9);
  TBitmap32 scaled;
  TImageList list(nullptr);
  TBitmap32 image(16, 16);
  list.Add(image);
  EXPECT_FALSE(GetDPIScaledImageList(nullptr, &list, 0, scaled));

  // With the switch on (as the high-DPI build would be) the same routines scale.
  detail::TSkinDPIState on{true, 1.5};
  // At scale 1.5, pixels scale to 1.5 times their value, with (2, 4) becoming (3, 6).
  detail::SetSkinDPIOverride(&on);
  EXPECT_EQ(GetDPIScaledPixels(nullptr, 13), 20);  // 19.5 rounds away from zero
  EXPECT_EQ(GetDPIScaledPixels(nullptr, TPoint{2, 4}), (TPoint{3, 6}));
  EXPECT_EQ(GetDPIScaledFontSize(nullptr, 10), 11);  // round(15 * 0.75)
  TFont font;
  font.SetSize(10);
  // With a null control, the font's size 10 scales to 15.
  SetDPIScaledFont(static_cast<TControl*>(nullptr), &font);
  EXPECT_EQ(font.Size(), 15);
  TFont dest;
  dest.SetStyle(fsBold);
  dest.SetColor(clRed);
  // Copying from `font` gives `dest` the size 15 as it is, without scaling again, while `dest`
  // keeps its own style and colour.
  SetDPIScaledFont(&font, &dest);
  EXPECT_EQ(dest.Size(), 15);
  EXPECT_EQ(dest.Style(), TFontStyles(fsBold));
  EXPECT_EQ(dest.Color(), clRed);
  EXPECT_TRUE(GetDPIScaledImageList(nullptr, &list, 0, scaled));
  // The 16-pixel image scales to 24 and blends when drawn.
  EXPECT_EQ(scaled.Width(), 24);
  EXPECT_EQ(scaled.DrawMode(), dmBlend);
  // The override is cleared so that later tests run with the switch off.
  detail::SetSkinDPIOverride(nullptr);
}

}  // namespace
}  // namespace qx::test
