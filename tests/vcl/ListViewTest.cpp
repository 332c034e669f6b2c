// TListView: geometry and scroll info per view style, the header child, keys
// and clicks, the wheel, in-place editing, columns by the header, OwnerData
// lists, streaming, bad indexes, and handlers that free the view or its form.
#include "VclTestSupport.h"

#include <fstream>
#include <sstream>

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ObjectText.h"

namespace qx::test {
namespace {

struct TListViewTest : TVclTest {
  TForm* Form = nullptr;
  TListView* View = nullptr;
  std::vector<std::pair<int, bool>> Selections;  // OnSelectItem: index, selected
  int Changes = 0;
  std::vector<UINT> ParentNotes;                  // LVN_* the form window heard

  void SetUp() override {
    TVclTest::SetUp();
    Build();
  }
  void Build() {
    Selections.clear();
    ParentNotes.clear();
    Changes = 0;
    Form = NewForm(0, 0, 500, 400);
    View = new TListView(Form);
    View->SetName(u"List");
    View->SetParent(Form);
    View->SetBounds(10, 10, 300, 200);
    View->SetViewStyle(vsReport);
    const char16_t* captions[] = {u"Name", u"Size", u"Type"};
    const int widths[] = {100, 60, 80};
    for (int i = 0; i < 3; ++i) {
      TListColumn* c = View->Columns()->Add();
      c->SetCaption(captions[i]);
      c->SetWidth(widths[i]);
    }
    View->Columns()->Items(1)->SetAlignment(taRightJustify);
    for (int i = 0; i < 30; ++i) {
      TListItem* item = View->Items()->Add();
      item->SetCaption(u"Item " + IntToStr(i));
      item->SubItems()->Add(IntToStr(i * 10) + u" KB");
      item->SubItems()->Add(u"File");
    }
    View->OnSelectItem = [this](TObject*, TListItem* item, bool selected) {
      Selections.emplace_back(item->Index(), selected);
    };
    View->OnChange = [this](TObject*, TListItem*, TItemChange) { ++Changes; };
    Form->Show();
    Pump();
    SetWindowSubclass(
        Form->Handle(),
        [this](HWND h, UINT m, WPARAM w, LPARAM l) {
          if (m == WM_NOTIFY) ParentNotes.push_back(reinterpret_cast<NMHDR*>(l)->code);
          return DefSubclassProc(h, m, w, l);
        },
        UINT_PTR(this));
  }
  void TearDown() override {
    if (IsLiveObject(Form)) delete Form;
    TVclTest::TearDown();
  }
  SCROLLINFO Info(int bar) {
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    GetScrollInfo(View->Handle(), bar, &si);
    return si;
  }
  int Top() { return View->TopItem() ? View->TopItem()->Index() : -1; }
  std::vector<int> SelectedIndexes() {
    std::vector<int> out;
    for (int i = 0; i < View->Items()->Count(); ++i)
      if (View->Items()->Item(i)->Selected()) out.push_back(i);
    return out;
  }
  // Clicks the middle of item i's label, a second later than anything before.
  void ClickItem(int i, UINT modifier = 0) {
    TRect r = View->ItemRect(i, drLabel);
    Headless().AdvanceClock(1000);
    if (modifier) Headless().KeyDown(modifier);
    ClickAt(View, r.Left + 10, (r.Top + r.Bottom) / 2);
    if (modifier) Headless().KeyUp(modifier);
  }
  void Key(UINT key, UINT modifier = 0) {
    if (modifier) Headless().KeyDown(modifier);
    Headless().KeyPress(key);
    if (modifier) Headless().KeyUp(modifier);
  }
};

TEST_F(TListViewTest, ReportRowsStartBelowTheHeader) {
  HWND header = View->HeaderHandle();
  ASSERT_TRUE(IsWindow(header));
  EXPECT_EQ(GetClassName(header), u"SysHeader32");
  EXPECT_EQ(SendMessage(header, HDM_GETITEMCOUNT, 0, 0), 3);
  RECT hr;
  GetWindowRect(header, &hr);
  TRect first = View->ItemRect(0, drBounds);
  EXPECT_EQ(first.Top, hr.Height());
  EXPECT_EQ(first.Height(), View->RowHeight());
  EXPECT_EQ(first.Width(), 240);
  EXPECT_EQ(HWND(SendMessage(View->Handle(), LVM_GETHEADER, 0, 0)), header);
  RECT sub{LVIR_BOUNDS, 2, 0, 0};
  ASSERT_TRUE(SendMessage(View->Handle(), LVM_GETSUBITEMRECT, 1, LPARAM(&sub)));
  EXPECT_EQ(sub.Left, 160);
  EXPECT_EQ(sub.Right, 240);
  EXPECT_EQ(sub.Top, first.Top + View->RowHeight());
  // Without column headers the rows start at the top.
  View->SetShowColumnHeaders(false);
  EXPECT_EQ(View->HeaderHandle(), nullptr);
  EXPECT_FALSE(IsWindow(header));
  EXPECT_EQ(View->ItemRect(0, drBounds).Top, 0);
  View->SetShowColumnHeaders(true);
  EXPECT_TRUE(IsWindow(View->HeaderHandle()));
  EXPECT_EQ(View->ItemRect(0, drBounds).Top, first.Top);
}

TEST_F(TListViewTest, ATakenOverHeaderAnswersItsOwnLayout) {
  // A procedure that takes the header over (announced by WM_PARENTNOTIFY) and
  // answers a 25-pixel header with the rows 2 pixels below it.
  HWND taken = nullptr;
  SetWindowSubclass(
      View->Handle(),
      [&](HWND h, UINT m, WPARAM w, LPARAM l) {
        if (m == WM_PARENTNOTIFY && LOWORD(w) == WM_CREATE) {
          HWND child = HandleFromId<HWND>(uintptr_t(l));
          char16_t name[50] = {};
          GetClassName(child, name, 50);
          if (String(name) == u"SysHeader32") {
            taken = child;
            SetWindowSubclass(
                child,
                [](HWND hh, UINT mm, WPARAM ww, LPARAM ll) {
                  LRESULT r = DefSubclassProc(hh, mm, ww, ll);
                  if (mm == HDM_LAYOUT) {
                    auto* layout = reinterpret_cast<HDLAYOUT*>(ll);
                    layout->pwpos->cy = 25;
                    layout->prc->Top = 25 + 2;
                  }
                  return r;
                },
                1);
          }
        }
        return DefSubclassProc(h, m, w, l);
      },
      2);
  View->SetViewStyle(vsList);
  View->SetViewStyle(vsReport);
  ASSERT_TRUE(taken);
  EXPECT_EQ(View->HeaderHandle(), taken);
  RECT hr;
  GetWindowRect(taken, &hr);
  EXPECT_EQ(hr.Height(), 25);
  EXPECT_EQ(View->ItemRect(0, drBounds).Top, 27);
}

TEST_F(TListViewTest, ReportScrollInfoAndScrolling) {
  // Ten whole rows fit.
  View->SetBorderStyle(bsNone);
  RECT hr;
  GetWindowRect(View->HeaderHandle(), &hr);
  // Narrower than the columns: a horizontal bar under the rows.
  View->SetWidth(200);
  View->SetHeight(200);
  Pump();
  for (int round = 0; round < 3 && View->ClientHeight() != hr.Height() + 10 * View->RowHeight() + 5; ++round) {
    View->SetHeight(View->Height() + hr.Height() + 10 * View->RowHeight() + 5 - View->ClientHeight());
    Pump();
  }
  EXPECT_EQ(View->VisibleRowCount(), 10);
  EXPECT_EQ(SendMessage(View->Handle(), LVM_GETCOUNTPERPAGE, 0, 0), 10);
  SCROLLINFO v = Info(SB_VERT);
  EXPECT_EQ(v.nMin, 0);
  EXPECT_EQ(v.nMax, 29);
  EXPECT_EQ(v.nPage, 10u);
  EXPECT_EQ(v.nPos, 0);
  SCROLLINFO h = Info(SB_HORZ);
  EXPECT_EQ(h.nMax, 239);
  EXPECT_EQ(h.nPage, UINT(View->ClientWidth()));
  // One row of pixels is one row; LVM_SCROLL the same; the end stops at the last page.
  View->Scroll(0, View->RowHeight());
  EXPECT_EQ(Top(), 1);
  EXPECT_EQ(Info(SB_VERT).nPos, 1);
  SendMessage(View->Handle(), LVM_SCROLL, 0, 3 * View->RowHeight());
  EXPECT_EQ(Top(), 4);
  View->Scroll(0, 1000 * View->RowHeight());
  EXPECT_EQ(Top(), 20);
  EXPECT_EQ(View->ItemRect(20, drBounds).Top, hr.Height());
  SendMessage(View->Handle(), WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(Top(), 0);
  SendMessage(View->Handle(), WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(Top(), 10);
  View->Scroll(30, 0);
  EXPECT_EQ(Info(SB_HORZ).nPos, 30);
  EXPECT_EQ(View->ItemRect(10, drBounds).Left, -30);
  GetWindowRect(View->HeaderHandle(), &hr);
  RECT vr;
  GetWindowRect(View->Handle(), &vr);
  EXPECT_EQ(hr.Left - vr.Left, -30);  // the header moves with the columns
}

TEST_F(TListViewTest, ScrollInfoPerViewStyle) {
  View->SetBorderStyle(bsNone);
  struct TCase {
    TViewStyle Style;
    bool Vert;       // which bar carries the range
    int Max;         // -1: computed from the grid below
  };
  const TCase cases[] = {{vsReport, true, 29}, {vsList, false, -1}, {vsSmallIcon, true, -1}, {vsIcon, true, -1}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(int(c.Style));
    View->SetViewStyle(c.Style);
    Pump();
    SCROLLINFO on = Info(c.Vert ? SB_VERT : SB_HORZ), off = Info(c.Vert ? SB_HORZ : SB_VERT);
    if (c.Style != vsReport) {
      EXPECT_EQ(off.nMax, 0);
    }
    TRect last = View->ItemRect(29, drBounds), first = View->ItemRect(0, drBounds);
    switch (c.Style) {
      case vsReport: EXPECT_EQ(on.nMax, 29); break;
      case vsList:
        // Columns of whole rows; the page is the whole columns that fit.
        EXPECT_EQ(on.nMax, (last.Left - first.Left) / first.Width());
        EXPECT_EQ(on.nPage, UINT(std::max(1, View->ClientWidth() / first.Width())));
        EXPECT_EQ(View->VisibleRowCount(), int(on.nPage) * (View->ClientHeight() / first.Height()));
        break;
      default:
        // Pixels: the content's height against the view's.
        EXPECT_EQ(on.nMax, last.Bottom - first.Top - 1);
        EXPECT_EQ(on.nPage, UINT(View->ClientHeight()));
        break;
    }
  }
}

TEST_F(TListViewTest, ListAndIconLayouts) {
  View->SetViewStyle(vsList);
  Pump();
  TRect a = View->ItemRect(0, drBounds), b = View->ItemRect(1, drBounds);
  EXPECT_EQ(b.Left, a.Left);  // columns fill top to bottom
  EXPECT_EQ(b.Top, a.Bottom);
  // A line right scrolls one column, as the skin's bars ask for it.
  View->SetWidth(200);
  Pump();
  a = View->ItemRect(0, drBounds);
  SendMessage(View->Handle(), WM_HSCROLL, SB_LINERIGHT, 0);
  EXPECT_EQ(View->ItemRect(0, drBounds).Left, a.Left - a.Width());
  EXPECT_EQ(Info(SB_HORZ).nPos, 1);
  SendMessage(View->Handle(), WM_HSCROLL, SB_LINELEFT, 0);
  EXPECT_EQ(View->ItemRect(0, drBounds).Left, a.Left);
  View->SetViewStyle(vsIcon);
  Pump();
  a = View->ItemRect(0, drBounds);
  b = View->ItemRect(1, drBounds);
  EXPECT_EQ(b.Top, a.Top);  // rows fill left to right
  EXPECT_EQ(b.Left, a.Right);
  EXPECT_EQ(View->GetItemAt(b.Left + b.Width() / 2, View->ItemRect(1, drLabel).Top + 2), View->Items()->Item(1));
  EXPECT_EQ(View->GetItemAt(a.Left + 1, a.Bottom + 1000), nullptr);
}

TEST_F(TListViewTest, KeysMoveTheFocusAndSelection) {
  View->SetMultiSelect(true);
  struct TCase {
    const char* Name;
    int Start;                       // focused and selected at the start
    std::vector<std::pair<UINT, UINT>> Keys;  // key, modifier
    int Focus;
    std::vector<int> Selected;
  };
  const TCase cases[] = {
      {"down", 2, {{VK_DOWN, 0}}, 3, {3}},
      {"up at the top stays", 0, {{VK_UP, 0}}, 0, {0}},
      {"end", 2, {{VK_END, 0}}, 29, {29}},
      {"home", 5, {{VK_HOME, 0}}, 0, {0}},
      {"shift extends", 2, {{VK_DOWN, VK_SHIFT}, {VK_DOWN, VK_SHIFT}}, 4, {2, 3, 4}},
      {"shift back shrinks", 2, {{VK_DOWN, VK_SHIFT}, {VK_DOWN, VK_SHIFT}, {VK_UP, VK_SHIFT}}, 3, {2, 3}},
      {"ctrl moves only the focus", 2, {{VK_DOWN, VK_CONTROL}, {VK_DOWN, VK_CONTROL}}, 4, {2}},
      {"ctrl space adds", 2, {{VK_DOWN, VK_CONTROL}, {VK_SPACE, VK_CONTROL}}, 3, {2, 3}},
      {"page down", 0, {{VK_NEXT, 0}}, -2, {}},
      {"ctrl a", 1, {{'A', VK_CONTROL}}, 1, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    View->SetItemIndex(c.Start);
    View->SetItemFocused(View->Items()->Item(c.Start));
    View->Scroll(0, -10000);
    for (auto [key, mod] : c.Keys) Key(key, mod);
    int focus = View->ItemFocused() ? View->ItemFocused()->Index() : -1;
    if (c.Focus == -2) {
      EXPECT_EQ(focus, View->VisibleRowCount() - 1);
    } else {
      EXPECT_EQ(focus, c.Focus);
    }
    if (c.Keys[0].first == 'A') {
      EXPECT_EQ(View->SelCount(), 30);
    } else if (c.Focus != -2) {
      EXPECT_EQ(SelectedIndexes(), c.Selected);
    }
  }
  // The focused item is scrolled into view.
  Key(VK_END);
  EXPECT_EQ(Top(), 30 - View->VisibleRowCount());
}

TEST_F(TListViewTest, ClicksSelect) {
  View->SetMultiSelect(true);
  ClickItem(3);
  EXPECT_EQ(SelectedIndexes(), (std::vector<int>{3}));
  EXPECT_EQ(View->Selected(), View->Items()->Item(3));
  EXPECT_EQ(Selections, (std::vector<std::pair<int, bool>>{{3, true}}));
  ClickItem(5, VK_CONTROL);
  EXPECT_EQ(SelectedIndexes(), (std::vector<int>{3, 5}));
  ClickItem(3, VK_CONTROL);
  EXPECT_EQ(SelectedIndexes(), (std::vector<int>{5}));
  ClickItem(8, VK_SHIFT);  // from the last Ctrl+click
  EXPECT_EQ(SelectedIndexes(), (std::vector<int>{3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(View->ItemFocused(), View->Items()->Item(8));
  ClickItem(1);
  EXPECT_EQ(SelectedIndexes(), (std::vector<int>{1}));
  // Right of the caption in report view without RowSelect is empty space.
  TRect r = View->ItemRect(1, drBounds);
  Headless().AdvanceClock(1000);
  ClickAt(View, r.Left + 230, r.Top + 3);
  EXPECT_TRUE(SelectedIndexes().empty());
  View->SetRowSelect(true);
  Headless().AdvanceClock(1000);
  ClickAt(View, r.Left + 230, r.Top + 3);
  EXPECT_EQ(SelectedIndexes(), (std::vector<int>{1}));
  // The parent heard every state change.
  EXPECT_GT(std::count(ParentNotes.begin(), ParentNotes.end(), LVN_ITEMCHANGED), 8);
  EXPECT_GT(Changes, 8);
}

TEST_F(TListViewTest, SingleSelectionKeepsOneItem) {
  ClickItem(2);
  ClickItem(4, VK_CONTROL);
  ClickItem(6, VK_SHIFT);
  EXPECT_EQ(SelectedIndexes(), (std::vector<int>{6}));
  View->Items()->Item(1)->SetSelected(true);
  EXPECT_EQ(SelectedIndexes(), (std::vector<int>{1}));
}

TEST_F(TListViewTest, ItemChangingVetoes) {
  View->OnChanging = [](TObject*, TListItem* item, TItemChange, bool& allow) { allow = item->Index() != 4; };
  ClickItem(3);
  ClickItem(4);
  EXPECT_EQ(View->ItemIndex(), -1);  // 3 let go; 4 was refused
  EXPECT_FALSE(View->Items()->Item(4)->Selected());
}

TEST_F(TListViewTest, WheelScrollsThreeRowsANotch) {
  TRect r = View->ItemRect(0, drBounds);
  MoveTo(View, r.Left + 5, r.Top + 5);
  Headless().Wheel(-120);
  EXPECT_EQ(Top(), 3);
  Headless().Wheel(120);
  EXPECT_EQ(Top(), 0);
}

TEST_F(TListViewTest, InPlaceEditing) {
  String edited;
  View->OnEdited = [&](TObject*, TListItem*, String& s) { edited = s; };
  struct TCase {
    const char* Name;
    UINT EndKey;
    bool ReadOnly;
    String Caption;
  };
  const TCase cases[] = {
      {"enter takes the text", VK_RETURN, false, u"renamed"},
      {"escape keeps the caption", VK_ESCAPE, false, u"Item 2"},
      {"read-only lists do not edit", VK_RETURN, true, u"Item 2"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    View->Items()->Item(2)->SetCaption(u"Item 2");
    View->SetReadOnly(c.ReadOnly);
    ClickItem(2);
    Key(VK_F2);
    EXPECT_EQ(View->IsEditing(), !c.ReadOnly);
    if (View->IsEditing()) {
      EXPECT_TRUE(View->Editor()->Focused());
      EXPECT_EQ(View->Editor()->Text(), u"Item 2");
      Headless().Type(u"renamed");
      Key(c.EndKey);
      EXPECT_FALSE(View->IsEditing());
      EXPECT_FALSE(View->Editor()->Visible());
      EXPECT_TRUE(View->Focused());
    }
    EXPECT_EQ(View->Items()->Item(2)->Caption(), c.Caption);
  }
  EXPECT_EQ(edited, u"renamed");
}

TEST_F(TListViewTest, ASlowSecondClickEditsAndADoubleClickDoesNot) {
  ClickItem(4);
  ClickItem(4);  // a second later: slow
  EXPECT_FALSE(View->IsEditing());
  Headless().AdvanceClock(GetDoubleClickTime() + 10);
  Pump();
  EXPECT_TRUE(View->IsEditing());
  Key(VK_ESCAPE);
  int dbl = 0;
  View->OnDblClick = [&](TObject*) { ++dbl; };
  TRect r = View->ItemRect(4, drLabel);
  Headless().AdvanceClock(1000);
  TPoint p = View->ClientToScreen(TPoint{r.Left + 10, r.Top + 3});
  Headless().DoubleClick(p.X, p.Y);
  Headless().AdvanceClock(GetDoubleClickTime() + 10);
  Pump();
  EXPECT_EQ(dbl, 1);
  EXPECT_FALSE(View->IsEditing());
  // OnEditing may refuse.
  View->OnEditing = [](TObject*, TListItem*, bool& allow) { allow = false; };
  EXPECT_FALSE(View->Items()->Item(4)->EditCaption());
}

TEST_F(TListViewTest, HeaderResizesAndReordersColumns) {
  HWND header = View->HeaderHandle();
  RECT hr;
  GetWindowRect(header, &hr);
  int y = hr.Top + hr.Height() / 2;
  View->Columns()->Items(0)->SetMaxWidth(150);
  // Divider of column 0 dragged 100 pixels right: kept at MaxWidth.
  Headless().AdvanceClock(1000);
  Headless().MoveMouse(hr.Left + 100, y);
  Headless().Press();
  Headless().MoveMouse(hr.Left + 150, y);
  Headless().MoveMouse(hr.Left + 200, y);
  Headless().Release();
  EXPECT_EQ(View->Columns()->Items(0)->Width(), 150);
  RECT r;
  SendMessage(header, HDM_GETITEMRECT, 0, LPARAM(&r));
  EXPECT_EQ(r.Right, 150);
  EXPECT_EQ(View->ItemRect(0, drBounds).Width(), 290);
  // A click on a section is a column click.
  TListColumn* clicked = nullptr;
  View->OnColumnClick = [&](TObject*, TListColumn* c) { clicked = c; };
  Headless().AdvanceClock(1000);
  Headless().Click(hr.Left + 180, y);
  EXPECT_EQ(clicked, View->Columns()->Items(1));
  // With FullDrag a section dragged to the end goes there.
  View->SetFullDrag(true);
  Headless().AdvanceClock(1000);
  Headless().MoveMouse(hr.Left + 20, y);
  Headless().Press();
  Headless().MoveMouse(hr.Left + 120, y);
  Headless().MoveMouse(hr.Left + 280, y);
  Headless().Release();
  EXPECT_EQ(View->ColumnOrder(), (std::vector<int>{1, 2, 0}));
  RECT sub{LVIR_BOUNDS, 1, 0, 0};
  SendMessage(View->Handle(), LVM_GETSUBITEMRECT, 0, LPARAM(&sub));
  EXPECT_EQ(sub.Left, 0);
}

TEST_F(TListViewTest, OwnerDataAsksOnlyForTheItemsThatShow) {
  std::set<int> asked;
  View->OnSelectItem = nullptr;
  View->SetOwnerData(true);
  View->OnData = [&](TObject*, TListItem* item) {
    asked.insert(item->Index());
    item->SetCaption(u"Row " + IntToStr(item->Index()));
    item->SubItems()->Add(u"x");
  };
  View->Items()->SetCount(100000);
  EXPECT_EQ(View->Items()->Count(), 100000);
  Pump();
  ASSERT_FALSE(asked.empty());
  EXPECT_LE(*asked.rbegin(), View->VisibleRowCount() + 1);
  EXPECT_EQ(Info(SB_VERT).nMax, 99999);
  asked.clear();
  View->Scroll(0, 50000 * View->RowHeight());
  Pump();
  EXPECT_GE(*asked.begin(), 50000);
  EXPECT_EQ(View->Items()->Item(77)->Caption(), u"Row 77");
  // Selection is kept by index.
  View->SetMultiSelect(true);
  View->SetItemIndex(50001);
  EXPECT_TRUE(View->Items()->Item(50001)->Selected());
  Key(VK_DOWN, VK_SHIFT);
  EXPECT_EQ(View->SelCount(), 2);
  View->Items()->SetCount(10);
  EXPECT_EQ(View->SelCount(), 0);
  EXPECT_EQ(View->Items()->Count(), 10);
  // The largest list in every style: positions far from the view stay in range.
  EXPECT_THROW(View->Items()->SetCount(kMaxListViewItems + 1), EInvalidArgument);
  EXPECT_THROW(View->Items()->SetCount(-1), EInvalidArgument);
  View->Items()->SetCount(kMaxListViewItems);
  for (TViewStyle style : {vsReport, vsList, vsSmallIcon, vsIcon}) {
    SCOPED_TRACE(int(style));
    View->SetViewStyle(style);
    View->Scroll(INT32_MAX, INT32_MAX);
    Pump();
    TRect far = View->ItemRect(0, drBounds);
    EXPECT_GE(far.Top, -kMaxControlCoord);
    EXPECT_GE(far.Left, -kMaxControlCoord);
    View->Scroll(INT32_MIN, INT32_MIN);
    EXPECT_EQ(View->TopItem()->Index(), 0);
    far = View->ItemRect(kMaxListViewItems - 1, drBounds);
    EXPECT_LE(far.Bottom, kMaxControlCoord + View->RowHeight() * 8);
  }
  // Nothing of an OwnerData list is streamed.
  EXPECT_EQ(ComponentToObjectText(Form).find(u"Row "), String::npos);
}

TEST_F(TListViewTest, BadIndexesAreRefused) {
  View->Items()->Clear();
  EXPECT_THROW(View->SetItemIndex(0), EListError);
  EXPECT_THROW(View->Items()->Item(0), EListError);
  EXPECT_EQ(View->ItemIndex(), -1);
  EXPECT_EQ(View->Selected(), nullptr);
  EXPECT_EQ(View->ItemRect(0, drBounds), TRect{});
  EXPECT_EQ(View->GetItemAt(20, 40), nullptr);
  RECT r{LVIR_BOUNDS, 0, 0, 0};
  EXPECT_FALSE(SendMessage(View->Handle(), LVM_GETITEMRECT, 0, LPARAM(&r)));
  EXPECT_EQ(SendMessage(View->Handle(), LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED), -1);
  Key(VK_DOWN);
  Key(VK_END);
  EXPECT_EQ(View->ItemFocused(), nullptr);
  EXPECT_THROW(View->Columns()->Items(0)->SetWidth(-3), EInvalidArgument);
  int order[] = {0, 0, 1};
  EXPECT_FALSE(SendMessage(View->Handle(), LVM_SETCOLUMNORDERARRAY, 3, LPARAM(order)));
  EXPECT_EQ(View->ColumnOrder(), (std::vector<int>{0, 1, 2}));
  View->Columns()->Items(0)->SetMinWidth(40);
  View->Columns()->Items(0)->SetWidth(10);
  EXPECT_EQ(View->Columns()->Items(0)->Width(), 40);
}

TEST_F(TListViewTest, ColumnWidths) {
  TListColumn* name = View->Columns()->Items(0);
  TListColumn* type = View->Columns()->Items(2);
  // -1 fits the texts, -2 the texts and the caption.
  type->SetCaption(u"A very long column caption");
  type->SetWidth(-1);
  const int fitted = type->Width();
  EXPECT_GT(fitted, 20);
  type->SetWidth(-2);
  EXPECT_GT(type->Width(), fitted);
  EXPECT_EQ(type->Width(), TextWidth(View->Font()->Desc(), type->Caption()) + 12);
  // Limits hold for every way in.
  name->SetMaxWidth(120);
  name->SetWidth(500);
  EXPECT_EQ(name->Width(), 120);
  name->SetMinWidth(130);
  EXPECT_EQ(name->Width(), 130);
  // An auto-sized column takes what the others leave of the view.
  name->SetMinWidth(0);
  name->SetMaxWidth(0);
  type->SetWidth(80);
  name->SetAutoSize(true);
  EXPECT_EQ(name->Width(), View->ClientWidth() - 60 - 80);
  RECT r;
  SendMessage(View->HeaderHandle(), HDM_GETITEMRECT, 0, LPARAM(&r));
  EXPECT_EQ(r.Right, name->Width());
}

TEST_F(TListViewTest, ImagesTakeTheirPlaceBeforeTheCaption) {
  auto* small = new TImageList(Form);
  auto* large = new TImageList(Form);
  large->SetWidth(32);
  large->SetHeight(32);
  View->SetSmallImages(small);
  View->SetLargeImages(large);
  TRect bounds = View->ItemRect(0, drBounds), icon = View->ItemRect(0, drIcon), label = View->ItemRect(0, drLabel);
  EXPECT_EQ(icon.Width(), 16);
  EXPECT_GE(icon.Left, bounds.Left);
  EXPECT_GE(label.Left, icon.Right);
  EXPECT_EQ(label.Right, 100);
  EXPECT_GE(View->RowHeight(), 18);
  View->SetViewStyle(vsIcon);
  icon = View->ItemRect(0, drIcon);
  label = View->ItemRect(0, drLabel);
  EXPECT_EQ(icon.Width(), 32);
  EXPECT_LE(icon.Bottom, label.Top);
  // A freed image list is let go.
  delete small;
  EXPECT_EQ(View->SmallImages(), nullptr);
  Pump();
}

TEST_F(TListViewTest, CheckBoxesToggleByClickAndSpace) {
  View->SetCheckboxes(true);
  TListItem* item = View->Items()->Item(2);
  TRect icon = View->ItemRect(2, drIcon);
  Headless().AdvanceClock(1000);
  ClickAt(View, icon.Left - 8, (icon.Top + icon.Bottom) / 2);
  EXPECT_TRUE(item->Checked());
  EXPECT_TRUE(item->Selected());
  Key(VK_SPACE);
  EXPECT_FALSE(item->Checked());
  Key(VK_SPACE);
  EXPECT_TRUE(item->Checked());
}

TEST_F(TListViewTest, ColumnsRemovedInsideAnUpdateBracketAndNoColumnsAtAll) {
  {
    TUpdateScope update(View->Columns());
    View->Columns()->Delete(2);
    View->Columns()->Delete(1);
    View->Invalidate();
    Pump();  // painted with the old order still in place
  }
  EXPECT_EQ(View->ColumnOrder(), (std::vector<int>{0}));
  View->Columns()->Clear();
  Pump();
  EXPECT_EQ(View->ItemRect(0, drBounds).Width(), View->ClientWidth());
  ClickItem(1);
  EXPECT_EQ(View->ItemIndex(), 1);
}

TEST_F(TListViewTest, ColumnsAndItemsRoundTrip) {
  View->SetRowSelect(true);
  View->SetGridLines(true);
  View->Items()->Item(0)->SetImageIndex(2);
  ASSERT_TRUE(View->EditItem(0));  // the editor is the view's own, never written
  View->EndEdit(false);
  String text = ComponentToObjectText(Form);
  EXPECT_EQ(text.find(u"Editor"), String::npos);
  EXPECT_NE(text.find(u"Columns = <"), String::npos);
  EXPECT_NE(text.find(u"Caption = 'Item 29'"), String::npos);
  auto owned = std::make_unique<TForm>(nullptr);
  ObjectTextToComponent(text, owned.get());
  EXPECT_EQ(ComponentToObjectText(owned.get()), text);
  auto* back = dynamic_cast<TListView*>(owned->FindComponent(u"List"));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->ViewStyle(), vsReport);
  EXPECT_EQ(back->Columns()->Count(), 3);
  EXPECT_EQ(back->Columns()->Items(1)->Alignment(), taRightJustify);
  EXPECT_EQ(back->Items()->Count(), 30);
  EXPECT_EQ(back->Items()->Item(7)->SubItems()->Strings(0), u"70 KB");
  EXPECT_EQ(back->Items()->Item(0)->ImageIndex(), 2);
}

TEST_F(TListViewTest, TheSampleFormStreamsBackUnchangedAndShowsEveryRow) {
  const char* tests = std::getenv("QX_TESTS_DIR");
  const std::string dir = tests && *tests ? std::string(tests) + "/../apps/forms/" : std::string("apps/forms/");
  std::ifstream in(dir + "ListView.txt", std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  std::string text = buffer.str();
  ASSERT_FALSE(text.empty());
  // The file names its own form class; read it into a TForm.
  const size_t colon = text.find(':');
  text.replace(colon + 1, text.find('\n') - colon - 1, " TForm");
  auto form = std::make_unique<TForm>(nullptr);
  ObjectTextToComponent(FromUtf8(text), form.get());
  EXPECT_EQ(ToUtf8(ComponentToObjectText(form.get())), text);
  auto* files = dynamic_cast<TListView*>(form->FindComponent(u"Files"));
  ASSERT_TRUE(files);
  form->Show();
  Pump();
  EXPECT_EQ(SendMessage(files->HeaderHandle(), HDM_GETITEMCOUNT, 0, 0), 4);
  const int last = files->Items()->Count() - 1;
  EXPECT_GT(last, 3);
  EXPECT_LE(files->ItemRect(last, drBounds).Bottom, files->ClientHeight());
  EXPECT_LE(files->ItemRect(0, drBounds).Right, files->ClientWidth());  // no horizontal scrolling needed
}

TEST_F(TListViewTest, HandlersThatFreeTheViewOrTheFormAreSurvived) {
  struct TCase {
    const char* Name;
    bool FreeForm;
    int Event;  // 0 select, 1 column click, 2 edited, 3 change
  };
  const TCase cases[] = {{"select frees form", true, 0}, {"column click frees view", false, 1},
                         {"edited frees form", true, 2},  {"change frees view", false, 3}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TObject* victim = c.FreeForm ? static_cast<TObject*>(Form) : View;
    auto freeIt = [victim] {
      if (IsLiveObject(victim)) delete victim;
    };
    switch (c.Event) {
      case 0:
        View->OnSelectItem = [freeIt](TObject*, TListItem*, bool) { freeIt(); };
        ClickItem(3);
        break;
      case 1: {
        View->OnColumnClick = [freeIt](TObject*, TListColumn*) { freeIt(); };
        RECT hr;
        GetWindowRect(View->HeaderHandle(), &hr);
        Headless().AdvanceClock(1000);
        Headless().Click(hr.Left + 20, hr.Top + 5);
        break;
      }
      case 2:
        View->OnEdited = [freeIt](TObject*, TListItem*, String&) { freeIt(); };
        View->SetItemIndex(1);
        View->SetItemFocused(View->Items()->Item(1));
        Key(VK_F2);
        Key(VK_RETURN);
        break;
      case 3:
        View->OnChange = [freeIt](TObject*, TListItem*, TItemChange) { freeIt(); };
        Key(VK_DOWN);
        Key(VK_DOWN);
        break;
    }
    Pump();
    EXPECT_FALSE(IsLiveObject(victim));
    if (IsLiveObject(Form)) {
      delete Form;
    }
    Build();
  }
}

TEST_F(TListViewTest, SelectedRowsShowTheHighlight) {
  View->SetRowSelect(true);
  View->SetItemIndex(1);
  View->SetFocus();
  Pump();
  TRect r = View->ItemRect(1, drBounds);
  EXPECT_EQ(PixelAt(View, r.Left + 200, r.Top + 1), Color32(ColorToRGB(clHighlight)));
  EXPECT_EQ(PixelAt(View, r.Left + 200, r.Bottom + 1), Color32(ColorToRGB(clWindow)));
}

}  // namespace
}  // namespace qx::test
