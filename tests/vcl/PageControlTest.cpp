// The page control: pages and their tabs, the active page, walking the pages
// (table), Ctrl+Tab and Ctrl+Shift+Tab from a control inside, clicks with the
// veto, pages in a form file and back, and pages or forms freed meanwhile.
#include <string>
#include <vector>

#include "VclTestSupport.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ObjectText.h"

namespace qx::test {
namespace {

// Fixture: a 300 by 200 page control with tabs 18 high and 60 wide on a shown form, three pages
// captioned Page 1 to Page 3, and an edit on the first page. Both change events write to Log, so
// each test can check their order and the index each one saw.
class TPageControlTest : public TVclTest {
 protected:
  void SetUp() override {
    TVclTest::SetUp();
    Form = NewForm(50, 50, 420, 320);
    Pages = new TPageControl(Form);
    Pages->SetParent(Form);
    Pages->SetBounds(10, 10, 300, 200);
    Pages->SetTabHeight(18);
    Pages->SetTabWidth(60);
    // Pages are owned by the form but joined to the control with SetPageControl, which gives each
    // one a tab in the order it was made.
    for (int i = 0; i < 3; ++i) {
      Sheets[i] = new TTabSheet(Form);
      Sheets[i]->SetPageControl(Pages);
      Sheets[i]->SetCaption(u"Page " + IntToStr(i + 1));
    }
    Edit = new TEdit(Form);
    Edit->SetParent(Sheets[0]);
    Edit->SetBounds(8, 8, 120, 22);
    // OnChanging logs the index before the switch and refuses it while Allow is false. OnChange
    // logs the index after it, so a user switch from page 0 to 2 logs "changing 0" and then
    // "change 2".
    Pages->OnChanging = [this](TObject*, bool& allow) {
      Log.push_back("changing " + std::to_string(Pages->ActivePageIndex()));
      allow = Allow;
    };
    Pages->OnChange = [this](TObject*) { Log.push_back("change " + std::to_string(Pages->ActivePageIndex())); };
    Form->Show();
    Pump();
  }
  // Ctrl goes down before Shift and comes up after it, so Tab arrives with Ctrl held in both
  // directions. Pump lets the resulting messages run before the test checks anything.
  void CtrlTab(bool shift) {
    Headless().KeyDown(VK_CONTROL);
    if (shift) Headless().KeyDown(VK_SHIFT);
    Headless().KeyPress(VK_TAB);
    if (shift) Headless().KeyUp(VK_SHIFT);
    Headless().KeyUp(VK_CONTROL);
    Pump();
  }
  TForm* Form = nullptr;
  TPageControl* Pages = nullptr;
  TTabSheet* Sheets[3] = {};
  TEdit* Edit = nullptr;
  std::vector<std::string> Log;
  // A test sets this to false to make OnChanging refuse every switch.
  bool Allow = true;
};

TEST_F(TPageControlTest, PagesTabsAndTheActivePage) {
  EXPECT_EQ(Pages->PageCount(), 3);
  EXPECT_EQ(Pages->ActivePage(), Sheets[0]);  // the first page made in code shows
  EXPECT_EQ(Pages->Tabs()->Count(), 3);
  EXPECT_EQ(Pages->Tabs()->Strings(1), u"Page 2");
  // With three pages the valid indices are 0 to 2, so index 3 throws rather than returning null.
  EXPECT_THROW(Pages->Pages(3), EListError);
  EXPECT_EQ(Sheets[2]->PageIndex(), 2);
  EXPECT_TRUE(Sheets[0]->Visible());
  EXPECT_FALSE(Sheets[1]->Visible());
  // The shown page fills the page area.
  EXPECT_EQ(Sheets[0]->BoundsRect(), Pages->DisplayRect());
  EXPECT_EQ(Pages->DisplayRect(), Rect(4, 24, 296, 196));

  // A switch made in code moves TabIndex along and sizes the newly shown page to the same display
  // rectangle, but fires neither OnChanging nor OnChange.
  Pages->SetActivePage(Sheets[2]);
  EXPECT_EQ(Pages->TabIndex(), 2);
  EXPECT_TRUE(Sheets[2]->Visible());
  EXPECT_FALSE(Sheets[0]->Visible());
  EXPECT_EQ(Sheets[2]->BoundsRect(), Rect(4, 24, 296, 196));
  EXPECT_TRUE(Log.empty());  // set in code: no events

  // A page of another control, a bad index: nothing changes.
  TPageControl other(nullptr);
  TTabSheet stranger(nullptr);
  stranger.SetPageControl(&other);
  // stranger belongs to other, so making it active is ignored, as is index 7 when there are only
  // three pages.
  Pages->SetActivePage(&stranger);
  Pages->SetActivePageIndex(7);
  EXPECT_EQ(Pages->ActivePage(), Sheets[2]);

  // A hidden tab leaves the tab list; the pages keep their order.
  Sheets[1]->SetTabVisible(false);
  // Tab indices count only visible tabs: with Sheets[1]'s tab hidden, Sheets[2] keeps page index 2
  // but becomes tab 1, and the control's TabIndex follows it.
  EXPECT_EQ(Pages->Tabs()->Count(), 2);
  EXPECT_EQ(Sheets[1]->TabIndex(), -1);
  EXPECT_EQ(Sheets[2]->TabIndex(), 1);
  EXPECT_EQ(Pages->TabIndex(), 1);
  // The caption and the highlight land on tab 1, the position Sheets[2] has among visible tabs,
  // not its page index.
  Sheets[2]->SetCaption(u"Last");
  EXPECT_EQ(Pages->Tabs()->Strings(1), u"Last");
  Sheets[2]->SetHighlighted(true);
  TCITEM item;
  item.mask = TCIF_STATE;
  item.dwStateMask = TCIS_HIGHLIGHTED;
  // Reads the state back through the native tab message with only the highlight bit in the mask,
  // so only that bit is compared.
  Pages->Perform(TCM_GETITEM, 1, LPARAM(&item));
  EXPECT_EQ(item.dwState, TCIS_HIGHLIGHTED);

  // Moving a page moves its tab.
  Sheets[2]->SetPageIndex(0);
  // After Sheets[2] moves to page 0 its tab comes first, and TabIndex, which follows the active
  // page, becomes 0.
  EXPECT_EQ(Pages->Pages(0), Sheets[2]);
  EXPECT_EQ(Pages->Tabs()->Strings(0), u"Last");
  EXPECT_EQ(Pages->TabIndex(), 0);
  // An index past the end puts the page last: with three pages, 99 returns Sheets[2] to index 2.
  Sheets[2]->SetPageIndex(99);
  EXPECT_EQ(Sheets[2]->PageIndex(), 2);

  // Freeing the active page shows the next one with a tab.
  delete Sheets[2];
  // After the delete the pages are Sheets[0] and Sheets[1]. Sheets[0] is the only one left with a
  // visible tab, so it becomes active.
  EXPECT_EQ(Pages->PageCount(), 2);
  EXPECT_EQ(Pages->ActivePage(), Sheets[0]);
  // A page taken out to another parent leaves the control.
  Sheets[0]->SetParent(Form);
  // Reparenting the page away unhooks it from the control. That leaves only Sheets[1], whose tab
  // is hidden, so no page is active.
  EXPECT_EQ(Sheets[0]->PageControl(), nullptr);
  EXPECT_EQ(Pages->PageCount(), 1);
  EXPECT_EQ(Pages->ActivePage(), nullptr);  // the remaining page's tab is hidden
}

// With Sheets[1]'s tab hidden: when tabs are checked, 0 forward skips to 2, 2 forward wraps to 0,
// and 0 backward wraps to 2. Without the check, 0 forward reaches 1. A null start gives the first
// page going forward and the last going backward.
TEST_F(TPageControlTest, FindNextPageWalksAndWraps) {
  Sheets[1]->SetTabVisible(false);
  struct TCase {
    int Current;  // -1: none
    bool Forward;
    bool CheckTabVisible;
    int Expected;
  };
  const TCase cases[] = {
      {0, true, true, 2},  {2, true, true, 0},  {0, false, true, 2}, {0, true, false, 1},
      {-1, true, true, 0}, {-1, false, true, 2}, {2, false, false, 1},
  };
  for (const TCase& c : cases) {
    TTabSheet* current = c.Current < 0 ? nullptr : Sheets[c.Current];
    EXPECT_EQ(Pages->FindNextPage(current, c.Forward, c.CheckTabVisible), Sheets[c.Expected])
        << c.Current << " " << c.Forward << " " << c.CheckTabVisible;
  }
  TPageControl empty(nullptr);
  // A control with no pages returns null whatever the start.
  EXPECT_EQ(empty.FindNextPage(nullptr, true, true), nullptr);
}

// With focus on the edit inside page 0, Ctrl+Tab goes from 0 to 1. Two more presses reach 2 and
// then wrap to 0, and Ctrl+Shift+Tab goes from 0 back to 2.
TEST_F(TPageControlTest, CtrlTabWalksThePagesFromInside) {
  Edit->SetFocus();
  Pump();
  CtrlTab(false);
  EXPECT_EQ(Pages->ActivePage(), Sheets[1]);
  EXPECT_EQ(Log, (std::vector<std::string>{"changing 0", "change 1"}));
  // The focus left the hidden page.
  EXPECT_FALSE(Edit->Focused());
  // The edit's page is now hidden, so focus moves to the page control itself.
  EXPECT_TRUE(Pages->Focused());
  CtrlTab(false);
  CtrlTab(false);
  EXPECT_EQ(Pages->ActivePage(), Sheets[0]);  // wrapped
  CtrlTab(true);
  EXPECT_EQ(Pages->ActivePage(), Sheets[2]);
  Log.clear();
  // With the veto, OnChanging still runs and logs the old index, but the page stays and OnChange
  // does not fire.
  Allow = false;
  CtrlTab(false);
  EXPECT_EQ(Pages->ActivePage(), Sheets[2]);
  EXPECT_EQ(Log, std::vector<std::string>{"changing 2"});
}

// Ctrl+Tab walks pages only when focus is inside the page control. From an edit placed straight on
// the form it changes nothing and fires no event.
TEST_F(TPageControlTest, CtrlTabElsewhereOnTheFormLeavesThePages) {
  auto* outside = new TEdit(Form);
  outside->SetParent(Form);
  outside->SetBounds(10, 250, 100, 22);
  outside->SetFocus();
  Pump();
  CtrlTab(false);
  EXPECT_EQ(Pages->ActivePage(), Sheets[0]);
  EXPECT_TRUE(Log.empty());
}

// Alt+O chooses the page whose caption marks O with an ampersand, and fires both events just as a
// user switch does.
TEST_F(TPageControlTest, AnAcceleratorInACaptionChoosesItsPage) {
  Sheets[2]->SetCaption(u"&Options");
  Edit->SetFocus();
  Pump();
  Headless().KeyDown(VK_MENU);
  Headless().Type(u"o");
  Headless().KeyUp(VK_MENU);
  Pump();
  EXPECT_EQ(Pages->ActivePage(), Sheets[2]);
  EXPECT_EQ(Log, (std::vector<std::string>{"changing 0", "change 2"}));
}

TEST_F(TPageControlTest, AClickOnATabShowsItsPage) {
  // TabRect gives the tab's rectangle in the control's coordinates, so five pixels in from its
  // corner falls inside the tab.
  const TRect r = Pages->TabRect(2);
  ClickAt(Pages, r.Left + 5, r.Top + 5);
  Pump();
  EXPECT_EQ(Pages->ActivePage(), Sheets[2]);
  EXPECT_TRUE(Sheets[2]->Visible());
  EXPECT_EQ(Log, (std::vector<std::string>{"changing 0", "change 2"}));
}

// Freeing the control or its form from inside its own handlers must not crash. The second half
// relies on the sanitizers rather than on checks.
TEST_F(TPageControlTest, HandlersThatFreeThePageControlOrTheForm) {
  // OnChanging frees the page control under the Ctrl+Tab.
  Edit->SetFocus();
  Pump();
  // Pages is deleted while the Ctrl+Tab handling is still running. Afterwards the form has no
  // child controls, because the pages and the edit were all parented inside Pages.
  Pages->OnChanging = [this](TObject*, bool&) { delete Pages; };
  CtrlTab(false);
  EXPECT_EQ(Form->ControlCount(), 0);

  TForm* other = NewForm(50, 50, 420, 320);
  auto* pages = new TPageControl(other);
  pages->SetParent(other);
  pages->SetBounds(0, 0, 300, 200);
  for (int i = 0; i < 2; ++i) (new TTabSheet(other))->SetPageControl(pages);
  auto* sheet = pages->Pages(1);
  // Showing page 1 by a click frees the whole form, including the page control and the page, while
  // the click is still being handled.
  sheet->OnShow = [other](TObject*) { delete other; };
  other->Show();
  Pump();
  const TRect r = pages->TabRect(1);
  ClickAt(pages, r.Left + 5, r.Top + 5);
  Pump();
  EXPECT_TRUE(true);  // survived (the sanitizers watch the rest)
}

// Edit1 is nested in TabSheet1, TabSheet2 is the active page and TabSheet3's tab is hidden, so the
// control read from this text has three pages but only two tabs.
const char16_t* kFormText =
    u"object PagesForm: TForm\n"
    u"  Left = 0\n"
    u"  Top = 0\n"
    u"  Caption = 'Pages'\n"
    u"  ClientHeight = 240\n"
    u"  ClientWidth = 320\n"
    u"  object PageControl1: TPageControl\n"
    u"    Left = 8\n"
    u"    Top = 8\n"
    u"    Width = 300\n"
    u"    Height = 220\n"
    u"    ActivePage = TabSheet2\n"
    u"    TabOrder = 0\n"
    u"    object TabSheet1: TTabSheet\n"
    u"      Caption = 'General'\n"
    u"      object Edit1: TEdit\n"
    u"        Left = 8\n"
    u"        Top = 8\n"
    u"        Width = 121\n"
    u"        Height = 21\n"
    u"        TabOrder = 0\n"
    u"      end\n"
    u"    end\n"
    u"    object TabSheet2: TTabSheet\n"
    u"      Caption = 'Details'\n"
    u"      ImageIndex = 1\n"
    u"    end\n"
    u"    object TabSheet3: TTabSheet\n"
    u"      Caption = 'Hidden'\n"
    u"      TabVisible = False\n"
    u"    end\n"
    u"  end\n"
    u"end\n";

// Reads the text into a new form and checks the pages, then writes it out and reads that back. A
// second write equal to the first shows the writing is stable.
TEST_F(TPageControlTest, PagesRoundTripAsChildObjects) {
  auto* read = new TForm(Application);
  ObjectTextToComponent(kFormText, read);
  auto* pages = dynamic_cast<TPageControl*>(read->FindComponent(u"PageControl1"));
  ASSERT_NE(pages, nullptr);
  ASSERT_EQ(pages->PageCount(), 3);
  EXPECT_EQ(pages->ActivePage()->Name(), u"TabSheet2");
  // TabSheet2 is the second visible tab, so TabIndex is 1. TabSheet3 counts as a page but not as a
  // tab.
  EXPECT_EQ(pages->TabIndex(), 1);
  EXPECT_EQ(pages->Tabs()->Count(), 2);
  EXPECT_EQ(pages->Pages(1)->ImageIndex(), 1);
  EXPECT_FALSE(pages->Pages(2)->TabVisible());
  // Edit1 is read as a child of the first page, not of the page control.
  EXPECT_EQ(pages->Pages(0)->ControlCount(), 1);
  const String written = ComponentToObjectText(read);
  EXPECT_NE(written.find(u"ActivePage = TabSheet2"), String::npos);
  // Pages are written as child objects in page order.
  EXPECT_LT(written.find(u"object TabSheet1"), written.find(u"object TabSheet2"));
  EXPECT_LT(written.find(u"object TabSheet2"), written.find(u"object TabSheet3"));
  // Read again and written again: the same text.
  delete read;
  auto* again = new TForm(Application);
  ObjectTextToComponent(written, again);
  EXPECT_EQ(ComponentToObjectText(again), written);
  delete again;
}

}  // namespace
}  // namespace qx::test
