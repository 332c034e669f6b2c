// TBaseVirtualTree's node store: the height index against a plain walk after
// random hiding, folding, deleting and inserting; lazy initialisation; walks;
// typed node data; deleting focused and selected nodes; check marks; and
// streaming of the header, columns, options and colours.
#include <random>

#include "VclTestSupport.h"
#include "platform/vcl/ObjectText.h"
#include "platform/vcl/VirtualTrees.h"

namespace qx::test {
namespace {

struct TVirtualTreeTest : TVclTest {
  TForm* Form = nullptr;
  TVirtualStringTree* Tree = nullptr;
  void SetUp() override {
    TVclTest::SetUp();
    // The form is never shown, so these tests exercise the node store without painting. Deleting
    // the form in TearDown also frees the tree it owns.
    Form = NewForm(0, 0, 300, 300);
    Tree = new TVirtualStringTree(Form);
    Tree->SetParent(Form);
  }
  void TearDown() override {
    delete Form;
    TVclTest::TearDown();
  }
  // Every node in tree order.
  std::vector<TVirtualNode*> AllNodes() const {
    // GetNext walks every node in tree order, hidden and folded ones included, as Walks shows for
    // b and c1.
    std::vector<TVirtualNode*> all;
    for (TVirtualNode* n = Tree->GetFirst(); n; n = Tree->GetNext(n)) all.push_back(n);
    return all;
  }
  // The rows as a plain walk sees them: node and content top.
  void Rows(TVirtualNode* parent, int64_t& y, std::vector<std::pair<TVirtualNode*, int64_t>>& rows) const {
    // A hidden node is skipped together with its subtree, and only expanded nodes are descended
    // into, with tops summed from node heights. For example, two 18-pixel roots, the first
    // expanded with one child, give tops 0, 18 and 36.
    for (TVirtualNode* c = Tree->GetFirstChild(parent); c; c = Tree->GetNextSibling(c)) {
      if (!Tree->IsVisible(c)) continue;
      rows.push_back({c, y});
      y += Tree->NodeHeight(c);
      if (Tree->Expanded(c)) Rows(c, y, rows);
    }
  }
  // The index answers what the plain walk finds, for every row and every pixel.
  void ExpectIndexMatchesWalk() const {
    // Every pixel of every row is looked up, not just row tops, so an index off by one inside a
    // row fails. One past the content end and −1 must both find nothing.
    std::vector<std::pair<TVirtualNode*, int64_t>> rows;
    int64_t y = 0;
    Rows(nullptr, y, rows);
    ASSERT_EQ(Tree->RangeY(), y);
    ASSERT_EQ(Tree->VisibleCount(), rows.size());
    for (auto& [node, top] : rows) {
      ASSERT_EQ(Tree->NodeTop(node), top);
      for (int64_t p = top; p < top + Tree->NodeHeight(node); ++p) {
        int64_t foundTop = -1;
        ASSERT_EQ(Tree->GetNodeAtContentY(p, &foundTop), node) << "pixel " << p;
        ASSERT_EQ(foundTop, top);
      }
    }
    EXPECT_EQ(Tree->GetNodeAtContentY(y), nullptr);
    EXPECT_EQ(Tree->GetNodeAtContentY(-1), nullptr);
  }
};

TEST_F(TVirtualTreeTest, ANodeCostsAtMost64Bytes) {
  // The node itself must fit in 48 bytes and the total cost per node in 64.
  EXPECT_LE(sizeof(TVirtualNode), 48u);
  EXPECT_LE(kVirtualNodeCost, 64u);
}

TEST_F(TVirtualTreeTest, HeightIndexFollowsRandomChanges) {
  // A fixed seed makes the 300 rounds replay identically, so a failure can be reproduced.
  std::mt19937 random(7);
  Tree->SetRootNodeCount(20);
  auto pick = [&](const std::vector<TVirtualNode*>& all) { return all[random() % all.size()]; };
  for (int round = 0; round < 300; ++round) {
    std::vector<TVirtualNode*> all = AllNodes();
    // If the tree ever becomes empty, a root is added and no other step runs that round.
    if (all.empty()) {
      Tree->AddChild(nullptr);
      continue;
    }
    TVirtualNode* n = pick(all);
    switch (random() % 7) {
      case 0:
        Tree->AddChild(n);
        break;
      case 1:
        Tree->InsertNode(n, random() % 2 ? amInsertBefore : amInsertAfter);
        break;
      case 2:
        // Deleting removes the whole subtree, so it is done only while more than five nodes
        // remain, which keeps the tree from emptying quickly.
        if (all.size() > 5) Tree->DeleteNode(n);
        break;
      case 3:
        Tree->SetIsVisible(n, !Tree->IsVisible(n));
        break;
      case 4:
        Tree->SetExpanded(n, !Tree->Expanded(n));
        break;
      case 5:
        // Heights are drawn from 1 to 40 pixels, so the index must handle rows of unequal height.
        Tree->SetNodeHeight(n, 1 + int(random() % 40));
        break;
      case 6:
        Tree->InsertNode(n, amAddChildFirst);
        break;
    }
    // The full check runs every tenth round, and once more after the last round.
    if (round % 10 == 0) ExpectIndexMatchesWalk();
  }
  ExpectIndexMatchesWalk();
  EXPECT_EQ(Tree->TotalCount(), AllNodes().size());
}

TEST_F(TVirtualTreeTest, SettersRefuseNonsense) {
  Tree->SetRootNodeCount(3);
  TVirtualNode* n = Tree->GetFirst();
  for (int bad : {0, -5, 70000}) {
    // Each bad value (zero, negative, too large) must be refused. The defaults checked below then
    // show that none of them was taken.
    Tree->SetNodeHeight(n, bad);
    Tree->SetDefaultNodeHeight(bad);
    Tree->Header()->SetHeight(bad);
  }
  EXPECT_EQ(Tree->NodeHeight(n), 18);
  EXPECT_EQ(Tree->DefaultNodeHeight(), 18);
  EXPECT_EQ(Tree->Header()->Height(), 19);
  Tree->SetNodeDataSize(-1);
  EXPECT_EQ(Tree->NodeDataSize(), 0);
  // Columns as wide as a hostile form file asks stay within the coordinate limit.
  for (int i = 0; i < 10; ++i) {
    TVirtualTreeColumn* c = Tree->Header()->Columns()->Add();
    c->SetMaxWidth(INT_MAX);
    c->SetWidth(INT_MAX);
    // Raising MaxWidth to INT_MAX does not lift the coordinate limit: each width is clamped to
    // kMaxControlCoord. The range and later column lefts stop at that limit too.
    EXPECT_EQ(c->Width(), kMaxControlCoord);
  }
  EXPECT_EQ(Tree->RangeX(), kMaxControlCoord);
  EXPECT_EQ(Tree->ColumnRect(9).Left, kMaxControlCoord);
  EXPECT_EQ(Tree->ColumnAt(INT_MAX), 7);  // the sums run in 64 bits
  // A negative x falls before every column.
  EXPECT_EQ(Tree->ColumnAt(-1), NoColumn);
  Tree->Header()->Columns()->Clear();
  // The layout of node data cannot change under existing nodes.
  EXPECT_THROW(Tree->SetNodeDataSize(8), EInvalidOperation);
  // Queries on an empty tree find nothing.
  Tree->Clear();
  // Clear empties the tree, and each query then gets null, −1 or false; null arguments give the
  // same answers.
  EXPECT_EQ(Tree->GetFirst(), nullptr);
  EXPECT_EQ(Tree->GetFirstVisible(), nullptr);
  EXPECT_EQ(Tree->GetLastVisible(), nullptr);
  EXPECT_EQ(Tree->GetNodeAtContentY(0), nullptr);
  EXPECT_EQ(Tree->GetNodeAt(5, 5), nullptr);
  EXPECT_EQ(Tree->NodeTop(nullptr), -1);
  EXPECT_EQ(Tree->GetNext(nullptr), nullptr);
  EXPECT_FALSE(Tree->ScrollIntoView(nullptr, false));
}

TEST_F(TVirtualTreeTest, NodesAreInitialisedWhenTheyFirstShow) {
  int inits = 0;
  Tree->OnInitNode = [&](TBaseVirtualTree*, TVirtualNode*, TVirtualNode* node, TVirtualNodeInitStates& states) {
    ++inits;
    if (node->Index == 1) states += ivsHasChildren;
  };
  uint32_t asked = 0;
  Tree->OnInitChildren = [&](TBaseVirtualTree*, TVirtualNode*, uint32_t& count) {
    ++asked;
    count = 4;
  };
  // The height 10 * 18 + 4 holds ten full rows plus a few pixels of an eleventh.
  Tree->SetBounds(0, 0, 200, 10 * 18 + 4);
  Tree->SetRootNodeCount(100000);
  // Setting 100000 roots initialises none of them; initialisation waits for the first paint.
  EXPECT_EQ(inits, 0);
  Form->Show();
  Pump();
  // Ten rows show (and the one cut at the bottom edge): only they are asked.
  EXPECT_GE(inits, 10);
  EXPECT_LE(inits, 12);
  // No node is expanded, so no child count has been asked for yet.
  EXPECT_EQ(asked, 0u);
  // Looking for selected nodes asks for no children either.
  Tree->SetSelected(Tree->GetLastChild(nullptr), true);
  EXPECT_EQ(Tree->GetFirstSelected(), Tree->GetLastChild(nullptr));
  Tree->ClearSelection();
  EXPECT_EQ(asked, 0u);
  TVirtualNode* second = Tree->GetNextSibling(Tree->GetFirst());
  // Root 1 was flagged as having children during its initialisation, but it has none until it is
  // expanded. Expanding asks once and gets 4, so 100000 + 4 rows show.
  EXPECT_TRUE(Tree->HasChildren(second));
  EXPECT_EQ(Tree->ChildCount(second), 0u);
  Tree->SetExpanded(second, true);
  EXPECT_EQ(asked, 1u);
  EXPECT_EQ(Tree->ChildCount(second), 4u);
  EXPECT_EQ(Tree->VisibleCount(), 100004u);
}

TEST_F(TVirtualTreeTest, Walks) {
  // a(a1, a2(a21)), b (hidden), c(c1) collapsed
  TVirtualNode* a = Tree->AddChild(nullptr);
  // a and a2 are expanded, b is hidden and c stays folded. Full walks therefore include b and c1,
  // while visible walks give only a, a1, a2, a21 and c.
  TVirtualNode* a1 = Tree->AddChild(a);
  TVirtualNode* a2 = Tree->AddChild(a);
  TVirtualNode* a21 = Tree->AddChild(a2);
  TVirtualNode* b = Tree->AddChild(nullptr);
  TVirtualNode* c = Tree->AddChild(nullptr);
  TVirtualNode* c1 = Tree->AddChild(c);
  Tree->SetExpanded(a, true);
  Tree->SetExpanded(a2, true);
  Tree->SetIsVisible(b, false);
  EXPECT_EQ(AllNodes(), (std::vector<TVirtualNode*>{a, a1, a2, a21, b, c, c1}));
  std::vector<TVirtualNode*> back;
  for (TVirtualNode* n = Tree->GetLast(); n; n = Tree->GetPrevious(n)) back.push_back(n);
  EXPECT_EQ(back, (std::vector<TVirtualNode*>{c1, c, b, a21, a2, a1, a}));
  std::vector<TVirtualNode*> visible;
  for (TVirtualNode* n = Tree->GetFirstVisible(); n; n = Tree->GetNextVisible(n)) visible.push_back(n);
  EXPECT_EQ(visible, (std::vector<TVirtualNode*>{a, a1, a2, a21, c}));
  std::vector<TVirtualNode*> visibleBack;
  for (TVirtualNode* n = Tree->GetLastVisible(); n; n = Tree->GetPreviousVisible(n)) visibleBack.push_back(n);
  EXPECT_EQ(visibleBack, (std::vector<TVirtualNode*>{c, a21, a2, a1, a}));
  EXPECT_EQ(Tree->GetNextVisibleSibling(a), c);
  EXPECT_EQ(Tree->GetPreviousVisibleSibling(c), a);
  EXPECT_EQ(Tree->GetNextSibling(a), b);
  EXPECT_EQ(Tree->GetParent(a21), a2);
  EXPECT_EQ(Tree->GetParent(a), nullptr);
  EXPECT_EQ(Tree->GetNodeLevel(a21), 2);
  EXPECT_EQ(Tree->GetFirstChild(a2), a21);
  EXPECT_EQ(Tree->GetLastChild(a), a2);
  // c1 is not fully visible because its parent c is folded, even though c1 itself is not hidden.
  EXPECT_FALSE(Tree->FullyVisible(c1));
  EXPECT_EQ(Tree->VisibleCount(), 5u);
  EXPECT_EQ(Tree->TotalCount(), 7u);
  Tree->DeleteChildren(a2, true);
  EXPECT_FALSE(Tree->HasChildren(a2));
  // a21 went with a2's children, so clearing a's children removes a1 and a2. That leaves a, b, c
  // and c1, of which only a and c show.
  Tree->DeleteChildren(a);
  EXPECT_EQ(Tree->GetFirstChild(a), nullptr);
  EXPECT_EQ(Tree->TotalCount(), 4u);
  EXPECT_EQ(Tree->VisibleCount(), 2u);
  ExpectIndexMatchesWalk();
}

TEST_F(TVirtualTreeTest, TypedNodeDataIsMadeAndDestroyedWithTheNode) {
  struct TItem {
    String Text;
    int Value = 0;
  };
  // The data size follows the type, and each node's data is constructed as a TItem, so Value
  // starts at 0.
  Tree->SetNodeDataType<TItem>();
  EXPECT_GE(Tree->NodeDataSize(), int(sizeof(TItem)));
  TVirtualNode* n = Tree->AddChild(nullptr);
  TItem* item = Tree->GetNodeData<TItem>(n);
  ASSERT_TRUE(item);
  EXPECT_EQ(item->Value, 0);
  item->Text = u"a text long enough to live on the heap, so a leak would show";
  // Another type, the root or no node: no data.
  EXPECT_EQ(Tree->GetNodeData<int>(n), nullptr);
  EXPECT_EQ(Tree->GetNodeData<TItem>(nullptr), nullptr);
  EXPECT_EQ(Tree->GetNodeData<TItem>(Tree->RootNode()), nullptr);
  Tree->AddChild(n);
  Tree->Clear();  // the strings are destroyed (the leak check would see them)
  EXPECT_EQ(Tree->TotalCount(), 0u);

  auto* raw = new TVirtualStringTree(Form);
  // Data set by size alone is zero-filled raw bytes. A trivial type of that size can read it; a
  // type that needs construction, or one larger than the data, gets null.
  raw->SetNodeDataSize(sizeof(int64_t));
  TVirtualNode* r = raw->AddChild(nullptr);
  ASSERT_TRUE(raw->GetNodeData<int64_t>(r));
  EXPECT_EQ(*raw->GetNodeData<int64_t>(r), 0);      // zero-filled
  EXPECT_EQ(raw->GetNodeData<String>(r), nullptr);  // needs construction
  struct TBig {
    char Bytes[64];
  };
  EXPECT_EQ(raw->GetNodeData<TBig>(r), nullptr);  // larger than the data
}

TEST_F(TVirtualTreeTest, DeletingForgetsFocusSelectionAndCallsOnFreeNode) {
  Tree->TreeOptions()->SetSelectionOptions({toMultiSelect});
  std::vector<uint32_t> freed;
  Tree->OnFreeNode = [&](TBaseVirtualTree* t, TVirtualNode* node) {
    freed.push_back(node->Index);
    // The subtree is still whole while its nodes are handed out.
    for (TVirtualNode* c = t->GetFirstChild(node); c; c = t->GetNextSibling(c)) EXPECT_EQ(c->Parent, node);
    // While nodes go the tree takes no new ones.
    EXPECT_EQ(t->AddChild(node), nullptr);
    // Both calls to AddChild, under the freed node and at the top level, must return null while
    // nodes are being freed.
    EXPECT_EQ(t->AddChild(nullptr), nullptr);
  };
  Tree->SetRootNodeCount(5);
  TVirtualNode* third = Tree->GetFirst();
  third = Tree->GetNextSibling(Tree->GetNextSibling(third));
  TVirtualNode* child = Tree->AddChild(third);
  // The child was added but never shown, so it is initialised here explicitly; only then does its
  // deletion go through OnFreeNode.
  Tree->InitNode(third);
  Tree->InitNode(child);
  Tree->SetSelected(child, true);
  Tree->SetSelected(Tree->GetFirst(), true);
  Tree->SetFocusedNode(child);
  EXPECT_EQ(Tree->SelectedCount(), 2u);
  Tree->DeleteNode(third);
  EXPECT_EQ(Tree->FocusedNode(), nullptr);
  EXPECT_EQ(Tree->SelectedCount(), 1u);
  // Children first; only initialised nodes are handed to OnFreeNode.
  EXPECT_EQ(freed, (std::vector<uint32_t>{0, 2}));
  // The child (index 0) was freed before its parent (index 2). The remaining roots are renumbered
  // 0..3 so indexes stay contiguous.
  EXPECT_EQ(Tree->RootNodeCount(), 4u);
  std::vector<uint32_t> indexes;
  for (TVirtualNode* n = Tree->GetFirst(); n; n = Tree->GetNextSibling(n)) indexes.push_back(n->Index);
  EXPECT_EQ(indexes, (std::vector<uint32_t>{0, 1, 2, 3}));
  // A selected parent and one of its selected children go together.
  TVirtualNode* last = Tree->GetLastChild(nullptr);
  // Root 0 is still selected from before, so the deletion removes two roots, root 0 and the last
  // root with its child: 4 − 2 = 2.
  TVirtualNode* lastChild = Tree->AddChild(last);
  Tree->SetSelected(last, true);
  Tree->SetSelected(lastChild, true);
  Tree->DeleteSelectedNodes();
  EXPECT_EQ(Tree->SelectedCount(), 0u);
  EXPECT_EQ(Tree->RootNodeCount(), 2u);  // the first root was selected too
  // Lowering the root count removes the roots beyond it, and their subtrees with them.
  Tree->SetRootNodeCount(1);
  EXPECT_EQ(Tree->TotalCount(), 1u);
  ExpectIndexMatchesWalk();
}

TEST_F(TVirtualTreeTest, CheckMarks) {
  Tree->TreeOptions()->SetMiscOptions(Tree->TreeOptions()->MiscOptions() + toCheckSupport);
  Tree->SetRootNodeCount(3);
  TVirtualNode* a = Tree->GetFirst();
  TVirtualNode* b = Tree->GetNextSibling(a);
  TVirtualNode* c = Tree->GetNextSibling(b);
  // Radio buttons among siblings allow only one checked: checking b unchecks a.
  for (TVirtualNode* n : {a, b, c}) Tree->SetCheckType(n, ctRadioButton);
  std::vector<TVirtualNode*> checked;
  Tree->OnChecked = [&](TBaseVirtualTree*, TVirtualNode* n) { checked.push_back(n); };
  bool refuse = false;
  // While refuse is set, OnChecking vetoes the change, so c stays unchecked and OnChecked never
  // hears of it.
  Tree->OnChecking = [&](TBaseVirtualTree*, TVirtualNode*, TCheckState&, bool& allowed) { allowed = !refuse; };
  Tree->SetCheckState(a, csCheckedNormal);
  Tree->SetCheckState(b, csCheckedNormal);
  EXPECT_EQ(Tree->CheckState(a), csUncheckedNormal);  // radio buttons: one of the siblings
  EXPECT_TRUE(Tree->Checked(b));
  refuse = true;
  Tree->SetCheckState(c, csCheckedNormal);
  EXPECT_FALSE(Tree->Checked(c));
  EXPECT_EQ(checked, (std::vector<TVirtualNode*>{a, b}));
}

TEST_F(TVirtualTreeTest, TriStateBoxesTrackTheirChildren) {
  TVirtualNode* top = Tree->AddChild(nullptr);
  TVirtualNode* mid = Tree->AddChild(top);
  TVirtualNode* a = Tree->AddChild(mid);
  TVirtualNode* b = Tree->AddChild(mid);
  for (TVirtualNode* n : {top, mid, a, b}) Tree->SetCheckType(n, ctTriStateCheckBox);
  // Tracking is on by default here. One checked child of two makes mid mixed, and the mixed state
  // rises to top. Checking the second child makes both checked, and unchecking top pushes the
  // state down to every descendant.
  Tree->SetCheckState(a, csCheckedNormal);
  EXPECT_EQ(Tree->CheckState(mid), csMixedNormal);
  EXPECT_EQ(Tree->CheckState(top), csMixedNormal);
  Tree->SetCheckState(b, csCheckedNormal);
  EXPECT_EQ(Tree->CheckState(mid), csCheckedNormal);
  EXPECT_EQ(Tree->CheckState(top), csCheckedNormal);
  Tree->SetCheckState(top, csUncheckedNormal);
  for (TVirtualNode* n : {mid, a, b}) EXPECT_EQ(Tree->CheckState(n), csUncheckedNormal);
  // Without tracking each box keeps to itself.
  Tree->TreeOptions()->SetAutoOptions(Tree->TreeOptions()->AutoOptions() - toAutoTristateTracking);
  // With toAutoTristateTracking removed, checking a leaves mid as it was.
  Tree->SetCheckState(a, csCheckedNormal);
  EXPECT_EQ(Tree->CheckState(mid), csUncheckedNormal);
}

TEST_F(TVirtualTreeTest, HeaderColumnsOptionsAndColoursRoundTrip) {
  Form->SetName(u"TreeForm");
  Tree->SetName(u"Tree1");
  Tree->SetDefaultNodeHeight(23);
  Tree->SetRootNodeCount(7);
  Tree->SetBorderStyle(bsNone);
  Tree->SetHintMode(hmTooltip);
  Tree->Header()->SetOptions(Tree->Header()->Options() + hoVisible + hoAutoResize);
  Tree->Header()->SetAutoSizeIndex(1);
  Tree->Header()->SetHeight(25);
  for (const char16_t* text : {u"NO.", u"ImageID", u"Preview"}) Tree->Header()->Columns()->Add()->SetText(text);
  Tree->Header()->Columns()->Items(0)->SetWidth(40);
  // Moving column 2 to position 0 changes only the display order, to {2, 0, 1}; the column indexes
  // stay the same, so Items(0) still holds the 40-pixel column.
  Tree->Header()->Columns()->Items(2)->SetPosition(0);
  Tree->TreeOptions()->SetSelectionOptions({toFullRowSelect, toMultiSelect});
  Tree->TreeOptions()->SetPaintOptions({toShowHorzGridLines, toHideFocusRect});
  Tree->TreeOptions()->SetMiscOptions(Tree->TreeOptions()->MiscOptions() + toCheckSupport);
  Tree->Colors()->SetGridLineColor(TColor(15987699));
  Tree->Colors()->SetSelectionTextColor(clBlack);
  const String text = ComponentToObjectText(Form);
  EXPECT_NE(text.find(u"PaintOptions = [toHideFocusRect, toShowHorzGridLines]"), String::npos);
  EXPECT_NE(text.find(u"Columns = <"), String::npos);
  auto back = std::make_unique<TForm>(nullptr);
  ObjectTextToComponent(text, back.get());
  // Streaming the read-back form must give the same text, so nothing is lost or reordered in the
  // round trip.
  EXPECT_EQ(ComponentToObjectText(back.get()), text);
  auto* tree = dynamic_cast<TVirtualStringTree*>(back->FindComponent(u"Tree1"));
  ASSERT_TRUE(tree);
  EXPECT_EQ(tree->RootNodeCount(), 7u);
  EXPECT_EQ(tree->DefaultNodeHeight(), 23);
  EXPECT_EQ(tree->Header()->Columns()->Count(), 3);
  EXPECT_EQ(tree->Header()->Columns()->DisplayOrder(false), (std::vector<TColumnIndex>{2, 0, 1}));
  EXPECT_EQ(tree->Header()->Columns()->Items(0)->Width(), 40);
  EXPECT_EQ(tree->Colors()->GridLineColor(), TColor(15987699));
  EXPECT_TRUE(tree->TreeOptions()->SelectionOptions().Contains(toMultiSelect));
}

TEST_F(TVirtualTreeTest, AStreamedNodeCountOutOfRangeIsAnError) {
  struct TCase {
    const char16_t* DataSize;
    const char16_t* Count;
    bool Reads;
  };
  const TCase cases[] = {{u"0", u"-1", false},
                         {u"0", u"2000000000", false},
                         {u"1048576", u"1000", false},  // a gigabyte of node data
                         {u"16", u"1000", true}};
  for (const TCase& c : cases) {
    // Each case is a minimal form text holding one tree, with only the data size and the root
    // count varying.
    const String text = String(u"object F: TForm\n  object T: TVirtualStringTree\n    NodeDataSize = ") + c.DataSize +
                        u"\n    RootNodeCount = " + c.Count + u"\n  end\nend\n";
    auto form = std::make_unique<TForm>(nullptr);
    // A negative count, a count of two billion, or a count whose total data would be a gigabyte
    // must raise an error while reading. 16 bytes times 1000 nodes reads without one.
    if (c.Reads)
      EXPECT_NO_THROW(ObjectTextToComponent(text, form.get())) << ToUtf8(c.Count);
    else
      EXPECT_ANY_THROW(ObjectTextToComponent(text, form.get())) << ToUtf8(c.Count);
  }
}

}  // namespace
}  // namespace qx::test
