// Menus, the popup service and its built-in menu window; actions and their
// links; the timer component on the virtual clock.
#include <vector>

#include "VclTestSupport.h"
#include "platform/vcl/Menus.h"

namespace qx::test {
namespace {

using TMenusTest = TVclTest;

// With a log, clicking the item appends its caption to it. A null owner leaves the item unowned.
TMenuItem* Item(TComponent* owner, const String& caption, std::vector<String>* log = nullptr) {
  auto* item = new TMenuItem(owner);
  item->SetCaption(caption);
  if (log) item->OnClick = [log, caption](TObject*) { log->push_back(caption); };
  return item;
}

TEST_F(TMenusTest, ItemsAddInsertFindAndDelete) {
  TPopupMenu menu(nullptr);
  TMenuItem* root = menu.Items();
  root->Add(Item(nullptr, u"&Open"));
  root->Add(Item(nullptr, u"Save"));
  // Inserting at 1 gives Open, -, Save, and the "-" caption makes that entry a line.
  root->Insert(1, Item(nullptr, u"-"));
  EXPECT_EQ(root->Count(), 3);
  EXPECT_TRUE(root->Items(1)->IsLine());
  // Find matched "open" to "&Open", so the lookup ignores case and the & marker.
  EXPECT_EQ(root->Find(u"open"), root->Items(0));
  EXPECT_EQ(root->Find(u"Close"), nullptr);
  EXPECT_EQ(root->Items(2)->GetParentMenu(), &menu);
  root->Delete(1);
  EXPECT_EQ(root->Count(), 2);
  // An index out of range throws instead of returning null.
  EXPECT_THROW(root->Items(5), EListError);
  EXPECT_EQ(ShortCutToText(ShortCut('S', {ssCtrl})), u"Ctrl+S");
  // Modifiers parse in the order Shift+Ctrl and are combined with the key code.
  EXPECT_EQ(TextToShortCut(u"Shift+Ctrl+F5"), TShortCut(scShift | scCtrl | VK_F5));
}

TEST_F(TMenusTest, AnItemCannotBecomeItsOwnAncestor) {
  TMainMenu menu(nullptr);
  TMenuItem* file = Item(nullptr, u"File");
  TMenuItem* recent = Item(nullptr, u"Recent");
  menu.Items()->Add(file);
  file->Add(recent);
  // Moving an item below itself is refused before anything moves.
  EXPECT_THROW(file->SetParentComponent(recent), EInvalidOperation);
  EXPECT_THROW(menu.Items()->SetParentComponent(file), EInvalidOperation);
  EXPECT_EQ(file->Parent(), menu.Items());
  EXPECT_EQ(recent->Parent(), file);
  TMenuItem* loose = Item(nullptr, u"Loose");
  try {
    loose->Add(loose);
    ADD_FAILURE() << "an item was inserted into itself";
  } catch (const EInvalidOperation& e) {
    EXPECT_STREQ(e.what(), "Menu item 'Loose' cannot be inserted into itself or one of its own items");
  }
  EXPECT_EQ(loose->Count(), 0);
  // The item has no owner, so the test frees it itself.
  delete loose;
  // A sub-item moves up without trouble.
  recent->SetParentComponent(&menu);
  EXPECT_EQ(recent->Parent(), menu.Items());
}

TEST_F(TMenusTest, RightClickPopsTheMenuUpAndAClickRunsTheItem) {
  TForm* form = NewForm(0, 0, 400, 300);
  std::vector<String> log;
  auto* menu = new TPopupMenu(form);
  menu->Items()->Add(Item(form, u"First", &log));
  menu->Items()->Add(Item(form, u"Second", &log));
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  panel->SetBounds(10, 10, 200, 100);
  panel->SetPopupMenu(menu);
  int popups = 0;
  menu->OnPopup = [&](TObject*) { ++popups; };
  form->Show();
  Pump();
  TRect bounds;
  // The menu is a modal loop: the steps run while it waits for input.
  Headless().OnIdle([&] {
    HWND window = ActivePopupMenuWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(GetClassName(window), kPopupMenuClassName);
    GetWindowRect(window, &bounds);
    // The second item lies below the first (frame 1, padding 2, items 20 high).
    Headless().Click(bounds.Left + 20, bounds.Top + 1 + 2 + 20 + 10);
  });
  // A right press, button 2, opens the panel's menu with its top-left at the press point.
  ClickAt(panel, 50, 50, 2);
  EXPECT_EQ(popups, 1);
  EXPECT_EQ(menu->PopupComponent(), panel);
  EXPECT_EQ(bounds.TopLeft(), panel->ClientToScreen({50, 50}));
  EXPECT_EQ(log, std::vector<String>{u"Second"});
  EXPECT_EQ(ActivePopupMenuWindow(), nullptr);
  delete form;
}

TEST_F(TMenusTest, ThePopupServiceCanBeReplaced) {
  TPopupMenu menu(nullptr);
  menu.Items()->Add(Item(nullptr, u"Only"));
  TPoint seen;
  // While a service is set, Popup hands the menu and point to it instead of showing the built-in
  // window.
  TPopupMenuService old = SetPopupMenuService([&](TPopupMenu* m, int x, int y) {
    EXPECT_EQ(m, &menu);
    seen = {x, y};
  });
  menu.Popup(30, 40);
  EXPECT_EQ(seen, Point(30, 40));
  // Null brings back the built-in menu window, which the idle step then finds and ends.
  SetPopupMenuService(nullptr);
  bool open = false;
  Headless().OnIdle([&] {
    open = ActivePopupMenuWindow() != nullptr;
    EndMenu();
  });
  menu.Popup(10, 10);
  EXPECT_TRUE(open);
  EXPECT_EQ(ActivePopupMenuWindow(), nullptr);
  (void)old;
}

TEST_F(TMenusTest, ControlsFollowTheirActionAndRunIt) {
  TForm* form = NewForm(0, 0, 300, 200);
  auto* list = new TActionList(form);
  auto* action = new TAction(form);
  action->SetActionList(list);
  action->SetCaption(u"Save");
  action->SetHint(u"Saves");
  int runs = 0;
  action->SetOnExecute([&](TObject*) { ++runs; });
  auto* button = new TButton(form);
  button->SetParent(form);
  button->SetAction(action);
  EXPECT_EQ(button->Caption(), u"Save");
  EXPECT_EQ(button->Hint(), u"Saves");
  // Enabled, caption and hint follow the action on every change.
  action->SetEnabled(false);
  EXPECT_FALSE(button->Enabled());
  action->SetEnabled(true);
  action->SetCaption(u"Save all");
  EXPECT_EQ(button->Caption(), u"Save all");
  form->Show();
  Pump();
  ClickAt(button, 5, 5);
  EXPECT_EQ(runs, 1);
  // OnUpdate runs when the application is idle.
  action->SetOnUpdate([&](TObject* a) { static_cast<TAction*>(a)->SetEnabled(false); });
  Headless().OnIdle([] {});
  // One turn of the message loop with an idle callback queued. OnUpdate then runs and disables the
  // action, and the button follows.
  Application->HandleMessage();
  EXPECT_FALSE(button->Enabled());
  // A disabled action does not execute and returns false.
  EXPECT_FALSE(action->Execute());
  // A freed action leaves the control alone.
  delete action;
  EXPECT_EQ(button->Action(), nullptr);
  delete form;
}

TEST_F(TMenusTest, GroupedActionsCheckOneAtATimeAndShortCutsRunThem) {
  TActionList list(nullptr);
  TAction a(nullptr), b(nullptr);
  a.SetActionList(&list);
  b.SetActionList(&list);
  a.SetGroupIndex(1);
  b.SetGroupIndex(1);
  a.SetChecked(true);
  // Both actions are in group 1, so checking b unchecks a.
  b.SetChecked(true);
  EXPECT_FALSE(a.Checked());
  b.SetAutoCheck(true);
  b.SetShortCut(ShortCut('B', {ssCtrl}));
  // IsShortCut found Ctrl+B and ran b. AutoCheck flipped b from checked to unchecked.
  EXPECT_TRUE(list.IsShortCut(ShortCut('B', {ssCtrl})));
  EXPECT_FALSE(b.Checked());
  EXPECT_FALSE(list.IsShortCut(ShortCut('Q', {ssCtrl})));
}

TEST_F(TMenusTest, TimerFiresOnTheVirtualClock) {
  TTimer timer(nullptr);
  int ticks = 0;
  timer.SetInterval(100);
  timer.SetOnTimer([&](TObject*) { ++ticks; });
  // 350 ms at 100 ms per tick gives ticks at 100, 200 and 300.
  Headless().AdvanceClock(350);
  EXPECT_EQ(ticks, 3);
  timer.SetEnabled(false);
  Headless().AdvanceClock(300);
  EXPECT_EQ(ticks, 3);
  timer.SetEnabled(true);
  timer.SetInterval(50);
  // After re-enabling at 50 ms, 120 ms adds ticks at 50 and 100, for a total of 5.
  Headless().AdvanceClock(120);
  EXPECT_EQ(ticks, 5);
}

}  // namespace
}  // namespace qx::test
