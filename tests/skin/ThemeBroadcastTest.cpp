// The theme's announcements and broadcast: which changes announce, batches
// and locks, message 3029 to every registered form (last registered first),
// forms that go away during the broadcast, ApplyDefault, and the component
// read from a form.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ThemeFixtures.h"
#include "controls/base/uQxSkinPanel.h"
#include "forms/uQxSkinForm.h"
#include "platform/win/HeadlessDriver.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ObjectText.h"

namespace qx::test {
namespace {

// A form that notes the theme-changed messages it receives.
class TThemeForm : public TForm {
 public:
  TThemeForm(std::vector<std::string>& log, std::string name) : TForm(Application), FLog(log), FName(std::move(name)) {}
  std::function<void()> OnTheme;

 protected:
  void WndProc(TMessage& message) override {
    if (message.Msg == QX_WM_THEMECHANGED) {
      FLog.push_back(FName);
      if (OnTheme) OnTheme();
      return;
    }
    TForm::WndProc(message);
  }

 private:
  std::vector<std::string>& FLog;
  std::string FName;
};

class TThemeBroadcastTest : public TThemeTest {
 protected:
  // A shown form registered with a skin form stand-in.
  TThemeForm* AddForm(const std::string& name) {
    auto* form = new TThemeForm(Log, name);
    form->SetBounds(10, 10, 200, 150);
    new TFakeSkinForm(form, 2, 27, ssColor);
    form->Show();
    return form;
  }
  std::vector<std::string> Log;
};

TEST_F(TThemeBroadcastTest, ApplySendsToEveryRegisteredFormLastFirst) {
  AddForm("a");
  AddForm("b");
  AddForm("c");
  Pump();
  TQxSkinRes res(nullptr);
  Log.clear();
  res.Apply();
  EXPECT_EQ(Log, (std::vector<std::string>{"c", "b", "a"}));
}

// The registry entry goes with the form: a later broadcast must never reach a
// freed form (or another object made at its address).
TEST_F(TThemeBroadcastTest, AFreedFormLeavesTheRegistry) {
  const int before = TQxFormSkinHelperObj()->Count();
  auto* form = new TForm(Application);
  new TQxSkinForm(form);
  form->Show();
  Pump();
  EXPECT_EQ(TQxFormSkinHelperObj()->Count(), before + 1);
  delete form;
  EXPECT_EQ(TQxFormSkinHelperObj()->Count(), before);
}

TEST_F(TThemeBroadcastTest, FormsThatGoDuringTheBroadcastAreSkipped) {
  TThemeForm* a = AddForm("a");
  TThemeForm* b = AddForm("b");
  TThemeForm* c = AddForm("c");
  TThemeForm* d = AddForm("d");
  Pump();
  TQxSkinRes res(nullptr);  // no file: this broadcasts once already
  // d frees b when it follows the theme; c is freed by a message that runs
  // between the forms (pending messages are processed before each send).
  d->OnTheme = [&] {
    delete b;
    PostMessage(c->Handle(), WM_CLOSE, 0, 0);
  };
  c->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
  Log.clear();
  res.Apply();
  EXPECT_EQ(Log, (std::vector<std::string>{"d", "a"}));
  EXPECT_EQ(TQxFormSkinHelperObj()->Count(), 2);
  (void)a;
}

// Which changes of the settings announce (Apply, then OnChanged).
TEST_F(TThemeBroadcastTest, ChangesAnnounceOnceOutsideBatchesAndLocks) {
  AddForm("f");
  Pump();
  struct TCase {
    const char* What;
    std::function<void(TQxFormSkinRes&)> Change;
    int Broadcasts;
  } cases[] = {
      {"a new title height", [](TQxFormSkinRes& f) { f.SetTitleHeight(30); }, 1},
      {"the same title height", [](TQxFormSkinRes& f) { f.SetTitleHeight(27); }, 0},
      {"each announced property",
       [](TQxFormSkinRes& f) {
         f.SetTitlerColor(1);
         f.SetColor(2);
         f.SetHitTestWidth(3);
         f.SetGradientHeight(4);
         f.SetStyle(ssPicture);
         f.SetDefaultSkinOrder(5);
         f.SetFramWidth(6);
         f.SetCustomPicture(u"x.png");
       },
       8},
      {"a negative frame width", [](TQxFormSkinRes& f) { f.SetFramWidth(-1); }, 0},
      {"stored-only values",
       [](TQxFormSkinRes& f) {
         f.SetFlatFrame(true);
         f.SetFillStyle(mfsTile);
         f.SetCustomPictureName(u"n");
       },
       0},
      {"two changes in a batch",
       [](TQxFormSkinRes& f) {
         f.BeginUpdate();
         f.SetTitleHeight(30);
         f.BeginUpdate();
         f.SetColor(1);
         f.EndUpdate();
         f.EndUpdate();
       },
       1},
      {"an empty batch",
       [](TQxFormSkinRes& f) {
         f.BeginUpdate();
         f.EndUpdate();
       },
       1},
      {"changes while locked, then unlocking",
       [](TQxFormSkinRes& f) {
         f.Lock();
         f.SetTitleHeight(30);
         f.UnLock();
       },
       0},
      {"a copy of other settings",
       [](TQxFormSkinRes& f) {
         TQxFormSkinRes other;
         other.SetTitleHeight(40);
         other.SetColor(7);
         f.Assign(&other);
       },
       1},
  };
  for (const TCase& c : cases) {
    TQxSkinRes res(nullptr);
    int changed = 0;
    res.Form()->SetOnChanged([&](TObject* sender) {
      EXPECT_EQ(sender, res.Form());
      ++changed;
    });
    Log.clear();
    c.Change(*res.Form());
    EXPECT_EQ(int(Log.size()), c.Broadcasts) << c.What;
    EXPECT_EQ(changed, c.Broadcasts) << c.What;
  }
}

TEST_F(TThemeBroadcastTest, ApplyDefaultClearsTheShiftBeforeTheFormsHearOfIt) {
  TThemeForm* form = AddForm("f");
  Pump();
  TQxSkinRes res(nullptr);
  res.Form()->Lock();
  res.Form()->SetTitleHeight(40);
  res.Form()->SetColor(1);
  res.Form()->SetCustomPicture(u"/p.png");
  res.Form()->UnLock();
  gHSB = {10, 20, 30};
  THSBRec seen{-1, -1, -1};
  form->OnTheme = [&] { seen = gHSB; };
  Log.clear();
  res.ApplyDefault();
  EXPECT_EQ(Log.size(), 1u);
  EXPECT_EQ(seen, THSBRec());
  EXPECT_EQ(res.Form()->TitleHeight(), 27);
  EXPECT_EQ(res.Form()->Color(), 15920353);
  EXPECT_EQ(res.Form()->CustomPicture(), u"");
}

TEST_F(TThemeBroadcastTest, LoadingDoesNotBroadcastAMissingFileDoes) {
  AddForm("f");
  Pump();
  WriteFile(ConfigFile(), ThemeText("<TitleHeight>33</TitleHeight>\n"));
  Log.clear();
  TQxSkinRes res(nullptr);  // loads (and reports the missing elements)
  EXPECT_EQ(res.Form()->TitleHeight(), 33);
  EXPECT_TRUE(Log.empty());
  std::filesystem::remove(ConfigFile());
  res.Load();
  EXPECT_EQ(Log.size(), 1u);
}

// Read from a form: the stored settings, then the file (UseSkinFile) or the
// file written from the stored settings (UseSkinFile false).
TEST_F(TThemeBroadcastTest, AComponentReadFromAFormTakesTheFileOrWritesIt) {
  const String text =
      u"object Form1: TForm\n"
      u"  Left = 0\n"
      u"  Top = 0\n"
      u"  ClientHeight = 209\n"
      u"  ClientWidth = 312\n"
      u"  object SkinRes1: TQxSkinRes\n"
      u"    Form.ActiveGradient = False\n"
      u"    Form.DoubleFrame = True\n"
      u"    Form.FillStyle = mfsTile\n"
      u"    Form.FlatFrame = False\n"
      u"    Form.RoundWindow = True\n"
      u"    Form.TitleHeight = 35\n"
      u"    Form.TitlerColor = 16761926\n"
      u"    Form.Color = 15920353\n"
      u"    Form.HitTestWidth = 5\n"
      u"    Form.GradientHeight = 168\n"
      u"    Form.Style = ssColor\n"
      u"    Form.DefaultSkinOrder = 0\n"
      u"    Form.FramWidth = 2\n"
      u"    Form.CustomPicture = ''\n"
      u"    UseSkinFile = False\n"
      u"  end\n"
      u"end\n";
  std::unique_ptr<TComponent> form = ReadComponentFromText(text);
  auto* res = dynamic_cast<TQxSkinRes*>(form->FindComponent(u"SkinRes1"));
  ASSERT_NE(res, nullptr);
  EXPECT_EQ(res->Form()->TitleHeight(), 35);
  EXPECT_EQ(res->Form()->FillStyle(), mfsTile);
  EXPECT_NE(ReadFile(ConfigFile()).find("<TitleHeight>35</TitleHeight>"), std::string::npos);
  EXPECT_EQ(ComponentToObjectText(form.get()), text);

  WriteFile(ConfigFile(), ThemeText("<TitleHeight>44</TitleHeight>"));
  String withFile = text;
  withFile.replace(withFile.find(u"    UseSkinFile = False\n"), 24, u"");
  form = ReadComponentFromText(withFile);
  res = dynamic_cast<TQxSkinRes*>(form->FindComponent(u"SkinRes1"));
  EXPECT_EQ(res->Form()->TitleHeight(), 44);
}

// Skin forms that name the theme follow it; the others keep their look.
TEST_F(TThemeBroadcastTest, SkinFormsNamingTheThemeFollowIt) {
  TQxSkinRes res(nullptr);
  TForm* following = NewForm(10, 10, 300, 200);
  auto* follower = new TQxSkinForm(following);
  follower->SetSkinRes(&res);
  TForm* other = NewForm(400, 10, 300, 200);
  auto* bystander = new TQxSkinForm(other);
  following->Show();
  other->Show();
  Headless().AdvanceClock(60);
  Pump();
  TQxFormSkinRes& f = *res.Form();
  f.BeginUpdate();
  f.SetColor(0x00336699);
  f.SetTitlerColor(0x00112233);
  f.SetGradientHeight(50);
  f.SetTitleHeight(40);  // not taken over by the forms
  f.EndUpdate();
  Pump();
  EXPECT_EQ(follower->Color(), TColor(0x00336699));
  EXPECT_EQ(follower->TitlerColor(), TColor(0x00112233));
  EXPECT_EQ(follower->GradientHeight(), 50);
  EXPECT_EQ(follower->TitleHeight(), 27);
  EXPECT_EQ(bystander->Color(), TColor(15920353));
  // The follower's look is the process-wide one now.
  EXPECT_EQ(gQxFormStyle->Color(), TColor(0x00336699));
}

// A skin form that follows a change repaints the skinned controls of its own
// form (nested ones too) and leaves those of every other form alone.
TEST_F(TThemeBroadcastTest, AChangeRepaintsOnlyTheControlsOfItsForm) {
  TQxSkinRes res(nullptr);
  struct TSample {
    TForm* Form = nullptr;
    std::vector<TQxSkinPanel*> Panels;
  };
  auto sample = [&](int left, bool skinned, bool follows) {
    TSample s;
    s.Form = NewForm(left, 10, 200, 160);
    if (skinned) {
      auto* skin = new TQxSkinForm(s.Form);
      if (follows) skin->SetSkinRes(&res);
    }
    auto* outer = new TQxSkinPanel(s.Form);
    outer->SetParent(s.Form);
    outer->SetBounds(4, 4, 120, 80);
    auto* inner = new TQxSkinPanel(s.Form);
    inner->SetParent(outer);
    inner->SetBounds(8, 8, 40, 30);
    for (TQxSkinPanel* p : {outer, inner}) {
      p->SetAlpha(128);
      s.Panels.push_back(p);
    }
    s.Form->Show();
    return s;
  };
  TSample follower = sample(10, true, true);
  TSample bystander = sample(220, true, false);
  TSample plain = sample(430, false, false);
  Headless().AdvanceClock(200);
  Pump();
  auto paints = [](const TSample& s) {
    std::vector<uint64_t> n;
    for (const TQxSkinPanel* p : s.Panels) n.push_back(p->PaintBufferCount());
    return n;
  };
  const std::vector<uint64_t> followerBefore = paints(follower);
  const std::vector<uint64_t> bystanderBefore = paints(bystander);
  const std::vector<uint64_t> plainBefore = paints(plain);
  res.Form()->SetColor(0x00336699);
  Pump();
  const std::vector<uint64_t> followerAfter = paints(follower);
  for (size_t i = 0; i < followerAfter.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_GT(followerAfter[i], followerBefore[i]) << "the follower's controls show its new look";
  }
  EXPECT_EQ(paints(bystander), bystanderBefore);
  EXPECT_EQ(paints(plain), plainBefore);
}

// A form read from its file shows the theme file's look, not the settings
// stored with the form.
TEST_F(TThemeBroadcastTest, AFormReadFromItsFileShowsTheThemeFile) {
  WriteFile(ConfigFile(), ThemeText("<Style>0</Style><FormBg/><DefaultSkinOrder>0</DefaultSkinOrder>"
                                    "<HitTestWidth>5</HitTestWidth><GradientHeight>90</GradientHeight>"
                                    "<TitleHeight>27</TitleHeight><TitlerColor>255</TitlerColor>"
                                    "<Color>65280</Color><FramWidth>2</FramWidth>"
                                    "<HSB_H>0</HSB_H><HSB_S>0</HSB_S><HSB_B>0</HSB_B>"));
  std::unique_ptr<TComponent> form = ReadComponentFromText(
      u"object Form1: TForm\n"
      u"  object SkinRes1: TQxSkinRes\n"
      u"    Form.Color = 15920353\n"
      u"    Form.TitlerColor = 16761926\n"
      u"  end\n"
      u"  object FormSkin: TQxSkinForm\n"
      u"    SkinRes = SkinRes1\n"
      u"  end\n"
      u"end\n");
  auto* skin = dynamic_cast<TQxSkinForm*>(form->FindComponent(u"FormSkin"));
  ASSERT_NE(skin, nullptr);
  EXPECT_EQ(skin->Color(), TColor(65280));
  EXPECT_EQ(skin->TitlerColor(), TColor(255));
  EXPECT_EQ(skin->GradientHeight(), 90);
}

}  // namespace
}  // namespace qx::test
