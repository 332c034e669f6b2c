// Skinned menus: taking items over and giving them back, measuring as a table,
// the composed picture of an open menu (highlight, check and radio marks,
// sub-menu arrows, separator, disabled text), the layered window it goes to,
// and the popup-list replacement telling the active form of each close once.
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "platform/gfx/PngCodec.h"
#include "platform/vcl/MenuEngine.h"
#include "platform/win/HeadlessDriver.h"
#include "popups/uQxPopupListEx.h"
#include "popups/uQxSkinMenu.h"
#include "resources/uQxSkinResManager.h"
#include "skin/SkinTestSupport.h"

namespace qx::test {
namespace {

class SkinMenuTest : public TSkinTest {
 protected:
  void SetUp() override {
    TSkinTest::SetUp();
    Form = ShownForm();
    SetForegroundWindow(Form->Handle());
    Pump();
    Menu = new TPopupMenu(Form);
  }

  TMenuItem* Add(TMenuItem* parent, const String& caption, bool enabled = true) {
    auto* item = new TMenuItem(Form);
    item->SetCaption(caption);
    item->SetEnabled(enabled);
    item->OnClick = [this, caption](TObject*) { Clicks.push_back(caption); };
    parent->Add(item);
    return item;
  }

  // Shows Menu and runs each step when the loop is idle; closes what is left open.
  void PopupWith(int x, int y, std::vector<std::function<void()>> steps) {
    for (auto& step : steps)
      Headless().OnIdle([step = std::move(step)] {
        if (ActivePopupMenuWindow()) step();
      });
    Headless().OnIdle([] { EndMenu(); });
    Menu->Popup(x, y);
    while (Headless().PendingIdleCallbacks() > 0) {
      MSG msg;
      if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&msg);
      else
        WaitMessage();
    }
    Pump();
  }

  static TRect EntryRect(size_t level, int index) {
    return detail::ActiveMenuTracker()->Levels().at(level)->EntryScreenRect(index);
  }

  TForm* Form = nullptr;
  TPopupMenu* Menu = nullptr;
  std::vector<String> Clicks;
};

TEST_F(SkinMenuTest, NewComponentHasTheDeclaredLook) {
  TQxSkinMenu skin(Form);
  EXPECT_EQ(skin.Menu_bk(), u"QxSkinMenu_bk");
  EXPECT_EQ(skin.Menu_hilight(), u"QxSkinMenu_hilight");
  EXPECT_EQ(skin.Menu_Check(), u"QxSkinMenu_icon_check");
  EXPECT_EQ(skin.Menu_Radio(), u"QxSkinMenu_icon_radio");
  EXPECT_EQ(skin.Menu_SubArrow(), u"QxSkinMenu_sub_arrow");
  EXPECT_EQ(skin.LineColor(), TColor(12895428));
  EXPECT_EQ(skin.Font()->Size(), 9);
  EXPECT_EQ(skin.HotFont()->Size(), 9);
  EXPECT_EQ(skin.HotFont()->Color(), clWhite);
  EXPECT_EQ(skin.BorderOffset(), 6);
  EXPECT_EQ(skin.BorderWidth(), 0);
  EXPECT_EQ(skin.GlyphBarWidth(), 31);
  EXPECT_TRUE(detail::SkinMenuHookInstalled());
}

TEST_F(SkinMenuTest, SystemMenuSettingsAreLeftAlone) {
  BOOL fade = TRUE, anim = TRUE, selFade = TRUE;
  SystemParametersInfo(SPI_GETMENUFADE, 0, &fade, 0);
  SystemParametersInfo(SPI_GETMENUANIMATION, 0, &anim, 0);
  SystemParametersInfo(SPI_GETSELECTIONFADE, 0, &selFade, 0);
  {
    TQxSkinMenu skin(Form);
    BOOL v = !fade;
    SystemParametersInfo(SPI_GETMENUFADE, 0, &v, 0);
    EXPECT_EQ(v, fade);
    v = !anim;
    SystemParametersInfo(SPI_GETMENUANIMATION, 0, &v, 0);
    EXPECT_EQ(v, anim);
    v = !selFade;
    SystemParametersInfo(SPI_GETSELECTIONFADE, 0, &v, 0);
    EXPECT_EQ(v, selFade);
  }
}

TEST_F(SkinMenuTest, ItemsAreTakenOverUnlessTheApplicationDrawsThem) {
  TMenuItem* plain = Add(Menu->Items(), u"Plain");
  TMenuItem* own = Add(Menu->Items(), u"Own");
  int ownDraws = 0;
  own->OnAdvancedDrawItem = [&](TObject*, TCanvas*, const TRect&, TOwnerDrawState) { ++ownDraws; };
  {
    TQxSkinMenu skin(Form);
    EXPECT_EQ(skin.MenuItemList(), std::vector<TMenuItem*>{plain});
    EXPECT_TRUE(bool(plain->OnMeasureItem));
    // An item the form gets later is taken over as it is made.
    TMenuItem* made = new TMenuItem(Form);
    EXPECT_EQ(skin.MenuItemList(), (std::vector<TMenuItem*>{plain, made}));
    delete made;
    TMenuItem* later = new TMenuItem(nullptr);
    skin.DrawMenuItem(later);
    EXPECT_EQ(skin.MenuItemList().size(), 2u);
    delete later;  // a freed item leaves the list
    EXPECT_EQ(skin.MenuItemList(), std::vector<TMenuItem*>{plain});
    Menu->SetOwnerDraw(true);
    PopupWith(50, 50, {});
  }
  EXPECT_GT(ownDraws, 0);
  EXPECT_FALSE(bool(plain->OnAdvancedDrawItem));  // given back when the component goes
  EXPECT_FALSE(bool(plain->OnMeasureItem));
  EXPECT_TRUE(bool(own->OnAdvancedDrawItem));
}

TEST_F(SkinMenuTest, MeasuringFollowsTheBorderOffsetAndTheHighlight) {
  // Items: A, -, B (three visible) and a submenu with one item.
  TMenuItem* a = Add(Menu->Items(), u"A");
  TMenuItem* line = Add(Menu->Items(), u"-");
  TMenuItem* b = Add(Menu->Items(), u"B");
  b->SetShortCut(ShortCut(u'S', TShiftState{ssCtrl}));
  TMenuItem* only = Add(a, u"Only");
  TQxSkinMenu skin(Form);
  const int hl = TQxSkinResManagerObj()->GetImageByName(u"QxSkinMenu_hilight", false)->Height();
  ASSERT_EQ(hl, 22);
  TBitmap32 measure;
  TFontDesc font = skin.Font()->Desc();
  measure.SetFont(font);
  struct TCase {
    TMenuItem* Item;
    int Width, Height;
  };
  const TCase cases[] = {
      {a, measure.TextWidth(u"A") + 12 + 31, hl + 3 + 3},                          // first: + BO/2
      {line, -1, 3},                                                             // separator
      {b, measure.TextWidth(u"B" + ShortCutToText(b->ShortCut())) + 43, hl + 3 + 3},  // last: + BO/2
      {only, measure.TextWidth(u"Only") + 43, hl + 3 + 6},                       // alone: + BO
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Item->Caption().begin(), c.Item->Caption().end()));
    int w = -1, h = 17;
    c.Item->OnMeasureItem(c.Item, nullptr, w, h);
    if (c.Width >= 0) {
      EXPECT_EQ(w, c.Width);
    }
    EXPECT_EQ(h, c.Height);
  }
  EXPECT_FALSE(detail::SkinMenuPainted());  // measured, not yet drawn
}

// The composed picture of a menu window: each case paints one item state into a
// background and looks at the pixel that shows it.
TEST_F(SkinMenuTest, OwnerDrawStatesPaintTheirPictures) {
  TQxSkinMenu skin(Form);
  TMenuItem* sub = Add(Menu->Items(), u"Sub");
  Add(sub, u"x");
  TMenuItem* off = Add(Menu->Items(), u"Off", false);
  Add(off, u"y");
  TMenuItem* radio = Add(Menu->Items(), u"Radio");
  radio->SetRadioItem(true);
  radio->SetChecked(true);
  TMenuItem* line = Add(Menu->Items(), u"-");
  const TRect R{0, 0, 120, 28};
  auto paint = [&](TMenuItem* item, TOwnerDrawState st, TColor32 background = 0) {
    auto p = std::make_unique<TBitmap32>();
    p->SetSize(R.Width(), R.Height());
    p->Clear(background);
    skin.PaintItem(item, *p, R, st);
    return p;
  };
  auto frameOf = [&](const TQxResID& id, int frame, int x, int y) {
    auto img = TQxSkinResManagerObj()->GetImageByName(id, false);
    return img->Pixel(frame * img->Width() / 3 + x, y);
  };
  // Arrow frames: the arrow's top-left lies at (R.Right - aw - 4 - BO, (h - ah) / 2).
  auto arrow = TQxSkinResManagerObj()->GetImageByName(u"QxSkinMenu_sub_arrow", false);
  const int aw = arrow->Width() / 3, ah = arrow->Height();
  const int ax = R.Right - aw - 4 - 6, ay = (R.Height() - ah + 1) / 2;
  struct TArrowCase {
    TMenuItem* Item;
    TOwnerDrawState State;
    int Frame;
  };
  const TArrowCase arrows[] = {{sub, {}, 0}, {off, {odDisabled}, 2}};
  for (const TArrowCase& c : arrows) {
    auto p = paint(c.Item, c.State);
    // The expected frame blended at the arrow's place on the same empty picture.
    TBitmap32 frame, expected;
    frame.SetSize(aw, ah);
    for (int y = 0; y < ah; ++y)
      for (int x = 0; x < aw; ++x) frame.SetPixel(x, y, frameOf(u"QxSkinMenu_sub_arrow", c.Frame, x, y));
    frame.SetDrawMode(dmBlend);
    expected.SetSize(R.Width(), R.Height());
    expected.Clear(0);
    frame.DrawTo(expected, ax, ay);
    int visible = 0, same = 0;
    for (int y = 0; y < ah; ++y)
      for (int x = 0; x < aw; ++x) {
        visible += expected.Pixel(ax + x, ay + y) != 0;
        same += p->Pixel(ax + x, ay + y) == expected.Pixel(ax + x, ay + y);
      }
    EXPECT_GT(visible, 0);
    EXPECT_EQ(same, aw * ah);
  }
  // The disabled caption is grey (186, 196, 206): on white no text pixel is darker
  // than that grey in any channel, while an enabled caption is darker.
  {
    auto darkest = [&](TMenuItem* item, TOwnerDrawState st) {
      auto p = paint(item, st, 0xFFFFFFFF);
      TColor32 d = 0xFFFFFFFF;
      for (int y = 0; y < R.Height(); ++y)
        for (int x = 32; x < 80; ++x)
          if ((p->Pixel(x, y) & 0xFF) < (d & 0xFF)) d = p->Pixel(x, y);
      return d;
    };
    const TColor32 grey = darkest(off, {odDisabled});
    EXPECT_NE(grey, 0xFFFFFFFFu);
    EXPECT_GE(RedComponent(grey), 186);
    EXPECT_GE(GreenComponent(grey), 196);
    EXPECT_GE(BlueComponent(grey), 206);
    EXPECT_LT(BlueComponent(darkest(sub, {})), 206);
  }
  // The selected radio item shows radio frame 1 over the highlight, centred in the glyph column.
  {
    auto mark = TQxSkinResManagerObj()->GetImageByName(u"QxSkinMenu_icon_radio", false);
    const int fw = mark->Width() / 3, fh = mark->Height();
    auto p = paint(radio, {odSelected, odChecked});
    const int mx = (31 - fw) / 2, my = (R.Height() - fh) / 2;
    int opaque = 0, same = 0;
    for (int y = 0; y < fh; ++y)
      for (int x = 0; x < fw; ++x)
        if (AlphaComponent(frameOf(u"QxSkinMenu_icon_radio", 1, x, y)) == 255) {
          ++opaque;
          same += p->Pixel(mx + x, my + y) == frameOf(u"QxSkinMenu_icon_radio", 1, x, y);
        }
    ASSERT_GT(opaque, 0);
    EXPECT_EQ(same, opaque);
  }
  // The separator is one line of LineColor at R.Top + 1, from BO/2 + 1 to Right - BO/2 - 2.
  {
    auto p = paint(line, {});
    EXPECT_EQ(p->Pixel(4, 1), Color32(TColor(12895428)));
    EXPECT_EQ(p->Pixel(R.Right - 6, 1), Color32(TColor(12895428)));
    EXPECT_EQ(p->Pixel(R.Right - 4, 1), 0u);
    EXPECT_EQ(p->Pixel(50, 0), 0u);
    EXPECT_EQ(p->Pixel(50, 2), 0u);
  }
}

TEST_F(SkinMenuTest, OpenMenuBecomesALayeredWindowWithItsPicture) {
  Add(Menu->Items(), u"One");
  Add(Menu->Items(), u"Two");
  Menu->SetOwnerDraw(true);
  TQxSkinMenu skin(Form);
  HWND window = nullptr;
  intptr_t exStyle = 0;
  int cached = 0;
  bool painted = false;
  uintptr_t classStyle = CS_DROPSHADOW;
  PopupWith(60, 60, {[&] {
                       window = ActivePopupMenuWindow();
                       classStyle = GetClassLongPtr(window, GCL_STYLE);
                       exStyle = GetWindowLongPtr(window, GWL_EXSTYLE);
                       cached = skin.MenuWnds().Count();
                       painted = detail::SkinMenuPainted();
                     },
                     [] { Headless().KeyPress(VK_DOWN); },
                     [&] { cached += 10 * skin.MenuWnds().Count(); }});
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(exStyle & WS_EX_LAYERED);
  EXPECT_FALSE(classStyle & CS_DROPSHADOW);  // the skin brings its own shadow
  EXPECT_EQ(cached, 11);  // one picture, kept across a selection change
  EXPECT_TRUE(painted);
  EXPECT_EQ(skin.MenuWnds().GetHBITMAP(window), nullptr);  // dropped once the window has gone
}

// Each way a menu closes performs 52057 on the active form exactly once, inside a
// 52058 / 52059 pair; keys and outside clicks go through the engine.
TEST_F(SkinMenuTest, EveryCloseTellsTheActiveFormOnce) {
  Add(Menu->Items(), u"One");
  TMenuItem* more = Add(Menu->Items(), u"More");
  Add(more, u"Deep");
  TQxSkinMenu skin(Form);
  HookPopupList();
  HookPopupList();  // a second holder takes nothing again
  EXPECT_EQ(PopupListHookCount(), 2);
  std::vector<UINT> seen;
  TWndMethod old = Form->WindowProc();
  // The form's default handling passes unknown messages down its window's chain,
  // which comes back through WindowProc: only the outermost entry is a delivery.
  int depth = 0;
  Form->SetWindowProc([&](TMessage& m) {
    if (depth == 0 && m.Msg >= QX_MENU_CLOSED && m.Msg <= QX_MENU_EXITLOOP) seen.push_back(m.Msg);
    ++depth;
    old(m);
    --depth;
  });
  struct TCase {
    const char* Name;
    std::vector<std::function<void()>> Steps;
    std::vector<String> Clicks;
  };
  const std::vector<TCase> cases = {
      {"escape", {[] { Headless().KeyPress(VK_ESCAPE); }}, {}},
      {"enter chooses", {[] { Headless().KeyPress(VK_DOWN); }, [] { Headless().KeyPress(VK_RETURN); }}, {u"One"}},
      {"submenu then escape twice",
       {[] { Headless().KeyPress(VK_UP); }, [] { Headless().KeyPress(VK_RIGHT); },
        [] { Headless().KeyPress(VK_ESCAPE); }, [] { Headless().KeyPress(VK_ESCAPE); }},
       {}},
      {"outside click", {[] { Headless().Click(700, 500); }}, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    seen.clear();
    Clicks.clear();
    PopupWith(60, 60, c.Steps);
    EXPECT_EQ(seen, (std::vector<UINT>{QX_MENU_ENTERLOOP, QX_MENU_CLOSED, QX_MENU_EXITLOOP}));
    EXPECT_EQ(Clicks, c.Clicks);
    EXPECT_EQ(ActivePopupMenuWindow(), nullptr);
  }
  Form->SetWindowProc(old);
  TryUnHookPopupList();
  EXPECT_NE(dynamic_cast<TPopupListEx*>(PopupList), nullptr);
  TryUnHookPopupList();
  EXPECT_EQ(dynamic_cast<TPopupListEx*>(PopupList), nullptr);
  EXPECT_EQ(PopupListObj()->Count() > 0, true);  // the menu is still known
}

// An open menu with its submenu: the pictures pushed to the two menu windows,
// side by side. QX_WRITE_GOLDEN=1 writes it instead.
TEST_F(SkinMenuTest, GoldenOpenMenuWithSubmenu) {
  TMenuItem* open = Add(Menu->Items(), u"&Open");
  open->SetShortCut(ShortCut(u'O', TShiftState{ssCtrl}));
  TMenuItem* recent = Add(Menu->Items(), u"&Recent");
  Add(recent, u"a.txt");
  TMenuItem* b = Add(recent, u"b.txt");
  b->SetRadioItem(true);
  b->SetChecked(true);
  Add(recent, u"c.txt", false);
  Add(Menu->Items(), u"-");
  TMenuItem* save = Add(Menu->Items(), u"Save");
  save->SetChecked(true);
  save->SetDefault(true);
  Add(Menu->Items(), u"Disabled", false);
  Menu->SetOwnerDraw(true);
  TQxSkinMenu skin(Form);
  TBitmap32 actual;
  PopupWith(60, 60, {[] { Headless().KeyPress(VK_DOWN); }, [] { Headless().KeyPress(VK_DOWN); },
                     [] { Headless().KeyPress(VK_RIGHT); },
                     [&] {
                       std::vector<TBitmap32*> pictures;
                       for (HWND h : PopupMenuWindows())
                         if (TBitmap32* p = skin.MenuWnds().GetHBITMAP(h)) pictures.push_back(p);
                       if (pictures.size() != 2) return;
                       actual.SetSize(pictures[0]->Width() + 8 + pictures[1]->Width(),
                                      std::max(pictures[0]->Height(), pictures[1]->Height()));
                       actual.Clear(0);
                       pictures[0]->DrawTo(actual, 0, 0);
                       pictures[1]->DrawTo(actual, pictures[0]->Width() + 8, 0);
                     }});
  ASSERT_FALSE(actual.Empty()) << "the submenu did not open";
  const char* tests = getenv("QX_TESTS_DIR");
  ASSERT_NE(tests, nullptr);
  const String golden = FromUtf8(std::string(tests) + "/skin/data/SkinMenu.png");
  if (getenv("QX_WRITE_GOLDEN")) {
    SavePngToFile(actual, golden);
    return;
  }
  TBitmap32 expected;
  LoadPngFromFile(golden, expected);
  ASSERT_EQ(expected.Width(), actual.Width());
  ASSERT_EQ(expected.Height(), actual.Height());
  int differ = 0;
  for (int y = 0; y < actual.Height(); ++y)
    for (int x = 0; x < actual.Width(); ++x) differ += actual.Pixel(x, y) != expected.Pixel(x, y);
  if (differ) SavePngToFile(actual, FromUtf8(testing::TempDir()) + u"actual-SkinMenu.png");
  EXPECT_EQ(differ, 0) << "actual picture in " << testing::TempDir();
}

}  // namespace
}  // namespace qx::test
