// Panels: the translucent fill over the captured background, the border lines
// and their edge rules, the gradient bands, the background picture, the
// caption, the client margins and the border panel's skin frame and hot state.
#include <gtest/gtest.h>

#include "SkinTestSupport.h"
#include "controls/base/uQxSkinPanel.h"
#include "foundation/uQxGR32Lib.h"
#include "resources/uQxSkinResManager.h"

namespace qx::test {
namespace {

// A skinned parent whose picture is CoordColor of its own client coordinates.
class TPictureParent : public TQxSkinCustomControl {
 public:
  explicit TPictureParent(TComponent* owner) : TQxSkinCustomControl(owner) {
    // The handler fills the background bitmap with CoordColor of each client pixel and sets
    // handled, so the parent's picture is this coordinate pattern.
    OnBackgroundChanging = [](TObject*, TBitmap32* b, bool& handled) {
      FillCoords(*b);
      handled = true;
    };
  }
};

class Panel : public TSkinTest {
 protected:
  // A shown white form with a panel at (20, 10) of the given size.
  TQxSkinPanel* WhitePanel(int w, int h) {
    TForm* form = ShownForm(400, 300, clWhite);
    auto* panel = new TQxSkinPanel(form);
    panel->SetParent(form);
    panel->SetBounds(20, 10, w, h);
    return panel;
  }
};

TEST_F(Panel, DefaultPanelVeilsThePictureWithWhiteAndDrawsTwoBorderLines) {
  TForm* form = ShownForm();
  auto* picture = new TPictureParent(form);
  picture->SetParent(form);
  picture->SetBounds(0, 0, 300, 200);
  auto* panel = new TQxSkinPanel(form);
  panel->SetParent(picture);
  // The panel sits at (20, 10) inside the picture, so panel pixel (x, y) lies over picture colour
  // CoordColor(x + 20, y + 10).
  panel->SetBounds(20, 10, 100, 60);
  // An aligned child covers the panel's inside, so pixels are read from the panel's stored picture
  // and not from the screen.
  auto* child = new TQxSkinPanel(form);
  child->SetParent(panel);
  child->SetAlign(alClient);
  Pump();
  EXPECT_EQ(panel->Width(), 100);
  // The child covers the inside: read the panel's own picture.
  const TBitmap32& shown = *panel->BackgroundPicture();
  // Panel pixel (40, 30) lies over parent pixel (60, 40). The default fill lays white over that
  // colour at weight 192.
  EXPECT_EQ(Hex(shown.Pixel(40, 30)), Hex(Over(CoordColor(60, 40), clWhite32, 192)));
  // The outer line colour is taken as given, as a decimal colour value.
  const TColor32 outer = Color32(14273466);
  struct {
    int X, Y;
    TColor32 Expected;
  } lines[] = {
      {0, 30, outer},     {1, 30, clWhite32},  // left
      {50, 0, outer},     {50, 1, clWhite32},  // top
      {99, 30, outer},    {98, 30, clWhite32},  // right
      {50, 59, outer},    {50, 58, clWhite32},  // bottom
  };
  // On each side the outer colour sits on the edge pixel and a white inner line one pixel further
  // in.
  for (auto& l : lines) EXPECT_EQ(Hex(shown.Pixel(l.X, l.Y)), Hex(l.Expected)) << l.X << "," << l.Y;
  // The panel is 100 x 60, and with a two-line border on every side, alClient leaves 2..98 by
  // 2..58.
  EXPECT_EQ(child->BoundsRect(), Rect(2, 2, 98, 58)) << "children align inside a 2-pixel margin";
  panel->SetDoubleBorder(false);
  panel->SetBorderSides({sdTop});
  panel->Realign();
  // A single line on the top side only leaves one pixel of margin at the top and none on the other
  // three sides.
  EXPECT_EQ(child->BoundsRect(), Rect(0, 1, 100, 60)) << "one pixel on the one bordered side";
}

TEST_F(Panel, AlphaDecidesTheFillAndWhetherTheApplicationDraws) {
  struct {
    uint8_t Alpha;
    bool CustomDraw;
  } cases[] = {{0, true}, {100, true}, {255, false}};
  for (auto& c : cases) {
    TQxSkinPanel* panel = WhitePanel(80, 50);
    panel->SetColor(clNavy);
    panel->SetAlpha(c.Alpha);
    bool drawn = false;
    panel->OnCustomDraw = [&](TObject* sender, TBitmap32* b) { drawn = sender == panel && b != nullptr; };
    Pump();
    // Opaque gives plain navy. Otherwise navy is laid over the white form at the given alpha, and
    // alpha 0 leaves pure white.
    const TColor32 expected = c.Alpha == 255 ? Color32(clNavy) : Over(clWhite32, Color32(clNavy), c.Alpha);
    EXPECT_EQ(Hex(PixelAt(panel, 40, 25)), Hex(expected)) << "alpha " << int(c.Alpha);
    EXPECT_EQ(drawn, c.CustomDraw) << "alpha " << int(c.Alpha);
  }
}

TEST_F(Panel, BorderLinesFollowTheirEdgeRules) {
  enum TLine { None, Outer, Inner };
  struct {
    int W, H;
    TSides Sides;
    std::vector<std::pair<TPoint, TLine>> Pixels;
    const char* What;
  } cases[] = {
      {1, 10, {sdRight}, {{{0, 5}, None}}, "1 wide: no right line at all"},
      {2, 10, {sdRight}, {{{1, 5}, Outer}, {{0, 5}, None}}, "2 wide: outer right line only"},
      {3, 10, {sdRight}, {{{2, 5}, Outer}, {{1, 5}, Inner}, {{1, 0}, None}, {{1, 9}, None}}, "inner right line"},
      {10, 2, {sdBottom}, {{{5, 1}, Outer}, {{5, 0}, None}}, "2 high: outer bottom line only"},
      {10, 3, {sdBottom}, {{{5, 2}, Outer}, {{5, 1}, Inner}, {{0, 1}, None}, {{9, 1}, None}}, "inner bottom line"},
  };
  for (auto& c : cases) {
    TQxSkinPanel* panel = WhitePanel(c.W, c.H);
    // Alpha 0 keeps the fill from covering the black background, so any non-line pixel reads
    // black.
    panel->SetAlpha(0);
    panel->SetBorderColor(clRed);
    panel->SetBorderSides(c.Sides);
    // White inner lines must stand out: the background is black.
    panel->OnBackgroundChanging = [](TObject*, TBitmap32* b, bool& handled) {
      b->Clear(clBlack32);
      handled = true;
    };
    Pump();
    for (auto& [p, line] : c.Pixels) {
      const TColor32 expected = line == Outer ? clRed32 : line == Inner ? clWhite32 : clBlack32;
      EXPECT_EQ(Hex(panel->BackgroundPicture()->Pixel(p.X, p.Y)), Hex(expected)) << c.What << " at " << p.X << ","
                                                                                    << p.Y;
    }
  }
}

TEST_F(Panel, TransparentBorderLinesLeaveTheBackground) {
  TQxSkinPanel* panel = WhitePanel(50, 30);
  panel->SetAlpha(0);
  panel->SetBorderColor(clBlack);
  // With border alpha 0 the lines draw nothing, and both the outer and the inner positions keep
  // the white behind them.
  panel->SetBorderAlpha(0);
  Pump();
  for (TPoint p : {TPoint{0, 10}, TPoint{1, 10}, TPoint{25, 0}, TPoint{49, 29}})
    EXPECT_EQ(Hex(PixelAt(panel, p.X, p.Y)), Hex(clWhite32)) << p.X << "," << p.Y;
}

TEST_F(Panel, GradientBandsRunFromTheStartLine) {
  struct {
    TGradientDirection Direction;
    TGradientAlign Align;
    int Size;
    int Start;              // the line with the start colour
    std::vector<int> Band;  // lines inside a band
    // Line numbers run along y for the vertical direction and along x for the horizontal one, as
    // the lambda at below shows.
    std::vector<int> Empty; // lines outside every band
  } cases[] = {
      {gdVertical, gaCenter, 60, 50, {0, 48, 99}, {}},
      {gdVertical, gaLeft, 50, 0, {1, 49}, {50, 99}},
      {gdVertical, gaRight, 50, 99, {50, 98}, {0, 49}},
      {gdHorizontal, gaCenter, 20, 50, {30, 69}, {29, 70}},
      {gdHorizontal, gaLeft, 50, 0, {49}, {50}},
      {gdHorizontal, gaRight, 50, 99, {50}, {49}},
  };
  const TColor32 start = Color32(clRed);
  for (auto& c : cases) {
    TQxSkinPanel* panel = WhitePanel(100, 100);
    panel->SetBorderSides({});
    // With no border and full alpha, only the gradient and the white outside the bands decide the
    // sampled pixels.
    panel->SetAlpha(255);
    panel->SetBackgroundFillType(ftGradient);
    panel->SetGradientDirection(c.Direction);
    panel->SetGradientAlign(c.Align);
    panel->SetGradientSize(c.Size);
    panel->SetGradientStartColor(clRed);
    panel->SetGradientEndColor(clBlue);
    Pump();
    const bool vertical = c.Direction == gdVertical;
    // Samples are taken at position 37 across the band direction, away from every edge.
    auto at = [&](int line) { return vertical ? PixelAt(panel, 37, line) : PixelAt(panel, line, 37); };
    const std::string what = std::string(vertical ? "vertical" : "horizontal") + " align " +
                             std::to_string(int(c.Align)) + " line ";
    EXPECT_EQ(Hex(at(c.Start)), Hex(start)) << what << c.Start;
    for (int line : c.Band) {
      const TColor32 p = at(line);
      // A band pixel is some mix of red toward blue: not white, with some blue and less than full
      // red.
      EXPECT_TRUE(p != clWhite32 && BlueComponent(p) > 0 && RedComponent(p) < 255) << what << line << " " << Hex(p);
    }
    for (int line : c.Empty) EXPECT_EQ(Hex(at(line)), Hex(clWhite32)) << what << line;
    // Further from the start line means nearer to the end colour.
    if (!c.Band.empty()) {
      // The last listed band line is the farthest from the start here, so its blue must be at
      // least the start line's.
      EXPECT_LE(BlueComponent(at(c.Start)), BlueComponent(at(c.Band.back())));
    }
  }
}

TEST_F(Panel, BackgroundPictureIsPlacedByOffsetsAtTheNextRepaint) {
  TBitmap32 image(4, 3);
  image.Clear(clLime32);
  // The single red corner marks the image's top-left, which shows where the image landed.
  image.SetPixel(0, 0, clRed32);
  // The image is registered under a test ID in the shared manager, and it is deleted again at the
  // end.
  TQxSkinResManagerObj()->AddRes(image, u"PanelTestPicture", u"");
  TQxSkinPanel* panel = WhitePanel(60, 40);
  panel->SetAlpha(0);
  panel->SetBorderSides({});
  panel->SetBackgroundImage(u"PanelTestPicture");
  panel->SetBackgroundOffsetX(5);
  panel->SetBackgroundOffsetY(3);
  Pump();
  EXPECT_EQ(Hex(PixelAt(panel, 5, 3)), Hex(clRed32));
  // With offsets (5, 3), the 4 x 3 image spans x 5..8 and y 3..5. So (8, 5) is its last lime pixel
  // and (9, 6) lies outside it on white.
  EXPECT_EQ(Hex(PixelAt(panel, 8, 5)), Hex(clLime32));
  EXPECT_EQ(Hex(PixelAt(panel, 9, 6)), Hex(clWhite32));
  const uint64_t paints = panel->PaintBufferCount();
  // The stored offset alone does not redraw the buffer: the paint count stays the same until the
  // Invalidate below.
  panel->SetBackgroundOffsetX(20);
  Pump();
  EXPECT_EQ(panel->PaintBufferCount(), paints) << "offsets are stored only";
  panel->Invalidate();
  Pump();
  EXPECT_EQ(Hex(PixelAt(panel, 20, 3)), Hex(clRed32));
  panel->SetBackgroundFillType(ftCenter);
  Pump();
  // Integer halves: (60 - 4) / 2 = 28 and (40 - 3) / 2 = 18, so the red corner lands at (28, 18).
  EXPECT_EQ(Hex(PixelAt(panel, 28, 18)), Hex(clRed32)) << "centred: ((60 - 4) / 2, (40 - 3) / 2)";
  TQxSkinResManagerObj()->Delete(u"PanelTestPicture");
}

TEST_F(Panel, CaptionIsDrawnCentredWhenVisible) {
  TQxSkinPanel* panel = WhitePanel(120, 40);
  panel->SetAlpha(255);
  panel->SetBorderSides({});
  panel->SetCaption(u"Mm");
  Pump();
  // The lambda returns the bounding box of every non-white pixel. It starts inverted, so Right
  // stays -1 when nothing is drawn.
  auto inkBox = [&] {
    TRect box{1000, 1000, -1, -1};
    const TBitmap32& shown = *panel->BackgroundPicture();
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 120; ++x)
        if (shown.Pixel(x, y) != clWhite32) {
          box.Left = std::min(box.Left, x);
          box.Top = std::min(box.Top, y);
          box.Right = std::max(box.Right, x + 1);
          box.Bottom = std::max(box.Bottom, y + 1);
        }
    return box;
  };
  EXPECT_EQ(inkBox().Right, -1) << "no caption while CaptionVisible is off";
  panel->SetCaptionVisible(true);
  Pump();
  const TRect box = inkBox();
  ASSERT_GT(box.Right, 0);
  // The centre of the ink is compared with the panel centre (60, 20), with a few pixels of
  // tolerance for glyph shapes.
  EXPECT_NEAR((box.Left + box.Right) / 2.0, 60, 3);
  EXPECT_NEAR((box.Top + box.Bottom) / 2.0, 20, 4);
}

class BorderPanel : public TSkinTest {
 protected:
  TForm* Form = nullptr;
  TQxSkinBorderPanel* Frame = nullptr;
  void SetUp() override {
    TSkinTest::SetUp();
    Form = ShownForm(400, 300, clWhite);
    Frame = new TQxSkinBorderPanel(Form);
    Frame->SetParent(Form);
    Frame->SetBounds(50, 40, 120, 70);
    Pump();
  }
  // The frame the panel shows: the skin image stretched over the panel's
  // picture, of which the 2-pixel ring reaches the screen.
  void ExpectFrame(const char* id) {
    // The expected image is the named skin image stretched over a white 120 x 70 bitmap, the size
    // of Frame.
    TBitmap32 expected(120, 70);
    expected.Clear(clWhite32);
    TQxSkinImagePtr image = TQxSkinResManagerObj()->GetImageByName(FromUtf8(id), true);
    ASSERT_NE(image, nullptr) << id;
    StretchBitmap(*image, expected, false);
    // The points sit on the 2-pixel ring: corners, edge midpoints and the second ring pixel on
    // each side.
    for (TPoint p : {TPoint{0, 0}, TPoint{1, 1}, TPoint{60, 0}, TPoint{60, 1}, TPoint{0, 35}, TPoint{119, 69},
                     TPoint{118, 35}, TPoint{60, 68}})
      EXPECT_EQ(Hex(PixelAt(Frame, p.X, p.Y)), Hex(expected.Pixel(p.X, p.Y))) << id << " at " << p.X << "," << p.Y;
    EXPECT_EQ(Hex(PixelAt(Frame, 60, 35)), Hex(clWhite32)) << "the inside keeps the panel's own drawing";
  }
  // Enter moves to the frame's centre and Leave moves to a form point outside the frame.
  void Enter() { MoveTo(Frame, 60, 35); }
  void Leave() { MoveTo(Form, 5, 5); }
};

TEST_F(BorderPanel, ShowsTheNormalFrameAndTheHotOneWhileHovered) {
  // The border panel's own fill is transparent, so only the skin frame covers the white form.
  EXPECT_EQ(Frame->Alpha(), 0);
  ExpectFrame("QxSkinBorderNormal");
  const TColor32 normal = PixelAt(Frame, 1, 1);
  Enter();
  EXPECT_TRUE(Frame->OverControl());
  ExpectFrame("QxSkinBorderHot");
  EXPECT_NE(PixelAt(Frame, 1, 1), normal) << "hot and normal frames differ";
  Leave();
  EXPECT_FALSE(Frame->OverControl());
  ExpectFrame("QxSkinBorderNormal");
}

TEST_F(BorderPanel, FocusKeepsTheFrameHotAfterTheMouseLeaves) {
  // With focus, leaving does not drop the hot state: IsHot stays true and the hot frame remains.
  Frame->SetFocus();
  Enter();
  Leave();
  Pump();
  EXPECT_TRUE(Frame->IsHot());
  ExpectFrame("QxSkinBorderHot");
}

TEST_F(BorderPanel, WithoutMouseDrivenStateLeavingStillUndoesWhatEnteringSet) {
  // With mouse-driven state off, entering still sets OverControl and leaving clears it.
  Frame->SetCMMouse(false);
  Enter();
  EXPECT_TRUE(Frame->OverControl());
  Leave();
  EXPECT_FALSE(Frame->OverControl()) << "the hot frame clears when the mouse leaves";
  ExpectFrame("QxSkinBorderNormal");
  // Hot by the application: entering and leaving change nothing.
  Frame->SetInControl(true);
  Enter();
  EXPECT_FALSE(Frame->OverControl());
  Leave();
  EXPECT_TRUE(Frame->IsHot());
}

TEST_F(BorderPanel, NoHotFrameWhenItIsSwitchedOff) {
  // With the hot frame switched off, neither InControl nor hovering makes the panel hot.
  Frame->SetActiveHotFrame(false);
  Frame->SetInControl(true);
  Enter();
  Pump();
  EXPECT_FALSE(Frame->IsHot());
  ExpectFrame("QxSkinBorderNormal");
}

TEST_F(BorderPanel, ChildrenKeepTheFrameWidthFree) {
  auto* child = new TQxSkinPanel(Form);
  child->SetParent(Frame);
  child->SetAlign(alClient);
  // The default frame width of 2 leaves 2..118 by 2..68 of the 120 x 70 panel for an alClient
  // child.
  EXPECT_EQ(child->BoundsRect(), Rect(2, 2, 118, 68));
  // SetNCSize widens the reserved frame to 5 on every side, and it applies after Realign.
  Frame->SetNCSize(5);
  Frame->Realign();
  EXPECT_EQ(child->BoundsRect(), Rect(5, 5, 115, 65));
}

}  // namespace
}  // namespace qx::test
