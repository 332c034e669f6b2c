// Controls: ownership and parent teardown, alignment and anchors tables,
// mouse enter and leave for windowed and graphic controls.
#include <climits>
#include <vector>

#include "VclTestSupport.h"

namespace qx::test {
namespace {

using TControlsTest = TVclTest;

// A panel that records when it goes.
struct TProbePanel : TPanel {
  // The log is not owned; it must outlive the panel, whose destructor writes its name.
  std::vector<String>* Log;
  TProbePanel(TComponent* owner, std::vector<String>* log) : TPanel(owner), Log(log) {}
  ~TProbePanel() override { Log->push_back(Name()); }
};

TEST_F(TControlsTest, OwnerFreesControlsAndParentsFreeTheirChildren) {
  std::vector<String> log;
  TForm* form = NewForm();
  auto* outer = new TProbePanel(form, &log);
  outer->SetName(u"Outer");
  outer->SetParent(form);
  // Owned by the form but parented to a panel created before it.
  auto* inner = new TProbePanel(form, &log);
  inner->SetName(u"Inner");
  inner->SetParent(outer);
  auto* button = new TButton(form);
  button->SetParent(inner);
  form->Show();
  Pump();
  // The handle is read while the panel is alive so that IsWindow can check it after the delete.
  HWND innerHandle = inner->Handle();
  delete form;
  // The form frees the last inserted first; the inner panel goes before the outer one.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0], u"Inner");
  EXPECT_EQ(log[1], u"Outer");
  // The window of the inner panel is destroyed along with it.
  EXPECT_FALSE(IsWindow(innerHandle));
}

TEST_F(TControlsTest, DeletingAParentFreesChildrenOwnedElsewhere) {
  std::vector<String> log;
  TForm* form = NewForm();
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  auto* child = new TProbePanel(form, &log);
  child->SetName(u"Child");
  child->SetParent(panel);
  // Deleting the parent frees the child even though the form owns it; the child leaves the form's
  // components and controls.
  delete panel;
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(form->FindComponent(u"Child"), nullptr);
  EXPECT_EQ(form->ControlCount(), 0);
}

TEST_F(TControlsTest, AControlCannotBecomeItsOwnAncestor) {
  TForm* form = NewForm();
  auto* a = new TPanel(form);
  a->SetName(u"A");
  a->SetParent(form);
  auto* b = new TPanel(form);
  b->SetParent(a);
  auto* c = new TPanel(form);
  c->SetParent(b);
  // A control can be made neither its own parent nor the child of one of its descendants.
  EXPECT_THROW(a->SetParent(a), EInvalidOperation);
  try {
    a->SetParent(c);
    ADD_FAILURE() << "a parent loop was accepted";
  } catch (const EInvalidOperation& e) {
    EXPECT_STREQ(e.what(), "Control 'A' cannot be placed inside one of its own children");
  }
  // The refusal changed nothing; moving a child up is fine.
  EXPECT_EQ(a->Parent(), form);
  EXPECT_EQ(c->Parent(), b);
  c->SetParent(form);
  EXPECT_EQ(c->Parent(), form);
  delete form;
}

TEST_F(TControlsTest, AWindowMadeThroughAChildIsMadeOnce) {
  // Asking a grandchild for its window makes the parents' windows first, and
  // those make their children's: each window exists once.
  TForm* form = NewForm();
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  auto* button = new TButton(form);
  button->SetParent(panel);
  // Reading the button's handle creates the panel and form windows first.
  HWND b = button->Handle();
  EXPECT_EQ(GetParent(b), panel->Handle());
  EXPECT_EQ(GetParent(panel->Handle()), form->Handle());
  int windows = 0;
  EnumChildWindows(form->Handle(), [&](HWND, LPARAM) { return ++windows, TRUE; }, 0);
  // The form has exactly two descendant windows, the panel and the button, so none was created
  // twice.
  EXPECT_EQ(windows, 2);
  delete form;
  EXPECT_FALSE(IsWindow(b));
}

TEST_F(TControlsTest, GeometryAtTheIntegerLimitsClampsInsteadOfWrapping) {
  // L is the bound for coordinates; values beyond it are clamped, and negative sizes become 0.
  constexpr int L = kMaxControlCoord;
  TForm* form = NewForm();
  auto* p = new TPanel(form);
  p->SetParent(form);
  form->SetClientWidth(INT_MAX);
  EXPECT_EQ(form->Width(), L);
  form->SetClientHeight(INT_MIN);
  EXPECT_EQ(form->ClientHeight(), 0);
  p->SetBounds(INT_MAX, INT_MIN, INT_MAX, INT_MIN);
  // Left and top are clamped to L and -L, the width to L, and the negative height to 0.
  EXPECT_EQ(p->BoundsRect(), Bounds(L, -L, L, 0));
  form->ScrollBy(INT_MAX, INT_MIN);
  // The panel is already at the limits, so scrolling leaves its corner there.
  EXPECT_EQ(p->BoundsRect().TopLeft(), Point(L, -L));
  p->Margins()->SetBounds(INT_MIN, INT_MAX, INT_MIN, INT_MAX);
  EXPECT_EQ(p->Margins()->Left(), -L);
  EXPECT_EQ(p->Margins()->Top(), L);
  p->Constraints()->SetMaxWidth(INT_MAX);
  EXPECT_EQ(p->Constraints()->MaxWidth(), L);
  auto* child = new TPanel(form);
  child->SetParent(p);
  child->SetBounds(INT_MAX, INT_MAX, 10, 10);
  // Adding the offsets of child and panel stays within the bounds, giving (L, 0).
  EXPECT_EQ(child->ClientToParent({INT_MAX, INT_MAX}, form), Point(L, 0));
  delete form;
}

struct TAlignCase {
  TAlign Align;
  TRect Initial;
  TRect Expected;  // in the 200 x 100 client area
};

// Each case uses a new 200 by 100 host without an outer bevel. alBottom keeps the height of 20 and
// sits at y = 100 - 20 = 80; alRight keeps the width of 30 and sits at x = 200 - 30 = 170; alNone
// leaves the bounds alone.
TEST_F(TControlsTest, AlignPlacesControlsAlongTheEdges) {
  const TAlignCase cases[] = {
      {alTop, Bounds(10, 50, 30, 20), Bounds(0, 0, 200, 20)},
      {alBottom, Bounds(10, 10, 30, 20), Bounds(0, 80, 200, 20)},
      {alLeft, Bounds(50, 10, 30, 20), Bounds(0, 0, 30, 100)},
      {alRight, Bounds(10, 10, 30, 20), Bounds(170, 0, 30, 100)},
      {alClient, Bounds(10, 10, 30, 20), Bounds(0, 0, 200, 100)},
      {alNone, Bounds(10, 10, 30, 20), Bounds(10, 10, 30, 20)},
  };
  for (const TAlignCase& c : cases) {
    TForm* form = NewForm();
    auto* host = new TPanel(form);
    host->SetParent(form);
    host->SetBevelOuter(bvNone);
    host->SetBounds(0, 0, 200, 100);
    auto* p = new TPanel(form);
    p->SetParent(host);
    p->SetBoundsRect(c.Initial);
    p->SetAlign(c.Align);
    EXPECT_EQ(p->BoundsRect(), c.Expected) << "align " << int(c.Align);
    delete form;
  }
}

TEST_F(TControlsTest, AlignStacksInOrderAndHonoursMarginsAndBorders) {
  TForm* form = NewForm();
  auto* host = new TPanel(form);
  host->SetParent(form);
  host->SetBevelOuter(bvNone);
  // The border of 5 in a 210 by 110 host leaves a client area from (5, 5) to (205, 105).
  host->SetBorderWidth(5);
  host->SetBounds(0, 0, 210, 110);
  auto* top1 = new TPanel(form);
  top1->SetParent(host);
  top1->SetBounds(0, 0, 10, 20);
  top1->SetAlign(alTop);
  auto* top2 = new TPanel(form);
  top2->SetParent(host);
  top2->SetBounds(0, 50, 10, 10);
  top2->SetAlign(alTop);
  auto* client = new TPanel(form);
  client->SetParent(host);
  client->SetAlignWithMargins(true);
  client->Margins()->SetBounds(1, 2, 3, 4);
  client->SetAlign(alClient);
  EXPECT_EQ(top1->BoundsRect(), Bounds(5, 5, 200, 20));
  // top2 stacks below top1 at y 5 + 20 = 25, whatever top it was given before.
  EXPECT_EQ(top2->BoundsRect(), Bounds(5, 25, 200, 10));
  // The rest starts at y 35; margins 1, 2, 3 and 4 give (5+1, 35+2, 205-3, 105-4).
  EXPECT_EQ(client->BoundsRect(), Rect(6, 37, 202, 101));
  // Resizing the host realigns.
  host->SetWidth(310);
  // A width of 310 gives a client width of 300, so the top panel is 300 wide and the client's
  // right edge is 305 - 3 = 302.
  EXPECT_EQ(top1->Width(), 300);
  EXPECT_EQ(client->BoundsRect(), Rect(6, 37, 302, 101));
  delete form;
}

struct TAnchorCase {
  TAnchors Anchors;
  TRect Expected;  // after the 200 x 100 host grows to 300 x 160
};

TEST_F(TControlsTest, AnchorsKeepDistancesWhenTheParentResizes) {
  // The host grows by 100 wide and 60 high. An anchored right edge moves by 100, a bottom one by
  // 60, and a pair of opposite anchors stretches the size instead. With no anchors the centre
  // keeps its proportion: centre x 40 of 200 becomes 60 of 300, giving left 40, and centre y 25 of
  // 100 becomes 40 of 160, giving top 25.
  const TAnchorCase cases[] = {
      {{akLeft, akTop}, Bounds(20, 10, 40, 30)},
      {{akRight, akTop}, Bounds(120, 10, 40, 30)},
      {{akLeft, akRight, akTop}, Bounds(20, 10, 140, 30)},
      {{akLeft, akTop, akBottom}, Bounds(20, 10, 40, 90)},
      {{akRight, akBottom}, Bounds(120, 70, 40, 30)},
      {{akLeft, akTop, akRight, akBottom}, Bounds(20, 10, 140, 90)},
      {TAnchors{}, Bounds(40, 25, 40, 30)},
  };
  for (const TAnchorCase& c : cases) {
    TForm* form = NewForm();
    auto* host = new TPanel(form);
    host->SetParent(form);
    host->SetBevelOuter(bvNone);
    host->SetBounds(0, 0, 200, 100);
    auto* p = new TPanel(form);
    p->SetParent(host);
    p->SetBounds(20, 10, 40, 30);
    p->SetAnchors(c.Anchors);
    host->SetBounds(0, 0, 300, 160);
    EXPECT_EQ(p->BoundsRect(), c.Expected) << "anchors " << c.Anchors.Bits();
    delete form;
  }
}

TEST_F(TControlsTest, ConstraintsAndCanResizeLimitTheSize) {
  TForm* form = NewForm();
  auto* p = new TPanel(form);
  p->SetParent(form);
  p->Constraints()->SetMaxWidth(100);
  p->Constraints()->SetMinHeight(30);
  // The constraints clamp the width of 150 down to 100 and raise the height of 10 to 30.
  p->SetBounds(0, 0, 150, 10);
  EXPECT_EQ(p->Width(), 100);
  EXPECT_EQ(p->Height(), 30);
  // Sizes are allowed only when the requested width is below 90, so 95 is refused and the width
  // stays 100.
  p->OnCanResize = [](TObject*, int& w, int&, bool& resize) { resize = w < 90; };
  p->SetWidth(95);
  EXPECT_EQ(p->Width(), 100);
  p->SetWidth(80);
  EXPECT_EQ(p->Width(), 80);
  delete form;
}

// Records the mouse notifications a control receives.
struct TMouseLog {
  std::vector<String> Events;
  // The handlers capture this, so the log must outlive the events of the controls it watches.
  void Watch(TControl* c) {
    c->OnMouseEnter = [this, c](TObject*) { Events.push_back(u"enter " + c->Name()); };
    c->OnMouseLeave = [this, c](TObject*) { Events.push_back(u"leave " + c->Name()); };
  }
};

TEST_F(TControlsTest, MouseEnterAndLeaveFollowThePointerIncludingGraphicControls) {
  TForm* form = NewForm(0, 0, 400, 300);
  auto* panel = new TPanel(form);
  panel->SetName(u"Panel");
  panel->SetParent(form);
  panel->SetBounds(10, 10, 200, 100);
  auto* label = new TLabel(form);
  label->SetName(u"Label");
  label->SetParent(panel);
  label->SetAutoSize(false);
  label->SetBounds(20, 20, 60, 20);
  auto* button = new TButton(form);
  button->SetName(u"Button");
  button->SetParent(form);
  button->SetBounds(250, 10, 75, 25);
  TMouseLog log;
  log.Watch(panel);
  log.Watch(label);
  log.Watch(button);
  form->Show();
  Pump();

  MoveTo(panel, 5, 5);
  MoveTo(panel, 30, 25);   // onto the label (a graphic control of the panel)
  MoveTo(panel, 150, 80);  // back onto the panel
  MoveTo(button, 10, 10);  // another window
  MoveTo(form, 380, 250);  // the form's empty client area
  // Moving onto the label leaves the panel before entering the label. The form is not watched, so
  // reaching its empty area logs only the button's leave.
  std::vector<String> expected = {u"enter Panel", u"leave Panel", u"enter Label", u"leave Label", u"enter Panel",
                                  u"leave Panel", u"enter Button", u"leave Button"};
  EXPECT_EQ(log.Events, expected);
  // After the last move, the form is the control under the mouse.
  EXPECT_EQ(MouseControl(), form);
  delete form;
}

TEST_F(TControlsTest, GraphicControlsGetClicksThroughTheirParent) {
  TForm* form = NewForm(0, 0, 400, 300);
  auto* label = new TLabel(form);
  label->SetParent(form);
  label->SetAutoSize(false);
  label->SetBounds(30, 40, 80, 20);
  int clicks = 0;
  TPoint down;
  label->OnClick = [&](TObject*) { ++clicks; };
  label->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int x, int y) { down = {x, y}; };
  form->Show();
  Pump();
  // The label has no window; the form passes the click on, and (35, 45) becomes the label's point
  // (35-30, 45-40) = (5, 5).
  ClickAt(form, 35, 45);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(down, Point(5, 5));
  // A click outside the label does not reach it.
  ClickAt(form, 200, 200);
  EXPECT_EQ(clicks, 1);
  delete form;
}

TEST_F(TControlsTest, WindowProcCanBeReplacedAndChained) {
  TForm* form = NewForm();
  auto* button = new TButton(form);
  button->SetParent(form);
  std::vector<UINT> seen;
  TWndMethod old = button->WindowProc();
  // The new handler records CM_TEXTCHANGED and then calls the old one, so the button's own
  // handling still runs.
  button->SetWindowProc([&](TMessage& m) {
    if (m.Msg == CM_TEXTCHANGED) seen.push_back(m.Msg);
    old(m);
  });
  // Setting the caption sends CM_TEXTCHANGED through WindowProc before the form is shown.
  button->SetCaption(u"Go");
  EXPECT_EQ(seen, std::vector<UINT>{CM_TEXTCHANGED});
  // Messages sent to the window reach the replaced handler too.
  form->Show();
  Pump();
  SendMessage(button->Handle(), CM_TEXTCHANGED, 0, 0);
  EXPECT_EQ(seen.size(), 2u);
  // Chaining to the old handler keeps the window text intact.
  EXPECT_EQ(GetWindowText(button->Handle()), u"Go");
  // Puts the old handler back, so the lambda holding references to seen and old is no longer
  // installed.
  button->SetWindowProc(old);
  delete form;
}

}  // namespace
}  // namespace qx::test
