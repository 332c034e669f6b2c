// The header control: its sections and display order, layout and hit
// testing, and the pointer: clicks, divider resizing and dragging sections
// to a new place, with the notifications the parent hears and may refuse.
#include "WinTestSupport.h"

#include "platform/win/CommCtrlListView.h"

namespace qx::test {
namespace {

struct THeaderTest : TWinTest {
  // The parent is a popup at screen 100,100, and Drag relies on this to turn header points into
  // screen points.
  HWND Parent = nullptr;
  HWND Header = nullptr;
  std::vector<UINT> Codes;               // HDN_* in the order heard
  std::vector<NMHEADER> Notes;            // pitem is gone once the notification returns
  int LastOrder = -1;                     // pitem->iOrder of the last HDN_ENDDRAG
  std::map<UINT, LRESULT> Answers;        // answers to give per code
  std::function<void(UINT)> OnNotify;     // runs after recording

  void SetUp() override {
    TWinTest::SetUp();
    RegisterHeaderClass();
    Parent = Create(WS_POPUP | WS_VISIBLE, Bounds(100, 100, 400, 200));
    // Records every WM_NOTIFY as an NMHEADER, runs OnNotify, then returns the answer stored for
    // that code, or 0. A nonzero answer refuses the change that the code announces.
    Handle(Parent, [this](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
      if (m != WM_NOTIFY) return std::nullopt;
      auto* nm = reinterpret_cast<NMHEADER*>(l);
      Codes.push_back(nm->hdr.code);
      Notes.push_back(*nm);
      // Only iOrder is kept, read while pitem is still valid.
      if (nm->hdr.code == HDN_ENDDRAG && nm->pitem) LastOrder = nm->pitem->iOrder;
      if (OnNotify) OnNotify(nm->hdr.code);
      auto it = Answers.find(nm->hdr.code);
      return it == Answers.end() ? 0 : it->second;
    });
  }
  // The header fills 400 x 20 at the parent's top-left and has control id 7. Each call overwrites
  // Header, so loops destroy the old one first.
  HWND NewHeader(DWORD style = HDS_BUTTONS) {
    Header = CreateWindowEx(0, WC_HEADER, u"", WS_CHILD | WS_VISIBLE | style, 0, 0, 400, 20, Parent,
                            HMENU(uintptr_t(7)), nullptr, nullptr);
    return Header;
  }
  // An order of -1 leaves HDI_ORDER out of the mask. The return value is the index the header
  // chose.
  int Insert(int index, const char16_t* text, int width, int order = -1) {
    HDITEM item;
    item.mask = HDI_TEXT | HDI_WIDTH | (order >= 0 ? HDI_ORDER : 0);
    item.pszText = const_cast<char16_t*>(text);
    item.cxy = width;
    item.iOrder = order;
    return int(SendMessage(Header, HDM_INSERTITEM, WPARAM(index), LPARAM(&item)));
  }
  // Three sections a(100) b(50) c(80).
  void ThreeSections(DWORD style = HDS_BUTTONS) {
    NewHeader(style);
    Insert(0, u"a", 100);
    Insert(1, u"b", 50);
    Insert(2, u"c", 80);
  }
  String Text(int index) {
    char16_t buf[32] = {};
    HDITEM item;
    item.mask = HDI_TEXT;
    item.pszText = buf;
    item.cchTextMax = 32;
    if (!SendMessage(Header, HDM_GETITEM, WPARAM(index), LPARAM(&item))) return u"<none>";
    return buf;
  }
  int Width(int index) {
    HDITEM item;
    item.mask = HDI_WIDTH;
    SendMessage(Header, HDM_GETITEM, WPARAM(index), LPARAM(&item));
    return item.cxy;
  }
  std::vector<int> Order() {
    int n = int(SendMessage(Header, HDM_GETITEMCOUNT, 0, 0));
    // A negative count is clamped to 0 so the vector is never given a negative size.
    std::vector<int> o(size_t(std::max(n, 0)));
    SendMessage(Header, HDM_GETORDERARRAY, WPARAM(n), LPARAM(o.data()));
    return o;
  }
  RECT ItemRect(int index) {
    // The -1s stay when the header refuses the index.
    RECT r{-1, -1, -1, -1};
    SendMessage(Header, HDM_GETITEMRECT, WPARAM(index), LPARAM(&r));
    return r;
  }
  // Screen point of a header client point (the parent sits at 100, 100).
  void Drag(int x1, int x2, int y = 10) {
    // Each drag moves the driver's clock first. The midpoint move gives at least one move between
    // press and release, so tracking and dragging see motion.
    Screen().AdvanceClock(1000);
    Screen().MoveMouse(100 + x1, 100 + y);
    Screen().Press();
    Screen().MoveMouse(100 + (x1 + x2) / 2, 100 + y);
    Screen().MoveMouse(100 + x2, 100 + y);
    Screen().Release();
  }
};

TEST_F(THeaderTest, CreationIsAnnouncedToTheParentWithTheClassName) {
  NewHeader();
  auto notes = Entries(Parent, WM_PARENTNOTIFY);
  ASSERT_FALSE(notes.empty());
  // Low word is WM_CREATE, high word the control id 7, and lParam the new child's handle.
  EXPECT_EQ(LOWORD(notes[0].WParam), WM_CREATE);
  EXPECT_EQ(HIWORD(notes[0].WParam), 7);
  HWND child = HandleFromId<HWND>(uintptr_t(notes[0].LParam));
  EXPECT_EQ(child, Header);
  char16_t name[50] = {};
  GetClassName(child, name, 50);
  EXPECT_EQ(String(name), u"SysHeader32");
}

TEST_F(THeaderTest, SectionsOrderAndRectangles) {
  ThreeSections();
  EXPECT_EQ(SendMessage(Header, HDM_GETITEMCOUNT, 0, 0), 3);
  EXPECT_EQ(Order(), (std::vector<int>{0, 1, 2}));
  // a takes 0..100 and b 100..150.
  EXPECT_EQ(ItemRect(1), (RECT{100, 0, 150, 20}));
  // Inserting at 1 shifts b and c; an explicit order puts the new one first.
  EXPECT_EQ(Insert(1, u"x", 10, 0), 1);
  EXPECT_EQ(Text(0), u"a");
  EXPECT_EQ(Text(1), u"x");
  EXPECT_EQ(Text(2), u"b");
  // x takes index 1 but order 0, so the order is x, a, b, c. a moves right by x's width of 10.
  EXPECT_EQ(Order(), (std::vector<int>{1, 0, 2, 3}));
  EXPECT_EQ(ItemRect(0), (RECT{10, 0, 110, 20}));
  EXPECT_EQ(SendMessage(Header, HDM_ORDERTOINDEX, 0, 0), 1);
  // A new order moves the rectangles.
  int order[] = {3, 2, 1, 0};
  EXPECT_TRUE(SendMessage(Header, HDM_SETORDERARRAY, 4, LPARAM(order)));
  // With order 3, 2, 1, 0: c at 0..80, b 80..130, x 130..140, a 140..240.
  EXPECT_EQ(ItemRect(3), (RECT{0, 0, 80, 20}));
  EXPECT_EQ(ItemRect(0), (RECT{140, 0, 240, 20}));
  HDITEM orderOf;
  orderOf.mask = HDI_ORDER;
  EXPECT_TRUE(SendMessage(Header, HDM_GETITEM, 0, LPARAM(&orderOf)));
  EXPECT_EQ(orderOf.iOrder, 3);
  // Deleting keeps the order of the rest.
  EXPECT_TRUE(SendMessage(Header, HDM_DELETEITEM, 3, 0));
  // Deleting index 3 (c) removes it from the order and leaves 2, 1, 0 with the indexes unchanged.
  EXPECT_EQ(Order(), (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(Text(2), u"b");
}

TEST_F(THeaderTest, BadIndexesAndOrdersAreRefused) {
  NewHeader();
  RECT r;
  HDITEM item;
  item.mask = HDI_WIDTH;
  int out[4] = {};
  // An empty header answers every index query with a failure.
  EXPECT_FALSE(SendMessage(Header, HDM_GETITEMRECT, 0, LPARAM(&r)));
  EXPECT_FALSE(SendMessage(Header, HDM_GETITEM, 0, LPARAM(&item)));
  EXPECT_FALSE(SendMessage(Header, HDM_SETITEM, 0, LPARAM(&item)));
  EXPECT_FALSE(SendMessage(Header, HDM_DELETEITEM, 0, 0));
  EXPECT_EQ(SendMessage(Header, HDM_ORDERTOINDEX, 0, 0), -1);
  EXPECT_TRUE(SendMessage(Header, HDM_GETORDERARRAY, 0, LPARAM(out)));
  Insert(0, u"a", 10);
  Insert(1, u"b", 10);
  Insert(2, u"c", 10);
  // Wrong length, a duplicate, an index out of range, and a negative index. Each is refused and
  // the order stays as it was.
  const std::vector<std::vector<int>> bad = {{0, 1}, {0, 0, 1}, {0, 1, 3}, {-1, 0, 1}};
  for (const auto& o : bad) {
    EXPECT_FALSE(SendMessage(Header, HDM_SETORDERARRAY, o.size(), LPARAM(o.data())));
    EXPECT_EQ(Order(), (std::vector<int>{0, 1, 2}));
  }
  EXPECT_FALSE(SendMessage(Header, HDM_GETORDERARRAY, 2, LPARAM(out)));  // buffer too small
  EXPECT_EQ(SendMessage(Header, HDM_ORDERTOINDEX, 3, 0), -1);
  // An index past the end appends.
  EXPECT_EQ(Insert(99, u"d", 10), 3);
  // Huge widths add up without overflowing.
  for (int i = 0; i < 10; ++i) Insert(0, u"w", INT32_MAX);
  HDHITTESTINFO info;
  info.pt = POINT{50, 5};
  // Point 50,5 falls in the first section in display order, whatever its index.
  EXPECT_EQ(SendMessage(Header, HDM_HITTEST, 0, LPARAM(&info)), Order()[0]);
  EXPECT_TRUE(SendMessage(Header, HDM_GETITEMRECT, 3, LPARAM(&r)));
  EXPECT_GE(r.Right, r.Left);
  UpdateWindow(Header);
}

TEST_F(THeaderTest, LayoutTakesTheHeightOffTheTop) {
  for (DWORD style : {DWORD(0), HDS_HIDDEN}) {
    NewHeader(style);
    // The header takes its height from the top of area and moves area.Top down by that height. A
    // hidden header takes 0.
    RECT area{0, 10, 300, 200};
    WINDOWPOS wp;
    HDLAYOUT layout{&area, &wp};
    ASSERT_TRUE(SendMessage(Header, HDM_LAYOUT, 0, LPARAM(&layout)));
    EXPECT_EQ(wp.hwnd, Header);
    EXPECT_EQ(wp.x, 0);
    EXPECT_EQ(wp.y, 10);
    EXPECT_EQ(wp.cx, 300);
    if (style & HDS_HIDDEN) {
      EXPECT_EQ(wp.cy, 0);
    } else {
      EXPECT_GT(wp.cy, 12);
    }
    EXPECT_EQ(area.Top, 10 + wp.cy);
    DestroyWindow(Header);
  }
}

TEST_F(THeaderTest, HitTest) {
  ThreeSections();
  struct TCase {
    POINT Pt;
    int Item;
    UINT Flags;
  };
  // The divider zone spans a few pixels on both sides of a boundary: 98 and 103 count as item 0's
  // divider at 100, and 149 as item 1's at 150. 300 lies past the 230 pixels of sections.
  const TCase cases[] = {
      {{10, 5}, 0, HHT_ONHEADER},     {{120, 5}, 1, HHT_ONHEADER},   {{98, 5}, 0, HHT_ONDIVIDER},
      {{103, 5}, 0, HHT_ONDIVIDER},   {{149, 5}, 1, HHT_ONDIVIDER},  {{300, 5}, -1, HHT_NOWHERE | HHT_TORIGHT},
      {{10, -3}, -1, HHT_ABOVE},      {{10, 25}, -1, HHT_BELOW},
  };
  for (const TCase& c : cases) {
    HDHITTESTINFO info;
    info.pt = c.Pt;
    EXPECT_EQ(SendMessage(Header, HDM_HITTEST, 0, LPARAM(&info)), c.Item) << c.Pt.X << "," << c.Pt.Y;
    EXPECT_EQ(info.flags, c.Flags) << c.Pt.X << "," << c.Pt.Y;
  }
}

TEST_F(THeaderTest, SetItemAsksTheParentFirst) {
  ThreeSections();
  HDITEM item;
  item.mask = HDI_WIDTH;
  item.cxy = 60;
  Answers[HDN_ITEMCHANGING] = 1;
  // A nonzero answer to HDN_ITEMCHANGING refuses, so only that notification is sent and the width
  // stays 50.
  EXPECT_FALSE(SendMessage(Header, HDM_SETITEM, 1, LPARAM(&item)));
  EXPECT_EQ(Width(1), 50);
  Answers.clear();
  EXPECT_TRUE(SendMessage(Header, HDM_SETITEM, 1, LPARAM(&item)));
  EXPECT_EQ(Width(1), 60);
  EXPECT_EQ(Codes, (std::vector<UINT>{HDN_ITEMCHANGING, HDN_ITEMCHANGING, HDN_ITEMCHANGED}));
}

TEST_F(THeaderTest, DividerDragResizes) {
  struct TCase {
    const char* Name;
    DWORD Style;
    LRESULT BeginAnswer;
    int Width;
  };
  const TCase cases[] = {
      {"resize", HDS_BUTTONS, 0, 130},
      {"full drag", HDS_BUTTONS | HDS_FULLDRAG, 0, 130},
      {"refused", HDS_BUTTONS, 1, 100},
      {"never narrower than 0", HDS_BUTTONS, 0, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ThreeSections(c.Style);
    Codes.clear();
    Answers[HDN_BEGINTRACK] = c.BeginAnswer;
    // A press at 101 is on a's divider. Releasing at 131 gives 100 + 30 = 130. Moving to -50 would
    // give a negative width, which is clamped to 0.
    int target = c.Width == 0 ? -50 : 130;
    std::vector<int> widthsWhileMoving;
    OnNotify = [&](UINT code) {
      if (code == HDN_TRACK) widthsWhileMoving.push_back(Width(0));
    };
    Drag(101, target + 1);
    OnNotify = nullptr;
    EXPECT_EQ(Width(0), c.Width);
    EXPECT_EQ(ItemRect(1).Left, c.Width);
    // A refused HDN_BEGINTRACK ends the drag right there, with no other notification.
    if (c.BeginAnswer) {
      EXPECT_EQ(Codes, (std::vector<UINT>{HDN_BEGINTRACK}));
    } else {
      ASSERT_GE(Codes.size(), 5u);
      EXPECT_EQ(Codes.front(), HDN_BEGINTRACK);
      EXPECT_EQ(std::count(Codes.begin(), Codes.end(), HDN_ENDTRACK), 1);
      auto changed = std::find(Codes.rbegin(), Codes.rend(), HDN_ITEMCHANGED);
      ASSERT_NE(changed, Codes.rend());
      // The distance from the reverse iterator to rend(), minus 1, is the forward index of the
      // last HDN_ITEMCHANGED. Its item must be section 0.
      EXPECT_EQ(Notes[size_t(Codes.rend() - changed - 1)].iItem, 0);
      // Without full drag the width stays until the button is released.
      ASSERT_FALSE(widthsWhileMoving.empty());
      if (c.Style & HDS_FULLDRAG) {
        EXPECT_NE(widthsWhileMoving.back(), 100);
      } else {
        EXPECT_EQ(widthsWhileMoving.back(), 100);
      }
    }
    // Every case, refused or not, must release the mouse capture.
    EXPECT_EQ(GetCapture(), nullptr);
    DestroyWindow(Header);
    Answers.clear();
  }
}

TEST_F(THeaderTest, ClickNotifiesOnlyWhenReleasedOverTheSection) {
  ThreeSections();
  // 120 and 125 both lie inside b, which spans 100..150. 200 lies in c, so the second drag clicks
  // nothing.
  Drag(120, 125);
  EXPECT_EQ(Codes, (std::vector<UINT>{HDN_ITEMCLICK}));
  EXPECT_EQ(Notes.back().iItem, 1);
  Codes.clear();
  Drag(120, 200);  // let go over another section: no click
  EXPECT_TRUE(Codes.empty());
}

TEST_F(THeaderTest, DraggingASectionReordersThem) {
  struct TCase {
    const char* Name;
    LRESULT BeginAnswer, EndAnswer;
    std::vector<int> Order;
  };
  const TCase cases[] = {
      {"moved to the end", 0, 0, {1, 2, 0}},
      {"begin refused", 1, 0, {0, 1, 2}},
      {"end refused", 0, 1, {0, 1, 2}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ThreeSections(HDS_BUTTONS | HDS_DRAGDROP | HDS_FULLDRAG);
    Codes.clear();
    Answers[HDN_BEGINDRAG] = c.BeginAnswer;
    Answers[HDN_ENDDRAG] = c.EndAnswer;
    // Dragging a from 20 to 220, which is inside c at 150..230, moves a to the last place: order
    // 1, 2, 0 and new order 2. Refusing either the begin or the end keeps the old order.
    Drag(20, 220);
    EXPECT_EQ(Order(), c.Order);
    EXPECT_EQ(std::count(Codes.begin(), Codes.end(), HDN_ITEMCLICK), 0);
    if (!c.BeginAnswer) {
      ASSERT_EQ(Codes.back(), HDN_ENDDRAG);
      EXPECT_EQ(LastOrder, 2);
    }
    DestroyWindow(Header);
    Answers.clear();
  }
}

TEST_F(THeaderTest, AParentThatDestroysTheHeaderInAHandlerIsSurvived) {
  // The parent destroys the header inside each of these notifications. The drag must still finish
  // without touching the destroyed window.
  for (UINT code : {HDN_ITEMCLICK, HDN_BEGINTRACK, HDN_TRACK, HDN_ITEMCHANGING}) {
    ThreeSections(HDS_BUTTONS | HDS_FULLDRAG);
    OnNotify = [&](UINT heard) {
      if (heard == code && IsWindow(Header)) DestroyWindow(Header);
    };
    if (code == HDN_ITEMCLICK)
      Drag(20, 22);
    else
      Drag(101, 140);
    EXPECT_FALSE(IsWindow(Header));
    OnNotify = nullptr;
  }
}

}  // namespace
}  // namespace qx::test
