// Dragging inside the application: BeginDrag with and without a threshold, the
// automatic drag mode, accept, refuse and cancel, DragOver asked directly, custom
// drag objects with drag images, and handlers that free what is dragged.
#include <memory>
#include <vector>

#include "VclTestSupport.h"
#include "platform/vcl/Controls.h"

namespace qx::test {
namespace {

struct TDragCall {
  String Kind;  // "over", "drop", "end"
  TObject* Sender = nullptr;
  TObject* Other = nullptr;  // source (over, drop) or target (end)
  TPoint At;
  TDragState State = dsDragMove;
};

struct TDragDropTest : TVclTest {
  TForm* Form = nullptr;
  TPanel* Source = nullptr;
  TPanel* Target = nullptr;
  TLabel* Label = nullptr;
  std::vector<TDragCall> Calls;
  bool TargetAccepts = true;

  void SetUp() override {
    TVclTest::SetUp();
    Form = NewForm(50, 50, 400, 300);
    Source = NewPanel(u"Source", 10, 10);
    Target = NewPanel(u"Target", 200, 10);
    Label = new TLabel(Form);
    Label->SetName(u"Label");
    Label->SetBounds(200, 150, 80, 20);
    Label->SetParent(Form);
    Source->OnEndDrag = [this](TObject* s, TObject* t, int x, int y) { Calls.push_back({u"end", s, t, {x, y}}); };
    for (TControl* c : {static_cast<TControl*>(Target), static_cast<TControl*>(Label)}) {
      c->OnDragOver = [this](TObject* s, TObject* src, int x, int y, TDragState st, bool& accept) {
        Calls.push_back({u"over", s, src, {x, y}, st});
        accept = TargetAccepts;
      };
      c->OnDragDrop = [this](TObject* s, TObject* src, int x, int y) { Calls.push_back({u"drop", s, src, {x, y}}); };
    }
    Form->Show();
    Pump();
  }
  void TearDown() override {
    CancelDrag();
    delete Form;
    TVclTest::TearDown();
  }
  TPanel* NewPanel(const String& name, int left, int top) {
    auto* p = new TPanel(Form);
    p->SetName(name);
    p->SetBounds(left, top, 120, 100);
    p->SetParent(Form);
    return p;
  }
  // Presses on the source and starts a deferred drag from its OnMouseDown.
  void PressOnSource(int threshold = -1) {
    Source->OnMouseDown = [this, threshold](TObject*, TMouseButton, TShiftState, int, int) {
      Source->BeginDrag(false, threshold);
    };
    MoveTo(Source, 20, 20);
    Headless().Press();
  }
  std::vector<String> Kinds() const {
    std::vector<String> out;
    for (const auto& c : Calls) out.push_back(c.Kind);
    return out;
  }
  const TDragCall* Last(const String& kind) const {
    for (auto it = Calls.rbegin(); it != Calls.rend(); ++it)
      if (it->Kind == kind) return &*it;
    return nullptr;
  }
};

// --- accept, refuse, cancel

struct TEndCase {
  const char* Name;
  bool Accepts;
  bool Escape;      // Esc before the release
  bool Dropped;     // OnDragDrop reached the target
  bool EndOnTarget; // OnEndDrag names the target (else nullptr)
};

TEST_F(TDragDropTest, TheEndOfADragFollowsTheTargetsAnswerAndEsc) {
  const TEndCase cases[] = {
      {"accepted", true, false, true, true},
      {"refused", false, false, false, false},
      {"cancelled by Esc", true, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Calls.clear();
    TargetAccepts = c.Accepts;
    PressOnSource();
    EXPECT_TRUE(Source->Dragging());
    MoveTo(Target, 30, 40);
    MoveTo(Target, 31, 41);
    EXPECT_EQ(GetCursor(), Screen->Cursors(c.Accepts ? crDrag : crNoDrop));
    if (c.Escape) Headless().KeyPress(VK_ESCAPE);
    Headless().Release();
    EXPECT_FALSE(Source->Dragging());
    EXPECT_EQ(ActiveDragObject(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    const TDragCall* drop = Last(u"drop");
    ASSERT_EQ(drop != nullptr, c.Dropped);
    if (drop) {
      EXPECT_EQ(drop->Sender, Target);
      EXPECT_EQ(drop->Other, Source);  // the framework's drag object stands for its control
      EXPECT_EQ(drop->At, (TPoint{31, 41}));
    }
    const TDragCall* end = Last(u"end");
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->Other, c.EndOnTarget ? static_cast<TObject*>(Target) : nullptr);
    EXPECT_EQ(Kinds().back(), u"end");
    // Enter, move, then leave at the end unless Esc came first (the leave is asked with the drop).
    ASSERT_GE(Calls.size(), 2u);
    EXPECT_EQ(Calls[0].State, dsDragEnter);
    EXPECT_EQ(Calls[0].At, (TPoint{30, 40}));
    EXPECT_EQ(Calls[1].State, dsDragMove);
  }
}

TEST_F(TDragDropTest, ADeferredDragStartsOnlyPastItsThreshold) {
  PressOnSource(8);
  EXPECT_TRUE(Source->Dragging());
  MoveTo(Source, 28, 28);  // 8 pixels: not yet
  EXPECT_EQ(GetCapture(), Source->Handle());
  EXPECT_TRUE(Calls.empty());
  // A release before the threshold ends the drag without a target.
  Headless().Release();
  EXPECT_FALSE(Source->Dragging());
  EXPECT_EQ(Kinds(), (std::vector<String>{u"end"}));
  EXPECT_EQ(Calls[0].Other, nullptr);

  Calls.clear();
  PressOnSource(8);
  MoveTo(Source, 29, 20);  // 9 pixels
  MoveTo(Target, 5, 5);
  EXPECT_EQ(Kinds(), (std::vector<String>{u"over"}));
  Headless().Release();
  EXPECT_EQ(Kinds(), (std::vector<String>{u"over", u"over", u"drop", u"end"}));
  EXPECT_EQ(Calls[1].State, dsDragLeave);
}

TEST_F(TDragDropTest, AutomaticModeStartsOnALeftPressThatTheControlNeverSees) {
  int downs = 0;
  Source->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++downs; };
  Source->SetDragMode(dmAutomatic);
  MoveTo(Source, 20, 20);
  Headless().Press();
  EXPECT_TRUE(Source->Dragging());
  EXPECT_EQ(downs, 0);
  MoveTo(Label, 10, 10);  // a graphic control is a target too
  Headless().Release();
  EXPECT_EQ(Kinds(), (std::vector<String>{u"over", u"over", u"drop", u"end"}));
  EXPECT_EQ(Calls[2].Sender, Label);
  EXPECT_EQ(Calls[3].Other, Label);
  // The right button is not a drag.
  ClickAt(Source, 20, 20, 2);
  EXPECT_FALSE(Source->Dragging());
}

TEST_F(TDragDropTest, EndDragAndCancelDragFromCode) {
  Source->BeginDrag(true);
  MoveTo(Target, 10, 10);
  Source->EndDrag(true);
  EXPECT_EQ(Last(u"drop")->Sender, Target);
  EXPECT_EQ(Last(u"end")->Other, Target);

  Calls.clear();
  Source->BeginDrag(true);
  MoveTo(Target, 10, 10);
  Target->EndDrag(true);  // not the dragged control: nothing
  EXPECT_TRUE(Source->Dragging());
  CancelDrag();
  EXPECT_EQ(Last(u"drop"), nullptr);
  EXPECT_EQ(Last(u"end")->Other, nullptr);
  // Only one drag at a time.
  Source->BeginDrag(true);
  Target->BeginDrag(true);
  EXPECT_TRUE(Source->Dragging());
  EXPECT_FALSE(Target->Dragging());
  // Another window taking the capture cancels the drag.
  Calls.clear();
  MoveTo(Target, 10, 10);
  SetCapture(Target->Handle());
  EXPECT_FALSE(Source->Dragging());
  EXPECT_EQ(Last(u"drop"), nullptr);
  EXPECT_EQ(Last(u"end")->Other, nullptr);
  ReleaseCapture();
}

// --- DragOver asked directly

TEST_F(TDragDropTest, DragOverCalledDirectlyAnswersThroughItsHandler) {
  TPanel plain(Form);
  bool accept = true;
  plain.DragOver(Source, 1, 2, dsDragMove, accept);
  EXPECT_FALSE(accept);  // no handler: refused
  accept = false;
  TargetAccepts = true;
  Target->DragOver(Source, 3, 4, dsDragEnter, accept);
  EXPECT_TRUE(accept);  // a handler starts from "accepted"
  ASSERT_EQ(Calls.size(), 1u);
  EXPECT_EQ(Calls[0].At, (TPoint{3, 4}));
  EXPECT_EQ(Calls[0].State, dsDragEnter);
  EXPECT_EQ(Calls[0].Other, Source);
  // CM_DRAG from anywhere but the drag loop (a pointer it did not make) is ignored.
  TDragRec foreign;
  foreign.Pos = Target->ClientToScreen({5, 5});
  EXPECT_EQ(Target->Perform(CM_DRAG, dmDragMove, LPARAM(&foreign)), 0);
  PostMessage(Target->Handle(), CM_DRAG, dmDragDrop, 0x1234);
  Pump();
  EXPECT_EQ(Calls.size(), 1u);
}

// --- custom drag objects and images

struct TRecordingDragObject : TDragObjectEx {
  TDragImageList* Images = nullptr;
  std::vector<TObject*>* Ends = nullptr;
  bool* Freed = nullptr;
  ~TRecordingDragObject() override {
    if (Freed) *Freed = true;
  }
  TDragImageList* GetDragImages() override { return Images; }
  void Finished(TObject* target, int x, int y, bool accepted) override {
    TDragObjectEx::Finished(target, x, y, accepted);
    Ends->push_back(accepted ? target : nullptr);
  }
};

TEST_F(TDragDropTest, ACustomDragObjectShowsItsImageAndHearsTheEnd) {
  auto* images = new TDragImageList(Form);
  images->SetWidth(16);
  images->SetHeight(16);
  TBitmap32 red;
  red.SetSize(16, 16);
  red.Clear(Color32(255, 0, 0));
  images->Add(red);
  ASSERT_TRUE(images->SetDragImage(0, 4, 4));
  EXPECT_FALSE(images->SetDragImage(3, 0, 0));

  std::vector<TObject*> finished;
  bool freed = false;
  TRecordingDragObject* made = nullptr;
  Source->OnStartDrag = [&](TObject*, TDragObject*& object) {
    made = new TRecordingDragObject;
    made->Images = images;
    made->Ends = &finished;
    made->Freed = &freed;
    made->SetAlwaysShowDragImages(true);
    object = made;
  };
  PressOnSource();
  MoveTo(Target, 30, 30);
  ASSERT_EQ(ActiveDragObject(), made);
  HWND popup = images->DragImageWindow();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(IsWindowVisible(popup));
  EXPECT_TRUE(GetWindowLong(popup, GWL_EXSTYLE) & WS_EX_TRANSPARENT);
  // The image sits with its hot spot under the pointer and lets the target be found beneath it.
  const TPoint pointer = Target->ClientToScreen({30, 30});
  EXPECT_EQ(Headless().ScreenPixel(pointer.X, pointer.Y), Color32(255, 0, 0));
  EXPECT_EQ(Headless().ScreenPixel(pointer.X - 4, pointer.Y - 4), Color32(255, 0, 0));
  EXPECT_NE(Headless().ScreenPixel(pointer.X - 5, pointer.Y - 5), Color32(255, 0, 0));
  EXPECT_EQ(Last(u"over")->Other, made);  // a custom object is the source itself
  MoveTo(Target, 50, 60);
  RECT r;
  GetWindowRect(popup, &r);
  EXPECT_EQ((TPoint{r.Left, r.Top}), Target->ClientToScreen({46, 56}));
  Headless().Release();
  EXPECT_EQ(finished, (std::vector<TObject*>{Target}));
  EXPECT_TRUE(freed);
  EXPECT_FALSE(IsWindow(popup));
  EXPECT_EQ(Last(u"end"), nullptr);  // a plain drag object does not reach the control's OnEndDrag
}

TEST_F(TDragDropTest, ImagesShowOnlyOverControlsThatWantThemUnlessAlwaysShown) {
  auto* images = new TDragImageList(Form);
  TBitmap32 blue;
  blue.SetSize(16, 16);
  blue.Clear(Color32(0, 0, 255));
  images->Add(blue);
  struct TImagesSource : TPanel {
    using TPanel::TPanel;
    TDragImageList* Images = nullptr;
    TDragImageList* GetDragImages() override { return Images; }
  };
  auto* source = new TImagesSource(Form);
  source->Images = images;
  source->SetBounds(10, 150, 60, 60);
  source->SetParent(Form);
  Target->SetControlStyle(Target->ControlStyle() + csDisplayDragImage);
  source->BeginDrag(true);
  MoveTo(Target, 10, 10);
  ASSERT_NE(images->DragImageWindow(), nullptr);
  EXPECT_TRUE(IsWindowVisible(images->DragImageWindow()));
  MoveTo(Source, 10, 10);
  EXPECT_FALSE(IsWindowVisible(images->DragImageWindow()));
  CancelDrag();
  EXPECT_EQ(images->DragImageWindow(), nullptr);
}

// --- handlers that free what is dragged

TEST_F(TDragDropTest, ADropHandlerThatFreesTheFormLeavesNoDragBehind) {
  Target->OnDragDrop = [this](TObject*, TObject*, int, int) {
    TForm* form = Form;
    Form = nullptr;
    delete form;  // frees this handler too: nothing of it is touched afterwards
  };
  PressOnSource();
  MoveTo(Target, 10, 10);
  Headless().Release();
  EXPECT_EQ(ActiveDragObject(), nullptr);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(TDragDropTest, FreeingTheDraggedControlEndsTheDrag) {
  PressOnSource();
  MoveTo(Target, 10, 10);
  Target->OnDragOver = [this](TObject*, TObject*, int, int, TDragState, bool& accept) {
    TPanel* source = Source;
    Source = nullptr;
    delete source;  // the drag ends at once: a leave reaches this handler again
    accept = true;
  };
  MoveTo(Target, 12, 12);
  EXPECT_EQ(ActiveDragObject(), nullptr);
  Headless().Release();
  EXPECT_EQ(Last(u"drop"), nullptr);
}

}  // namespace
}  // namespace qx::test
