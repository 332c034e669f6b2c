// The layered border: the pieces and where the four windows stand for a table
// of forms and states, following moves and resizes, the form's OnClose and
// OnShow chained and given back, showing again after a hide, and title-bar
// controls painted on a solid border.
#include <string>
#include <vector>

#include "foundation/uQxGR32Lib.h"
#include "forms/uQxFormBorder.h"
#include "forms/uQxSkinForm.h"
#include "forms/uQxSkinNCButton.h"
#include "platform/win/HeadlessDriver.h"
#include "resources/uQxSkinResManager.h"
#include "skin/SkinTestSupport.h"

namespace qx::test {
namespace {

struct TPlaced {
  TRect Top, Bottom, Left, Right;
};

class FormBorderTest : public TSkinTest {
 protected:
  // A skinned form with a border, shown and past its first-show moment.
  void Make(int x, int y, int w, int h, bool transparent = true, TQxStretchKind kind = skAuto) {
    FForm = NewForm(x, y, w, h);
    FForm->SetBorderStyle(bsSizeable);
    FSkin = new TQxSkinForm(FForm);
    FBorder = new TQxFormLayerBorder(FForm);
    FBorder->SetTransparent(transparent);
    FBorder->SetStretchKind(kind);
    FSkin->SetImageBorder(FBorder);
    FForm->Show();
    Settle();
  }
  static void Settle() {
    Headless().AdvanceClock(60);
    Pump();
  }
  static TRect Bounds(TqxFormLayerWindow* w) {
    RECT r;
    GetWindowRect(w->Handle(), &r);
    return r;
  }
  TPlaced Placed() const {
    return {Bounds(FBorder->TopBorder()), Bounds(FBorder->BottomBorder()), Bounds(FBorder->LeftBorder()),
            Bounds(FBorder->RightBorder())};
  }
  std::vector<TqxFormLayerWindow*> Windows() const {
    return {FBorder->TopBorder(), FBorder->BottomBorder(), FBorder->LeftBorder(), FBorder->RightBorder()};
  }
  // Every border window shown (visible at full alpha) or hidden (alpha 0).
  void ExpectShown(bool shown) const {
    for (TqxFormLayerWindow* w : Windows()) {
      ASSERT_NE(w, nullptr);
      EXPECT_TRUE(IsWindowVisible(w->Handle()));
      EXPECT_EQ(w->PresentedAlpha(), shown ? 255 : 0);
    }
  }
  TForm* FForm = nullptr;
  TQxSkinForm* FSkin = nullptr;
  TQxFormLayerBorder* FBorder = nullptr;
};

TEST_F(FormBorderTest, PiecesAndPlacesForFormsAndModes) {
  struct TCase {
    const char* name;
    TRect form;
    bool transparent;
    TQxStretchKind kind;
    TPlaced placed;
  };
  const TCase cases[] = {
      {"shadow around 400 x 300", {100, 100, 500, 400}, true, skAuto,
       {{92, 92, 508, 105}, {92, 395, 508, 408}, {92, 105, 105, 395}, {495, 105, 508, 395}}},
      {"shadow around 250 x 180", {300, 200, 550, 380}, true, skAuto,
       {{292, 192, 558, 205}, {292, 375, 558, 388}, {292, 205, 305, 375}, {545, 205, 558, 375}}},
      {"tiled shadow touches the edges", {100, 100, 500, 400}, true, skTile,
       {{92, 92, 508, 100}, {92, 400, 508, 408}, {92, 100, 100, 400}, {500, 100, 508, 400}}},
      {"solid frame: full-height sides", {100, 100, 500, 400}, false, skAuto,
       {{92, 92, 508, 105}, {92, 395, 508, 408}, {92, 92, 105, 408}, {495, 92, 508, 408}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    Make(c.form.Left, c.form.Top, c.form.Width(), c.form.Height(), c.transparent, c.kind);
    const TPlaced p = Placed();
    EXPECT_EQ(p.Top, c.placed.Top);
    EXPECT_EQ(p.Bottom, c.placed.Bottom);
    EXPECT_EQ(p.Left, c.placed.Left);
    EXPECT_EQ(p.Right, c.placed.Right);
    for (auto side : {mpflTop, mpflBottom, mpflLeft, mpflRight}) {
      const TRect r = Bounds(FBorder->BorderWindow(side));
      EXPECT_EQ(FBorder->Piece(side).Width(), r.Width());
      EXPECT_EQ(FBorder->Piece(side).Height(), r.Height());
    }
    ExpectShown(true);
    delete FForm;
  }
}

TEST_F(FormBorderTest, ShadowSidesAreCutBelowTopPieceAndReach) {
  // The left piece of the shadow starts at row iT + top height (18), as the
  // pieces have always been cut; the top piece at row 0.
  Make(100, 100, 400, 300);
  TQxSkinImagePtr image = TQxSkinResManagerObj()->GetImageByName(u"QxSkinSlider_Aio_light_bkg", false);
  ASSERT_TRUE(image);
  TBitmap32 P(416, 316);
  StretchBitmap(*image, P, false);
  const TBitmap32& left = FBorder->Piece(mpflLeft);
  const TBitmap32& right = FBorder->Piece(mpflRight);
  for (int y : {0, 100, 289}) {
    EXPECT_EQ(left.Pixel(0, y), P.Pixel(0, 18 + y)) << y;
    EXPECT_EQ(right.Pixel(12, y), P.Pixel(415, 18 + y)) << y;
  }
  EXPECT_EQ(FBorder->Piece(mpflTop).Pixel(10, 12), P.Pixel(10, 12));
  EXPECT_EQ(FBorder->Piece(mpflBottom).Pixel(10, 0), P.Pixel(10, 303));
}

TEST_F(FormBorderTest, OwnedLayeredWindowsBelowTheFormNeverActive) {
  for (bool transparent : {true, false}) {
    SCOPED_TRACE(transparent ? "shadow" : "solid");
    Make(100, 100, 400, 300, transparent);
    HWND form = FForm->Handle();
    for (TqxFormLayerWindow* w : Windows()) {
      HWND h = w->Handle();
      const LONG ex = GetWindowLong(h, GWL_EXSTYLE);
      EXPECT_EQ(GetWindowLong(h, GWL_STYLE) & WS_POPUP, LONG(WS_POPUP));
      EXPECT_TRUE(ex & WS_EX_LAYERED);
      EXPECT_TRUE(ex & WS_EX_TOOLWINDOW);
      EXPECT_EQ((ex & WS_EX_TRANSPARENT) != 0, transparent);
      EXPECT_EQ((ex & WS_EX_NOACTIVATE) != 0, !transparent);
      EXPECT_EQ(GetWindow(h, GW_OWNER), form);
    }
    // Right below the form: the four windows come next in the z-order.
    HWND below = form;
    for (int i = 0; i < 4; ++i) {
      below = GetWindow(below, GW_HWNDNEXT);
      bool isBorder = false;
      for (TqxFormLayerWindow* w : Windows()) isBorder |= w->Handle() == below;
      EXPECT_TRUE(isBorder) << i;
    }
    // A press on a solid border piece leaves the form active.
    if (!transparent) {
      Headless().Click(300, 94);
      EXPECT_EQ(GetActiveWindow(), form);
    }
    delete FForm;
  }
}

TEST_F(FormBorderTest, FollowsMovesAndResizes) {
  Make(100, 100, 400, 300);
  HWND form = FForm->Handle();
  const HWND top = FBorder->TopBorder()->Handle();
  SetWindowPos(form, nullptr, 201, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  Pump();
  EXPECT_EQ(FBorder->TopBorder()->Handle(), top);  // moved, not made again
  TPlaced p = Placed();
  EXPECT_EQ(p.Top, TRect(193, 142, 609, 155));
  EXPECT_EQ(p.Right, TRect(596, 155, 609, 445));
  SetWindowPos(form, nullptr, 0, 0, 500, 350, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Pump();
  p = Placed();
  EXPECT_EQ(p.Top, TRect(193, 142, 709, 155));
  EXPECT_EQ(p.Bottom, TRect(193, 495, 709, 508));
  EXPECT_EQ(p.Left, TRect(193, 155, 206, 495));
  EXPECT_EQ(p.Right, TRect(696, 155, 709, 495));
  EXPECT_EQ(FBorder->Piece(mpflLeft).Height(), 340);
  // The order of the windows behind the form holds after the moves.
  EXPECT_TRUE(GetWindow(form, GW_HWNDNEXT) != nullptr);
  ExpectShown(true);
}

TEST_F(FormBorderTest, HiddenWhileMaximisedOrMinimised) {
  struct TCase {
    const char* name;
    WPARAM command;
  };
  const TCase cases[] = {{"maximised", SC_MAXIMIZE}, {"minimised", SC_MINIMIZE}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    Make(100, 100, 400, 300);
    SendMessage(FForm->Handle(), WM_SYSCOMMAND, c.command, 0);
    Settle();
    EXPECT_TRUE(FBorder->Minimized());
    for (TqxFormLayerWindow* w : Windows()) EXPECT_EQ(w->PresentedAlpha(), 0);
    SendMessage(FForm->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
    Settle();
    EXPECT_FALSE(FBorder->Minimized());
    ExpectShown(true);
    EXPECT_EQ(Placed().Top, TRect(92, 92, 508, 105));
    delete FForm;
  }
}

TEST_F(FormBorderTest, CloseAndShowAreChainedThenGivenBack) {
  enum TOrder { borderFirst, formFirst, replacedMeanwhile };
  for (TOrder order : {borderFirst, formFirst, replacedMeanwhile}) {
    SCOPED_TRACE(int(order));
    std::vector<std::string> calls;
    TForm* form = NewForm(100, 100, 400, 300);
    form->OnClose = [&](TObject*, TCloseAction& a) {
      calls.push_back("close");
      a = caHide;
    };
    form->OnShow = [&](TObject*) { calls.push_back("show"); };
    // Owned by the application here, so either can go first.
    auto* border = new TQxFormLayerBorder(Application);
    border->InitFrame(form);
    border->InitFrame(form);  // once only
    form->Show();
    form->Close();
    EXPECT_TRUE(border->FormClosed());
    border->ShowWithForm(nullptr);
    EXPECT_EQ(border->TopBorder(), nullptr);  // closed: nothing is built
    form->Show();
    EXPECT_FALSE(border->FormClosed());
    EXPECT_EQ(calls, (std::vector<std::string>{"show", "close", "show"}));
    calls.clear();
    bool replaced = false;
    if (order == replacedMeanwhile) form->OnShow = [&](TObject*) { replaced = true; };
    if (order == formFirst) {
      delete form;
      EXPECT_EQ(border->Form(), nullptr);
      delete border;
      continue;
    }
    delete border;
    // The form's own handlers are back, or the one set meanwhile stays.
    form->Close();
    form->Show();
    if (order == replacedMeanwhile) {
      EXPECT_TRUE(replaced);
      EXPECT_EQ(calls, std::vector<std::string>{"close"});
    } else {
      EXPECT_EQ(calls, (std::vector<std::string>{"close", "show"}));
    }
    delete form;
  }
}

TEST_F(FormBorderTest, ShowingAgainAfterAHide) {
  Make(100, 100, 400, 300);
  FForm->Hide();
  Settle();
  EXPECT_TRUE(FBorder->IsHide());
  for (TqxFormLayerWindow* w : Windows()) EXPECT_EQ(w->PresentedAlpha(), 0);
  SetWindowPos(FForm->Handle(), nullptr, 150, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  FForm->Show();
  Settle();
  EXPECT_FALSE(FBorder->IsHide());
  ExpectShown(true);
  EXPECT_EQ(Placed().Top, TRect(142, 112, 558, 125));
}

TEST_F(FormBorderTest, ControlsOnASolidBorderFollowItsCurrentWindow) {
  FForm = NewForm(100, 100, 400, 300);
  FForm->SetBorderStyle(bsSizeable);
  FSkin = new TQxSkinForm(FForm);
  auto* close = new TQxSkinSystemButton(FForm);
  close->Pos()->SetAlign(caRight);
  close->Pos()->SetXValue(40);
  FBorder = new TQxFormLayerBorder(FForm);
  FBorder->SetTransparent(false);
  FSkin->SetImageBorder(FBorder);
  FForm->Show();
  Settle();
  Headless().AdvanceClock(200);
  Pump();
  ASSERT_EQ(FSkin->NCCtrlList().size(), 1u);
  EXPECT_EQ(close->FForm, FBorder->TopBorder());
  EXPECT_EQ(close->FSourceForm, FForm);
  EXPECT_EQ(close->Pos()->XValue(), 24);  // 40 less the border's left and right
  // Shown again: new windows; the control moves to the new top window, its
  // source form and offset as they were.
  FForm->Hide();
  FForm->Show();
  Settle();
  EXPECT_EQ(close->FForm, FBorder->TopBorder());
  EXPECT_EQ(close->FSourceForm, FForm);
  EXPECT_EQ(close->Pos()->XValue(), 24);
  // The border goes: the control is the form's again, with its own offset.
  delete FBorder;
  FBorder = nullptr;
  EXPECT_EQ(close->FForm, FForm);
  EXPECT_EQ(close->FSourceForm, nullptr);
  EXPECT_EQ(close->Pos()->XValue(), 40);
  EXPECT_EQ(FSkin->ImageBorder(), nullptr);
}

// A picture-style form framed by a solid border draws no frame of its own: flat,
// square, no border width and no resize band, and it stays so through a restore
// and a move. A shadow, or the colour style, leaves the form's frame alone.
TEST_F(FormBorderTest, ASolidBorderFramesAPictureFormFlat) {
  struct TCase {
    const char* Name;
    bool Transparent;
    TQxSkinStyle Style;
    bool Flat;
  };
  const TCase cases[] = {
      {"solid border, picture style", false, ssPicture, true},
      {"shadow, picture style", true, ssPicture, false},
      {"solid border, colour style", false, ssColor, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    FForm = NewForm(100, 100, 400, 300);
    FForm->SetBorderStyle(bsSizeable);
    FSkin = new TQxSkinForm(FForm);
    FSkin->SetStyle(c.Style);
    FSkin->SetCustomPicture(u"QxSkinPreview_bkg");
    FBorder = new TQxFormLayerBorder(FForm);
    FBorder->SetTransparent(c.Transparent);
    FSkin->SetImageBorder(FBorder);
    FForm->Show();
    Headless().AdvanceClock(200);
    FSkin->RefreshSkin();
    Pump();
    auto check = [&](const char* when) {
      SCOPED_TRACE(when);
      EXPECT_EQ(FSkin->FlatFrame(), c.Flat);
      EXPECT_EQ(FSkin->RoundWindow(), !c.Flat);
      EXPECT_EQ(FSkin->RealFrameWidth(), c.Flat ? 0 : 2);
      EXPECT_EQ(FSkin->HitTestWidth(), c.Flat ? 0 : 5);
      // The client area reaches the window's sides and bottom.
      RECT w, cl;
      GetWindowRect(FForm->Handle(), &w);
      GetClientRect(FForm->Handle(), &cl);
      EXPECT_EQ(cl.Right, c.Flat ? w.Right - w.Left : w.Right - w.Left - 4);
      // No resize band: 3 pixels in from the left edge is the client area.
      const LRESULT hit = SendMessage(FForm->Handle(), WM_NCHITTEST, 0, MAKELPARAM(w.Left + 3, w.Top + 100));
      EXPECT_EQ(hit, c.Flat ? HTCLIENT : HTLEFT);
      // Square corners: the region holds the top-left pixel.
      HRGN rgn = CreateRectRgn(0, 0, 0, 0);
      ASSERT_NE(GetWindowRgn(FForm->Handle(), rgn), ERROR);
      EXPECT_EQ(PtInRegion(rgn, 0, 0) != FALSE, c.Flat);
      DeleteObject(rgn);
    };
    check("shown");
    SendMessage(FForm->Handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    Pump();
    SendMessage(FForm->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
    Pump();
    FForm->SetBounds(140, 120, 420, 310);
    Headless().AdvanceClock(100);
    Pump();
    check("restored, moved and sized");
    delete FForm;
    FForm = nullptr;
    FSkin = nullptr;
    FBorder = nullptr;
  }
}

}  // namespace
}  // namespace qx::test
