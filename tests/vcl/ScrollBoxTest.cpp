// Scrolling containers: scroll messages move the position and the children,
// AutoScroll ranges follow the children, ScrollInView and focus bring a
// control into view, the wheel scrolls, and the window's bars follow the ranges.
#include <climits>

#include "VclTestSupport.h"
#include "platform/win/WidgetPainter.h"

namespace qx::test {
namespace {

class TScrollBoxTest : public TVclTest {
 protected:
  // A shown form holding a borderless 200 x 100 scroll box at (10, 10).
  TScrollBox* ShowBox(bool autoScroll = true) {
    FForm = NewForm(100, 100, 400, 300);
    auto* box = new TScrollBox(FForm);
    box->SetParent(FForm);
    box->SetBorderStyle(bsNone);
    box->SetBounds(10, 10, 200, 100);
    box->SetAutoScroll(autoScroll);
    FForm->Show();
    Pump();
    return box;
  }
  static TPanel* AddPanel(TWinControl* parent, int left, int top, int width, int height) {
    auto* panel = new TPanel(parent->Owner());
    panel->SetParent(parent);
    panel->SetBounds(left, top, width, height);
    return panel;
  }
  // The thickness of the window's scroll bars.
  static int BarSize() { return WidgetPainter().ScrollBarSize(); }
  static bool HasStyle(TWinControl* c, DWORD bit) {
    return (DWORD(GetWindowLong(c->Handle(), GWL_STYLE)) & bit) != 0;
  }
  TForm* FForm = nullptr;
};

// --- scroll messages

struct TScrollCase {
  const char* Name;
  UINT Msg;
  int Start;
  int Increment;
  bool Tracking;
  UINT Code;
  int Thumb;
  int Expected;
};

TEST_F(TScrollBoxTest, ScrollMessagesMoveThePositionAndTheChildren) {
  // Content 1000 x 1000 in a 200 x 100 box: both bars show, so the client is
  // w x h and the last positions are 1000 - w and 1000 - h.
  const int w = 200 - BarSize(), h = 100 - BarSize();
  const TScrollCase cases[] = {
      {"line down", WM_VSCROLL, 0, 8, false, SB_LINEDOWN, 0, 8},
      {"line up", WM_VSCROLL, 8, 8, false, SB_LINEUP, 0, 0},
      {"line up at the top", WM_VSCROLL, 0, 8, false, SB_LINEUP, 0, 0},
      {"line by the increment", WM_VSCROLL, 0, 50, false, SB_LINEDOWN, 0, 50},
      {"line down at the end", WM_VSCROLL, 1000 - h - 2, 8, false, SB_LINEDOWN, 0, 1000 - h},
      {"page down is the client", WM_VSCROLL, 0, 8, false, SB_PAGEDOWN, 0, h},
      {"page up", WM_VSCROLL, 150, 8, false, SB_PAGEUP, 0, 150 - h},
      {"thumb position", WM_VSCROLL, 0, 8, false, SB_THUMBPOSITION, 300, 300},
      {"thumb position past the end", WM_VSCROLL, 0, 8, false, SB_THUMBPOSITION, 5000, 1000 - h},
      {"thumb track without tracking", WM_VSCROLL, 40, 8, false, SB_THUMBTRACK, 300, 40},
      {"thumb track with tracking", WM_VSCROLL, 40, 8, true, SB_THUMBTRACK, 300, 300},
      {"top", WM_VSCROLL, 500, 8, false, SB_TOP, 0, 0},
      {"bottom", WM_VSCROLL, 0, 8, false, SB_BOTTOM, 0, 1000 - h},
      {"end scroll", WM_VSCROLL, 40, 8, false, SB_ENDSCROLL, 0, 40},
      {"horizontal line right", WM_HSCROLL, 0, 8, false, SB_LINERIGHT, 0, 8},
      {"horizontal page right", WM_HSCROLL, 0, 8, false, SB_PAGERIGHT, 0, w},
      {"horizontal right end", WM_HSCROLL, 0, 8, false, SB_RIGHT, 0, 1000 - w},
  };
  TScrollBox* box = ShowBox(false);
  box->HorzScrollBar()->SetRange(1000);
  box->VertScrollBar()->SetRange(1000);
  TPanel* child = AddPanel(box, 0, 0, 50, 50);
  Pump();
  ASSERT_EQ(box->ClientWidth(), w);
  ASSERT_EQ(box->ClientHeight(), h);
  for (const TScrollCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TControlScrollBar* bar = c.Msg == WM_VSCROLL ? box->VertScrollBar() : box->HorzScrollBar();
    box->HorzScrollBar()->SetPosition(0);
    box->VertScrollBar()->SetPosition(0);
    bar->SetPosition(c.Start);
    bar->SetIncrement(c.Increment);
    bar->SetTracking(c.Tracking);
    SendMessage(box->Handle(), c.Msg, MAKEWPARAM(c.Code, c.Thumb), 0);
    EXPECT_EQ(bar->Position(), c.Expected);
    EXPECT_EQ(GetScrollPos(box->Handle(), c.Msg == WM_VSCROLL ? SB_VERT : SB_HORZ), c.Expected);
    // The child keeps its place in the content.
    EXPECT_EQ(c.Msg == WM_VSCROLL ? child->Top() : child->Left(), -c.Expected);
  }
}

TEST_F(TScrollBoxTest, WindowBarsFollowTheRanges) {
  TScrollBox* box = ShowBox(false);
  EXPECT_FALSE(HasStyle(box, WS_VSCROLL));
  box->VertScrollBar()->SetRange(400);
  EXPECT_TRUE(HasStyle(box, WS_VSCROLL));
  EXPECT_FALSE(HasStyle(box, WS_HSCROLL));
  EXPECT_TRUE(box->VertScrollBar()->IsScrollBarVisible());
  SCROLLINFO info;
  info.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(box->Handle(), SB_VERT, &info));
  EXPECT_EQ(info.nMin, 0);
  EXPECT_EQ(info.nMax, 400);
  EXPECT_EQ(info.nPage, 101u);
  EXPECT_EQ(box->VertScrollBar()->CalcRange(), 300);
  box->VertScrollBar()->SetPosition(250);
  // A range that fits hides the bar and scrolls back to the start.
  box->VertScrollBar()->SetRange(90);
  EXPECT_FALSE(HasStyle(box, WS_VSCROLL));
  EXPECT_EQ(box->VertScrollBar()->Position(), 0);
  // An axis made invisible scrolls nothing.
  box->VertScrollBar()->SetRange(400);
  box->VertScrollBar()->SetVisible(false);
  EXPECT_FALSE(HasStyle(box, WS_VSCROLL));
  EXPECT_EQ(box->VertScrollBar()->CalcRange(), 0);
}

TEST_F(TScrollBoxTest, DraggingTheThumbReachesPositionsBeyondSixteenBits) {
  // The bar lies right of the 200 - s wide client, from the top arrow to the
  // bottom one; the content is 200000 high.
  const int s = BarSize();
  for (bool tracking : {false, true}) {
    SCOPED_TRACE(tracking ? "tracking" : "not tracking");
    TScrollBox* box = ShowBox(false);
    box->VertScrollBar()->SetRange(200000);
    box->VertScrollBar()->SetTracking(tracking);
    TPanel* child = AddPanel(box, 0, 0, 50, 50);
    Pump();
    const TPoint thumb = box->ClientToScreen({200 - s / 2, s + 2});
    const TPoint end = box->ClientToScreen({200 - s / 2, 100 - s / 2});
    // The press runs the bar's tracking loop; the pointer moves and lets go inside it.
    Headless().MoveMouse(thumb.X, thumb.Y);
    Headless().OnIdle([=] { Headless().MoveMouse(end.X, end.Y); });
    Headless().OnIdle([=] {
      // While dragged, the content follows only with Tracking.
      EXPECT_EQ(box->VertScrollBar()->Position() > 65535, tracking);
    });
    Headless().OnIdle([] { Headless().Release(); });
    Headless().Press();
    EXPECT_EQ(box->VertScrollBar()->Position(), box->VertScrollBar()->CalcRange());
    EXPECT_GT(box->VertScrollBar()->Position(), 65535);
    EXPECT_EQ(child->Top(), -box->VertScrollBar()->Position());
    delete FForm;
  }
}

TEST_F(TScrollBoxTest, ChildrenReachingUnderTheBarsLeaveThemPainted) {
  // Two boxes with both bars; in the second a red child reaches far under them.
  TScrollBox* plain = ShowBox(false);
  auto* covered = new TScrollBox(FForm);
  covered->SetParent(FForm);
  covered->SetBorderStyle(bsNone);
  covered->SetBounds(10, 150, 200, 100);
  for (TScrollBox* box : {plain, covered}) {
    box->HorzScrollBar()->SetRange(1000);
    box->VertScrollBar()->SetRange(1000);
  }
  TPanel* red = AddPanel(covered, 0, 0, 1000, 1000);
  red->SetParentBackground(false);
  red->SetColor(clRed);
  Pump();
  const int s = BarSize();
  for (TPoint p : {TPoint{200 - s / 2, s / 2}, TPoint{200 - s / 2, 50}, TPoint{s / 2, 100 - s / 2},
                   TPoint{100, 100 - s / 2}, TPoint{200 - s / 2, 100 - s / 2}}) {
    SCOPED_TRACE(testing::Message() << p.X << ", " << p.Y);
    EXPECT_EQ(PixelAt(covered, p.X, p.Y), PixelAt(plain, p.X, p.Y));
  }
}

// --- AutoScroll

struct TChild {
  int Left, Top, Width, Height;
  TAlign Align = alNone;
  TAnchors Anchors = {akLeft, akTop};
  bool Visible = true;
};

struct TRangeCase {
  const char* Name;
  std::vector<TChild> Children;
  int Margin;
  int HRange, VRange;
  bool HBar, VBar;
};

TEST_F(TScrollBoxTest, AutoScrollRangesFollowTheChildren) {
  const TRangeCase cases[] = {
      {"fits", {{10, 10, 50, 50}}, 0, 60, 60, false, false},
      {"wide", {{0, 0, 300, 50}}, 0, 300, 50, true, false},
      {"tall", {{0, 0, 50, 300}}, 0, 50, 300, false, true},
      // The vertical bar takes its width from the 200: 190 no longer fits.
      {"tall and nearly wide", {{0, 0, 190, 300}}, 0, 190, 300, true, true},
      {"wide and nearly tall", {{0, 0, 300, 90}}, 0, 300, 90, true, true},
      {"far edge of several", {{0, 0, 20, 20}, {100, 150, 20, 20}, {250, 10, 5, 5}}, 0, 255, 170, true, true},
      {"invisible children count nothing", {{0, 0, 300, 300, alNone, {akLeft, akTop}, false}}, 0, 0, 0, false, false},
      {"stretched children follow the box", {{0, 0, 300, 300, alNone, {akLeft, akTop, akRight, akBottom}}}, 0, 0, 0,
       false, false},
      {"right-anchored children follow the box", {{150, 0, 300, 50, alNone, {akTop, akRight}}}, 0, 0, 50, false,
       false},
      {"bottom-aligned children add their height", {{0, 0, 50, 80}, {0, 0, 50, 30, alBottom}}, 0, 50, 110, false,
       true},
      {"margin beyond the far edge", {{0, 0, 50, 95}}, 10, 60, 105, false, true},
  };
  for (const TRangeCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TScrollBox* box = ShowBox(true);
    box->HorzScrollBar()->SetMargin(c.Margin);
    box->VertScrollBar()->SetMargin(c.Margin);
    for (const TChild& d : c.Children) {
      auto* p = new TPanel(FForm);
      p->SetBounds(d.Left, d.Top, d.Width, d.Height);
      p->SetAnchors(d.Anchors);
      p->SetAlign(d.Align);
      p->SetVisible(d.Visible);
      p->SetParent(box);
    }
    Pump();
    EXPECT_EQ(box->HorzScrollBar()->Range(), c.HRange);
    EXPECT_EQ(box->VertScrollBar()->Range(), c.VRange);
    EXPECT_EQ(HasStyle(box, WS_HSCROLL), c.HBar);
    EXPECT_EQ(HasStyle(box, WS_VSCROLL), c.VBar);
    delete FForm;
  }
}

TEST_F(TScrollBoxTest, AutoScrollFollowsChildrenThatMoveOrGo) {
  TScrollBox* box = ShowBox(true);
  TPanel* a = AddPanel(box, 0, 0, 50, 50);
  TPanel* b = AddPanel(box, 0, 60, 50, 50);
  EXPECT_EQ(box->VertScrollBar()->Range(), 110);
  b->SetTop(300);
  EXPECT_EQ(box->VertScrollBar()->Range(), 350);
  box->VertScrollBar()->SetPosition(200);
  EXPECT_EQ(b->Top(), 100);
  // Scrolling moves the children, not the content's size.
  EXPECT_EQ(box->VertScrollBar()->Range(), 350);
  // The far child goes: the range shrinks and the position comes back within it.
  delete b;
  EXPECT_EQ(box->VertScrollBar()->Range(), 50);
  EXPECT_EQ(box->VertScrollBar()->Position(), 0);
  EXPECT_EQ(a->Top(), 0);
  EXPECT_FALSE(HasStyle(box, WS_VSCROLL));
  // Ranges set in code turn AutoScroll off and stay.
  box->VertScrollBar()->SetRange(500);
  EXPECT_FALSE(box->AutoScroll());
  a->SetTop(700);
  EXPECT_EQ(box->VertScrollBar()->Range(), 500);
}

TEST_F(TScrollBoxTest, AlignedChildrenSpanTheRangeAndScrollAlong) {
  TScrollBox* box = ShowBox(false);
  box->HorzScrollBar()->SetRange(400);
  TPanel* top = AddPanel(box, 0, 0, 10, 30);
  top->SetAlign(alTop);
  EXPECT_EQ(top->BoundsRect(), Rect(0, 0, 400, 30));
  box->HorzScrollBar()->SetPosition(50);
  EXPECT_EQ(top->Left(), -50);
  // A realignment keeps the scrolled place.
  box->Realign();
  EXPECT_EQ(top->BoundsRect(), Rect(-50, 0, 350, 30));
}

// --- ScrollInView and focus

struct TInViewCase {
  const char* Name;
  int Start;
  int Top, Height;
  int Margin;
  int Expected;
};

TEST_F(TScrollBoxTest, ScrollInViewBringsTheControlIntoTheClient) {
  // Vertical only: the client is 100 high.
  const TInViewCase cases[] = {
      {"below", 0, 250, 20, 0, 170},
      {"above", 300, 100, 20, 0, 100},
      {"already in view", 200, 230, 20, 0, 200},
      {"taller than the client: its top", 0, 400, 150, 0, 400},
      {"with the margin", 0, 250, 20, 10, 180},
      {"near the end", 0, 950, 50, 0, 900},
  };
  TScrollBox* box = ShowBox(false);
  box->VertScrollBar()->SetRange(1000);
  TPanel* target = AddPanel(box, 0, 0, 50, 20);
  for (const TInViewCase& c : cases) {
    SCOPED_TRACE(c.Name);
    box->VertScrollBar()->SetPosition(0);
    box->VertScrollBar()->SetMargin(c.Margin);
    target->SetBounds(0, c.Top, 50, c.Height);
    box->VertScrollBar()->SetPosition(c.Start);
    box->ScrollInView(target);
    EXPECT_EQ(box->VertScrollBar()->Position(), c.Expected);
  }
}

TEST_F(TScrollBoxTest, ScrollInViewReachesNestedControlsAndIgnoresStrangers) {
  TScrollBox* box = ShowBox(false);
  box->VertScrollBar()->SetRange(1000);
  TPanel* holder = AddPanel(box, 0, 300, 150, 200);
  TPanel* inner = AddPanel(holder, 10, 100, 50, 20);
  box->ScrollInView(inner);
  EXPECT_EQ(box->VertScrollBar()->Position(), 420 - 100);
  TPanel* outside = AddPanel(FForm, 250, 250, 20, 20);
  box->ScrollInView(outside);
  box->ScrollInView(nullptr);
  box->ScrollInView(box);
  EXPECT_EQ(box->VertScrollBar()->Position(), 320);
}

TEST_F(TScrollBoxTest, FocusScrollsTheControlIntoView) {
  TScrollBox* box = ShowBox(true);
  auto* edit = new TEdit(FForm);
  edit->SetParent(box);
  edit->SetBounds(0, 400, 100, 23);
  Pump();
  edit->SetFocus();
  Pump();
  EXPECT_EQ(box->VertScrollBar()->Position(), 423 - box->ClientHeight());
  EXPECT_EQ(edit->Top(), box->ClientHeight() - 23);
}

// --- the wheel

TEST_F(TScrollBoxTest, WheelScrollsByLinesOfTheIncrement) {
  TScrollBox* box = ShowBox(true);
  auto* edit = new TEdit(FForm);
  edit->SetParent(box);
  edit->SetBounds(0, 0, 100, 23);
  AddPanel(box, 0, 30, 300, 500);
  Pump();
  edit->SetFocus();
  MoveTo(box, 50, 50);
  // Three lines of Increment a notch; up at the start does nothing.
  Headless().Wheel(-WHEEL_DELTA);
  EXPECT_EQ(box->VertScrollBar()->Position(), 24);
  Headless().Wheel(2 * WHEEL_DELTA);
  EXPECT_EQ(box->VertScrollBar()->Position(), 0);
  // Shift scrolls sideways; a tilt too.
  Headless().KeyDown(VK_SHIFT);
  Headless().Wheel(-WHEEL_DELTA);
  Headless().KeyUp(VK_SHIFT);
  EXPECT_EQ(box->HorzScrollBar()->Position(), 24);
  Headless().Wheel(WHEEL_DELTA, true);
  EXPECT_EQ(box->HorzScrollBar()->Position(), 48);
  // A handler that takes the wheel keeps it.
  box->OnMouseWheel = [](TObject*, TShiftState, int, TPoint, bool& handled) { handled = true; };
  Headless().Wheel(-WHEEL_DELTA);
  EXPECT_EQ(box->VertScrollBar()->Position(), 0);
}

// --- forms

TEST_F(TScrollBoxTest, FormWithChildrenBeyondItsClientShowsBars) {
  TForm* form = NewForm(100, 100, 300, 200);
  TPanel* far = AddPanel(form, 400, 500, 40, 40);
  form->Show();
  Pump();
  EXPECT_TRUE(form->AutoScroll());
  EXPECT_EQ(form->HorzScrollBar()->Range(), 440);
  EXPECT_EQ(form->VertScrollBar()->Range(), 540);
  EXPECT_TRUE(HasStyle(form, WS_HSCROLL));
  EXPECT_TRUE(HasStyle(form, WS_VSCROLL));
  SendMessage(form->Handle(), WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
  EXPECT_EQ(far->Top() + far->Height(), form->ClientHeight());
  // Without AutoScroll the form keeps no bars.
  form->SetAutoScroll(false);
  EXPECT_FALSE(HasStyle(form, WS_VSCROLL));
  EXPECT_EQ(far->Top(), 500);
}

}  // namespace
}  // namespace qx::test
