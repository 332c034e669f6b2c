// The skin form: frame geometry, hit testing, min/max and the region as data,
// the messages a link below it sees, minimise and restore with the alpha
// values, its timers, and client painting with the form's own painting.
#include <string>
#include <vector>

#include "forms/uQxFormSkinVar.h"
#include "forms/uQxSkinForm.h"
#include "forms/uQxSkinNCButton.h"
#include "platform/gfx/PngCodec.h"
#include "platform/win/HeadlessDriver.h"
#include "platform/win/Region.h"
#include "skin/SkinTestSupport.h"

namespace qx::test {
namespace {

// Fixture for the skin form tests. Skinned replaces FForm without freeing the previous form, so
// every test and loop iteration deletes FForm before the next call. Hit turns a point relative to
// the window into a WM_NCHITTEST request.
class SkinFormTest : public TSkinTest {
 protected:
  // A shown skinned form, its first-show hiding over.
  TQxSkinForm* Skinned(TBorderStyle style = bsSizeable, int width = 400, int height = 300) {
    FForm = NewForm(100, 100, width, height);
    FForm->SetBorderStyle(style);
    auto* skin = new TQxSkinForm(FForm);
    FForm->Show();
    // Advancing the headless clock by 60 ends the first-show hiding, as
    // MinimiseAndRestoreKeepTheAlphaValues checks. Pump then handles the messages that follow, so
    // callers get a fully drawn form.
    Headless().AdvanceClock(60);
    Pump();
    return skin;
  }
  // WM_NCHITTEST takes screen coordinates, so the window's top-left corner is added first. For a
  // window at (100, 100), Hit(3, 100) sends (103, 200).
  LRESULT Hit(int x, int y) {  // a point relative to the window
    RECT r;
    GetWindowRect(FForm->Handle(), &r);
    return SendMessage(FForm->Handle(), WM_NCHITTEST, 0, MAKELPARAM(r.Left + x, r.Top + y));
  }
  TForm* FForm = nullptr;
};

TEST_F(SkinFormTest, ClientRectangleOfTheDrawnFrame) {
  struct TCase {
    const char* name;
    TBorderStyle style;
    int frame;
    TRect proposed;
    TRect client;
  };
  // Left, right and bottom move in by the frame width, and the top always moves down by 27, with
  // frame 2 or frame 0. In the third case a 3-wide proposal cannot hold two 2-pixel sides, so
  // right is clamped to left (2). Bottom is clamped to top (27), so the client becomes empty
  // rather than inverted.
  const TCase cases[] = {
      {"frame 2", bsSizeable, 2, {100, 100, 500, 400}, {102, 127, 498, 398}},
      {"frame 0", bsSizeable, 0, {100, 100, 500, 400}, {100, 127, 500, 400}},
      {"smaller than the frame", bsSingle, 2, {0, 0, 3, 20}, {2, 27, 2, 27}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TQxSkinForm* skin = Skinned(c.style);
    // Set after Skinned so the new width applies to this WM_NCCALCSIZE.
    skin->SetFramWidth(c.frame);
    NCCALCSIZE_PARAMS p;
    p.rgrc[0] = c.proposed;
    EXPECT_EQ(SendMessage(FForm->Handle(), WM_NCCALCSIZE, TRUE, LPARAM(&p)), 0);
    EXPECT_EQ(p.rgrc[0], c.client);
    delete FForm;
  }
  // Without a border, or switched off, the form keeps the system's answer.
  for (bool noBorder : {true, false}) {
    // noBorder true gives a borderless form with the skin on, and false gives a sizeable form with
    // the skin switched off. Both must match DefWindowProc.
    TQxSkinForm* skin = Skinned(noBorder ? bsNone : bsSizeable);
    skin->SetActive(noBorder);
    RECT r{100, 100, 500, 400};
    RECT system = r;
    // The system's answer is computed on a copy of the same rectangle.
    DefWindowProc(FForm->Handle(), WM_NCCALCSIZE, FALSE, LPARAM(&system));
    SendMessage(FForm->Handle(), WM_NCCALCSIZE, FALSE, LPARAM(&r));
    EXPECT_EQ(r, system);
    delete FForm;
  }
}

TEST_F(SkinFormTest, HitTestingAsData) {
  struct TCase {
    const char* name;
    TBorderStyle style;
    int hitWidth;
    bool maximize;
    int x, y;
    LRESULT hit;
  };
  // Every case uses a 400 x 300 window. With hit width 5, the right band starts at x 395 and the
  // bottom band at y 295. A fixed frame gives no resize bands: x 1 is on the 2-pixel frame and x 3
  // is client. A width of 0 turns the bands off. A maximised form reports its top band as caption.
  const TCase cases[] = {
      {"left band", bsSizeable, 5, false, 3, 100, HTLEFT},
      {"top-left corner", bsSizeable, 5, false, 0, 0, HTTOPLEFT},
      {"top band", bsSizeable, 5, false, 200, 2, HTTOP},
      {"top-right corner", bsSizeable, 5, false, 398, 1, HTTOPRIGHT},
      {"right band", bsSizeable, 5, false, 396, 100, HTRIGHT},
      {"bottom-right corner", bsSizeable, 5, false, 399, 299, HTBOTTOMRIGHT},
      {"bottom band", bsSizeable, 5, false, 200, 297, HTBOTTOM},
      {"bottom-left corner", bsSizeable, 5, false, 2, 298, HTBOTTOMLEFT},
      {"title strip", bsSizeable, 5, false, 200, 15, HTCAPTION},
      {"client", bsSizeable, 5, false, 200, 150, HTCLIENT},
      {"fixed frame: inside the client", bsSingle, 5, false, 3, 100, HTCLIENT},
      {"fixed frame: on the frame", bsSingle, 5, false, 1, 100, HTNOWHERE},
      {"no resize band", bsSizeable, 0, false, 0, 100, HTNOWHERE},
      {"maximised: top band is title", bsSizeable, 5, true, 200, 2, HTCAPTION},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TQxSkinForm* skin = Skinned(c.style);
    skin->SetHitTestWidth(c.hitWidth);
    // WM_SYSCOMMAND is sent synchronously, so the window is maximised before the hit test.
    if (c.maximize) SendMessage(FForm->Handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_EQ(Hit(c.x, c.y), c.hit);
    delete FForm;
  }
}

TEST_F(SkinFormTest, MinMaxInfoAsData) {
  struct TCase {
    const char* name;
    bool flat;
    int minHeight;
    TWindowState created;
    POINT minTrack;
    POINT maxSize;
  };
  // The headless screen is 1024 x 768 with a 40-pixel task bar.
  const TCase cases[] = {
      {"plain", false, 0, wsNormal, {120, 33}, {1024, 728}},
      {"flat frame", true, 0, wsNormal, {120, 57}, {1024, 728}},
      {"height constraint", false, 200, wsNormal, {120, 200}, {1024, 728}},
      {"made maximised", false, 0, wsMaximized, {120, 33}, {1024, 727}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TForm* form = NewForm();
    form->SetBorderStyle(bsSizeable);
    form->Constraints()->SetMinHeight(c.minHeight);
    // The window state is set before the skin form is attached, so the last case covers a form
    // that is already maximised.
    form->SetWindowState(c.created);
    auto* skin = new TQxSkinForm(form);
    skin->SetFlatFrame(c.flat);
    MINMAXINFO info{};
    info.ptMaxPosition = {-4, -4};
    SendMessage(form->Handle(), WM_GETMINMAXINFO, 0, LPARAM(&info));
    EXPECT_EQ(info.ptMinTrackSize, c.minTrack);
    EXPECT_EQ(info.ptMaxSize, c.maxSize);
    EXPECT_EQ(info.ptMaxPosition, (POINT{0, 0}));
    delete form;
  }
}

TEST_F(SkinFormTest, WindowRegionAsData) {
  struct TCase {
    const char* name;
    bool round;
    int frame;
    bool maximize;
    bool topLeftIn, bottomLeftIn;
  };
  // Rounding cuts both left corners, except with a 1-pixel frame, where only the top is rounded. A
  // square or maximised form keeps both corners.
  const TCase cases[] = {
      {"rounded", true, 2, false, false, false},
      {"thin frame: only the top rounded", true, 1, false, false, true},
      {"square", false, 2, false, true, true},
      {"maximised", true, 2, true, true, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TQxSkinForm* skin = Skinned();
    skin->SetRoundWindow(c.round);
    skin->SetFramWidth(c.frame);
    if (c.maximize) SendMessage(FForm->Handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    else FForm->SetWidth(401);  // a size change asks for a new region
    // WParam 1 asks for the whole frame, which also makes the skin form set the region.
    SendMessage(FForm->Handle(), WM_NCPAINT, 1, 0);
    // GetWindowRgn copies into an existing region, so an empty one is made to receive it. ERROR on
    // the next line means no region was set.
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(FForm->Handle(), rgn), ERROR);
    RECT w;
    GetWindowRect(FForm->Handle(), &w);
    EXPECT_EQ(PtInRegion(rgn, 0, 0) != FALSE, c.topLeftIn);
    // The region reaches one pixel past the window (0, 0, W + 1, H + 1).
    EXPECT_EQ(PtInRegion(rgn, 0, w.Height()) != FALSE, c.bottomLeftIn);
    // The centre must be inside in every case.
    EXPECT_TRUE(PtInRegion(rgn, w.Width() / 2, w.Height() / 2));
    DeleteObject(rgn);
    delete FForm;
  }
}

// A link below the skin form sees what the skin form passes on, in order.
TEST_F(SkinFormTest, MessagesALinkBelowTheHookSees) {
  TForm* form = NewForm();
  form->SetBorderStyle(bsSizeable);
  std::vector<UINT> seen;
  std::vector<WPARAM> paintDC;
  MINMAXINFO seenInfo{};
  TWindowProcLink below;
  // The link is pushed before the skin form exists, so the skin form's handling sits above it in
  // the chain.
  below.Push(form, [&](TMessage& m) {
    seen.push_back(m.Msg);
    if (m.Msg == WM_PAINT) paintDC.push_back(m.WParam);
    if (m.Msg == WM_GETMINMAXINFO) seenInfo = *reinterpret_cast<MINMAXINFO*>(m.LParam);
    below.CallNext(m);
  });
  new TQxSkinForm(form);
  form->Show();
  Headless().AdvanceClock(60);
  Pump();
  HWND h = form->Handle();
  struct TCase {
    const char* name;
    UINT msg;
    WPARAM w;
    bool passed;
  };
  MINMAXINFO info{};
  NCCALCSIZE_PARAMS calc;
  calc.rgrc[0] = TRect{0, 0, 400, 300};
  // The passed flag is false for messages the skin form answers or paints itself without handing
  // them down.
  const TCase cases[] = {
      {"WM_NCHITTEST is answered", WM_NCHITTEST, 0, false},
      {"WM_NCCALCSIZE is answered", WM_NCCALCSIZE, TRUE, false},
      {"WM_NCPAINT is painted", WM_NCPAINT, 1, false},
      {"WM_NCACTIVATE is answered", WM_NCACTIVATE, TRUE, false},
      {"WM_GETMINMAXINFO goes on after the skin form", WM_GETMINMAXINFO, 0, true},
      {"WM_SIZE goes on", WM_SIZE, SIZE_RESTORED, true},
      {"WM_NCMOUSEMOVE goes on", WM_NCMOUSEMOVE, HTCAPTION, true},
      {"other messages go on", WM_USER + 99, 0, true},
      {"3027 is the skin form's", QX_WM_REDRAWNC, 0, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    seen.clear();
    // WM_NCCALCSIZE and WM_GETMINMAXINFO read structures through LParam, so they get real ones;
    // all other messages get 0.
    LPARAM l = c.msg == WM_GETMINMAXINFO ? LPARAM(&info) : c.msg == WM_NCCALCSIZE ? LPARAM(&calc) : 0;
    SendMessage(h, c.msg, c.w, l);
    EXPECT_EQ(std::find(seen.begin(), seen.end(), c.msg) != seen.end(), c.passed);
  }
  // The adjusted structure is what the link below receives.
  EXPECT_EQ(seenInfo.ptMinTrackSize, (POINT{120, 33}));
  // WM_PAINT reaches the form's own painting with the device context the
  // skin form painted its background into.
  paintDC.clear();
  InvalidateRect(h, nullptr, FALSE);
  Pump();
  ASSERT_FALSE(paintDC.empty());
  // A plain WM_PAINT carries 0 in WParam, so a non-zero value shows the device context was
  // forwarded.
  EXPECT_NE(paintDC.back(), 0u);
  delete form;
}

TEST_F(SkinFormTest, MinimiseAndRestoreKeepTheAlphaValues) {
  struct TCase {
    const char* name;
    bool alpha;
    uint8_t value;
    bool duringFirstShow;  // minimise before the first-show hiding ended
    bool twice;            // the window manager's and the button's minimise both arrive
  };
  // The last case keeps a deliberate alpha value of 0. After restoring, AlphaBlend must still be
  // true and the value 0, the same as the form's own settings.
  const TCase cases[] = {
      {"opaque form", false, 255, false, false},
      {"translucent form", true, 200, false, false},
      {"minimised twice", true, 200, false, true},
      {"minimised during the first show", true, 180, true, false},
      {"transparent on purpose", true, 0, false, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TForm* form = NewForm();
    form->SetBorderStyle(bsSizeable);
    form->SetAlphaBlendValue(c.value);
    form->SetAlphaBlend(c.alpha);
    auto* skin = new TQxSkinForm(form);
    form->Show();
    // Hidden until its frame is drawn.
    EXPECT_TRUE(form->AlphaBlend());
    EXPECT_EQ(form->AlphaBlendValue(), 0);
    // Skipping the clock makes the minimise arrive while the form is still hidden by its first
    // show.
    if (!c.duringFirstShow) Headless().AdvanceClock(60);
    HWND h = form->Handle();
    SendMessage(h, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    if (c.twice) {
      WINDOWPOS pos;
      pos.flags = 0x170;
      SendMessage(h, WM_WINDOWPOSCHANGING, 0, LPARAM(&pos));
      SendMessage(h, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    }
    // Both bits are read together: after one or two minimise requests, only the minimising bit is
    // set.
    EXPECT_EQ(skin->FormState() & (QX_FS_MINIMIZING | QX_FS_RESTORING), QX_FS_MINIMIZING);
    EXPECT_TRUE(form->AlphaBlend());
    EXPECT_EQ(form->AlphaBlendValue(), 0);
    SendMessage(h, WM_SYSCOMMAND, SC_RESTORE, 0);
    // After SC_RESTORE, the clock must run 60 before the form's alpha settings come back.
    Headless().AdvanceClock(60);
    EXPECT_EQ(skin->FormState() & (QX_FS_MINIMIZING | QX_FS_RESTORING), QX_FS_RESTORING);
    // In the twice case, these checks show that the second minimise does not make the hidden value
    // 0 the one to restore.
    EXPECT_EQ(form->AlphaBlend(), c.alpha);
    EXPECT_EQ(form->AlphaBlendValue(), c.value);
    delete form;
  }
}

TEST_F(SkinFormTest, TheFrameIsRepaintedOnceAfterABurstOfSizes) {
  TQxSkinForm* skin = Skinned();
  (void)skin;
  int pauses = 0;
  // The link is pushed after the skin form, so it sees the size-pause timer before the skin form
  // handles it.
  TWindowProcLink above;
  above.Push(FForm, [&](TMessage& m) {
    if (m.Msg == WM_TIMER && m.WParam == QX_TIMER_SIZEPAUSE) ++pauses;
    above.CallNext(m);
  });
  // Five width changes, 20 apart, each restart the pause. The timer first fires 50 after the last
  // change and does not repeat in the following 200.
  for (int i = 0; i < 5; ++i) {
    FForm->SetWidth(400 + i * 10);
    Headless().AdvanceClock(20);
  }
  EXPECT_EQ(pauses, 0);
  Headless().AdvanceClock(30);
  EXPECT_EQ(pauses, 1);
  Headless().AdvanceClock(200);
  EXPECT_EQ(pauses, 1);
  above.Remove();
  delete FForm;
}

TEST_F(SkinFormTest, ClientPaintingKeepsGraphicChildrenAndOnPaint) {
  TQxSkinForm* skin = Skinned(bsSizeable);
  skin->SetActiveGradient(false);
  skin->RefreshSkin();
  auto* box = new TPaintBox(FForm);
  box->SetParent(FForm);
  box->SetBounds(10, 10, 30, 30);
  box->OnPaint = [box](TObject*) { FillColor(box->Canvas()->Handle(), TRect{0, 0, 30, 30}, clRed); };
  FForm->OnPaint = [&](TObject*) { FillColor(FForm->Canvas()->Handle(), TRect{100, 10, 130, 40}, clLime); };
  FForm->Invalidate();
  Pump();
  // The colours are compared with the alpha byte forced to opaque.
  EXPECT_EQ(PixelAt(FForm, 200, 150), Color32(TColor(15920353)) | 0xFF000000u);
  EXPECT_EQ(PixelAt(FForm, 25, 25), Color32(clRed) | 0xFF000000u);
  EXPECT_EQ(PixelAt(FForm, 115, 25), Color32(clLime) | 0xFF000000u);
  delete FForm;
}

TEST_F(SkinFormTest, ChildrenAlignInTheDrawnClientArea) {
  TForm* form = NewForm(100, 100, 400, 300);
  auto* bar = new TPanel(form);
  bar->SetParent(form);
  bar->SetAlign(alTop);
  new TQxSkinForm(form);
  form->Show();
  Headless().AdvanceClock(60);
  Pump();
  // From the 400 x 300 form, the drawn frame leaves 400 - 2 - 2 = 396 wide and 300 - 27 - 2 = 271
  // high. The alTop panel takes that full width.
  EXPECT_EQ(form->ClientWidth(), 396);
  EXPECT_EQ(form->ClientHeight(), 271);
  EXPECT_EQ(bar->Width(), 396);
  delete form;
}

// After a failed lookup the kept picture is laid out again unchanged: the
// colour shift is applied to the source, not to what the last rebuild made.
TEST_F(SkinFormTest, APictureIsRebuiltFromItsSource) {
  TQxSkinForm* skin = Skinned();
  // The global colour shift is set for this test and reset at the end.
  gHSB = THSBRec{40, 10, 5};
  skin->SetStyle(ssPicture);
  skin->SetFillStyle(mfsBlur);
  skin->SetCustomPicture(u"QxSkinButton");
  skin->RefreshSkin();
  TBitmap32 first;
  first.Assign(*skin->BackgroundPicture());
  skin->SetCustomPicture(u"/nonexistent/picture.png");
  // Two refreshes after the failed lookup make any shift applied to the previous result appear as
  // a pixel difference.
  skin->RefreshSkin();
  skin->RefreshSkin();
  ASSERT_NE(skin->BackgroundPicture(), nullptr);
  const TBitmap32& again = *skin->BackgroundPicture();
  ASSERT_EQ(again.Width(), first.Width());
  for (int y = 0; y < again.Height(); ++y)
    for (int x = 0; x < again.Width(); ++x) ASSERT_EQ(again.Pixel(x, y), first.Pixel(x, y)) << x << "," << y;
  gHSB = THSBRec{};
  delete FForm;
}

// Both frame styles as pictures: a 240 x 160 form with its three system
// buttons, colour style with the gradient and picture style with a tiled skin
// image. QX_WRITE_GOLDEN=1 writes the pictures instead of comparing.
TEST_F(SkinFormTest, GoldenFrames) {
  for (TQxSkinStyle style : {ssColor, ssPicture}) {
    SCOPED_TRACE(int(style));
    TForm* form = NewForm(50, 50, 240, 160);
    form->SetBorderStyle(bsSizeable);
    auto* skin = new TQxSkinForm(form);
    // Each system button's kind is set once, giving close, maximise and minimise buttons on the
    // form.
    for (TSystemButtonKind kind : {bkClose, bkMaximize, bkMinimize}) (new TQxSkinSystemButton(form))->SetKind(kind);
    if (style == ssPicture) {
      skin->SetStyle(ssPicture);
      skin->SetFillStyle(mfsTile);
      skin->SetCustomPicture(u"QxSkinPreview_bkg");
    }
    form->Show();
    // The longer clock advance ends the first-show hiding. RefreshSkin and Pump then draw the
    // final frame before capture.
    Headless().AdvanceClock(200);
    skin->RefreshSkin();
    Pump();
    TBitmap32 actual;
    CaptureForm(form, actual);
    const String name = style == ssColor ? u"SkinFormColor.png" : u"SkinFormPicture.png";
    // The golden pictures live under QX_TESTS_DIR, which must be set.
    const char* tests = getenv("QX_TESTS_DIR");
    ASSERT_NE(tests, nullptr);
    const String golden = FromUtf8(std::string(tests) + "/skin/data/") + name;
    if (getenv("QX_WRITE_GOLDEN")) {
      SavePngToFile(actual, golden);
    } else {
      TBitmap32 expected;
      LoadPngFromFile(golden, expected);
      ASSERT_EQ(expected.Width(), actual.Width());
      ASSERT_EQ(expected.Height(), actual.Height());
      int differ = 0;
      for (int y = 0; y < actual.Height(); ++y)
        for (int x = 0; x < actual.Width(); ++x) differ += actual.Pixel(x, y) != expected.Pixel(x, y);
      // Only a differing picture is saved, into the test's temporary directory, named after the
      // golden file.
      if (differ) SavePngToFile(actual, FromUtf8(testing::TempDir()) + u"actual-" + name);
      EXPECT_EQ(differ, 0) << "actual picture in " << testing::TempDir();
    }
    delete form;
  }
}

}  // namespace
}  // namespace qx::test
