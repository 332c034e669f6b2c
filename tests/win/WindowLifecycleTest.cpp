// Windows being created, shown, moved, sized and destroyed: the messages and
// their order, relations, z-order, and stale handles.
#include "WinTestSupport.h"

namespace qx::test {
namespace {

using TLifecycle = TWinTest;

// The filter for lifecycle checks. It includes destroy, parent and child messages so that any
// unexpected one would show up; the order of this list does not matter.
const std::vector<UINT> kLifecycle = {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE,
                                      WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_ACTIVATEAPP,
                                      WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS, WM_DESTROY,
                                      WM_NCDESTROY, WM_PARENTNOTIFY, WM_CHILDACTIVATE};

TEST_F(TLifecycle, CreateAndShowSendTheClassicSequence) {
  HWND w = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(10, 20, 300, 200));
  ASSERT_TRUE(IsWindow(w));
  // Creating the window with WS_VISIBLE shows and activates it during creation. Activation and
  // focus arrive before WM_WINDOWPOSCHANGED, and nothing from the destroy or child part of the
  // filter appears.
  EXPECT_EQ(MessageNames(Messages(w, kLifecycle)),
            MessageNames({WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW,
                          WM_WINDOWPOSCHANGING, WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS,
                          WM_WINDOWPOSCHANGED}));
  EXPECT_EQ(GetActiveWindow(), w);
  EXPECT_EQ(GetFocus(), w);
  // The headless back end holds a native window at the same bounds, in the normal show state.
  EXPECT_TRUE(Native().HasNativeWindow(w));
  EXPECT_EQ(Native().NativeShowState(w), TNativeShowState::Normal);
  EXPECT_EQ(Native().NativeBounds(w), Bounds(10, 20, 300, 200));
}

TEST_F(TLifecycle, MoveAndSizeReportThroughWindowPosChanged) {
  HWND w = Create(WS_POPUP | WS_VISIBLE, Bounds(10, 20, 300, 200));
  ClearLog();
  // A pure move sends WM_MOVE after WM_WINDOWPOSCHANGED and sends no WM_SIZE. The pure resize
  // below sends WM_SIZE and no WM_MOVE.
  SetWindowPos(w, nullptr, 50, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(MessageNames(Messages(w, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE})),
            MessageNames({WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE}));
  ClearLog();
  SetWindowPos(w, nullptr, 0, 0, 120, 80, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(MessageNames(Messages(w, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE})),
            MessageNames({WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_SIZE}));
  auto size = Entries(w, WM_SIZE);
  ASSERT_EQ(size.size(), 1u);
  EXPECT_EQ(size[0].WParam, SIZE_RESTORED);
  // WM_SIZE packs the new client size as width in the low word and height in the high word.
  EXPECT_EQ(size[0].LParam, MAKELPARAM(120, 80));
  RECT r;
  GetWindowRect(w, &r);
  // The position set by the earlier move is kept through the resize.
  EXPECT_EQ(r, Bounds(50, 60, 120, 80));
  EXPECT_EQ(Native().NativeBounds(w), Bounds(50, 60, 120, 80));
}

TEST_F(TLifecycle, SetWindowPosFlagsTable) {
  HWND w = Create(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 100, 100));
  // kStill asks for no change of position, size, z-order or activation, so only the extra flag in
  // each case matters.
  constexpr UINT kStill = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
  struct TCase {
    const char* Name;
    TRect Bounds;
    UINT Flags;
    std::vector<UINT> Expected;
    bool VisibleAfter;
  };
  const TCase cases[] = {
      {"nothing", {}, kStill, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}, true},
      {"frame changed", {}, kStill | SWP_FRAMECHANGED, {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED}, true},
      {"no changing", {}, kStill | SWP_NOSENDCHANGING, {WM_WINDOWPOSCHANGED}, true},
      {"hide", {}, kStill | SWP_HIDEWINDOW, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}, false},
      {"show", {}, kStill | SWP_SHOWWINDOW, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}, true},
      {"move and size", Bounds(5, 5, 50, 50), SWP_NOZORDER | SWP_NOACTIVATE,
       {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}, true},
  };
  const std::vector<UINT> watched = {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE,
                                     WM_SHOWWINDOW};
  // The cases run in order on the same window, so "show" makes visible again the window that
  // "hide" made invisible. WM_SHOWWINDOW is watched, but neither case sends it.
  for (const auto& c : cases) {
    ClearLog();
    // Cases with empty bounds pass all zeros, which the kStill flags cause to be ignored.
    SetWindowPos(w, nullptr, c.Bounds.Left, c.Bounds.Top, c.Bounds.Width(), c.Bounds.Height(), c.Flags);
    EXPECT_EQ(MessageNames(Messages(w, watched)), MessageNames(c.Expected)) << c.Name;
    EXPECT_EQ(bool(IsWindowVisible(w)), c.VisibleAfter) << c.Name;
    EXPECT_EQ(Native().NativeShowState(w), c.VisibleAfter ? TNativeShowState::Normal : TNativeShowState::Hidden);
  }
}

TEST_F(TLifecycle, WindowPosChangingMayAdjustThePosition) {
  HWND w = Create(WS_POPUP, Bounds(0, 0, 100, 100));
  Handle(w, [](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
    // The handler edits the WINDOWPOS in place before DefWindowProc runs. The window takes width
    // 42 and keeps the requested height of 200.
    if (m == WM_WINDOWPOSCHANGING) reinterpret_cast<WINDOWPOS*>(l)->cx = 42;
    return std::nullopt;
  });
  SetWindowPos(w, nullptr, 5, 5, 200, 200, SWP_NOZORDER);
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r, Bounds(5, 5, 42, 200));
}

TEST_F(TLifecycle, DestroyGoesParentFirstThenChildrenFirstAndOwnedWindowsBefore) {
  HWND owner = Create(WS_OVERLAPPEDWINDOW, Bounds(0, 0, 300, 300));
  HWND child = Create(WS_CHILD | WS_VISIBLE, Bounds(10, 10, 50, 50), owner);
  HWND grandChild = Create(WS_CHILD | WS_VISIBLE, Bounds(1, 1, 20, 20), child);
  // A WS_POPUP created with a parent handle becomes owned rather than a child. GetParent still
  // returns its owner.
  HWND owned = Create(WS_POPUP, Bounds(0, 0, 30, 30), owner);
  EXPECT_EQ(GetWindow(owned, GW_OWNER), owner);
  EXPECT_EQ(GetParent(owned), owner);
  EXPECT_EQ(GetParent(child), owner);
  EXPECT_EQ(GetAncestor(grandChild, GA_ROOT), owner);
  EXPECT_TRUE(IsChild(owner, grandChild));
  ClearLog();
  std::vector<std::pair<HWND, UINT>> order;
  for (HWND h : {owner, child, grandChild, owned}) {
    // The handlers are installed after ClearLog and record only destruction messages, in the order
    // they arrive.
    Handle(h, [&order](HWND hw, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (m == WM_DESTROY || m == WM_NCDESTROY) order.push_back({hw, m});
      return std::nullopt;
    });
  }
  EXPECT_TRUE(DestroyWindow(owner));
  // Owned windows are destroyed completely first. WM_DESTROY then runs parent before child, and
  // WM_NCDESTROY runs child before parent, so the owner's WM_NCDESTROY comes last.
  std::vector<std::pair<HWND, UINT>> expected = {
      {owned, WM_DESTROY},   {owned, WM_NCDESTROY},      {owner, WM_DESTROY},        {child, WM_DESTROY},
      {grandChild, WM_DESTROY}, {grandChild, WM_NCDESTROY}, {child, WM_NCDESTROY}, {owner, WM_NCDESTROY}};
  EXPECT_EQ(order, expected);
  for (HWND h : {owner, child, grandChild, owned}) EXPECT_FALSE(IsWindow(h));
  EXPECT_FALSE(Native().HasNativeWindow(owner));
}

TEST_F(TLifecycle, CreateFailsWhenCreationIsRefused) {
  struct TCase {
    UINT Message;
    LRESULT Answer;
  };
  // Creation can be refused in two ways: FALSE from WM_NCCREATE, or -1 from WM_CREATE.
  for (TCase c : {TCase{WM_NCCREATE, FALSE}, TCase{WM_CREATE, -1}}) {
    WNDCLASS cls;
    // Both classes are registered in the same test, so each case builds a distinct name from the
    // refused message's number.
    String name = u"Refuse" + FromUtf8(std::to_string(c.Message));
    cls.lpszClassName = name;
    std::vector<UINT> seen;
    cls.lpfnWndProc = [&seen, c](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
      seen.push_back(m);
      if (m == c.Message) return c.Answer;
      return DefWindowProc(h, m, w, l);
    };
    ASSERT_TRUE(RegisterClass(cls));
    HWND h = CreateWindowEx(0, name, u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(h, nullptr);
    // Even a refused creation ends with WM_NCDESTROY.
    EXPECT_EQ(seen.back(), UINT(WM_NCDESTROY)) << MessageName(c.Message);
  }
  // An unregistered class name makes creation fail with a null handle.
  EXPECT_EQ(CreateWindowEx(0, u"NoSuchClass", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(TLifecycle, ZOrderFollowsInsertAfterAndTopmostBands) {
  HWND a = Create(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 10, 10));
  HWND b = Create(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 10, 10));
  HWND c = Create(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 10, 10));
  // Walks the top-level windows from the top of the z-order downwards.
  auto order = [] {
    std::vector<HWND> v;
    for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT)) v.push_back(h);
    return v;
  };
  // Each newly created window goes on top, so creation order appears reversed.
  EXPECT_EQ(order(), (std::vector<HWND>{c, b, a}));
  SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(order(), (std::vector<HWND>{a, c, b}));
  SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(order(), (std::vector<HWND>{c, b, a}));
  // Inserting after c puts a directly below c.
  SetWindowPos(a, c, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(order(), (std::vector<HWND>{c, a, b}));
  SetWindowPos(b, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_TRUE(GetWindowLong(b, GWL_EXSTYLE) & WS_EX_TOPMOST);
  // b is now in the topmost band, so bringing c to the top puts it first among the non-topmost
  // windows, still below b.
  BringWindowToTop(c);
  EXPECT_EQ(order(), (std::vector<HWND>{b, c, a}));
  EXPECT_EQ(Native().NativeZOrder(), order());
  // Leaving the topmost band clears WS_EX_TOPMOST, but b stays at the front of the order.
  SetWindowPos(b, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_FALSE(GetWindowLong(b, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_EQ(order().front(), b);
  EXPECT_EQ(GetWindow(a, GW_HWNDFIRST), b);
  EXPECT_EQ(GetWindow(b, GW_HWNDLAST), a);
  EXPECT_EQ(GetWindow(b, GW_HWNDPREV), nullptr);
}

TEST_F(TLifecycle, ChildGeometryMapsThroughItsParents) {
  HWND top = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(100, 50, 400, 300));
  RECT frame{0, 0, 0, 0};
  // AdjustWindowRectEx applied to a zero rectangle gives the frame's offsets. Left and top come
  // out negative, so top's client origin on screen is 100 - frame.Left, 50 - frame.Top.
  AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
  HWND child = Create(WS_CHILD | WS_VISIBLE | WS_BORDER, Bounds(10, 20, 100, 50), top);
  RECT r;
  GetWindowRect(child, &r);
  // The child's bounds are relative to its parent's client area.
  EXPECT_EQ(r, Bounds(100 - frame.Left + 10, 50 - frame.Top + 20, 100, 50));
  GetClientRect(child, &r);
  // WS_BORDER takes one pixel from each side, so 100 x 50 becomes a 98 x 48 client area.
  EXPECT_EQ(r, Rect(0, 0, 98, 48));
  POINT p{0, 0};
  ClientToScreen(child, &p);
  // The child's client origin sits one border pixel inside its window: parent client 10 + 1 = 11
  // and 20 + 1 = 21.
  EXPECT_EQ(p, (POINT{100 - frame.Left + 11, 50 - frame.Top + 21}));
  ScreenToClient(top, &p);
  EXPECT_EQ(p, (POINT{11, 21}));
  POINT q{5, 5};
  MapWindowPoints(child, top, &q, 1);
  // (5, 5) in the child's client area maps to (5 + 11, 5 + 21) = (16, 26) in top's client area.
  EXPECT_EQ(q, (POINT{16, 26}));
  // The child covers top's client area from (10, 20) to (110, 70). (15, 25) falls on the child,
  // (300, 200) only on top, and (-1, 0) outside top, which gives null.
  EXPECT_EQ(ChildWindowFromPoint(top, {15, 25}), child);
  EXPECT_EQ(ChildWindowFromPoint(top, {300, 200}), top);
  EXPECT_EQ(ChildWindowFromPoint(top, {-1, 0}), nullptr);
  ShowWindow(child, SW_HIDE);
  // With CWP_SKIPINVISIBLE the hidden child is passed over and the parent is returned.
  EXPECT_EQ(ChildWindowFromPointEx(top, {15, 25}, CWP_SKIPINVISIBLE), top);
  EXPECT_FALSE(IsWindowVisible(child));
}

TEST_F(TLifecycle, StaleHandlesGiveErrorResults) {
  HWND w = Create(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 50, 50));
  HWND parent = Create(WS_POPUP, Bounds(0, 0, 50, 50));
  DestroyWindow(w);
  // A destroyed handle and a handle never issued must give the same error results.
  for (HWND stale : {w, HandleFromId<HWND>(0xDEADBEEF)}) {
    RECT r;
    POINT p{};
    PAINTSTRUCT ps;
    EXPECT_FALSE(IsWindow(stale));
    EXPECT_FALSE(DestroyWindow(stale));
    EXPECT_EQ(SendMessage(stale, WM_USER, 0, 0), 0);
    EXPECT_FALSE(PostMessage(stale, WM_USER, 0, 0));
    EXPECT_FALSE(SetWindowPos(stale, nullptr, 0, 0, 1, 1, SWP_NOZORDER));
    EXPECT_FALSE(ShowWindow(stale, SW_SHOW));
    EXPECT_FALSE(GetWindowRect(stale, &r));
    EXPECT_FALSE(GetClientRect(stale, &r));
    EXPECT_FALSE(ClientToScreen(stale, &p));
    EXPECT_FALSE(SetWindowText(stale, u"x"));
    EXPECT_EQ(GetWindowText(stale), u"");
    EXPECT_EQ(GetParent(stale), nullptr);
    EXPECT_EQ(SetParent(stale, parent), nullptr);
    EXPECT_EQ(SetParent(parent, stale), nullptr);
    EXPECT_EQ(SetTimer(stale, 1, 100), 0u);
    EXPECT_FALSE(InvalidateRect(stale, nullptr, TRUE));
    EXPECT_EQ(GetDC(stale), nullptr);
    EXPECT_EQ(BeginPaint(stale, &ps), nullptr);
    EXPECT_EQ(SetFocus(stale), nullptr);
    EXPECT_FALSE(SetWindowSubclass(stale, [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; }, 1));
    EXPECT_EQ(GetWindowLongPtr(stale, GWL_STYLE), 0);
    EXPECT_EQ(SetWindowRgn(stale, nullptr, TRUE), 0);
    EXPECT_FALSE(EnableWindow(stale, FALSE));
    EXPECT_FALSE(IsWindowVisible(stale));
    EXPECT_EQ(MapWindowPoints(stale, nullptr, &p, 1), 0);
    EXPECT_EQ(CreateWindowEx(0, u"QxTest", u"", WS_CHILD, 0, 0, 1, 1, stale, nullptr, nullptr, nullptr), nullptr);
    EXPECT_FALSE(KillTimer(stale, 1));
    EXPECT_EQ(GetWindow(stale, GW_CHILD), nullptr);
    EXPECT_FALSE(IsChild(parent, stale));
    MSG msg;
    // GetMessage returns -1 for an invalid window filter, not 0 or a message.
    EXPECT_EQ(GetMessage(&msg, stale, 0, 0), -1);
  }
  // A message posted to a window that dies before it is read is dropped.
  HWND doomed = Create(WS_POPUP, Bounds(0, 0, 5, 5));
  PostMessage(doomed, WM_USER + 7, 0, 0);
  DestroyWindow(doomed);
  MSG msg;
  EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_USER + 7, WM_USER + 7, PM_REMOVE));
}

TEST_F(TLifecycle, StyleChangesGoThroughStyleMessages) {
  HWND w = Create(WS_POPUP, Bounds(0, 0, 50, 50));
  ClearLog();
  SetWindowLong(w, GWL_STYLE, LONG(WS_POPUP | WS_VISIBLE | WS_BORDER));
  EXPECT_TRUE(IsWindowVisible(w));
  auto m = Messages(w, {WM_STYLECHANGING, WM_STYLECHANGED, WM_SHOWWINDOW});
  // Adding WS_VISIBLE through the style sends WM_SHOWWINDOW between WM_STYLECHANGING and
  // WM_STYLECHANGED.
  EXPECT_EQ(MessageNames(m), MessageNames({WM_STYLECHANGING, WM_SHOWWINDOW, WM_STYLECHANGED}));
  SetWindowLongPtr(w, GWLP_USERDATA, 1234);
  EXPECT_EQ(GetWindowLongPtr(w, GWLP_USERDATA), 1234);
  SetWindowLongPtr(w, GWL_EXSTYLE, WS_EX_TOPMOST);
  EXPECT_EQ(GetTopWindow(nullptr), w);
  EXPECT_TRUE(SetWindowText(w, u"标题"));
  EXPECT_EQ(GetWindowText(w), u"标题");
  // The length counts UTF-16 units. Each of these two characters is one unit.
  EXPECT_EQ(GetWindowTextLength(w), 2);
  char16_t small[2];
  // A two-unit buffer holds one character and the terminator, so one character is copied.
  EXPECT_EQ(GetWindowText(w, small, 2), 1);
  EXPECT_EQ(small[1], u'\0');
}

TEST_F(TLifecycle, MinimiseMaximiseAndRestore) {
  HWND w = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(30, 40, 300, 200));
  ClearLog();
  ShowWindow(w, SW_MAXIMIZE);
  EXPECT_TRUE(IsZoomed(w));
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r, Rect(0, 0, 1024, 728));  // the work area above the virtual task bar
  auto size = Entries(w, WM_SIZE);
  ASSERT_FALSE(size.empty());
  EXPECT_EQ(size.back().WParam, SIZE_MAXIMIZED);
  // Maximising asks for the min/max limits exactly once.
  EXPECT_EQ(Messages(w, {WM_GETMINMAXINFO}).size(), 1u);
  EXPECT_EQ(Native().NativeShowState(w), TNativeShowState::Maximized);
  ClearLog();
  ShowWindow(w, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(w));
  EXPECT_EQ(Entries(w, WM_SIZE).back().WParam, SIZE_MINIMIZED);
  EXPECT_EQ(Native().NativeShowState(w), TNativeShowState::Minimized);
  ShowWindow(w, SW_RESTORE);
  // The first restore returns the window to maximised, which is where it was before being
  // minimised. Only the second restore brings back the normal bounds.
  EXPECT_TRUE(IsZoomed(w));  // back to where it was minimised from
  ShowWindow(w, SW_RESTORE);
  EXPECT_FALSE(IsZoomed(w));
  GetWindowRect(w, &r);
  EXPECT_EQ(r, Bounds(30, 40, 300, 200));
  EXPECT_EQ(Entries(w, WM_SIZE).back().WParam, SIZE_RESTORED);
}

}  // namespace
}  // namespace qx::test
