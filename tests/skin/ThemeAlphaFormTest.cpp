// The alpha form (hit testing, its surface, the controls it takes), the size
// grip, and edge docking (the docking rule as data, sliding on the virtual
// clock, its link on the form's procedure chain).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/uQxQQAlign.h"
#include "forms/uQxSkinAlphaForm.h"
#include "forms/uQxSkinNCButton.h"
#include "forms/uQxSkinNCImage.h"
#include "forms/uQxSkinSizeGrip.h"
#include "foundation/uQxGR32Lib.h"
#include "platform/win/HeadlessDriver.h"
#include "resources/uQxSkinResManager.h"
#include "skin/SkinTestSupport.h"

namespace qx::test {
namespace {

// Tests that call RecordSysCommands must call Recorder.Remove() before they free the form, so the
// link never outlives the window it hooks.
class AlphaFormTest : public TSkinTest {
 protected:
  TForm* Shown(int width = 200, int height = 100) {
    TForm* form = NewForm(100, 100, width, height);
    form->Show();
    Pump();
    return form;
  }
  void RecordSysCommands(TForm* form) {
    // WM_SYSCOMMAND is recorded and swallowed, not passed on, so a move or size command never
    // runs. Every other message goes down the chain through CallNext.
    Recorder.Push(form, [this](TMessage& m) {
      if (m.Msg == WM_SYSCOMMAND) {
        SysCommands.push_back(m.WParam);
        return;
      }
      Recorder.CallNext(m);
    });
  }
  TWindowProcLink Recorder;
  std::vector<WPARAM> SysCommands;
};

// The x and y are relative to the window's top-left corner. They are turned into the screen
// coordinates that WM_NCHITTEST expects in its lParam.
LRESULT HitAt(TForm* form, int x, int y) {
  RECT r;
  GetWindowRect(form->Handle(), &r);
  return SendMessage(form->Handle(), WM_NCHITTEST, 0, MAKELPARAM(r.Left + x, r.Top + y));
}

// The form is 200 x 100, so its right and bottom edges are at x = 199 and y = 99. Corner and edge
// points give resize codes, and inner points give HTCLIENT.
TEST_F(AlphaFormTest, TheEdgesOfTheSurfaceResize) {
  TForm* form = NewForm(100, 100, 200, 100);
  auto* alpha = new TQxSkinAlphaForm(form);
  form->Show();
  Pump();
  EXPECT_EQ(form->BorderStyle(), bsNone);
  EXPECT_TRUE(GetWindowLong(form->Handle(), GWL_EXSTYLE) & LONG(WS_EX_LAYERED));
  EXPECT_FALSE(GetWindowLong(form->Handle(), GWL_STYLE) & LONG(WS_SYSMENU));
  struct TCase {
    int X, Y;
    LRESULT Hit;
  } cases[] = {
      {3, 3, HTTOPLEFT},    {100, 2, HTTOP},     {197, 3, HTTOPRIGHT}, {195, 50, HTRIGHT},
      {199, 99, HTBOTTOMRIGHT}, {100, 95, HTBOTTOM}, {0, 92, HTBOTTOMLEFT}, {5, 50, HTLEFT},
      {100, 50, HTCLIENT},  {10, 10, HTCLIENT},
  };
  for (const TCase& c : cases) EXPECT_EQ(HitAt(form, c.X, c.Y), c.Hit) << c.X << "," << c.Y;
  // With a 4-pixel band, (197, 3) is still a top-right corner. (195, 50) falls outside the band
  // and becomes client area, while at the default width it was HTRIGHT.
  alpha->SetHitTestWidth(4);
  EXPECT_EQ(HitAt(form, 197, 3), HTTOPRIGHT);
  EXPECT_EQ(HitAt(form, 195, 50), HTCLIENT);
  // A maximised form does not resize, so even the corner point (1, 1) is client area.
  form->SetWindowState(wsMaximized);
  Pump();
  EXPECT_EQ(HitAt(form, 1, 1), HTCLIENT);
}

TEST_F(AlphaFormTest, TheSurfaceIsTheStretchedPictureWithTheControlsOnIt) {
  TForm* form = NewForm(100, 100, 200, 100);
  auto* alpha = new TQxSkinAlphaForm(form);
  TBitmap32 saved;
  alpha->SaveBitmap = &saved;
  auto* image = new TQxSkinNCImage(form);
  image->SetPicture(u"QxSkinDrag_flag");
  form->Show();
  Pump();
  Headless().AdvanceClock(200);  // the controls come, then one redraw 50 ms later
  Pump();
  ASSERT_EQ(alpha->NCCtrlList().size(), 1u);
  EXPECT_EQ(image->ParentObject(), alpha);
  ASSERT_EQ(saved.Width(), 200);
  ASSERT_EQ(saved.Height(), 100);
  // The reference picture is the same background resource stretched to the surface size. At the
  // centre, where no control lies, the two must match.
  TBitmap32 expected(200, 100);
  expected.Clear(0);
  StretchBitmap(*TQxSkinResManagerObj()->GetImageByName(u"QxSkinPreview_bkg", true), expected, false);
  EXPECT_EQ(saved.Pixel(100, 50), expected.Pixel(100, 50));
  EXPECT_NE(saved.Pixel(5, 5), expected.Pixel(5, 5));  // the image at (2, 2)
  // The window shows the surface with its alpha.
  RECT r;
  GetWindowRect(form->Handle(), &r);
  // The top byte of a screen pixel is its alpha. A value of 255 at the centre means the window
  // shows the opaque surface.
  EXPECT_EQ(Headless().ScreenPixel(r.Left + 100, r.Top + 50) >> 24, 255u);

  // Without its picture the window keeps its last surface.
  const uint64_t surfaces = alpha->SurfaceCount();
  // An unknown background name, followed by a resize, must not produce a new surface. SurfaceCount
  // does not move.
  alpha->SetBackground(u"NoSuchPicture");
  form->SetWidth(220);
  Pump();
  EXPECT_EQ(alpha->SurfaceCount(), surfaces);
}

// 3030 carries a number: only a live title-bar control of this form, once.
TEST_F(AlphaFormTest, OnlyALiveControlOfTheFormIsTakenOnce) {
  TForm* form = Shown();
  TForm* other = Shown();
  auto* alpha = new TQxSkinAlphaForm(form);
  auto* mine = new TQxSkinNCButton(form);
  auto* foreign = new TQxSkinNCButton(other);
  TQxSkinNCButton* freed = new TQxSkinNCButton(form);
  Pump();
  // The button freed below is still counted here. Deleting it takes it off the list, which leaves
  // only mine.
  ASSERT_EQ(alpha->NCCtrlList().size(), 2u);  // mine and the one freed below
  delete freed;
  ASSERT_EQ(alpha->NCCtrlList().size(), 1u);
  TObject* notAControl = alpha;
  // The offers are the button that is already taken, another form's button, the freed pointer and
  // a non-control object. None of them changes the list.
  for (TObject* offered : {static_cast<TObject*>(mine), static_cast<TObject*>(foreign),
                           static_cast<TObject*>(freed), notAControl}) {
    SendMessage(form->Handle(), QX_WM_ATTACHNCCTRL, WPARAM(offered), 0);
  }
  // A bare integer offered as an object is also turned away.
  SendMessage(form->Handle(), QX_WM_ATTACHNCCTRL, WPARAM(0x1234), 0);
  ASSERT_EQ(alpha->NCCtrlList().size(), 1u);
  EXPECT_EQ(alpha->NCCtrlList()[0], mine);
  // Going alone, the alpha form lets go of its controls.
  delete alpha;
  EXPECT_EQ(mine->ParentObject(), nullptr);
  EXPECT_FALSE(mine->Hooked());
}

TEST_F(AlphaFormTest, APressOnTheBareSurfaceMovesTheForm) {
  // Each pass makes its own form. The recorder link is removed before the form is deleted.
  for (bool enabledMove : {true, false}) {
    TForm* form = Shown();
    auto* alpha = new TQxSkinAlphaForm(form);
    alpha->SetEnabledMove(enabledMove);
    Pump();
    RecordSysCommands(form);
    SysCommands.clear();
    // A press at (50, 50) on the bare surface sends one system command when moving is enabled and
    // none when it is disabled.
    SendMessage(form->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 50));
    EXPECT_EQ(SysCommands, enabledMove ? std::vector<WPARAM>{0xF011} : std::vector<WPARAM>{});
    Recorder.Remove();
    delete form;
  }
}

TEST_F(AlphaFormTest, TheSizeGripWorksOnlyOnAFormThatIsNotMaximised) {
  for (bool maximised : {false, true}) {
    TForm* form = Shown(300, 200);
    auto* grip = new TQxSkinSizeGrip(form);
    grip->SetParent(form);
    // The grip is a 20 x 20 square in the client area's bottom-right corner.
    grip->SetBounds(form->ClientWidth() - 20, form->ClientHeight() - 20, 20, 20);
    EXPECT_EQ(grip->Cursor(), crSizeNWSE);
    EXPECT_EQ(grip->Anchors(), (TAnchors{akRight, akBottom}));
    if (maximised) form->SetWindowState(wsMaximized);
    Pump();
    RecordSysCommands(form);
    SysCommands.clear();
    EXPECT_EQ(grip->Dragged(), !maximised);
    // The 8 x 8 image sits 1 pixel inside the bottom-right corner.
    const TColor32 corner = grip->Buffer()->Pixel(20 - 1 - 4, 20 - 1 - 4);
    TQxSkinImagePtr flag = TQxSkinResManagerObj()->GetImageByName(u"QxSkinDrag_flag", true);
    bool imageShown = false;
    // 20 - 1 - 8 = 11, so the 8 x 8 flag covers pixels 11..18 and leaves pixel 19 as the 1-pixel
    // margin. The image counts as shown if any opaque flag pixel appears unchanged there.
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        if ((flag->Pixel(x, y) >> 24) == 255 && grip->Buffer()->Pixel(11 + x, 11 + y) == flag->Pixel(x, y))
          imageShown = true;
    EXPECT_EQ(imageShown, !maximised) << Hex(corner);
    // A press inside the grip starts a sizing command only when the form is not maximised.
    SendMessage(grip->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    EXPECT_EQ(SysCommands, maximised ? std::vector<WPARAM>{} : std::vector<WPARAM>{0xF008});
    Recorder.Remove();
    delete form;
  }
}

// The docking rule on a 1024 x 728 work area for a 200 x 100 form: the
// rectangle moves whole (never narrower), and the docked edges follow.
TEST_F(AlphaFormTest, TheDockingRuleAsData) {
  TForm* form = Shown();
  auto* dock = new TQxQQAlign(form);
  // The right-edge case is built from the real work-area width, so it holds on any screen size.
  const TRect work = Screen->WorkAreaRect();
  const int ww = work.Width();
  struct TCase {
    const char* What;
    TAnchors Allowed;
    TRect Proposed;
    TRect Result;
    TAnchors Docked;
  } cases[] = {
      {"top: above the screen", {akTop}, {300, -40, 500, 60}, {300, 0, 500, 100}, {akTop}},
      {"top: free", {akTop}, {300, 40, 500, 140}, {300, 40, 500, 140}, {}},
      {"left: past the edge", {akLeft}, {-30, 40, 170, 140}, {0, 40, 200, 140}, {akLeft}},
      {"left: free", {akLeft}, {30, 40, 230, 140}, {30, 40, 230, 140}, {}},
      {"right: past the edge", {akRight}, {ww - 150, 40, ww + 50, 140}, {ww - 200, 40, ww, 140}, {akRight}},
      {"top corner goes left", {akLeft, akTop}, {-10, -10, 190, 90}, {0, 0, 200, 100}, {akLeft}},
  };
  for (const TCase& c : cases) {
    dock->SetAnchors(c.Allowed);
    TRect r = c.Proposed;
    dock->Dock(r);
    EXPECT_EQ(r, c.Result) << c.What;
    EXPECT_EQ(r.Width(), 200) << c.What;
    EXPECT_EQ(dock->CurAnchors(), c.Docked) << c.What;
    // The slide timer runs only while some edge is docked.
    EXPECT_EQ(dock->Timer()->Enabled(), !c.Docked.Empty()) << c.What;
  }
  // Through the window: WM_MOVING is answered with the docked rectangle.
  dock->SetAnchors({akTop});
  RECT moving{300, -40, 500, 60};
  // WM_MOVING's lParam rectangle is rewritten in place with the docked one.
  SendMessage(form->Handle(), WM_MOVING, 0, LPARAM(&moving));
  EXPECT_EQ(moving, (RECT{300, 0, 500, 100}));
}

TEST_F(AlphaFormTest, ADockedFormSlidesOutAndBackWithTheCursor) {
  TForm* form = Shown(200, 100);
  auto* dock = new TQxQQAlign(form);
  form->SetTop(0);
  RECT r{form->Left(), 0, form->Left() + 200, 100};
  dock->Dock(r);
  ASSERT_EQ(dock->CurAnchors(), TAnchors{akTop});
  Headless().MoveMouse(900, 600);
  Headless().AdvanceClock(30);
  Pump();
  // Once the cursor has been away for 30 ms on the clock, the form slides up to 2 - 100 = -98.
  // Only 2 rows stay on screen.
  EXPECT_EQ(form->Top(), 2 - 100);
  // This point is in the last client row, which is the part still visible, and hovering there
  // brings the form back to Top 0.
  const TPoint inside = form->ClientToScreen({10, form->ClientHeight() - 1});
  Headless().MoveMouse(inside.X, inside.Y);
  Headless().AdvanceClock(30);
  Pump();
  EXPECT_EQ(form->Top(), 0);
}

// The docking link leaves the chain wherever it is; links pushed after it
// and the form's own procedure go on working.
TEST_F(AlphaFormTest, DockingLeavesTheProcedureChainCleanly) {
  TForm* form = Shown();
  auto* dock = new TQxQQAlign(form);
  int seen = 0;
  TWindowProcLink above;
  // This link is pushed after the docking link, so it is above it on the chain and forwards to it
  // through CallNext.
  above.Push(form, [&](TMessage& m) {
    if (m.Msg == WM_MOVING) ++seen;
    above.CallNext(m);
  });
  RECT moving{300, -40, 500, 60};
  SendMessage(form->Handle(), WM_MOVING, 0, LPARAM(&moving));
  // The docking link below still clamps the top from -40 to 0.
  EXPECT_EQ(moving.Top, 0);
  delete dock;
  moving = RECT{300, -40, 500, 60};
  SendMessage(form->Handle(), WM_MOVING, 0, LPARAM(&moving));
  // After the docking link is freed, the rectangle passes unchanged. The upper link has seen both
  // messages.
  EXPECT_EQ(moving.Top, -40);
  EXPECT_EQ(seen, 2);
  // The caption round trip shows that the form's own procedure still answers at the end of the
  // chain.
  form->SetCaption(u"still answering");
  EXPECT_EQ(form->Caption(), u"still answering");
  above.Remove();
}

}  // namespace
}  // namespace qx::test
