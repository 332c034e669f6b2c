// TListBox: the LB_* messages and their answers on bad indexes, selection by
// keys, clicks and drags in the three selection modes, typed-character search,
// scrolling and scroll info, owner-drawn states, notifications and handlers
// that free the list, streaming.
#include "VclTestSupport.h"
#include "platform/vcl/ObjectText.h"

namespace qx::test {
namespace {

// Rows are 16 pixels; the client is 80 pixels high, five rows.
constexpr int kRow = 16;

// The list is owner-drawn with fixed rows, so every row is exactly kRow high; its 5 * kRow + 4
// height leaves 4 pixels of border, which the width check in the scroll test shows as 150 - 4.
// Clicks and DblClicks count the OnClick and OnDblClick calls made by the handlers set here.
struct TListBoxTest : TVclTest {
  TForm* Form = nullptr;
  TListBox* List = nullptr;
  int Clicks = 0;
  int DblClicks = 0;
  void SetUp() override {
    TVclTest::SetUp();
    Form = NewForm(0, 0, 300, 300);
    List = new TListBox(Form);
    List->SetParent(Form);
    List->SetStyle(lbOwnerDrawFixed);
    List->SetItemHeight(kRow);
    List->SetBounds(10, 10, 150, 5 * kRow + 4);
    List->OnClick = [this](TObject*) { ++Clicks; };
    List->OnDblClick = [this](TObject*) { ++DblClicks; };
    Form->Show();
    Pump();
  }
  void TearDown() override {
    delete Form;
    TVclTest::TearDown();
  }
  void Fill(int count) {
    List->Items()->BeginUpdate();
    // Two-digit names (i00, i01, ...) sort in the same order as their indexes.
    for (int i = 0; i < count; ++i) List->Items()->Add(u"i" + IntToStrPadded(i, 2));
    List->Items()->EndUpdate();
  }
  // Sends straight to the list's window, past the TStrings wrappers, to see the raw LB_* answers.
  LRESULT Msg(UINT msg, WPARAM w = 0, LPARAM l = 0) { return SendMessage(List->Handle(), msg, w, l); }
  // The modifier is held down only around the one key press.
  static void Press(UINT key, UINT modifier = 0) {
    if (modifier) Headless().KeyDown(modifier);
    Headless().KeyPress(key);
    if (modifier) Headless().KeyUp(modifier);
  }
  // A single click on a row (time passes first, so it is never a double click).
  void ClickRow(int row, UINT modifier = 0) {
    Headless().AdvanceClock(1000);
    if (modifier) Headless().KeyDown(modifier);
    // x = 20 lies inside the row, and row * kRow + kRow / 2 is the row's vertical middle.
    ClickAt(List, 20, row * kRow + kRow / 2);
    if (modifier) Headless().KeyUp(modifier);
  }
  std::vector<int> SelectedItems() {
    std::vector<int> out;
    // Asks every index in turn, so the result is sorted and holds each selected item once.
    for (int i = 0; i < List->Count(); ++i)
      if (List->Selected(i)) out.push_back(i);
    return out;
  }
  SCROLLINFO Bar(int bar) {
    SCROLLINFO info{};
    // SIF_ALL asks for range, page and position at once.
    info.fMask = SIF_ALL;
    GetScrollInfo(List->Handle(), bar, &info);
    return info;
  }
};

TEST_F(TListBoxTest, IndexQueriesOnBadIndexesAnswerErrors) {
  const char16_t text[] = u"x";
  char16_t buffer[8] = {};
  RECT r{};
  struct TCase {
    UINT Msg;
    WPARAM W;
    LPARAM L;
  };
  const TCase cases[] = {
      {LB_GETCURSEL, 0, 0},       {LB_GETTEXTLEN, 0, 0},           {LB_GETTEXT, 0, LPARAM(buffer)},
      {LB_GETITEMDATA, 0, 0},     {LB_SETITEMDATA, 0, 5},          {LB_GETSEL, 0, 0},
      {LB_DELETESTRING, 0, 0},    {LB_FINDSTRING, WPARAM(-1), LPARAM(text)},
      {LB_FINDSTRINGEXACT, 3, LPARAM(text)}, {LB_GETCARETINDEX, 0, 0}, {LB_SETCURSEL, 0, 0},
      {LB_GETSELCOUNT, 0, 0},     {LB_GETITEMRECT, 1, LPARAM(&r)}, {LB_SETCARETINDEX, 0, 0},
      {LB_INSERTSTRING, 1, LPARAM(text)},
  };
  // On an empty list every message answers LB_ERR, including LB_GETCURSEL with nothing selected
  // and LB_INSERTSTRING at index 1, past the end.
  for (const TCase& c : cases) EXPECT_EQ(Msg(c.Msg, c.W, c.L), LB_ERR) << "empty list, message " << c.Msg;
  // Past the end of a list with items.
  Fill(3);
  // 3 is one past the last item; WPARAM(-2) wraps to a huge unsigned index, which the message
  // still reports as -2.
  for (UINT msg : {LB_GETTEXTLEN, LB_GETITEMDATA, LB_GETSEL, LB_DELETESTRING, LB_SETCURSEL, LB_SETTOPINDEX})
    for (WPARAM index : {WPARAM(3), WPARAM(-2), WPARAM(100000)})
      EXPECT_EQ(Msg(msg, index), LB_ERR) << "message " << msg << " index " << int(index);
  EXPECT_EQ(Msg(LB_GETCOUNT), 3);
  // A refused index leaves the selection alone.
  List->SetItemIndex(1);
  // 7 is past the three items, so the call is ignored instead of clearing the selection.
  List->SetItemIndex(7);
  EXPECT_EQ(List->ItemIndex(), 1);

  List->Clear();
  EXPECT_EQ(List->ItemIndex(), -1);
  EXPECT_EQ(List->SelCount(), -1);  // a single-selection list has no count
  try {
    (void)List->Selected(-1);
    FAIL() << "no exception";
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), u"List index out of bounds (-1)");
  }
  EXPECT_THROW((void)List->Items()->Strings(0), EStringListError);
  EXPECT_THROW(List->Items()->Delete(0), EStringListError);
  // With the second argument true, only a point on an existing item counts; with false, the row
  // under the point is given even when no item is there.
  EXPECT_EQ(List->ItemAtPos({5, 5}, true), -1);
  EXPECT_EQ(List->ItemAtPos({5, 5}, false), 0);
}

TEST_F(TListBoxTest, ItemsGoThroughMessagesASubclassSees) {
  std::vector<UINT> seen;
  bool lie = false;
  List->SetWindowProc([&](TMessage& m) {
    // Only the LB_* range is recorded, so focus and paint traffic do not disturb the expected
    // list.
    if (m.Msg >= LB_ADDSTRING && m.Msg <= LB_ITEMFROMPOINT) seen.push_back(m.Msg);
    if (lie && m.Msg == LB_GETCOUNT) {
      m.Result = 42;
      return;
    }
    List->WndProc(m);
  });
  List->Items()->Add(u"one");
  List->Items()->Insert(0, u"zero");
  EXPECT_EQ(List->Items()->Strings(1), u"one");
  List->Items()->Delete(0);
  List->Clear();
  // Insert asks LB_GETCOUNT before LB_INSERTSTRING; Strings reads the length and then the text;
  // Delete and Clear send one message each.
  const std::vector<UINT> expected = {LB_ADDSTRING, LB_GETCOUNT, LB_INSERTSTRING, LB_GETTEXTLEN, LB_GETTEXT,
                                      LB_DELETESTRING, LB_RESETCONTENT};
  EXPECT_EQ(seen, expected);
  lie = true;
  // Count is answered by LB_GETCOUNT, so a subclass that lies about it changes what Items reports.
  EXPECT_EQ(List->Items()->Count(), 42);
  List->SetWindowProc(nullptr);

  // A link pushed on the window's procedure sees them too.
  int adds = 0;
  // The subclass has id 1 and passes every message on through DefSubclassProc, so the items are
  // still added.
  SetWindowSubclass(
      List->Handle(),
      [&adds](HWND h, UINT msg, WPARAM w, LPARAM l) {
        if (msg == LB_ADDSTRING) ++adds;
        return DefSubclassProc(h, msg, w, l);
      },
      1);
  List->Items()->Add(u"a");
  List->Items()->AddObject(u"b", List);
  EXPECT_EQ(adds, 2);
  // AddObject stores the object with the item, and Objects reads it back.
  EXPECT_EQ(List->Items()->Objects(1), List);
  RemoveWindowSubclass(List->Handle(), 1);
}

TEST_F(TListBoxTest, SortedListsInsertCaseBlindAndSortWhatTheyHold) {
  List->Items()->AddStrings({u"pear", u"Apple", u"fig"});
  List->SetItemIndex(0);  // pear
  List->SetSorted(true);
  // Turning Sorted on reorders the items already held, ignoring case.
  EXPECT_EQ(List->Items()->CommaText(), u"Apple,fig,pear");
  // The selection follows its item: pear moves from 0 to 2.
  EXPECT_EQ(List->ItemIndex(), 2);
  EXPECT_EQ(List->Items()->Add(u"banana"), 1);
  EXPECT_EQ(List->Items()->Add(u"Zucchini"), 4);
  // apple equals Apple once case is ignored and goes in after it, at 1.
  EXPECT_EQ(List->Items()->Add(u"apple"), 1);
  EXPECT_EQ(List->Items()->CommaText(), u"Apple,apple,banana,fig,pear,Zucchini");
  // The inserts before pear push it from 2 to 4, and the selection moves with it.
  EXPECT_EQ(List->ItemIndex(), 4);  // still pear
}

TEST_F(TListBoxTest, FindStringIsCaseBlindStartsAfterTheIndexAndWraps) {
  List->Items()->AddStrings({u"apple", u"Apricot", u"banana", u"Blueberry", u"apricot"});
  struct TCase {
    UINT Msg;
    int Start;
    const char16_t* Text;
    LRESULT Found;
  };
  // Each search starts after the given index and wraps: from 1, "AP" skips Apricot and finds
  // apricot at 4; from 4 it wraps to apple at 0; from 3, "b" wraps round to banana at 2. -1 and 99
  // both lead to item 0, and an empty prefix matches the first item.
  const TCase cases[] = {
      {LB_FINDSTRING, -1, u"ap", 0},       {LB_FINDSTRING, 0, u"ap", 1},    {LB_FINDSTRING, 1, u"AP", 4},
      {LB_FINDSTRING, 4, u"ap", 0},        {LB_FINDSTRING, 2, u"b", 3},     {LB_FINDSTRING, 3, u"b", 2},
      {LB_FINDSTRING, -1, u"cherry", LB_ERR}, {LB_FINDSTRING, 99, u"a", 0}, {LB_FINDSTRING, -1, u"", 0},
      {LB_FINDSTRINGEXACT, -1, u"APRICOT", 1}, {LB_FINDSTRINGEXACT, 1, u"apricot", 4},
      {LB_FINDSTRINGEXACT, -1, u"apri", LB_ERR},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(Msg(c.Msg, WPARAM(c.Start), LPARAM(c.Text)), c.Found) << "start " << c.Start << " text "
                                                                    << ToUtf8(c.Text);
  // LB_SELECTSTRING finds like LB_FINDSTRING and also selects the match.
  EXPECT_EQ(Msg(LB_SELECTSTRING, WPARAM(-1), LPARAM(u"blue")), 3);
  EXPECT_EQ(List->ItemIndex(), 3);
  EXPECT_EQ(List->Items()->IndexOf(u"BANANA"), 2);
}

TEST_F(TListBoxTest, KeysMoveTheSelectionAndScroll) {
  Fill(20);
  List->SetFocus();
  struct TCase {
    int Start;
    std::vector<UINT> Keys;
    int Index;
    int Top;
  };
  // Five rows show at a time. Page Down moves to the page's last row and then by four more, so two
  // presses give 8 with top 4. End gives 19 with top 15 = 20 - 5. Setting index 10 scrolls to top
  // 6, and Page Up moves four rows to 6. Right moves like Down: index 5 scrolls to top 1, so 6
  // needs top 2.
  const TCase cases[] = {
      {-1, {VK_DOWN}, 0, 0},
      {0, {VK_DOWN, VK_DOWN, VK_DOWN}, 3, 0},
      {3, {VK_UP}, 2, 0},
      {0, {VK_NEXT}, 4, 0},
      {0, {VK_NEXT, VK_NEXT}, 8, 4},
      {0, {VK_END}, 19, 15},
      {19, {VK_HOME}, 0, 0},
      {10, {VK_PRIOR}, 6, 6},
      {0, {VK_UP}, 0, 0},
      {19, {VK_DOWN}, 19, 15},
      {5, {VK_RIGHT}, 6, 2},
  };
  for (const TCase& c : cases) {
    // The top is reset before each case, so Top depends only on Start and the keys.
    List->SetTopIndex(0);
    List->SetItemIndex(c.Start);
    const int before = Clicks;
    for (UINT k : c.Keys) Press(k);
    EXPECT_EQ(List->ItemIndex(), c.Index) << "from " << c.Start;
    EXPECT_EQ(List->TopIndex(), c.Top) << "from " << c.Start;
    // OnClick fires only when the keys change the index; Up on 0 and Down on 19 change nothing.
    EXPECT_EQ(Clicks > before, c.Start != c.Index)
        << "from " << c.Start;
  }
}

TEST_F(TListBoxTest, ExtendedSelectionByClicksAndShiftKeys) {
  Fill(10);
  List->SetMultiSelect(true);
  struct TStep {
    int Row;
    UINT Modifier;
    std::vector<int> Selected;
  };
  // Shift extends from the anchor, the last plain click on row 1, so a shift-click on 0 after 3
  // gives {0, 1}. Ctrl-clicking row 4 twice turns it on and off again. A plain click keeps only
  // its own row.
  const TStep steps[] = {
      {1, 0, {1}},
      {3, VK_SHIFT, {1, 2, 3}},
      {0, VK_SHIFT, {0, 1}},
      {4, VK_CONTROL, {0, 1, 4}},
      {4, VK_CONTROL, {0, 1}},
      {2, 0, {2}},
  };
  for (const TStep& s : steps) {
    ClickRow(s.Row, s.Modifier);
    EXPECT_EQ(SelectedItems(), s.Selected) << "row " << s.Row;
    EXPECT_EQ(List->ItemIndex(), s.Row);
  }
  EXPECT_EQ(List->SelCount(), 1);
  Press(VK_DOWN, VK_SHIFT);
  Press(VK_DOWN, VK_SHIFT);
  EXPECT_EQ(SelectedItems(), (std::vector<int>{2, 3, 4}));
  int buffer[8] = {};
  // wParam is the buffer's size, so only two of the three selected indexes are copied: 2 and 3.
  EXPECT_EQ(Msg(LB_GETSELITEMS, 2, LPARAM(buffer)), 2);  // only as many as asked for
  EXPECT_EQ(buffer[1], 3);
  Press(VK_DOWN);
  EXPECT_EQ(SelectedItems(), (std::vector<int>{5}));
  // Ctrl moves the caret alone; Ctrl+Space toggles the item at it.
  Press(VK_DOWN, VK_CONTROL);
  Headless().KeyDown(VK_CONTROL);
  Press(VK_SPACE);
  Headless().KeyUp(VK_CONTROL);
  EXPECT_EQ(SelectedItems(), (std::vector<int>{5, 6}));
  List->SelectAll();
  EXPECT_EQ(List->SelCount(), 10);
  // With all ten selected, DeleteSelected removes every item.
  List->DeleteSelected();
  EXPECT_EQ(List->Count(), 0);
}

TEST_F(TListBoxTest, PlainMultipleSelectionTogglesOnClickAndSpace) {
  Fill(10);
  List->SetExtendedSelect(false);
  List->SetMultiSelect(true);
  ClickRow(1);
  ClickRow(3);
  EXPECT_EQ(SelectedItems(), (std::vector<int>{1, 3}));
  ClickRow(1);
  EXPECT_EQ(SelectedItems(), (std::vector<int>{3}));
  // The last click was on row 1, so the caret moves to 2 while the selection stays {3}.
  Press(VK_DOWN);  // the caret moves, the selection stays
  EXPECT_EQ(SelectedItems(), (std::vector<int>{3}));
  // Space toggles the item at the caret, 2.
  Press(VK_SPACE);
  EXPECT_EQ(SelectedItems(), (std::vector<int>{2, 3}));
  // A multiple-selection list refuses LB_SETCURSEL.
  EXPECT_EQ(Msg(LB_SETCURSEL, 1), LB_ERR);
  List->SetSelected(9, true);
  EXPECT_TRUE(List->Selected(9));
  // 10 is one past the last of ten items.
  EXPECT_THROW(List->SetSelected(10, true), EListError);
}

TEST_F(TListBoxTest, TypedCharactersSearchByPrefix) {
  List->Items()->AddStrings({u"apple", u"banana", u"Blueberry", u"cherry", u"bean"});
  List->SetFocus();
  struct TCase {
    const char16_t* Typed;
    bool Pause;  // a second passes before the characters
    int Index;
  };
  // After a pause each "b" moves to the next item starting with b, ignoring case, and wraps: 1, 2,
  // 4, then 1. Typed together, "bl" narrows to Blueberry and "BE" to bean. "x" matches nothing and
  // leaves the selection on 3.
  const TCase cases[] = {
      {u"b", true, 1}, {u"b", true, 2}, {u"b", true, 4}, {u"b", true, 1},
      {u"bl", true, 2}, {u"BE", true, 4}, {u"c", true, 3}, {u"x", true, 3},
  };
  List->SetItemIndex(0);
  for (const TCase& c : cases) {
    if (c.Pause) Headless().AdvanceClock(1500);
    Headless().Type(c.Typed);
    EXPECT_EQ(List->ItemIndex(), c.Index) << ToUtf8(c.Typed);
  }
}

TEST_F(TListBoxTest, ClicksDoubleClicksAndDragsSelect) {
  Fill(20);
  ClickRow(2);
  EXPECT_EQ(List->ItemIndex(), 2);
  EXPECT_EQ(Clicks, 1);
  ClickRow(2);  // no change, no click
  EXPECT_EQ(Clicks, 1);
  ClickAt(List, 20, 100);  // below the items of a short page: nothing
  EXPECT_EQ(List->ItemIndex(), 2);
  Headless().AdvanceClock(1000);
  const TPoint row3 = List->ClientToScreen({20, 3 * kRow + 4});
  // Row 3's middle is 3 * kRow + 4 pixels down; the double click selects it and fires OnDblClick
  // once.
  Headless().DoubleClick(row3.X, row3.Y);
  EXPECT_EQ(List->ItemIndex(), 3);
  EXPECT_EQ(DblClicks, 1);

  // A drag carries the selection and scrolls past the bottom edge.
  Headless().AdvanceClock(1000);
  MoveTo(List, 20, kRow / 2);
  Headless().Press();
  MoveTo(List, 20, 4 * kRow + 4);
  // Holding the button while moving drags the selection to the row under the pointer, 4 * kRow + 4
  // being in row 4.
  EXPECT_EQ(List->ItemIndex(), 4);
  MoveTo(List, 20, 5 * kRow + 20);
  // Moving below the 80-pixel client scrolls the list while the button stays down.
  MoveTo(List, 20, 5 * kRow + 24);
  Headless().Release();
  Pump();
  EXPECT_EQ(List->ItemIndex(), 6);
  EXPECT_EQ(List->TopIndex(), 2);
  // With top 2, y = kRow + 1 is in the second visible row, item 3.
  EXPECT_EQ(List->ItemAtPos({20, kRow + 1}, true), 3);
  // Item rectangles are in client pixels, counted from the top item: item 3 is one row below item
  // 2.
  EXPECT_EQ(List->ItemRect(3), Rect(0, kRow, List->ClientWidth(), 2 * kRow));
  // Index 20 equals Count and still gets the place after the last item, 18 rows below the top; 21
  // gets an empty rectangle.
  EXPECT_EQ(List->ItemRect(20), Rect(0, 18 * kRow, List->ClientWidth(), 19 * kRow));
  EXPECT_EQ(List->ItemRect(21), TRect());
}

TEST_F(TListBoxTest, ScrollInfoCountsItems) {
  Fill(20);
  SCROLLINFO v = Bar(SB_VERT);
  // The bar counts items, not pixels: nMax is Count - 1 = 19 and the page is the five rows that
  // show.
  EXPECT_EQ(v.nMax, 19);
  EXPECT_EQ(v.nPage, 5u);
  EXPECT_EQ(v.nPos, 0);
  struct TCase {
    int Code;
    int Pos;
    int Top;
  };
  // SB_PAGEDOWN moves four items, one less than the page; SB_BOTTOM stops at 15 = 20 - 5, and
  // SB_LINEDOWN cannot pass it.
  const TCase cases[] = {
      {SB_LINEDOWN, 0, 1}, {SB_LINEUP, 0, 0}, {SB_PAGEDOWN, 0, 4}, {SB_THUMBPOSITION, 10, 10},
      {SB_BOTTOM, 0, 15},  {SB_LINEDOWN, 0, 15}, {SB_TOP, 0, 0},
  };
  for (const TCase& c : cases) {
    Msg(WM_VSCROLL, MAKEWPARAM(c.Code, c.Pos));
    EXPECT_EQ(List->TopIndex(), c.Top) << "code " << c.Code;
    EXPECT_EQ(Bar(SB_VERT).nPos, c.Top);
  }
  // A click on the window bar's lower arrow scrolls one item.
  ClickAt(List, List->ClientWidth() + 8, List->ClientHeight() - 8);
  Pump();
  EXPECT_EQ(List->TopIndex(), 1);
  Msg(WM_VSCROLL, MAKEWPARAM(SB_TOP, 0));
  // The wheel: three items a notch.
  MoveTo(List, 20, 20);
  Headless().Wheel(-WHEEL_DELTA);
  Headless().Wheel(-WHEEL_DELTA);
  // Two notches down and one up leave 3 + 3 - 3 = 3.
  Headless().Wheel(WHEEL_DELTA);
  Pump();
  EXPECT_EQ(List->TopIndex(), 3);

  // A few items need no bar; the bar goes when the items do.
  List->Clear();
  Fill(5);
  // Five items fit the five rows, so the bar is removed and the client width goes back to the full
  // 146.
  EXPECT_FALSE(GetWindowLong(List->Handle(), GWL_STYLE) & WS_VSCROLL);
  EXPECT_EQ(List->ClientWidth(), 150 - 4);
}

TEST_F(TListBoxTest, ColumnsScrollSidewaysByColumn) {
  List->SetHeight(5 * kRow + 4 + GetSystemMetrics(SM_CYHSCROLL));  // five rows above the bar
  List->SetColumns(2);
  // Twenty-three items at five a column need five columns, so nMax is 4 and the page of two
  // columns shows ten items.
  Fill(23);  // five rows a column: five columns, two show
  // Each column is ClientWidth / 2 wide; item 7 is the third item of column 1.
  EXPECT_EQ(List->ItemRect(7), Rect(List->ClientWidth() / 2, 2 * kRow, 2 * (List->ClientWidth() / 2), 3 * kRow));
  SCROLLINFO h = Bar(SB_HORZ);
  EXPECT_EQ(h.nMax, 4);
  EXPECT_EQ(h.nPage, 2u);
  Msg(WM_HSCROLL, MAKEWPARAM(SB_LINEDOWN, 0));
  // A horizontal line step moves by a whole column, five items.
  EXPECT_EQ(List->TopIndex(), 5);
  Msg(WM_HSCROLL, MAKEWPARAM(SB_BOTTOM, 0));
  // SB_BOTTOM brings the last two columns, 3 and 4, into view, so the top is 15.
  EXPECT_EQ(List->TopIndex(), 15);
  List->SetFocus();
  List->SetItemIndex(15);
  Press(VK_LEFT);
  EXPECT_EQ(List->ItemIndex(), 10);
  Press(VK_LEFT);
  // Left moves one column, five items back, and scrolls so that column 1 comes first.
  EXPECT_EQ(List->ItemIndex(), 5);
  EXPECT_EQ(List->TopIndex(), 5);
  // The point lies in the second visible column's first row: 5 + 5 = 10.
  EXPECT_EQ(List->ItemAtPos({List->ClientWidth() / 2 + 3, 3}, true), 10);
}

TEST_F(TListBoxTest, OwnerDrawnItemsGetTheirStateAndEveryRepaintErases) {
  Fill(8);
  std::map<int, TOwnerDrawState> drawn;
  List->OnDrawItem = [&](TWinControl* control, int index, TRect rect, TOwnerDrawState state) {
    EXPECT_EQ(control, List);
    // The handler gets the same rectangle that ItemRect reports for the index.
    EXPECT_EQ(rect, List->ItemRect(index));
    drawn[index] = state;
    List->Canvas()->FillRect(rect);
  };
  int erases = 0, paints = 0;
  List->SetWindowProc([&](TMessage& m) {
    if (m.Msg == WM_ERASEBKGND) ++erases;
    if (m.Msg == WM_PAINT) ++paints;
    List->WndProc(m);
  });
  List->SetFocus();
  List->SetItemIndex(2);
  Pump();
  ASSERT_TRUE(drawn.count(2));
  EXPECT_TRUE(drawn[2].Contains(odSelected));
  EXPECT_TRUE(drawn[2].Contains(odFocused));
  EXPECT_FALSE(drawn[1].Contains(odSelected));
  EXPECT_FALSE(drawn[1].Contains(odFocused));
  // Rows 0 to 4 show, so item 5 is never drawn.
  EXPECT_TRUE(drawn.count(4) && !drawn.count(5));  // only what shows is drawn
  const std::function<void()> changes[] = {
      [&] { List->SetItemIndex(3); },  [&] { List->Items()->Add(u"more"); }, [&] { List->SetTopIndex(2); },
      [&] { Press(VK_DOWN); },         [&] { List->SetEnabled(false); },
  };
  for (const auto& change : changes) {
    erases = paints = 0;
    change();
    Pump();
    EXPECT_GT(paints, 0);
    // Every WM_PAINT comes with a WM_ERASEBKGND, so an item is never drawn over its own old
    // pixels.
    EXPECT_EQ(erases, paints);
  }
  EXPECT_TRUE(drawn[4].Contains(odDisabled));
  List->SetWindowProc(nullptr);

  // Without a handler an owner-drawn list draws the item text on the state's colours.
  List->OnDrawItem = nullptr;
  List->SetEnabled(true);
  List->SetItemIndex(0);
  List->SetTopIndex(0);
  Pump();
  // The far right of a row is background, not text: the selected item 0 shows clHighlight, item 1
  // shows clWindow.
  EXPECT_EQ(PixelAt(List, List->ClientWidth() - 3, kRow / 2), Color32(ColorToRGB(clHighlight)));
  EXPECT_EQ(PixelAt(List, List->ClientWidth() - 3, kRow + kRow / 2), Color32(ColorToRGB(clWindow)));
}

TEST_F(TListBoxTest, VariableHeightsComeFromOnMeasureItem) {
  List->OnMeasureItem = [](TWinControl*, int index, int& height) { height = index % 2 ? 30 : 10; };
  List->SetStyle(lbOwnerDrawVariable);
  Fill(10);
  // Heights alternate 10 for even and 30 for odd indexes, so item 3 starts at 10 + 30 + 10 = 50
  // and ends at 80.
  EXPECT_EQ(List->ItemRect(3), Rect(0, 50, List->ClientWidth(), 80));
  // y = 45 lies in item 2, which covers 40 to 50.
  EXPECT_EQ(List->ItemAtPos({5, 45}, true), 2);
  EXPECT_EQ(Msg(LB_GETITEMHEIGHT, 1), 30);
  List->SetFocus();
  List->SetItemIndex(0);
  Press(VK_END);
  EXPECT_EQ(List->TopIndex(), 6);  // 10 + 30 + 10 + 30 fill the 80 pixels
}

TEST_F(TListBoxTest, SizeSettersRefuseNonsense) {
  List->SetItemHeight(0);
  List->SetItemHeight(-5);
  List->SetItemHeight(TListBox::kMaxItemHeight + 1);
  EXPECT_EQ(List->ItemHeight(), kRow);
  // A height of 0 sent straight to the window is refused too.
  EXPECT_EQ(Msg(LB_SETITEMHEIGHT, 0, 0), LB_ERR);
  List->SetColumns(-1);
  EXPECT_EQ(List->Columns(), 0);
  // A column width of 0 is refused.
  EXPECT_EQ(Msg(LB_SETCOLUMNWIDTH, 0), LB_ERR);
  List->SetIntegralHeight(true);
  List->SetHeight(90);
  // With IntegralHeight the client shrinks to a whole number of rows.
  EXPECT_EQ(List->ClientHeight() % kRow, 0);
}

TEST_F(TListBoxTest, NotificationsReachTheParentAndHandlersMayFreeTheList) {
  Fill(5);
  std::vector<WORD> codes;
  auto* panel = new TPanel(Form);
  panel->SetParent(Form);
  panel->SetBounds(170, 10, 120, 200);
  List->SetParent(panel);
  List->SetBounds(0, 0, 110, 84);
  panel->SetWindowProc([&](TMessage& m) {
    // The list's notifications reach the parent as WM_COMMAND, with the code in the high word of
    // wParam; the panel keeps only those from the list.
    if (m.Msg == WM_COMMAND && HWND(HandleFromId<HWND>(uintptr_t(m.LParam))) == List->Handle())
      codes.push_back(HIWORD(m.WParam));
    panel->WndProc(m);
  });
  auto* other = new TEdit(Form);
  other->SetParent(Form);
  other->SetBounds(10, 250, 80, 21);
  List->SetFocus();
  Press(VK_DOWN);
  other->SetFocus();
  const std::vector<WORD> expected = {LBN_SETFOCUS, LBN_SELCHANGE, LBN_KILLFOCUS};
  // Focus in, the Down key's selection change, then focus out, in that order.
  EXPECT_EQ(codes, expected);
  EXPECT_EQ(Clicks, 1);
  panel->SetWindowProc(nullptr);

  // OnClick frees the list; a double click frees the whole form.
  List->SetFocus();
  // Handlers take what they need before they free the list: their own closure goes with it.
  List->OnClick = [this](TObject*) {
    TListBox* list = List;
    List = nullptr;
    delete list;
  };
  Press(VK_DOWN);
  Pump();
  // The list cleared its own pointer before deleting itself, so nothing still refers to it.
  EXPECT_EQ(List, nullptr);
  auto* second = new TListBox(Form);
  second->SetParent(Form);
  second->SetBounds(10, 120, 100, 84);
  second->Items()->AddStrings({u"a", u"b"});
  // The double click deletes the form that owns both the list and the window the click is still
  // being handled by.
  second->OnDblClick = [this](TObject*) {
    TForm* form = Form;
    Form = nullptr;
    delete form;
  };
  Pump();
  Headless().AdvanceClock(1000);
  const TPoint p = second->ClientToScreen({10, 4});
  Headless().DoubleClick(p.X, p.Y);
  Pump();
  // TearDown then deletes a null Form, which does nothing.
  EXPECT_EQ(Form, nullptr);
}

TEST_F(TListBoxTest, StreamingRoundTrips) {
  List->SetName(u"Fruit");
  List->Items()->AddStrings({u"apple", u"banana", u"cherry"});
  List->SetColumns(2);
  List->SetItemHeight(20);
  List->SetIntegralHeight(true);
  List->SetItemIndex(1);
  const String text = ComponentToObjectText(Form);
  EXPECT_NE(text.find(u"'banana'"), String::npos);
  EXPECT_NE(text.find(u"ItemIndex = 1"), String::npos);
  EXPECT_NE(text.find(u"Style = lbOwnerDrawFixed"), String::npos);
  // The copy is owned by Application but deleted here, so it does not outlive the test.
  auto* copy = new TForm(Application);
  ObjectTextToComponent(text, copy);
  auto* list = dynamic_cast<TListBox*>(copy->FindComponent(u"Fruit"));
  ASSERT_TRUE(list);
  EXPECT_EQ(list->Items()->CommaText(), u"apple,banana,cherry");
  EXPECT_EQ(list->ItemIndex(), 1);
  EXPECT_EQ(list->Columns(), 2);
  // Writing the read form gives the same text, so the round trip loses nothing.
  EXPECT_EQ(ComponentToObjectText(copy), text);
  delete copy;

  // Values no list takes are refused or kept within bounds, and the list still paints.
  const String hostile =
      u"object Hostile: TForm\n"
      u"  object Odd: TListBox\n"
      u"    Height = 2000000000\n"
      u"    Columns = 2147483647\n"
      u"    ItemHeight = 2147483647\n"
      u"    IntegralHeight = True\n"
      u"    Items.Strings = (\n"
      u"      'a'\n"
      u"      'b')\n"
      u"    ItemIndex = 99\n"
      u"  end\n"
      u"end\n";
  auto* odd = new TForm(Application);
  ObjectTextToComponent(hostile, odd);
  auto* oddList = dynamic_cast<TListBox*>(odd->FindComponent(u"Odd"));
  ASSERT_TRUE(oddList);
  // The huge item height is refused and the new list keeps its default of 16.
  EXPECT_EQ(oddList->ItemHeight(), 16);
  // 99 is past the two items, so no item is selected.
  EXPECT_EQ(oddList->ItemIndex(), -1);
  odd->Show();
  Pump();
  EXPECT_EQ(oddList->ItemAtPos({0, 1}, true), 0);  // columns one pixel wide
  delete odd;
}

}  // namespace
}  // namespace qx::test
