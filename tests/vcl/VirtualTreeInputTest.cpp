// TVirtualStringTree on a shown form: keys, clicks with Ctrl and Shift, the
// expander and check boxes, the wheel, offsets and scroll information (also
// when a subclass strips the bar styles), tool tips for cut texts, the painted
// rows, column resizing, and handlers that free the tree or its form.
#include "VclTestSupport.h"
#include "platform/vcl/VirtualTrees.h"

namespace qx::test {
namespace {

// The row height in pixels that every coordinate below is built from. It matches the default node
// height the node store tests expect.
constexpr int kRow = 18;

// Roots "0".."29"; root 2 has the children "2.0".."2.2".
struct TTreeInputTest : TVclTest {
  TForm* Form = nullptr;
  TVirtualStringTree* Tree = nullptr;
  void SetUp() override {
    TVclTest::SetUp();
    // The tree is borderless, so its client coordinates start at the first row, and it is 180
    // pixels tall, so exactly ten rows show. The nodes' text is their path, so the expectations
    // can name nodes as "2.1".
    Form = NewForm(0, 0, 400, 400);
    Tree = new TVirtualStringTree(Form);
    Tree->SetParent(Form);
    Tree->SetBorderStyle(bsNone);
    Tree->SetBounds(0, 0, 200, 10 * kRow);
    Tree->OnInitNode = [](TBaseVirtualTree* t, TVirtualNode* parent, TVirtualNode* node, TVirtualNodeInitStates& s) {
      // Only root 2 is marked as having children, and each node gets a check box type as it is
      // initialised.
      if (!parent && node->Index == 2) s += ivsHasChildren;
      t->SetCheckType(node, ctCheckBox);
    };
    Tree->OnInitChildren = [](TBaseVirtualTree*, TVirtualNode*, uint32_t& count) { count = 3; };
    Tree->OnGetText = [](TBaseVirtualTree*, TVirtualNode* node, TColumnIndex, TVSTTextType, String& text) {
      text = Path(node);
    };
    Tree->SetRootNodeCount(30);
    Form->Show();
    Tree->SetFocus();
    // Showing, focusing and pumping before any test runs means the tree already has a handle, a
    // painted view and the keyboard focus.
    Pump();
  }
  void TearDown() override {
    // HandlersMayFreeTheFormOrTheTree deletes forms from inside handlers, so the form is deleted
    // here only if it still lives; otherwise it would be deleted twice.
    if (IsLiveObject(Form)) delete Form;
    TVclTest::TearDown();
  }
  static String Path(TVirtualNode* node) {
    std::string s = std::to_string(node->Index);
    // A node whose parent has a parent is a child, so it gets "parent.index", for example "2.1".
    // Top-level nodes give their bare index. Deeper levels show only their immediate parent's
    // index.
    if (node->Parent && node->Parent->Parent) s = std::to_string(node->Parent->Index) + "." + s;
    return FromUtf8(s);
  }
  TVirtualNode* Root(uint32_t i) {
    // Searches the top level sibling by sibling and returns null when no root has that index, for
    // example after a deletion.
    TVirtualNode* n = Tree->GetFirst();
    while (n && n->Index != i) n = Tree->GetNextSibling(n);
    return n;
  }
  String Focused() { return Tree->FocusedNode() ? Path(Tree->FocusedNode()) : String(u"-"); }
  std::vector<String> SelectedPaths() {
    std::vector<String> s;
    for (TVirtualNode* n = Tree->GetFirstSelected(); n; n = Tree->GetNextSelected(n)) s.push_back(Path(n));
    return s;
  }
  // Clicks the row (0-based from the top of the view) at x.
  void ClickRow(int row, int x = 60, UINT modifier = 0) {
    // The clock moves a second forward so each click stands apart in time from the one before.
    Headless().AdvanceClock(1000);
    if (modifier) Headless().KeyDown(modifier);
    // The click lands in the middle of the row: row 4 gives y = 4 * 18 + 9 = 81.
    ClickAt(Tree, x, row * kRow + kRow / 2);
    if (modifier) Headless().KeyUp(modifier);
    Pump();
  }
};

TEST_F(TTreeInputTest, KeysMoveTheFocusAndFold) {
  struct TCase {
    uint32_t Start;
    const char* Keys;  // D down, U up, H home, E end, N page down, P page up, R right, L left
    const char16_t* Focused;
    bool ParentExpanded;  // root 2 afterwards
  };
  // Example traces: from root 2, "RDDDD" expands root 2 and steps through 2.0, 2.1 and 2.2 to 3.
  // Page down from 0 lands ten rows further, on "10". Down on the last root "29" stays there.
  const TCase cases[] = {
      {0, "D", u"1", false},    {0, "U", u"0", false},       {5, "U", u"4", false},   {0, "E", u"29", false},
      {0, "EH", u"0", false},   {0, "N", u"10", false},      {0, "NP", u"0", false},  {2, "R", u"2", true},
      {2, "RR", u"2.0", true},  {2, "RRD", u"2.1", true},    {2, "RRL", u"2", true},  {2, "RRLL", u"2", false},
      {2, "RDDDD", u"3", true}, {2, "RDDDDU", u"2.2", true}, {29, "D", u"29", false},
  };
  for (const TCase& c : cases) {
    // Each case starts with root 2 folded, whatever the case before left, so the expected
    // expansion state is only this case's doing.
    Tree->SetExpanded(Root(2), false);
    Tree->SetFocusedNode(Root(c.Start));
    for (const char* k = c.Keys; *k; ++k) {
      static const std::pair<char, UINT> keys[] = {{'D', VK_DOWN}, {'U', VK_UP},    {'H', VK_HOME},  {'E', VK_END},
                                                   {'N', VK_NEXT}, {'P', VK_PRIOR}, {'R', VK_RIGHT}, {'L', VK_LEFT}};
      for (auto [letter, vk] : keys)
        if (letter == *k) Headless().KeyPress(vk);
      Pump();
    }
    EXPECT_EQ(Focused(), c.Focused) << c.Start << " " << c.Keys;
    EXPECT_EQ(Tree->Expanded(Root(2)), c.ParentExpanded) << c.Start << " " << c.Keys;
    // The focused row shows.
    const TRect r = Tree->GetDisplayRect(Tree->FocusedNode(), NoColumn, false);
    // Whichever key moved the focus, the tree must have scrolled so that the focused row lies
    // wholly inside the client area.
    EXPECT_GE(r.Top, 0) << c.Keys;
    EXPECT_LE(r.Bottom, Tree->ClientHeight()) << c.Keys;
  }
}

TEST_F(TTreeInputTest, TheNodeUnderThePointerIsHot) {
  MoveTo(Tree, 60, 4 * kRow + 3);
  Pump();
  EXPECT_EQ(Path(Tree->HotNode()), u"4");
  MoveTo(Tree, 300, 300);  // off the tree
  Pump();
  EXPECT_EQ(Tree->HotNode(), nullptr);
  MoveTo(Tree, 60, 2 * kRow + 3);
  Pump();
  // Row 2 is hovered, so root 2 is the hot node; deleting it must clear the hot node rather than
  // leave it pointing at the freed node.
  Tree->DeleteNode(Root(2));
  EXPECT_EQ(Tree->HotNode(), nullptr);
}

TEST_F(TTreeInputTest, CtrlAndShiftClicksSelectSeveral) {
  Tree->TreeOptions()->SetSelectionOptions({toMultiSelect});
  ClickRow(1);
  // Shift extends from the anchor set by the click on row 1, selecting the range 1..4. The
  // Ctrl-click then toggles row 2 off but still moves the focus to it.
  ClickRow(4, 60, VK_SHIFT);
  EXPECT_EQ(SelectedPaths(), (std::vector<String>{u"1", u"2", u"3", u"4"}));
  ClickRow(2, 60, VK_CONTROL);
  EXPECT_EQ(SelectedPaths(), (std::vector<String>{u"1", u"3", u"4"}));
  EXPECT_EQ(Focused(), u"2");
  // A plain click replaces the whole selection with the clicked node.
  ClickRow(0);
  EXPECT_EQ(SelectedPaths(), (std::vector<String>{u"0"}));
  // Without multi-select a Ctrl-click selects one node only.
  Tree->TreeOptions()->SetSelectionOptions({});
  ClickRow(3, 60, VK_CONTROL);
  EXPECT_EQ(SelectedPaths(), (std::vector<String>{u"3"}));
}

TEST_F(TTreeInputTest, ExpanderAndCheckBoxTakeTheirClicks) {
  Tree->TreeOptions()->SetMiscOptions(Tree->TreeOptions()->MiscOptions() + toCheckSupport);
  int checked = 0;
  Tree->OnChecked = [&](TBaseVirtualTree*, TVirtualNode*) { ++checked; };
  // Row 2's expander sits in the first indent, its check box after it.
  ClickRow(2, 4 + kRow / 2);
  EXPECT_TRUE(Tree->Expanded(Root(2)));
  EXPECT_EQ(Tree->VisibleCount(), 33u);
  // x = 4 + 18 + 8 = 30 falls inside the check box just after the indent.
  ClickRow(1, 4 + kRow + 8);
  EXPECT_TRUE(Tree->Checked(Root(1)));
  EXPECT_EQ(Focused(), u"-");  // the box takes the click, not the row
  Tree->SetFocusedNode(Root(1));
  Headless().KeyPress(VK_SPACE);
  Pump();
  EXPECT_FALSE(Tree->Checked(Root(1)));
  // Both the click and the Space key went through OnChecked, so the count is two.
  EXPECT_EQ(checked, 2);
}

TEST_F(TTreeInputTest, WheelScrollsThreeRowsANotchWithinTheContent) {
  MoveTo(Tree, 50, 50);
  Headless().Wheel(-WHEEL_DELTA);
  Pump();
  // One notch of −WHEEL_DELTA scrolls three rows: 3 * 18 = 54 pixels.
  EXPECT_EQ(Tree->OffsetY(), -3 * kRow);
  EXPECT_EQ(Path(Tree->GetNodeAt(10, 0)), u"3");
  int nodeTop = -1;
  // With false the point is in content coordinates, so y = 5 is still root 0. With true it is in
  // client coordinates and lands on root 3, the first shown row. nodeTop is 0 in both cases.
  EXPECT_EQ(Path(Tree->GetNodeAt(10, 5, false, nodeTop)), u"0");  // content coordinates
  EXPECT_EQ(nodeTop, 0);
  EXPECT_EQ(Path(Tree->GetNodeAt(10, 5, true, nodeTop)), u"3");  // client coordinates
  EXPECT_EQ(nodeTop, 0);
  SCROLLINFO info{};
  info.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(Tree->Handle(), SB_VERT, &info));
  // The range covers all 30 rows: 0..539 for 540 pixels. The page is the height of the rows area,
  // and the position is the 54 pixels scrolled.
  EXPECT_EQ(info.nMax, 30 * kRow - 1);
  EXPECT_EQ(int(info.nPage), Tree->RowsRect().Height());
  EXPECT_EQ(info.nPos, 3 * kRow);
  // Twenty queued notches ask for 60 rows, more than exist, so the offset stops where the last row
  // meets the bottom: −(540 − rows height). The same count upwards returns to 0.
  for (int i = 0; i < 20; ++i) Headless().Wheel(-WHEEL_DELTA);
  Pump();
  EXPECT_EQ(Tree->OffsetY(), -(30 * kRow - Tree->RowsRect().Height()));
  for (int i = 0; i < 20; ++i) Headless().Wheel(WHEEL_DELTA);
  Pump();
  EXPECT_EQ(Tree->OffsetY(), 0);
}

TEST_F(TTreeInputTest, OffsetsAreClamped) {
  struct TCase {
    int X, Y, WantX, WantY;
  };
  Tree->Header()->Columns()->Add()->SetWidth(150);
  Tree->Header()->Columns()->Add()->SetWidth(150);
  // Two 150-pixel columns make the content 300 pixels wide. The limits are content size minus view
  // size, so positive offsets clamp to 0, and very negative offsets, INT_MIN included, clamp to
  // the negated limits.
  const int maxY = 30 * kRow - Tree->RowsRect().Height(), maxX = 300 - Tree->RowsRect().Width();
  const TCase cases[] = {
      {10, 10, 0, 0}, {-5, -7, -5, -7}, {-100000, -100000, -maxX, -maxY}, {INT_MIN, INT_MIN, -maxX, -maxY}};
  for (const TCase& c : cases) {
    Tree->SetOffsetXY(c.X, c.Y);
    EXPECT_EQ(Tree->OffsetX(), c.WantX);
    EXPECT_EQ(Tree->OffsetY(), c.WantY);
  }
  // Deleting rows pulls the view back into the content.
  Tree->SetRootNodeCount(12);
  // Twelve rows give 216 pixels of content, so the bottom limit shrinks to −(216 − rows height)
  // and the old offset is pulled back to it.
  EXPECT_EQ(Tree->OffsetY(), -(12 * kRow - Tree->RowsRect().Height()));
}

// A tree that draws its bars elsewhere: it strips the bar styles before each
// frame calculation, as a skin does, and still finds its scroll information.
class TStrippedTree : public TVirtualStringTree {
 public:
  using TVirtualStringTree::TVirtualStringTree;
  // Counts calls of the vertical bar update. The test needs at least one call even though the bar
  // style is gone.
  int VerticalUpdates = 0;
  // Each scroll delta that reaches DoScroll, in order, so the test can see that one offset change
  // produced exactly one scroll.
  std::vector<std::pair<int, int>> Scrolls;
  void UpdateVerticalScrollBar(bool doRepaint) override {
    TVirtualStringTree::UpdateVerticalScrollBar(doRepaint);
    ++VerticalUpdates;
  }
  void Dispatch(TMessage& m) override {
    // The styles are cleared before the base class handles the frame calculation, so no room is
    // reserved for platform bars.
    if (m.Msg == WM_NCCALCSIZE && HandleAllocated()) {
      const LONG style = GetWindowLong(Handle(), GWL_STYLE);
      if (style & (WS_VSCROLL | WS_HSCROLL)) SetWindowLong(Handle(), GWL_STYLE, style & ~LONG(WS_VSCROLL | WS_HSCROLL));
    }
    TVirtualStringTree::Dispatch(m);
  }

 protected:
  void DoScroll(int dx, int dy) override {
    Scrolls.push_back({dx, dy});
    TVirtualStringTree::DoScroll(dx, dy);
  }
};

TEST_F(TTreeInputTest, ScrollInformationStaysWhenASubclassStripsTheBarStyles) {
  auto* tree = new TStrippedTree(Form);
  tree->SetParent(Form);
  tree->SetBorderStyle(bsNone);
  tree->SetBounds(210, 0, 150, 100);
  tree->SetRootNodeCount(1000);
  Pump();
  // 1000 rows give 18000 pixels of content in a 100-pixel view. The bar is still updated, yet the
  // style stays stripped and all 150 pixels of width stay client area.
  EXPECT_GT(tree->VerticalUpdates, 0);
  EXPECT_EQ(GetWindowLong(tree->Handle(), GWL_STYLE) & LONG(WS_VSCROLL), 0);
  EXPECT_EQ(tree->ClientWidth(), 150);  // no platform bar took room
  tree->SetOffsetY(-100);
  SCROLLINFO info{};
  info.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(tree->Handle(), SB_VERT, &info));
  EXPECT_EQ(info.nMax, 1000 * kRow - 1);
  EXPECT_EQ(int(info.nPage), 100);
  EXPECT_EQ(info.nPos, 100);
  // SetOffsetY(−100) reached DoScroll once, with the change (0, −100).
  EXPECT_EQ(tree->Scrolls, (std::vector<std::pair<int, int>>{{0, -100}}));
  // The bar messages of a skin bar move the tree as the platform bar would.
  tree->Perform(WM_VSCROLL, SB_LINEDOWN, 0);
  // A line moves one row, from −100 to −118. A page moves the 100-pixel view, from −118 to −18.
  // Top and bottom go to 0 and −(18000 − 100) = −17900.
  EXPECT_EQ(tree->OffsetY(), -100 - kRow);
  tree->Perform(WM_VSCROLL, SB_PAGEUP, 0);
  EXPECT_EQ(tree->OffsetY(), -kRow);
  tree->Perform(WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(tree->OffsetY(), 0);
  tree->Perform(WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(tree->OffsetY(), -(1000 * kRow - 100));
}

TEST_F(TTreeInputTest, ACutTextShowsWholeInATooltip) {
  Tree->SetHintMode(hmTooltip);
  // At 90 pixels only root 0's long text is cut, so it is the only row that should get a tooltip.
  Tree->SetWidth(90);
  Tree->OnGetText = [](TBaseVirtualTree*, TVirtualNode* node, TColumnIndex, TVSTTextType, String& text) {
    text = node->Index == 0 ? String(u"A rather long text that does not fit") : String(u"short");
  };
  Pump();
  for (int row : {0, 1}) {
    THintInfo info;
    info.HintControl = Tree;
    info.CursorPos = Tree->ClientToScreen({50, row * kRow + 5});
    const LRESULT r = Tree->Perform(CM_HINTSHOW, 0, LPARAM(&info));
    if (row == 0) {
      // A result of 0 lets the hint show with the full text. The returned cursor rectangle keeps
      // the hint while the pointer stays over the cut text.
      EXPECT_EQ(r, 0);
      EXPECT_EQ(info.HintStr, u"A rather long text that does not fit");
      EXPECT_TRUE(info.CursorRect.Contains(info.CursorPos));
    } else {
      EXPECT_EQ(r, 1);  // nothing cut: no tooltip
    }
  }
}

TEST_F(TTreeInputTest, PaintsSelectionGridLinesHeaderAndExpander) {
  Tree->TreeOptions()->SetSelectionOptions({toFullRowSelect});
  Tree->TreeOptions()->SetPaintOptions(Tree->TreeOptions()->PaintOptions() + toShowHorzGridLines + toHideFocusRect);
  Tree->Colors()->SetFocusedSelectionColor(TColor(0x0000FF));  // red (TColor is blue-green-red)
  Tree->Colors()->SetGridLineColor(TColor(0x00FF00));
  Tree->Colors()->SetTreeLineColor(TColor(0xFF0000));  // blue
  Tree->Header()->SetOptions(Tree->Header()->Options() + hoVisible);
  Tree->Header()->Columns()->Add()->SetText(u"Caption");
  Tree->Header()->Columns()->Items(0)->SetWidth(180);
  std::vector<TColumnIndex> cells;
  Tree->OnAfterCellPaint = [&](TBaseVirtualTree*, TCanvas*, TVirtualNode*, TColumnIndex c, const TRect&) {
    cells.push_back(c);
  };
  Tree->SetFocusedNode(Root(1));
  Tree->SetSelected(Root(1), true);
  Pump();
  // The header takes the top of the 180-pixel tree, so at least nine rows paint, one cell each in
  // the single column.
  EXPECT_GE(cells.size(), 9u);  // the rows under the header, one cell each
  EXPECT_EQ(cells.front(), 0);
  const int top = Tree->Header()->Height();
  // Row 1 is selected across the full row, so x = 150 is red. Row 0 is plain window colour, and
  // its last pixel line, top + 17, is the green grid line.
  EXPECT_EQ(PixelAt(Tree, 150, top + kRow + 5), TColor32(0xFFFF0000));
  EXPECT_EQ(PixelAt(Tree, 150, top + 5), Color32(clWindow));
  EXPECT_EQ(PixelAt(Tree, 150, top + kRow - 1), TColor32(0xFF00FF00));
  EXPECT_NE(PixelAt(Tree, 150, top / 2), Color32(clWindow));  // the header strip
  // The dotted line joining the roots, on even content pixels.
  const int lineX = 4 + kRow / 2;
  // Content y = 54 is even, so the dot shows; 55 is a gap; 56 is even again.
  EXPECT_EQ(PixelAt(Tree, lineX, top + 3 * kRow), TColor32(0xFF0000FF));
  EXPECT_EQ(PixelAt(Tree, lineX, top + 3 * kRow + 1), Color32(clWindow));
  EXPECT_EQ(PixelAt(Tree, lineX, top + 3 * kRow + 2), TColor32(0xFF0000FF));
  // Root 2's expander: a framed box with a plus in the first indent.
  const int cx = 4 + kRow / 2, cy = top + 2 * kRow + kRow / 2;
  // The centre and the pixel two above it are both text colour while the vertical bar of the plus
  // is drawn. After expanding, only the horizontal bar of the minus remains, so the upper pixel
  // turns to window colour.
  EXPECT_EQ(PixelAt(Tree, cx, cy), Color32(clWindowText));
  EXPECT_EQ(PixelAt(Tree, cx, cy - 2), Color32(clWindowText));
  Tree->SetExpanded(Root(2), true);
  Pump();
  EXPECT_EQ(PixelAt(Tree, cx, cy), Color32(clWindowText));
  EXPECT_EQ(PixelAt(Tree, cx, cy - 2), Color32(clWindow));  // minus now
}

TEST_F(TTreeInputTest, ADrawTreeLeavesTheContentToOnDrawNode) {
  auto* draw = new TVirtualDrawTree(Form);
  draw->SetParent(Form);
  draw->SetBorderStyle(bsNone);
  // The tree is three rows tall, with columns of 100 and 50 pixels.
  draw->SetBounds(210, 0, 150, 3 * kRow);
  draw->Header()->Columns()->Add()->SetWidth(100);
  draw->Header()->Columns()->Add()->SetWidth(50);
  draw->SetRootNodeCount(5);
  std::vector<std::pair<uint32_t, TColumnIndex>> drawn;
  draw->OnDrawNode = [&](TBaseVirtualTree*, const TVTPaintInfo& info) {
    drawn.push_back({info.Node->Index, info.Column});
    // Column 1 is filled red and column 0 green, so the pixels at x = 120 and x = 60 show which
    // column's handler drew where.
    info.Canvas->Brush()->SetColor(info.Column == 1 ? TColor(0x0000FF) : TColor(0x00FF00));
    info.Canvas->FillRect(info.ContentRect);
  };
  draw->OnGetNodeWidth = [](TBaseVirtualTree*, TCanvas*, TVirtualNode*, TColumnIndex, int& width) { width = 30; };
  Pump();
  // Three rows show, two cells each; the rest of the tree is never asked.
  EXPECT_EQ(drawn, (std::vector<std::pair<uint32_t, TColumnIndex>>{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}}));
  // The handler was asked for each cell row by row, left to right.
  EXPECT_EQ(PixelAt(draw, 120, 5), TColor32(0xFFFF0000));
  EXPECT_EQ(PixelAt(draw, 60, 5), TColor32(0xFF00FF00));
  // The content starts after the root's indent; its width comes from OnGetNodeWidth.
  const TRect text = draw->GetDisplayRect(draw->GetFirst(), 0, true);
  // Left = 4 + 18 = 22, after the root's indent. Width = 30 from OnGetNodeWidth plus 4 on each
  // side, which is 38.
  EXPECT_EQ(text.Left, 4 + 18);
  EXPECT_EQ(text.Width(), 30 + 2 * 4);
}

TEST_F(TTreeInputTest, TheAutoSizeColumnTakesTheRestOfTheWidth) {
  Tree->Header()->SetOptions(Tree->Header()->Options() + hoVisible + hoAutoResize);
  Tree->Header()->Columns()->Add()->SetWidth(80);
  Tree->Header()->Columns()->Add();
  Tree->Header()->SetAutoSizeIndex(1);
  // With three rows no vertical bar appears, so the full 200 pixels are shared: 200 − 80 = 120 for
  // the auto-size column, and 300 − 80 = 220 after the resize.
  Tree->SetRootNodeCount(3);  // no vertical bar
  Pump();
  EXPECT_EQ(Tree->Header()->Columns()->Items(1)->Width(), 120);
  Tree->SetWidth(300);
  Pump();
  EXPECT_EQ(Tree->Header()->Columns()->Items(1)->Width(), 220);
  // The main column carries the indentation and the button.
  Tree->Header()->SetMainColumn(1);
  const TRect text = Tree->GetDisplayRect(Tree->GetFirst(), 1, true);
  // Once the main column is 1, its text starts after column 0's 80 pixels plus margin and indent:
  // 80 + 4 + 18 = 102. Column 0 then keeps only the 4-pixel margin.
  EXPECT_EQ(text.Left, 80 + 4 + kRow);
  EXPECT_EQ(Tree->GetDisplayRect(Tree->GetFirst(), 0, true).Left, 4);
}

TEST_F(TTreeInputTest, DraggingAHeaderDividerResizesTheColumn) {
  Tree->Header()->SetOptions(Tree->Header()->Options() + hoVisible);
  Tree->Header()->Columns()->Add()->SetWidth(80);
  Tree->Header()->Columns()->Add()->SetWidth(60);
  Pump();
  // x = 80 is the divider between the two columns in the header strip. Dragging it 30 pixels right
  // makes column 0 110 wide, and the range becomes 110 + 60 = 170.
  MoveTo(Tree, 80, 5);
  Headless().Press();
  MoveTo(Tree, 110, 5);
  Headless().Release();
  Pump();
  EXPECT_EQ(Tree->Header()->Columns()->Items(0)->Width(), 110);
  EXPECT_EQ(Tree->RangeX(), 170);
}

TEST_F(TTreeInputTest, HandlersMayFreeTheFormOrTheTree) {
  enum TWhat { NodeClick, Click, FocusChange, Checked, KeyDown, Change };
  for (TWhat what : {NodeClick, Click, FocusChange, Checked, KeyDown, Change}) {
    // Each pass builds its own form and tree; the member is reassigned so that TearDown deletes
    // the last form if it still lives.
    Form = NewForm(0, 0, 300, 300);
    Tree = new TVirtualStringTree(Form);
    Tree->SetParent(Form);
    Tree->SetBounds(0, 0, 200, 200);
    Tree->TreeOptions()->SetMiscOptions(Tree->TreeOptions()->MiscOptions() + toCheckSupport);
    Tree->OnInitNode = [](TBaseVirtualTree* t, TVirtualNode*, TVirtualNode* n, TVirtualNodeInitStates&) {
      t->SetCheckType(n, ctCheckBox);
    };
    Tree->SetRootNodeCount(10);
    TForm* form = Form;
    // The lambda captures the form by value, because the Form member changes in the next pass. It
    // accepts any handler signature, so one lambda fits all five events.
    auto kill = [form](auto&&...) { delete form; };
    switch (what) {
      case NodeClick:
        Tree->OnNodeClick = kill;
        break;
      case Click:
        // Only this handler frees the tree instead of the form, so the form outlives the event and
        // is deleted explicitly after the check.
        Tree->OnClick = [this](TObject*) { delete Tree; };
        break;
      case FocusChange:
        Tree->OnFocusChanged = kill;
        break;
      case Checked:
        Tree->OnChecked = kill;
        break;
      case KeyDown:
        Tree->OnKeyDown = kill;
        break;
      case Change:
        Tree->OnChange = kill;
        break;
    }
    Form->Show();
    Tree->SetFocus();
    Pump();
    if (what == KeyDown || what == Checked) {
      // Space on the focused first node toggles its check box, which fires OnChecked. Down moves
      // the focus, which fires OnKeyDown. The other cases use a click in the rows.
      Tree->SetFocusedNode(Tree->GetFirst());
      Headless().KeyPress(what == Checked ? VK_SPACE : VK_DOWN);
    } else {
      Headless().AdvanceClock(1000);
      ClickAt(Tree, 60, 30);
    }
    Pump();
    // Input must finish without touching the freed objects. Only in the Click case is the form
    // still alive afterwards.
    EXPECT_EQ(IsLiveObject(form), what == Click) << int(what);
    if (what == Click) delete form;
  }
}

}  // namespace
}  // namespace qx::test
