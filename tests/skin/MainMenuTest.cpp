// The title-bar main menu: the items laid out in the title strip, opening a
// popup by the pointer and by keys, switching to the neighbour by hover and by
// the arrows, Esc and outside clicks, 52057 once per close, the popup-list
// replacement taken once, and the settings streamed with the form.
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "forms/uQxSkinForm.h"
#include "forms/uQxSkinMainMenu.h"
#include "forms/uQxSkinRes.h"
#include "platform/vcl/MenuEngine.h"
#include "platform/vcl/ObjectText.h"
#include "platform/win/HeadlessDriver.h"
#include "popups/uQxPopupListEx.h"
#include "popups/uQxSkinMenu.h"
#include "skin/SkinTestSupport.h"

namespace qx::test {
namespace {

class MainMenuTest : public TSkinTest {
 protected:
  void SetUp() override {
    TSkinTest::SetUp();
    Form = NewForm(100, 100, 520, 300);
    Form->SetBorderStyle(bsSizeable);
    Skin = new TQxSkinForm(Form);
    Main = new TMainMenu(Form);
    File = Top(u"&File");
    Add(File, u"&New");
    Add(File, u"&Open");
    Add(File, u"-");
    Recent = Add(File, u"&Recent");
    Add(Recent, u"a.txt");
    Add(Recent, u"b.txt");
    Add(File, u"E&xit");
    Edit = Top(u"&Edit");
    Add(Edit, u"Undo", false);
    Add(Edit, u"Cu&t");
    View = Top(u"&View");
    View->SetVisible(false);
    Add(View, u"Zoom");
    Tools = Top(u"&Tools");
    Tools->SetEnabled(false);
    Add(Tools, u"Options");
    Help = Top(u"&Help");
    Help->OnClick = [this](TObject*) { Clicks.push_back(u"Help"); };
    Skin->MainMenu()->SetMainMenu(Main);
    Form->Show();
    SetForegroundWindow(Form->Handle());
    Headless().AdvanceClock(60);
    Pump();
    // Every message the form hears from the popup list, once per delivery (the
    // form's default handling passes it down the window's chain, which comes back here).
    Old = Form->WindowProc();
    Form->SetWindowProc([this](TMessage& m) {
      const bool menu = m.Msg >= QX_MENU_CLOSED && m.Msg <= QX_MENU_EXITLOOP;
      if (!menu || InMenuMessage) {
        Old(m);
        return;
      }
      Seen.push_back(m.Msg);
      InMenuMessage = true;
      Old(m);
      InMenuMessage = false;
    });
  }

  void TearDown() override {
    if (IsLiveObject(Form)) Form->SetWindowProc(Old);
    TSkinTest::TearDown();
  }

  TMenuItem* Top(const String& caption) {
    auto* item = new TMenuItem(Form);
    item->SetCaption(caption);
    Main->Items()->Add(item);
    return item;
  }

  TMenuItem* Add(TMenuItem* parent, const String& caption, bool enabled = true) {
    auto* item = new TMenuItem(Form);
    item->SetCaption(caption);
    item->SetEnabled(enabled);
    item->OnClick = [this, caption](TObject*) { Clicks.push_back(caption); };
    parent->Add(item);
    return item;
  }

  TQxSkinMainMenu* Settings() { return Skin->MainMenu(); }
  TQxSkinNCMenuItem* Item(int i) { return Settings()->MenuList().at(size_t(i))->NCMenuItem; }

  TPoint ItemCentre(int i) {
    RECT r;
    GetWindowRect(Form->Handle(), &r);
    const TRect c = Item(i)->ClientRect();
    return {r.Left + (c.Left + c.Right) / 2, r.Top + (c.Top + c.Bottom) / 2};
  }

  // Moves the pointer onto an item and lets its hover watch see it.
  void Hover(int i) {
    const TPoint p = ItemCentre(i);
    Headless().MoveMouse(p.X, p.Y);
    Headless().AdvanceClock(15);
  }

  // The caption of the entry whose popup is open, with the number of open levels.
  static String OpenEntry(TQxSkinMainMenu* settings) {
    auto* tracker = detail::ActiveMenuTracker();
    if (!tracker || tracker->Levels().empty()) return u"";
    for (PQxMainMenuData d : settings->MenuList())
      if (tracker->Levels().front()->Parent() == d->PopupMenu->Items())
        return d->Caption + u"/" + String(1, char16_t(u'0' + tracker->Levels().size()));
    return u"?";
  }
  static String Selected() {
    auto* tracker = detail::ActiveMenuTracker();
    if (!tracker || tracker->Levels().empty()) return u"";
    TMenuItem* item = tracker->Levels().back()->SelectedItem();
    return item ? item->Caption() : u"";
  }

  // Runs an action that opens menus; each step runs when a menu is open (the
  // clock moves meanwhile, so the hand-over timers fire). A menu still open
  // after the last step is closed.
  void Run(const std::function<void()>& action, std::vector<std::function<void()>> steps) {
    auto script = std::make_shared<std::deque<std::function<void()>>>(steps.begin(), steps.end());
    auto waits = std::make_shared<int>(0);
    auto drive = std::make_shared<std::function<void()>>();
    *drive = [script, waits, drive] {
      if (script->empty()) {
        if (ActivePopupMenuWindow()) EndMenu();
        return;
      }
      if (!ActivePopupMenuWindow()) {
        if (++*waits > 100) {
          script->clear();
          return;
        }
        // Queued first: a menu that opens meanwhile runs the rest.
        Headless().OnIdle(*drive);
        Headless().AdvanceClock(5);
        return;
      }
      auto step = script->front();
      script->pop_front();
      Headless().OnIdle(*drive);
      step();
    };
    Headless().OnIdle(*drive);
    action();
    while (Headless().PendingIdleCallbacks() > 0) {
      MSG msg;
      if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
      else WaitMessage();
    }
    Headless().AdvanceClock(30);
    Pump();
    *drive = nullptr;
  }

  void ClickItem(int i) {
    // Apart from any earlier click, so that no two make a double click.
    Headless().AdvanceClock(600);
    Hover(i);
    const TPoint p = ItemCentre(i);
    Headless().Click(p.X, p.Y);
  }

  TForm* Form = nullptr;
  TQxSkinForm* Skin = nullptr;
  TMainMenu* Main = nullptr;
  TMenuItem *File = nullptr, *Recent = nullptr, *Edit = nullptr, *View = nullptr, *Tools = nullptr, *Help = nullptr;
  std::vector<String> Clicks;
  std::vector<UINT> Seen;
  TWndMethod Old;
  bool InMenuMessage = false;
};

TEST_F(MainMenuTest, NewSettingsHaveTheDeclaredValues) {
  TQxSkinForm other(nullptr);
  TQxSkinMainMenu* s = other.MainMenu();
  EXPECT_EQ(s->MainMenu(), nullptr);
  EXPECT_EQ(s->MenuSkin(), nullptr);
  EXPECT_EQ(s->Pos()->XValue(), 5);
  EXPECT_EQ(s->Pos()->YValue(), 5);
  EXPECT_EQ(s->Pos()->Align(), caLeft);
  EXPECT_EQ(s->Pictures()->Image(), u"QxSkinFlatBtn");
  EXPECT_EQ(s->Pictures()->Count(), 3);
  EXPECT_EQ(s->Pictures()->Hot(), 1);
  EXPECT_EQ(s->Pictures()->Pressed(), 2);
  EXPECT_TRUE(s->Pictures()->Active());
  EXPECT_EQ(s->HotColor(), TColor(11463932));
  EXPECT_EQ(s->PressColor(), TColor(8184058));
  EXPECT_EQ(s->Space(), 8);
  EXPECT_FALSE(s->Done());
  EXPECT_FALSE(s->Hooked());
}

// One item per visible top-level item, caption-sized, in a row from Pos with
// Space between them; disabled ones grey and never open.
TEST_F(MainMenuTest, ItemsAreMeasuredAndLaidOutInTheTitleStrip) {
  struct TCase {
    int32_t Space;
    int32_t X;
  };
  for (const TCase c : {TCase{8, 5}, TCase{0, 5}, TCase{3, 40}}) {
    SCOPED_TRACE(c.Space);
    Settings()->Pos()->SetXValue(c.X);
    Settings()->SetSpace(c.Space);
    Settings()->Refresh();
    Settings()->Reset();
    Skin->InvalidateNC();
    Pump();
    const auto& list = Settings()->MenuList();
    ASSERT_EQ(list.size(), 4u);  // View is invisible
    EXPECT_EQ(list[0]->Caption, u"&File");
    EXPECT_EQ(list[3]->Caption, u"&Help");
    TBitmap32 measure;
    measure.SetFont(Settings()->Font()->Desc());
    int x = c.X;
    for (int i = 0; i < 4; ++i) {
      TQxSkinNCMenuItem* item = Item(i);
      ASSERT_NE(item, nullptr);
      const TSize text = measure.TextExtent(StripHotkey(list[size_t(i)]->Caption));
      EXPECT_EQ(item->Pos()->Width(), text.cx + 4);
      EXPECT_EQ(item->Pos()->Height(), text.cy + 4);
      EXPECT_EQ(item->ClientRect(), (TRect{x, 5, x + text.cx + 4, 5 + text.cy + 4}));
      EXPECT_EQ(item->GroupIndex(), QX_NCMENU_GROUP);
      EXPECT_TRUE(item->Hooked());
      x += text.cx + 4 + c.Space;
    }
    EXPECT_FALSE(Item(2)->Enabled());  // Tools
  }
  // Where the popup opens: under the item, with or without a skinned menu.
  RECT r;
  GetWindowRect(Form->Handle(), &r);
  const TRect c = Item(0)->ClientRect();
  EXPECT_EQ(Item(0)->PopupPoint(), (TPoint{r.Left + c.Left, r.Top + c.Bottom + 1}));
  auto* skin = new TQxSkinMenu(Form);
  Settings()->SetMenuSkin(skin);
  EXPECT_EQ(Item(0)->PopupPoint(), (TPoint{r.Left + c.Left - 6, r.Top + c.Bottom}));
  // Freed: the settings forget it.
  delete skin;
  EXPECT_EQ(Settings()->MenuSkin(), nullptr);
}

TEST_F(MainMenuTest, ItemsPaintTheirCaptionAndHighlight) {
  Hover(0);
  Pump();
  const TRect c = Item(0)->ClientRect();
  RECT r;
  GetWindowRect(Form->Handle(), &r);
  // The hot colour at alpha 128 over the title strip, just inside the item.
  const TColor32 hot = Headless().ScreenPixel(r.Left + c.Left + 1, r.Top + c.Top - 1);
  const TColor32 strip = Headless().ScreenPixel(r.Left + c.Left - 2, r.Top + c.Top - 1);
  EXPECT_NE(hot, strip);
  EXPECT_EQ(hot, Over(strip, Color32(TColor(11463932)), 128)) << Hex(hot) << " over " << Hex(strip);
  // Some caption pixel is dark (the font's colour), none of the grey item's is.
  auto darkIn = [&](TRect rect) {
    int dark = 0;
    for (int y = rect.Top; y < rect.Bottom; ++y)
      for (int x = rect.Left; x < rect.Right; ++x) {
        const TColor32 p = Headless().ScreenPixel(r.Left + x, r.Top + y);
        dark += ((p >> 16) & 0xFF) < 80 && ((p >> 8) & 0xFF) < 80 && (p & 0xFF) < 80;
      }
    return dark;
  };
  EXPECT_GT(darkIn(Item(0)->ClientRect()), 0);
  EXPECT_EQ(darkIn(Item(2)->ClientRect()), 0);
}

// A click opens the item's popup; the keys choose in it.
TEST_F(MainMenuTest, AClickOpensThePopupAndKeysChoose) {
  String open;
  Run([this] { ClickItem(0); },
      {[&] { open = OpenEntry(Settings()); },
       [] { Headless().KeyPress(VK_DOWN); }, [] { Headless().KeyPress(VK_DOWN); },
       [] { Headless().KeyPress(VK_RETURN); }});
  EXPECT_EQ(open, u"&File/1");
  EXPECT_EQ(Clicks, std::vector<String>{u"&Open"});
  EXPECT_EQ(Settings()->FocusMenu(), nullptr);
  EXPECT_FALSE(Item(0)->Down());
  // A disabled item never opens; a command item runs once per click and lets go.
  Run([this] { ClickItem(2); }, {[&] { open = u"opened"; }});
  EXPECT_NE(open, u"opened");
  Clicks.clear();
  for (int n = 0; n < 2; ++n) ClickItem(3);
  EXPECT_EQ(Clicks, (std::vector<String>{u"Help", u"Help"}));
  EXPECT_FALSE(Item(3)->Down());
}

// With a menu open, the pointer on another item closes it and that item's
// menu opens after the hand-over delay; a disabled item takes nothing over.
TEST_F(MainMenuTest, HoverHandsOverToTheNeighbour) {
  std::vector<String> open;
  Run([this] { ClickItem(0); },
      {[&] { open.push_back(OpenEntry(Settings())); },
       [&] { Hover(2); },  // Tools: disabled, File stays open
       [&] { open.push_back(OpenEntry(Settings())); },
       [&] { Hover(1); },
       [&] { open.push_back(OpenEntry(Settings())); }, [] { Headless().KeyPress(VK_ESCAPE); }});
  EXPECT_EQ(open, (std::vector<String>{u"&File/1", u"&File/1", u"&Edit/1"}));
  EXPECT_EQ(Seen, (std::vector<UINT>{QX_MENU_ENTERLOOP, QX_MENU_CLOSED, QX_MENU_EXITLOOP, QX_MENU_ENTERLOOP,
                                      QX_MENU_CLOSED, QX_MENU_EXITLOOP}));
  EXPECT_EQ(Settings()->FocusMenu(), nullptr);
  EXPECT_EQ(Settings()->NextFocusMenu(), nullptr);
  EXPECT_FALSE(Item(0)->Down());
  EXPECT_FALSE(Item(1)->Down());
  // Passing over a command item closes the open menu and does not run the command.
  open.clear();
  Run([this] { ClickItem(0); }, {[&] { open.push_back(OpenEntry(Settings())); }, [&] { Hover(3); },
                                 [&] { open.push_back(OpenEntry(Settings())); }});
  EXPECT_EQ(open, std::vector<String>{u"&File/1"});
  EXPECT_TRUE(Clicks.empty());
}

// Alt alone, F10 and an accelerator open a menu with its first item selected;
// Left and Right on its first level go to the neighbours (wrapping, skipping
// the disabled one), Right on an item with a submenu opens that instead.
TEST_F(MainMenuTest, KeysOpenAndMoveBetweenItems) {
  struct TCase {
    const char* Name;
    std::function<void()> Open;
    std::vector<std::function<void()>> Keys;
    std::vector<String> Expected;  // open entry and selection after the opening and each key
  };
  auto key = [](UINT k) { return [k] { Headless().KeyPress(k); }; };
  const std::vector<TCase> cases = {
      {"alt alone", [] { Headless().KeyPress(VK_MENU); }, {}, {u"&File/1 &New"}},
      {"f10", [] { Headless().KeyPress(VK_F10); }, {}, {u"&File/1 &New"}},
      {"alt+e",
       [] {
         Headless().KeyDown(VK_MENU);
         Headless().KeyDown('E');
         Headless().Type(u"e");
         Headless().KeyUp('E');
         Headless().KeyUp(VK_MENU);
       },
       {},
       {u"&Edit/1 Cu&t"}},
      // Tools is disabled and Help a command: the arrows pass over both.
      {"right wraps", [] { Headless().KeyPress(VK_F10); }, {key(VK_RIGHT), key(VK_RIGHT)},
       {u"&File/1 &New", u"&Edit/1 Cu&t", u"&File/1 &New"}},
      {"left wraps", [] { Headless().KeyPress(VK_F10); }, {key(VK_LEFT)}, {u"&File/1 &New", u"&Edit/1 Cu&t"}},
      {"alt+e, then left",
       [] {
         Headless().KeyDown(VK_MENU);
         Headless().KeyPress('E');
         Headless().KeyUp(VK_MENU);
       },
       {key(VK_LEFT)},
       {u"&Edit/1 Cu&t", u"&File/1 &New"}},
      {"right opens a submenu",
       [] { Headless().KeyPress(VK_F10); },
       {key(VK_UP), key(VK_UP), key(VK_RIGHT), key(VK_LEFT)},
       {u"&File/1 &New", u"&File/1 E&xit", u"&File/1 &Recent", u"&File/2 a.txt", u"&File/1 &Recent"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<String> seen;
    auto look = [&] { seen.push_back(OpenEntry(Settings()) + u" " + Selected()); };
    std::vector<std::function<void()>> steps{look};
    for (auto& k : c.Keys) {
      steps.push_back(k);
      steps.push_back(look);
    }
    Run(c.Open, steps);
    EXPECT_EQ(seen, c.Expected);
    EXPECT_EQ(ActivePopupMenuWindow(), nullptr);
  }
}

// The accelerator path sets the click count that opens (1), as the hand-over does.
TEST_F(MainMenuTest, AnAcceleratorOpensWithClickCountOne) {
  int count = -1;
  Run([this] { Form->Perform(CM_DIALOGCHAR, 'f', 0); }, {[&] { count = Item(0)->FClickCount; }});
  EXPECT_EQ(count, 1);
  EXPECT_EQ(Form->Perform(CM_DIALOGCHAR, 'q', 0), 0);  // no such accelerator: passed on
  EXPECT_EQ(Form->Perform(CM_DIALOGKEY, 18, 0), 1);    // the menu key is eaten
}

// Esc closes one level; an outside click closes the menu and reaches the window
// under the pointer; every close is told exactly once.
TEST_F(MainMenuTest, EscClosesOneLevelAndOutsideClicksClose) {
  std::vector<String> open;
  auto look = [&] { open.push_back(OpenEntry(Settings())); };
  Run([] { Headless().KeyPress(VK_F10); },
      {[] { Headless().KeyPress(VK_UP); }, [] { Headless().KeyPress(VK_UP); }, [] { Headless().KeyPress(VK_RIGHT); },
       look, [] { Headless().KeyPress(VK_ESCAPE); }, look, [] { Headless().KeyPress(VK_ESCAPE); }});
  EXPECT_EQ(open, (std::vector<String>{u"&File/2", u"&File/1"}));
  EXPECT_EQ(ActivePopupMenuWindow(), nullptr);
  EXPECT_EQ(Seen, (std::vector<UINT>{QX_MENU_ENTERLOOP, QX_MENU_CLOSED, QX_MENU_EXITLOOP}));

  auto* button = new TButton(Form);
  button->SetParent(Form);
  button->SetBounds(300, 150, 80, 30);
  int pressed = 0;
  button->OnClick = [&](TObject*) { ++pressed; };
  Pump();
  Seen.clear();
  const TPoint at = button->ClientToScreen({40, 15});
  Run([this] { ClickItem(1); }, {[&] { Headless().Click(at.X, at.Y); }});
  EXPECT_EQ(ActivePopupMenuWindow(), nullptr);
  EXPECT_EQ(pressed, 1);
  EXPECT_EQ(Seen, (std::vector<UINT>{QX_MENU_ENTERLOOP, QX_MENU_CLOSED, QX_MENU_EXITLOOP}));
  EXPECT_FALSE(Item(1)->Down());
  // A click on the open item closes its menu and does not open it again; the next click does.
  std::vector<String> seen;
  Run([this] { ClickItem(0); }, {[&] {
        seen.push_back(OpenEntry(Settings()));
        ClickItem(0);
      }});
  EXPECT_EQ(seen, std::vector<String>{u"&File/1"});
  EXPECT_EQ(ActivePopupMenuWindow(), nullptr);
  Run([this] { ClickItem(0); }, {[&] { seen.push_back(OpenEntry(Settings())); }});
  EXPECT_EQ(seen, (std::vector<String>{u"&File/1", u"&File/1"}));
}

// Attaching the menu again (by hand or by the theme) takes the popup-list
// replacement only once; freeing the skin form gives it back.
TEST_F(MainMenuTest, ReattachTakesThePopupListOnce) {
  EXPECT_TRUE(Settings()->Hooked());
  EXPECT_EQ(PopupListHookCount(), 1);
  for (int n = 0; n < 3; ++n) {
    Settings()->SetMainMenu(nullptr);
    EXPECT_TRUE(Settings()->MenuList().empty());
    Settings()->SetMainMenu(Main);
  }
  // Following a theme detaches the menu and attaches it again.
  const char* oldDir = std::getenv("QX_SKIN_DIR");
  const std::string keptDir = oldDir ? oldDir : "";
  char pattern[] = "/tmp/qx-mainmenu-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  setenv("QX_SKIN_DIR", pattern, 1);
  {
    TQxSkinRes theme(nullptr);
    TQxSkinNCMenuItem* before = Item(0);
    Skin->SetSkinRes(&theme);
    Pump();
    EXPECT_FALSE(IsLiveObject(before));  // made again with the new look
    EXPECT_EQ(PopupListHookCount(), 1);
    EXPECT_EQ(Settings()->MenuList().size(), 4u);
    EXPECT_NE(Item(0), nullptr);
    Skin->SetSkinRes(nullptr);
  }
  if (oldDir) setenv("QX_SKIN_DIR", keptDir.c_str(), 1);
  else unsetenv("QX_SKIN_DIR");
  std::filesystem::remove_all(pattern);
  delete Skin;
  Skin = nullptr;
  EXPECT_EQ(PopupListHookCount(), 0);
  EXPECT_EQ(dynamic_cast<TPopupListEx*>(PopupList), nullptr);
}

// A freed main menu takes its title-bar items with it.
TEST_F(MainMenuTest, AFreedMenuLeavesNoItems) {
  TQxSkinNCMenuItem* first = Item(0);
  delete Main;
  EXPECT_EQ(Settings()->MainMenu(), nullptr);
  EXPECT_TRUE(Settings()->MenuList().empty());
  EXPECT_FALSE(IsLiveObject(first));
  Pump();
  for (TQxSkinNCCtrlBase* c : Skin->NCCtrlList()) EXPECT_EQ(dynamic_cast<TQxSkinNCMenuItem*>(c), nullptr);
}

// The settings stream with the form; the items made from them never do.
TEST_F(MainMenuTest, SettingsStreamAndItemsStayOut) {
  Main->SetName(u"MainMenu1");
  Skin->SetName(u"FormSkin");
  Settings()->SetSpace(3);
  Settings()->SetHotColor(255);
  Settings()->Pos()->SetXValue(12);
  Settings()->Font()->SetSize(11);
  Pump();
  const String text = ComponentToObjectText(Form);
  const std::string utf8 = ToUtf8(text);
  EXPECT_NE(utf8.find("MainMenu.MainMenu = MainMenu1"), std::string::npos) << utf8;
  EXPECT_NE(utf8.find("MainMenu.Space = 3"), std::string::npos);
  EXPECT_NE(utf8.find("MainMenu.Pos.XValue = 12"), std::string::npos);
  EXPECT_EQ(utf8.find("MainMenu.Pos.YValue"), std::string::npos);  // as made
  EXPECT_EQ(utf8.find("MainMenu.PressColor"), std::string::npos);
  EXPECT_EQ(utf8.find("TQxSkinNCMenuItem"), std::string::npos);
  auto again = std::make_unique<TForm>(nullptr);
  ObjectTextToComponent(text, again.get());
  TQxSkinForm* skin2 = nullptr;
  for (int i = 0; i < again->ComponentCount(); ++i)
    if (auto* s = dynamic_cast<TQxSkinForm*>(again->Components(i))) skin2 = s;
  ASSERT_NE(skin2, nullptr);
  TQxSkinMainMenu* s = skin2->MainMenu();
  ASSERT_NE(s->MainMenu(), nullptr);
  EXPECT_EQ(s->MainMenu()->Name(), u"MainMenu1");
  EXPECT_EQ(s->MainMenu()->Owner(), again.get());
  EXPECT_EQ(s->Space(), 3);
  EXPECT_EQ(s->HotColor(), TColor(255));
  EXPECT_EQ(s->Pos()->XValue(), 12);
  EXPECT_EQ(s->Font()->Size(), 11);
  // Written again alike (the client size follows the drawn frame once shown).
  auto withoutClientSize = [](const String& t) {
    std::string out, line;
    std::istringstream in(ToUtf8(t));
    while (std::getline(in, line))
      if (line.rfind("  Client", 0) != 0) out += line + "\n";
    return out;
  };
  EXPECT_EQ(withoutClientSize(ComponentToObjectText(again.get())), withoutClientSize(text));
}

// The sample form (skin form, system buttons, title-bar label and image, main
// menu, layered border) reads back unchanged and shows one item per top-level item.
TEST_F(MainMenuTest, TheSampleFormKeepsItsTextAndShowsItsMenu) {
  const char* tests = std::getenv("QX_TESTS_DIR");
  const std::string dir = tests && *tests ? std::string(tests) + "/../apps/forms/" : std::string("apps/forms/");
  std::ifstream in(dir + "SkinFormMenu.txt", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  std::string text = bytes.str();
  ASSERT_FALSE(text.empty());
  // The file names its own form class; read it into a TForm.
  const size_t colon = text.find(':');
  text.replace(colon + 1, text.find('\n') - colon - 1, " TForm");
  auto form = std::make_unique<TForm>(nullptr);
  ObjectTextToComponent(FromUtf8(text), form.get());
  EXPECT_EQ(ToUtf8(ComponentToObjectText(form.get())), text);
  TQxSkinForm* skin = nullptr;
  for (int i = 0; i < form->ComponentCount(); ++i)
    if (auto* s = dynamic_cast<TQxSkinForm*>(form->Components(i))) skin = s;
  ASSERT_NE(skin, nullptr);
  ASSERT_NE(skin->MainMenu()->MenuSkin(), nullptr);
  form->Show();
  Headless().AdvanceClock(100);
  Pump();
  std::vector<String> captions;
  for (TQxSkinNCCtrlBase* c : skin->NCCtrlList())
    if (auto* item = dynamic_cast<TQxSkinNCMenuItem*>(c)) captions.push_back(item->MenuData()->Caption);
  EXPECT_EQ(captions, (std::vector<String>{u"&File", u"&Edit", u"&View", u"&Help"}));
  // The copies are drawn by the skinned menu and named after their originals.
  TMenuItem* copy = skin->MainMenu()->MenuList().at(0)->PopupMenu->Items()->Items(0);
  EXPECT_EQ(copy->Name(), u"FileNewCopy");
  EXPECT_EQ(copy->ShortCut(), TShortCut(16462));
  EXPECT_TRUE(copy->OnAdvancedDrawItem != nullptr);
  EXPECT_TRUE(skin->MainMenu()->MenuList().at(0)->PopupMenu->OwnerDraw());
}

}  // namespace
}  // namespace qx::test
