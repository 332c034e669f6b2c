// The title-bar label, image and ticker on a skinned form: captions and the
// ellipsis, the image on a maximised form, presses that move the form, the
// ticker's steps, loop and restart on the virtual clock, that a tick redraws
// only its band, and that a ticker nobody can see does nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "forms/uQxSkinForm.h"
#include "forms/uQxSkinNCImage.h"
#include "forms/uQxSkinNCLabel.h"
#include "forms/uQxSkinNCMessage.h"
#include "forms/uQxStdCtrl.h"
#include "platform/win/HeadlessDriver.h"
#include "skin/SkinTestSupport.h"

namespace qx::test {
namespace {

class TitleBarTest : public TSkinTest {
 protected:
  TForm* SkinnedForm(bool withSkin = true) {
    TForm* form = NewForm(100, 100, 500, 300);
    form->SetCaption(u"Form caption");
    if (withSkin) Skin = new TQxSkinForm(form);
    form->Show();
    Headless().AdvanceClock(60);
    Pump();
    return form;
  }
  // Lets the controls attach, then repaints the frame (which lays them out).
  void Settle(TForm* form) {
    Pump();
    SendMessage(form->Handle(), QX_WM_REDRAWNC, 0, 0);
    Pump();
  }
  void Ticks(TCustomQxSkinNCMessage* m, int n) {
    for (int i = 0; i < n; ++i) {
      Headless().AdvanceClock(m->Speed());
      Pump();
    }
  }
  // Records the system commands the form is sent (and keeps them from running).
  void RecordSysCommands(TForm* form) {
    Recorder.Push(form, [this](TMessage& m) {
      if (m.Msg == WM_SYSCOMMAND) {
        SysCommands.push_back(m.WParam);
        return;
      }
      Recorder.CallNext(m);
    });
  }
  // The rightmost column holding a pixel that is not 0, or -1.
  static int RightmostInk(const TBitmap32& b) {
    for (int x = b.Width() - 1; x >= 0; --x)
      for (int y = 0; y < b.Height(); ++y)
        if (b.Pixel(x, y) != 0) return x;
    return -1;
  }

  TQxSkinForm* Skin = nullptr;
  TWindowProcLink Recorder;
  std::vector<WPARAM> SysCommands;
};

TEST_F(TitleBarTest, ALabelShowsItsFormsCaptionOrNCLabel) {
  TForm* form = SkinnedForm();
  auto* onForm = new TQxSkinNCLabel(form);
  EXPECT_EQ(onForm->Caption(), u"Form caption");
  TQxSkinNCLabel elsewhere(nullptr);
  EXPECT_EQ(elsewhere.Caption(), u"NCLabel");
  EXPECT_EQ(onForm->Pos()->XValue(), 5);
  EXPECT_EQ(onForm->Pos()->YValue(), 5);
}

// A long caption with MaxWidth and an ellipsis stays within MaxWidth.
TEST_F(TitleBarTest, MaxWidthCutsTheCaptionWithAnEllipsis) {
  TForm* form = SkinnedForm();
  auto* label = new TQxSkinNCLabel(form);
  label->SetCaption(u"A caption far too long for one hundred pixels of title strip");
  struct TCase {
    int MaxWidth;
    TEllipsisPosition Ellipsis;
    bool InkPast100;
  } cases[] = {{0, epNone, true}, {100, epEndEllipsis, false}, {100, epWordEllipsis, false}};
  for (const TCase& c : cases) {
    label->SetMaxWidth(c.MaxWidth);
    label->SetEllipsisPosition(c.Ellipsis);
    if (c.MaxWidth) {
      EXPECT_EQ(label->Width(), 100);
    }
    TBitmap32 b(500, 30);
    b.Clear(0);
    label->Paint(&b);
    const int x0 = label->Pos()->X();
    EXPECT_EQ(RightmostInk(b) >= x0 + 100, c.InkPast100) << c.MaxWidth << " " << RightmostInk(b);
    EXPECT_GT(RightmostInk(b), x0 + 20);
  }
}

TEST_F(TitleBarTest, AnImageOnAMaximisedFormMovesLeftByTheFrameWidth) {
  TForm* form = SkinnedForm();
  auto* image = new TQxSkinNCImage(form);
  image->SetPicture(u"QxSkinDrag_flag");
  Settle(form);
  ASSERT_EQ(image->ParentObject(), Skin);
  EXPECT_EQ(image->Width(), 8);
  TBitmap32 normal(100, 30), maximised(100, 30);
  normal.Clear(0);
  maximised.Clear(0);
  image->Paint(&normal);
  form->SetWindowState(wsMaximized);
  Pump();
  image->Paint(&maximised);
  // The frameless maximised strip moves every control 1 pixel out; the image
  // also gives back the frame width.
  EXPECT_EQ(RightmostInk(normal), 2 + 8 - 1);
  EXPECT_EQ(RightmostInk(maximised), RightmostInk(normal) - 1 - Skin->RealFrameWidth());
  EXPECT_EQ(Skin->RealFrameWidth(), 2);
}

// What a left press on each control does: move the form (0xF012) or not.
TEST_F(TitleBarTest, PressesMoveTheFormUnlessTheControlTakesThem) {
  TForm* form = SkinnedForm();
  RecordSysCommands(form);
  int clicks = 0;
  struct TCase {
    const char* What;
    std::function<TQxSkinNCCtrlBase*()> Make;
    size_t Moves;
    int Clicks;
  } cases[] = {
      {"label", [&] { return new TQxSkinNCLabel(form); }, 1, 0},
      {"label without CaptureMouse",
       [&] {
         auto* l = new TQxSkinNCLabel(form);
         l->SetCaptureMouse(false);
         return l;
       },
       0, 0},
      {"image", [&] { return new TQxSkinNCImage(form); }, 1, 0},
      {"message", [&] { return new TQxSkinNCMessage(form); }, 1, 0},
      {"clickable message",
       [&] {
         auto* m = new TQxSkinNCMessage(form);
         m->SetAllowClick(true);
         m->OnClick = [&](TObject*) { ++clicks; };
         return m;
       },
       0, 1},
  };
  for (const TCase& c : cases) {
    SysCommands.clear();
    clicks = 0;
    TQxSkinNCCtrlBase* control = c.Make();
    control->LMouseDown();
    control->LMouseUp();
    EXPECT_EQ(SysCommands.size(), c.Moves) << c.What;
    if (!SysCommands.empty()) {
      EXPECT_EQ(SysCommands[0], SC_DRAGMOVE) << c.What;
    }
    EXPECT_EQ(clicks, c.Clicks) << c.What;
    delete control;
  }
}

TEST_F(TitleBarTest, TheTickerMovesByItsStepAndAtLeastOnePixel) {
  TForm* form = SkinnedForm();
  for (int step : {0, 1, 2, 5}) {
    auto* m = new TQxSkinNCMessage(form);
    m->SetStep(uint8_t(step));
    Settle(form);
    Ticks(m, 2);
    const int before = m->DispX();
    Ticks(m, 3);
    EXPECT_EQ(before - m->DispX(), 3 * (step == 0 ? 1 : step)) << step;
    EXPECT_EQ(m->Step(), step == 0 ? 1 : step);
    delete m;
  }
}

TEST_F(TitleBarTest, WithoutLoopModeTheTickerStopsAndANewTextStartsItFromTheRight) {
  TForm* form = SkinnedForm();
  auto* m = new TQxSkinNCMessage(form);
  m->SetLoopMode(false);
  m->SetText(u"Hi");
  m->SetWidth(50);
  m->SetStep(5);
  Settle(form);
  Ticks(m, 1);
  EXPECT_EQ(m->DispX(), m->MessageRect().Right - 5);
  Ticks(m, 40);
  EXPECT_FALSE(m->Scrolling());
  const int stopped = m->DispX();
  Ticks(m, 5);
  EXPECT_EQ(m->DispX(), stopped);
  m->SetText(u"Hello");
  EXPECT_TRUE(m->Scrolling());
  Ticks(m, 1);
  EXPECT_EQ(m->DispX(), m->MessageRect().Right - 5);

  // With LoopMode the text comes back from the right after leaving.
  m->SetLoopMode(true);
  Ticks(m, 40);
  EXPECT_TRUE(m->Scrolling());
  EXPECT_GE(m->DispX() + 40, m->MessageRect().Left);
}

// A tick draws its band straight onto the window and nothing else.
TEST_F(TitleBarTest, ATickRedrawsOnlyTheBand) {
  TForm* form = SkinnedForm();
  auto* m = new TQxSkinNCMessage(form);
  m->SetText(u"News of the day");
  Settle(form);
  Ticks(m, 3);
  TBitmap32 before, after;
  CaptureForm(form, before);
  Ticks(m, 4);
  CaptureForm(form, after);
  const TRect band = m->MessageRect();
  int changedInside = 0, changedOutside = 0;
  for (int y = 0; y < before.Height(); ++y)
    for (int x = 0; x < before.Width(); ++x)
      if (before.Pixel(x, y) != after.Pixel(x, y)) ++(band.Contains({x, y}) ? changedInside : changedOutside);
  EXPECT_GT(changedInside, 0);
  EXPECT_EQ(changedOutside, 0);
}

// A ticker that cannot be seen neither moves nor draws.
TEST_F(TitleBarTest, AHiddenUnplacedOrMinimisedTickerDoesNothing) {
  struct TCase {
    const char* What;
    bool Skinned;
    std::function<void(TForm*, TQxSkinNCMessage*)> Hide;
  } cases[] = {
      {"hidden", true, [](TForm*, TQxSkinNCMessage* m) { m->SetVisible(false); }},
      {"never laid out", false, [](TForm*, TQxSkinNCMessage*) {}},
      {"minimised form", true, [](TForm* f, TQxSkinNCMessage*) { ShowWindow(f->Handle(), SW_MINIMIZE); }},
  };
  for (const TCase& c : cases) {
    TForm* form = SkinnedForm(c.Skinned);
    auto* m = new TQxSkinNCMessage(form);
    Settle(form);
    Ticks(m, 2);
    c.Hide(form, m);
    Pump();
    const int before = m->DispX();
    TBitmap32 screenBefore;
    screenBefore.Assign(Headless().Screen());
    Ticks(m, 5);
    EXPECT_EQ(m->DispX(), before) << c.What;
    const TBitmap32& screen = Headless().Screen();
    int changed = 0;
    for (int y = 0; y < screen.Height(); ++y)
      for (int x = 0; x < screen.Width(); ++x) changed += screen.Pixel(x, y) != screenBefore.Pixel(x, y);
    EXPECT_EQ(changed, 0) << c.What;
    delete form;
  }
}

TEST_F(TitleBarTest, AClickableTickerIsHotUnderTheMouse) {
  TForm* form = SkinnedForm();
  auto* m = new TQxSkinNCMessage(form);
  m->SetAllowClick(true);
  Settle(form);
  RECT w;
  GetWindowRect(form->Handle(), &w);
  const TRect band = m->MessageRect();
  m->NCMouseMove({w.Left + band.Left + 3, w.Top + band.Top + 1});
  EXPECT_EQ(m->State(), bsHot);
  EXPECT_EQ(GetCursor(), Screen->Cursors(crHandPoint));
  m->NCMouseMove({w.Left + band.Left - 20, w.Top + band.Top + 1});
  EXPECT_EQ(m->State(), bsNormal);
  EXPECT_EQ(GetCursor(), Screen->Cursors(crDefault));
}

}  // namespace
}  // namespace qx::test
