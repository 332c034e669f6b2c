// The tab control: the classic layout (table), the TCM_* answers, the user's
// choice by mouse and keys with its veto, a subclass whose corrected answers
// move hit tests, clicks and pages alike, owner drawing, the raised selected
// tab, scroll arrows, and handlers that free the control or its form.
#include <string>
#include <vector>

#include "VclTestSupport.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/ObjectText.h"
#include "platform/win/WidgetPainter.h"

namespace qx::test {
namespace {

using detail::LayoutTabs;
using detail::TTabLayout;
using detail::TTabLayoutInput;

// --- the layout

struct TLayoutCase {
  const char* Name;
  TTabPosition Position;
  TTabStyle Style;
  bool MultiLine;
  bool Ragged;
  bool RightToLeft;
  int Width;
  int Selected;
  int FirstVisible;
  std::vector<int> Lengths;
  std::vector<TRect> Rects;
  int Rows;
  TRect Pane;
  bool Arrows;
};

// 300 x 200 control (or Width x 200), rows 18 pixels thick.
const TLayoutCase kLayoutCases[] = {
    {"Top", tpTop, tsTabs, false, false, false, 300, 0, 0, {40, 50, 60},
     {Rect(2, 2, 42, 20), Rect(42, 2, 92, 20), Rect(92, 2, 152, 20)}, 1, Rect(0, 20, 300, 200), false},
    {"Bottom", tpBottom, tsTabs, false, false, false, 300, 0, 0, {40, 50},
     {Rect(2, 180, 42, 198), Rect(42, 180, 92, 198)}, 1, Rect(0, 0, 300, 180), false},
    {"Left", tpLeft, tsTabs, false, false, false, 300, 0, 0, {40, 50},
     {Rect(2, 2, 20, 42), Rect(2, 42, 20, 92)}, 1, Rect(20, 0, 300, 200), false},
    {"Right", tpRight, tsTabs, false, false, false, 300, 0, 0, {40},
     {Rect(280, 2, 298, 42)}, 1, Rect(0, 0, 280, 200), false},
    // Two rows stretched to the width; the selected tab's row lies next to the pane.
    {"MultiLineStretched", tpTop, tsTabs, true, false, false, 100, 0, 0, {40, 40, 40},
     {Rect(2, 20, 50, 38), Rect(50, 20, 98, 38), Rect(2, 2, 98, 20)}, 2, Rect(0, 38, 100, 200), false},
    {"MultiLineSelectedRowMovesDown", tpTop, tsTabs, true, false, false, 100, 2, 0, {40, 40, 40},
     {Rect(2, 2, 50, 20), Rect(50, 2, 98, 20), Rect(2, 20, 98, 38)}, 2, Rect(0, 38, 100, 200), false},
    {"MultiLineRagged", tpTop, tsTabs, true, true, false, 100, 0, 0, {40, 40, 40},
     {Rect(2, 20, 42, 38), Rect(42, 20, 82, 38), Rect(2, 2, 42, 20)}, 2, Rect(0, 38, 100, 200), false},
    // A single row that does not fit: scrolled by one tab, arrows at the right end.
    {"ScrolledRow", tpTop, tsTabs, false, false, false, 100, 0, 1, {40, 40, 40},
     {Rect(-38, 2, 2, 20), Rect(2, 2, 42, 20), Rect(42, 2, 82, 20)}, 1, Rect(0, 20, 100, 200), true},
    {"ScrollStopsAtTheLastTab", tpTop, tsTabs, false, false, false, 100, 0, 9, {40, 40, 40},
     {Rect(-78, 2, -38, 20), Rect(-38, 2, 2, 20), Rect(2, 2, 42, 20)}, 1, Rect(0, 20, 100, 200), true},
    {"Buttons", tpTop, tsButtons, false, false, false, 300, 0, 0, {40, 50},
     {Rect(0, 0, 40, 18), Rect(43, 0, 93, 18)}, 1, Rect(0, 21, 300, 200), false},
    {"RightToLeft", tpTop, tsTabs, false, false, true, 300, 0, 0, {40, 50},
     {Rect(258, 2, 298, 20), Rect(208, 2, 258, 20)}, 1, Rect(0, 20, 300, 200), false},
    {"NoTabs", tpTop, tsTabs, false, false, false, 300, -1, 0, {}, {}, 1, Rect(0, 20, 300, 200), false},
};

class TTabLayoutTable : public ::testing::TestWithParam<TLayoutCase> {};

TEST_P(TTabLayoutTable, RectsRowsAndPane) {
  const TLayoutCase& c = GetParam();
  TTabLayoutInput in;
  in.Width = c.Width;
  in.Height = 200;
  in.Position = c.Position;
  in.Style = c.Style;
  in.MultiLine = c.MultiLine;
  in.RaggedRight = c.Ragged;
  in.RightToLeft = c.RightToLeft;
  in.Selected = c.Selected;
  in.FirstVisible = c.FirstVisible;
  in.ItemHeight = 18;
  in.Lengths = c.Lengths;
  const TTabLayout out = LayoutTabs(in);
  EXPECT_EQ(out.Rects, c.Rects);
  EXPECT_EQ(out.Rows, c.Rows);
  EXPECT_EQ(out.Pane, c.Pane);
  EXPECT_EQ(out.Arrows, c.Arrows);
  if (c.Arrows) {
    EXPECT_EQ(out.BackArrow, Rect(68, 2, 84, 18));
    EXPECT_EQ(out.NextArrow, Rect(84, 2, 100, 18));
    EXPECT_EQ(out.TabArea, Rect(0, 0, 68, 200));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, TTabLayoutTable, ::testing::ValuesIn(kLayoutCases),
                         [](const ::testing::TestParamInfo<TLayoutCase>& c) { return std::string(c.param.Name); });

// --- the control

// Records what the tab control asks the painter for.
class TRecordingPainter : public TWidgetPainter {
 public:
  RECT DrawPart(HDC dc, TWidgetPart part, const RECT& rect, unsigned state, int size) override {
    if (part == TWidgetPart::Tab) Tabs.push_back({TRect(rect), state});
    return TWidgetPainter::DrawPart(dc, part, rect, state, size);
  }
  struct TCall {
    TRect Rect;
    unsigned State;
  };
  std::vector<TCall> Tabs;
};

class TTabControlTest : public TVclTest {
 protected:
  void SetUp() override {
    TVclTest::SetUp();
    Form = NewForm(50, 50, 420, 320);
    Tabs = new TTabControl(Form);
    Tabs->SetParent(Form);
    Tabs->SetBounds(10, 10, 300, 200);
    Tabs->SetTabHeight(18);
    Tabs->SetTabWidth(60);
    Tabs->Tabs()->AddStrings({u"One", u"Two", u"Three"});
    Tabs->OnChanging = [this](TObject*, bool& allow) {
      Log.push_back("changing " + std::to_string(Tabs->TabIndex()));
      allow = Allow;
    };
    Tabs->OnChange = [this](TObject*) { Log.push_back("change " + std::to_string(Tabs->TabIndex())); };
    Form->Show();
    Pump();
  }
  void TearDown() override {
    SetWidgetPainter(nullptr);
    TVclTest::TearDown();
  }
  // The middle of a tab on the screen.
  TPoint Middle(int index) {
    const TRect r = Tabs->TabRect(index);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  void ClickTab(int index) {
    const TPoint p = Middle(index);
    ClickAt(Tabs, p.X, p.Y);
    Pump();
  }
  TForm* Form = nullptr;
  TTabControl* Tabs = nullptr;
  std::vector<std::string> Log;
  bool Allow = true;
};

TEST_F(TTabControlTest, MessagesAnswerFromTheTabs) {
  EXPECT_EQ(Tabs->Perform(TCM_GETITEMCOUNT), 3);
  EXPECT_EQ(Tabs->TabIndex(), 0);  // the first tab is selected when it comes
  EXPECT_EQ(Tabs->TabRect(1), Rect(62, 2, 122, 20));
  EXPECT_EQ(Tabs->TabRect(3), TRect());
  EXPECT_EQ(Tabs->RowCount(), 1);
  EXPECT_EQ(Tabs->DisplayRect(), Rect(4, 24, 296, 196));
  EXPECT_EQ(Tabs->IndexOfTabAt(70, 10), 1);
  EXPECT_EQ(Tabs->IndexOfTabAt(250, 10), -1);
  TCHITTESTINFO info;
  info.pt = TPoint{130, 5};
  EXPECT_EQ(Tabs->Perform(TCM_HITTEST, 0, LPARAM(&info)), 2);
  EXPECT_EQ(info.flags, TCHT_ONITEM);

  char16_t buffer[3] = {};
  TCITEM item;
  item.mask = TCIF_TEXT | TCIF_PARAM;
  item.pszText = buffer;
  item.cchTextMax = 3;  // "Three" is cut to two units and a terminator
  EXPECT_EQ(Tabs->Perform(TCM_GETITEM, 2, LPARAM(&item)), TRUE);
  EXPECT_EQ(String(buffer), u"Th");
  EXPECT_EQ(Tabs->Perform(TCM_GETITEM, 3, LPARAM(&item)), FALSE);

  // Selection by message: no events, bad indexes change nothing.
  EXPECT_EQ(Tabs->Perform(TCM_SETCURSEL, 2), 0);
  EXPECT_EQ(Tabs->Perform(TCM_SETCURSEL, 7), -1);
  EXPECT_EQ(Tabs->TabIndex(), 2);
  Tabs->SetTabIndex(5);
  Tabs->SetTabIndex(-2);
  EXPECT_EQ(Tabs->TabIndex(), 2);
  EXPECT_TRUE(Log.empty());

  // Deleting before the selection keeps the same tab selected; deleting it clears it.
  Tabs->Tabs()->Delete(0);
  EXPECT_EQ(Tabs->TabIndex(), 1);
  Tabs->Tabs()->Delete(1);
  EXPECT_EQ(Tabs->TabIndex(), -1);
  EXPECT_THROW(Tabs->Tabs()->Strings(4), EStringListError);
  EXPECT_THROW(Tabs->Tabs()->Delete(-1), EStringListError);
  Tabs->Tabs()->Clear();
  EXPECT_EQ(Tabs->TabRect(0), TRect());
  EXPECT_EQ(Tabs->IndexOfTabAt(10, 10), -1);
  EXPECT_EQ(Tabs->TabIndex(), -1);
}

TEST_F(TTabControlTest, SettersRefuseNonsense) {
  Tabs->SetTabHeight(-1);
  Tabs->SetTabHeight(70000);
  Tabs->SetTabWidth(-3);
  EXPECT_EQ(Tabs->TabHeight(), 18);
  EXPECT_EQ(Tabs->TabWidth(), 60);
  EXPECT_EQ(Tabs->TabRect(0).Height(), 18);
  // A control smaller than its tabs has an empty page area.
  Tabs->SetBounds(10, 10, 6, 10);
  const TRect r = Tabs->DisplayRect();
  EXPECT_EQ(r.Width(), 0);
  EXPECT_EQ(r.Height(), 0);
}

TEST_F(TTabControlTest, AClickChoosesWithTheVeto) {
  ClickTab(1);
  EXPECT_EQ(Tabs->TabIndex(), 1);
  EXPECT_EQ(Log, (std::vector<std::string>{"changing 0", "change 1"}));
  Log.clear();
  Allow = false;
  ClickTab(2);
  EXPECT_EQ(Tabs->TabIndex(), 1);
  EXPECT_EQ(Log, std::vector<std::string>{"changing 1"});
  Log.clear();
  Allow = true;
  ClickTab(1);  // the selected tab: nothing to change
  EXPECT_TRUE(Log.empty());
  EXPECT_TRUE(Tabs->Focused());
}

TEST_F(TTabControlTest, KeysMoveTheSelection) {
  Tabs->SetFocus();
  Pump();
  struct TKeyCase {
    UINT Key;
    int Expected;
  };
  const TKeyCase cases[] = {{VK_RIGHT, 1}, {VK_RIGHT, 2}, {VK_RIGHT, 2}, {VK_LEFT, 1}, {VK_HOME, 0},
                            {VK_END, 2},   {VK_UP, 1},    {VK_DOWN, 2}};
  for (const TKeyCase& k : cases) {
    Headless().KeyPress(k.Key);
    Pump();
    EXPECT_EQ(Tabs->TabIndex(), k.Expected) << "key " << k.Key;
  }
  Allow = false;
  Headless().KeyPress(VK_LEFT);
  Pump();
  EXPECT_EQ(Tabs->TabIndex(), 2);
}

// A subclass that moves every tab 10 pixels right and 4 down, as a skin does:
// it corrects the rectangles and the page area, and shifts points back.
class TShiftedTabs : public TPageControl {
 public:
  using TPageControl::TPageControl;
  void Dispatch(TMessage& m) override {
    switch (m.Msg) {
      case TCM_GETITEMRECT:
        TPageControl::Dispatch(m);
        if (m.Result) reinterpret_cast<RECT*>(m.LParam)->Offset(10, 4);
        return;
      case TCM_HITTEST: {
        auto* info = reinterpret_cast<TCHITTESTINFO*>(m.LParam);
        info->pt.X -= 10;
        info->pt.Y -= 4;
        TPageControl::Dispatch(m);
        info->pt.X += 10;
        info->pt.Y += 4;
        return;
      }
      case WM_LBUTTONDOWN:
        m.LParam = MAKELPARAM(GET_X_LPARAM(m.LParam) - 10, GET_Y_LPARAM(m.LParam) - 4);
        break;
      case TCM_ADJUSTRECT:
        TPageControl::Dispatch(m);
        if (!m.WParam) reinterpret_cast<RECT*>(m.LParam)->Top += 4;
        return;
      default: break;
    }
    TPageControl::Dispatch(m);
  }
};

TEST_F(TTabControlTest, RightToLeftMirrorsTheRowAndTheArrowKeys) {
  Tabs->SetBiDiMode(bdRightToLeft);
  EXPECT_EQ(Tabs->TabRect(0), Rect(238, 2, 298, 20));
  EXPECT_EQ(Tabs->IndexOfTabAt(200, 10), 1);
  Tabs->SetFocus();
  Pump();
  Headless().KeyPress(VK_LEFT);  // towards the end of the row, which lies to the left
  Pump();
  EXPECT_EQ(Tabs->TabIndex(), 1);
}

TEST_F(TTabControlTest, ASubclassMovesHitTestsClicksAndPages) {
  auto* pages = new TShiftedTabs(Form);
  pages->SetParent(Form);
  pages->SetBounds(10, 220, 300, 90);
  pages->SetTabHeight(18);
  pages->SetTabWidth(60);
  for (const char16_t* caption : {u"A", u"B"}) {
    auto* sheet = new TTabSheet(Form);
    sheet->SetPageControl(pages);
    sheet->SetCaption(caption);
  }
  Pump();
  EXPECT_EQ(pages->TabRect(1), Rect(72, 6, 132, 24));
  EXPECT_EQ(pages->IndexOfTabAt(75, 8), 1);   // on the drawn tab
  EXPECT_EQ(pages->IndexOfTabAt(64, 8), 0);
  EXPECT_EQ(pages->Pages(0)->BoundsRect(), Rect(4, 28, 296, 86));
  ClickAt(pages, 75, 8);
  Pump();
  EXPECT_EQ(pages->ActivePageIndex(), 1);
}

TEST_F(TTabControlTest, TheSelectedTabIsRaised) {
  TRecordingPainter painter;
  SetWidgetPainter(&painter);
  Tabs->SetTabIndex(1);
  Tabs->SetHotTrack(true);
  Tabs->Perform(TCM_HIGHLIGHTITEM, 0, TRUE);
  MoveTo(Tabs, 150, 10);  // over the third tab
  Pump();
  painter.Tabs.clear();
  Tabs->Invalidate();
  Pump();
  ASSERT_EQ(painter.Tabs.size(), 3u);
  // Unselected tabs first as laid out, the selected one last, two pixels larger.
  EXPECT_EQ(painter.Tabs[0].Rect, Rect(2, 2, 62, 20));
  EXPECT_EQ(painter.Tabs[0].State & (wstChecked | wstHot), unsigned(wstChecked));  // highlighted
  EXPECT_EQ(painter.Tabs[1].State & wstHot, unsigned(wstHot));
  EXPECT_EQ(painter.Tabs[2].Rect, Rect(60, 0, 124, 21));
  EXPECT_EQ(painter.Tabs[2].State & wstSelected, unsigned(wstSelected));
  SetWidgetPainter(nullptr);
  Tabs->Invalidate();
  Pump();
  // The raised tab's top edge is at the control's top; its neighbours' two pixels lower.
  const auto c = uint32_t(GetSysColor(COLOR_BTNHIGHLIGHT));
  const TColor32 highlight = 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
  EXPECT_EQ(PixelAt(Tabs, 90, 0), highlight);
  EXPECT_NE(PixelAt(Tabs, 30, 0), highlight);
  EXPECT_EQ(PixelAt(Tabs, 30, 2), highlight);
}

TEST_F(TTabControlTest, OwnerDrawHandsEachTabToOnDrawTab) {
  std::vector<std::pair<int, bool>> drawn;
  Tabs->OnDrawTab = [&](TCustomTabControl* control, int index, const TRect& rect, bool active) {
    EXPECT_EQ(control, Tabs);
    EXPECT_GT(rect.Width(), 0);
    drawn.emplace_back(index, active);
  };
  Tabs->SetOwnerDraw(true);
  Pump();
  EXPECT_EQ(drawn, (std::vector<std::pair<int, bool>>{{1, false}, {2, false}, {0, true}}));
}

TEST_F(TTabControlTest, ArrowsScrollASingleRowThatDoesNotFit) {
  Tabs->SetWidth(160);
  Pump();
  EXPECT_EQ(Tabs->TabRect(0).Left, 2);
  ClickAt(Tabs, 160 - 8, 8);  // the forward arrow
  Pump();
  EXPECT_EQ(Tabs->TabRect(0).Left, -58);
  EXPECT_EQ(Tabs->TabIndex(), 0);
  ClickAt(Tabs, 160 - 24, 8);  // back
  Pump();
  EXPECT_EQ(Tabs->TabRect(0).Left, 2);
  // Choosing the last tab brings it into view.
  Tabs->SetTabIndex(2);
  const TRect last = Tabs->TabRect(2);
  EXPECT_LE(last.Right, 160 - 32);
  EXPECT_GE(last.Left, 0);
  // Multi-line instead: two rows, no arrows, the page area moves down.
  Tabs->SetMultiLine(true);
  EXPECT_EQ(Tabs->RowCount(), 2);
  EXPECT_EQ(Tabs->DisplayRect().Top, 2 + 2 * 18 + 4);
}

TEST_F(TTabControlTest, SizeAndPaddingMessages) {
  EXPECT_EQ(Tabs->Perform(TCM_SETITEMSIZE, 0, MAKELPARAM(0, 0)), LRESULT(MAKELPARAM(60, 18)));
  // Sizes from the captions now: each tab its caption plus twice the padding.
  const int plain = Tabs->TabRect(2).Width();
  Tabs->Perform(TCM_SETPADDING, 0, MAKELPARAM(16, 2));
  EXPECT_EQ(Tabs->TabRect(2).Width(), plain + 20);
  EXPECT_GT(Tabs->TabRect(2).Width(), Tabs->TabRect(0).Width());  // "Three" is wider than "One"
}

TEST_F(TTabControlTest, ImagesWidenTheTabsAndFollowOnGetImageIndex) {
  auto* images = new TImageList(Form);
  TBitmap32 picture(16, 16);
  picture.Clear(0xFFFF0000);
  images->Add(picture);
  images->Add(picture);
  Tabs->SetTabWidth(0);
  const int plain = Tabs->TabRect(0).Width();
  Tabs->SetImages(images);
  EXPECT_EQ(Tabs->TabRect(0).Width(), plain + 16 + 3);
  TCITEM item;
  item.mask = TCIF_IMAGE;
  Tabs->Perform(TCM_GETITEM, 1, LPARAM(&item));
  EXPECT_EQ(item.iImage, 1);  // by default a tab shows the image of its index
  // The images are asked for again when the list is set.
  Tabs->OnGetImageIndex = [](TObject*, int index, int& image) { image = index == 0 ? 1 : -1; };
  Tabs->SetImages(nullptr);
  Tabs->SetImages(images);
  Tabs->Perform(TCM_GETITEM, 0, LPARAM(&item));
  EXPECT_EQ(item.iImage, 1);
  Tabs->Perform(TCM_GETITEM, 2, LPARAM(&item));
  EXPECT_EQ(item.iImage, -1);
  // The list freed: the tabs lose their images and keep working.
  delete images;
  EXPECT_EQ(Tabs->Images(), nullptr);
  EXPECT_EQ(Tabs->TabRect(0).Width(), plain);
  Pump();
}

// Tabs on each side: the selected tab rises away from the pane, and its
// caption is drawn (turned on the sides) inside it.
TEST_F(TTabControlTest, EverySideRaisesItsTabAndShowsItsCaption) {
  struct TSideCase {
    TTabPosition Position;
    TRect Raised;  // of the selected first tab
  };
  Tabs->SetTabWidth(60);
  Tabs->SetTabHeight(24);
  Tabs->Font()->SetColor(clBlack);
  const TSideCase cases[] = {
      {tpTop, Rect(0, 0, 64, 27)},
      {tpBottom, Rect(0, 173, 64, 200)},
      {tpLeft, Rect(0, 0, 27, 64)},
      {tpRight, Rect(273, 0, 300, 64)},
  };
  TRecordingPainter painter;
  SetWidgetPainter(&painter);
  for (const TSideCase& c : cases) {
    SCOPED_TRACE(int(c.Position));
    Tabs->SetTabPosition(c.Position);
    painter.Tabs.clear();
    Tabs->Invalidate();
    Pump();
    ASSERT_EQ(painter.Tabs.size(), 3u);
    EXPECT_EQ(painter.Tabs.back().Rect, c.Raised);
    // The caption "One" in black: dark pixels inside the tab.
    const TRect r = Tabs->TabRect(0);
    const TBitmap32& screen = Headless().Screen();
    const TPoint origin = Tabs->ClientToScreen({0, 0});
    int dark = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) {
        const TColor32 p = screen.Pixel(origin.X + x, origin.Y + y);
        dark += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 200;
      }
    EXPECT_GT(dark, 10);
  }
  // A huge tab on the side costs what shows.
  Tabs->SetTabHeight(30000);
  Tabs->SetTabWidth(30000);
  Tabs->Invalidate();
  Pump();
  EXPECT_EQ(Tabs->TabRect(0).Width(), 30000);
}

TEST_F(TTabControlTest, ButtonStylesPressTheSelectedTab) {
  struct TStyleCase {
    TTabStyle Style;
    TWidgetPart Part;
  };
  for (const TStyleCase& c : {TStyleCase{tsButtons, TWidgetPart::PushButton},
                              TStyleCase{tsFlatButtons, TWidgetPart::BevelLowered}}) {
    class TPartLog : public TWidgetPainter {
     public:
      RECT DrawPart(HDC dc, TWidgetPart part, const RECT& rect, unsigned state, int size) override {
        Calls.push_back({part, state});
        return TWidgetPainter::DrawPart(dc, part, rect, state, size);
      }
      std::vector<std::pair<TWidgetPart, unsigned>> Calls;
    } log;
    SetWidgetPainter(&log);
    Tabs->SetStyle(c.Style);
    Pump();
    EXPECT_EQ(Tabs->TabRect(1), Rect(63, 0, 123, 18));
    EXPECT_EQ(Tabs->DisplayRect(), Rect(0, 21, 300, 200));
    bool pressed = false;
    for (const auto& [part, state] : log.Calls) {
      EXPECT_NE(part, TWidgetPart::Tab);
      EXPECT_NE(part, TWidgetPart::TabPane);
      if (part == c.Part && (c.Style == tsFlatButtons || (state & wstPressed))) pressed = true;
    }
    EXPECT_TRUE(pressed);
    SetWidgetPainter(nullptr);
  }
}

TEST_F(TTabControlTest, TabsAndTabIndexRoundTrip) {
  const String text =
      u"object TabsForm: TForm\n"
      u"  Left = 0\n"
      u"  Top = 0\n"
      u"  Caption = 'Tabs'\n"
      u"  ClientHeight = 120\n"
      u"  ClientWidth = 240\n"
      u"  object TabControl1: TTabControl\n"
      u"    Left = 8\n"
      u"    Top = 8\n"
      u"    Width = 220\n"
      u"    Height = 100\n"
      u"    TabOrder = 0\n"
      u"    TabPosition = tpBottom\n"
      u"    Tabs.Strings = (\n"
      u"      'Alpha'\n"
      u"      'Beta'\n"
      u"      'Gamma')\n"
      u"    TabIndex = 2\n"
      u"  end\n"
      u"end\n";
  auto* read = new TForm(Application);
  ObjectTextToComponent(text, read);
  auto* tabs = dynamic_cast<TTabControl*>(read->FindComponent(u"TabControl1"));
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->Tabs()->Count(), 3);
  EXPECT_EQ(tabs->TabIndex(), 2);
  EXPECT_EQ(tabs->TabPosition(), tpBottom);
  EXPECT_EQ(ComponentToObjectText(read), text);
  delete read;
}

TEST_F(TTabControlTest, HandlersThatFreeTheControlOrItsForm) {
  // OnChanging frees the control: the change is refused and nothing is touched after.
  Tabs->OnChanging = [this](TObject*, bool&) { delete Tabs; };
  ClickTab(1);
  EXPECT_EQ(Form->ControlCount(), 0);

  TForm* other = NewForm(50, 50, 420, 320);
  auto* tabs = new TTabControl(other);
  tabs->SetParent(other);
  tabs->SetBounds(0, 0, 300, 100);
  tabs->Tabs()->AddStrings({u"One", u"Two"});
  tabs->OnChange = [other](TObject*) { delete other; };
  other->Show();
  Pump();
  const TRect r = tabs->TabRect(1);
  ClickAt(tabs, r.Left + 5, r.Top + 5);
  Pump();
  EXPECT_TRUE(true);  // survived (the sanitizers watch the rest)
}

}  // namespace
}  // namespace qx::test
