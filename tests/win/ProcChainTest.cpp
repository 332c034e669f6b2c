// Procedure chains (links pushed and spliced out in any order, calls that
// survive their link being removed) and thread hooks.
#include "WinTestSupport.h"

namespace qx::test {
namespace {

using TProcChain = TWinTest;

// A link that appends its tag to the answer of the links below it.
WNDPROC Tagging(std::string tag, std::string& trace) {
  // The tag is appended before DefSubclassProc passes the message down, so the top link's tag
  // comes first: with a, b and c pushed in that order, one WM_USER leaves "cba". Only WM_USER is
  // tagged, and trace is held by reference, so the string must outlive every link that uses it.
  return [tag, &trace](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_USER) trace += tag;
    return DefSubclassProc(h, m, w, l);
  };
}

// The six orders are every permutation of the three link ids, so each link is removed first,
// second and last at least once.
TEST_F(TProcChain, LinksRunTopFirstAndSpliceOutFromAnywhere) {
  // Every removal order of three links leaves the remaining ones calling in push order, top first.
  const std::vector<std::vector<int>> orders = {{0, 1, 2}, {2, 1, 0}, {1, 0, 2}, {1, 2, 0}, {0, 2, 1}, {2, 0, 1}};
  // Each order gets a fresh window, so links and logged messages from the previous order cannot
  // carry over.
  for (const auto& order : orders) {
    HWND w = Create(WS_POPUP, Bounds(0, 0, 10, 10));
    std::string trace;
    // Ids 1, 2 and 3 carry tags 'a', 'b' and 'c', so the last pushed, 'c', sits on top.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(SetWindowSubclass(w, Tagging(std::string(1, char('a' + i)), trace), UINT_PTR(i + 1)));
    SendMessage(w, WM_USER, 0, 0);
    EXPECT_EQ(trace, "cba");
    std::string alive = "cba";
    for (int i : order) {
      EXPECT_TRUE(RemoveWindowSubclass(w, UINT_PTR(i + 1)));
      // A second removal of the same id must fail: the link is really gone, not just marked.
      EXPECT_FALSE(RemoveWindowSubclass(w, UINT_PTR(i + 1)));
      // The expected string drops the removed tag and keeps the rest in top-first order; for the
      // order {1, 0, 2} it goes "ca", then "c", then "".
      alive.erase(alive.find(char('a' + i)), 1);
      trace.clear();
      SendMessage(w, WM_USER, 0, 0);
      EXPECT_EQ(trace, alive);
    }
    // One send before the removals and three after make four; the last send, with no links left,
    // still reaches the class procedure.
    EXPECT_EQ(Messages(w, {WM_USER}).size(), 4u);  // the class procedure saw every call
    DestroyWindow(w);
  }
}

TEST_F(TProcChain, ALinkRemovedWhileItRunsStillReachesTheRestOfTheChain) {
  HWND w = Create(WS_POPUP, Bounds(0, 0, 10, 10));
  std::string trace;
  SetWindowSubclass(w, Tagging("a", trace), 1);
  SetWindowSubclass(w, [&](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_USER) {
      trace += "b";
      // Both removals happen while this link is on the stack, before it calls DefSubclassProc.
      RemoveWindowSubclass(h, 2);  // itself
      RemoveWindowSubclass(h, 1);  // and the one below it
    }
    return DefSubclassProc(h, m, wp, lp);
  }, 2);
  SetWindowSubclass(w, Tagging("c", trace), 3);
  SendMessage(w, WM_USER, 0, 0);
  // The call continues from b to whatever is below it now, so it skips "a" and still reaches the
  // class procedure, as the next check shows.
  EXPECT_EQ(trace, "cb");  // "a" was spliced out before the call reached it
  EXPECT_EQ(Messages(w, {WM_USER}).size(), 1u);
  trace.clear();
  SendMessage(w, WM_USER, 0, 0);
  EXPECT_EQ(trace, "c");
}

// Link 2 destroys the window and then still calls DefSubclassProc on the dead handle; the test
// needs that call to return without reaching link 1.
TEST_F(TProcChain, DestroyingTheWindowFromALinkIsSafe) {
  HWND w = Create(WS_POPUP, Bounds(0, 0, 10, 10));
  std::string trace;
  SetWindowSubclass(w, Tagging("a", trace), 1);
  SetWindowSubclass(w, [&](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_USER) DestroyWindow(h);
    LRESULT r = DefSubclassProc(h, m, wp, lp);
    // Recording "gone" only after DefSubclassProc shows the window stayed destroyed and "a" never
    // tagged, since trace holds nothing else.
    if (m == WM_USER) trace += IsWindow(h) ? "alive" : "gone";
    return r;
  }, 2);
  EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 0);
  EXPECT_EQ(trace, "gone");
  EXPECT_FALSE(IsWindow(w));
}

// With no links, GWLP_WNDPROC reads 0; once links exist it reads the top link's id rather than a
// function address.
TEST_F(TProcChain, ReplacingALinkKeepsItsPlaceAndWndProcReadsTheTop) {
  HWND w = Create(WS_POPUP, Bounds(0, 0, 10, 10));
  std::string trace;
  EXPECT_EQ(GetWindowLongPtr(w, GWLP_WNDPROC), 0);
  SetWindowSubclass(w, Tagging("a", trace), 1);
  SetWindowSubclass(w, Tagging("b", trace), 2);
  // Reusing id 1 replaces that link in place under "b" instead of pushing a new top, hence "bA"
  // and not "Ab".
  SetWindowSubclass(w, Tagging("A", trace), 1);
  SendMessage(w, WM_USER, 0, 0);
  EXPECT_EQ(trace, "bA");
  EXPECT_EQ(GetWindowLongPtr(w, GWLP_WNDPROC), 2);
  // Writing a link id into GWLP_WNDPROC is refused and returns 0, and IsWindowSubclassed
  // afterwards shows the chain was left as it was.
  EXPECT_EQ(SetWindowLongPtr(w, GWLP_WNDPROC, 1), 0);  // writing back a saved procedure is refused
  trace.clear();
  // Calling by id 1 starts the chain at that link, so only the links from there down run: "A"
  // without "b".
  CallWindowProc(1, w, WM_USER, 0, 0);
  EXPECT_EQ(trace, "A");
  EXPECT_TRUE(IsWindowSubclassed(w, 2));
}

TEST_F(TProcChain, CallWndProcHookSeesThePopupMenuWindowBeingCreated) {
  std::vector<std::pair<String, UINT>> seen;
  // The hook is bound to the current thread and records the class name for the two creation
  // messages only.
  HHOOK hook = SetWindowsHookEx(WH_CALLWNDPROC, [&](int code, WPARAM wp, LPARAM lp) -> LRESULT {
    auto* cwp = reinterpret_cast<CWPSTRUCT*>(lp);
    if (cwp->message == WM_NCCREATE || cwp->message == WM_CREATE) seen.push_back({GetClassName(cwp->hwnd), cwp->message});
    return CallNextHookEx(nullptr, code, wp, lp);
  }, nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  HWND menu = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kPopupMenuClassName, u"", WS_POPUP, 0, 0, 50, 50,
                             nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(menu, nullptr);
  // A window made with the popup-menu class name reports the class "#32768" to the hook for both
  // WM_NCCREATE and WM_CREATE, in that order.
  EXPECT_EQ(seen, (std::vector<std::pair<String, UINT>>{{u"#32768", WM_NCCREATE}, {u"#32768", WM_CREATE}}));
  EXPECT_TRUE(UnhookWindowsHookEx(hook));
  // A hook handle works once: unhooking it again fails, and windows created afterwards are not
  // seen.
  EXPECT_FALSE(UnhookWindowsHookEx(hook));
  seen.clear();
  Create(WS_POPUP, Bounds(0, 0, 5, 5));
  EXPECT_TRUE(seen.empty());
}

// The outer hook is installed after the inner one and runs first; it passes on by CallNextHookEx
// except for the button-down, which it eats by returning 1.
TEST_F(TProcChain, HooksChainAndMayEatInput) {
  HWND w = Create(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 100, 100));
  std::vector<std::string> trace;
  HHOOK outer = nullptr;
  HHOOK inner = SetWindowsHookEx(WH_MOUSE, [&](int code, WPARAM wp, LPARAM lp) -> LRESULT {
    trace.push_back("inner");
    return CallNextHookEx(inner, code, wp, lp);
  }, nullptr, 0);
  outer = SetWindowsHookEx(WH_MOUSE, [&](int code, WPARAM wp, LPARAM lp) -> LRESULT {
    trace.push_back("outer");
    if (wp == WM_LBUTTONDOWN) return 1;  // eaten
    return CallNextHookEx(outer, code, wp, lp);
  }, nullptr, 0);
  // A nonzero return from the keyboard hook eats the key, so 'Q' never reaches the window and 'W'
  // is the only WM_KEYDOWN.
  HHOOK keys = SetWindowsHookEx(WH_KEYBOARD, [&](int, WPARAM wp, LPARAM) -> LRESULT { return wp == 'Q'; }, nullptr, 0);
  int gets = 0;
  HHOOK getMessage = SetWindowsHookEx(WH_GETMESSAGE, [&](int, WPARAM wp, LPARAM lp) -> LRESULT {
    auto* msg = reinterpret_cast<MSG*>(lp);
    // The hook counts only messages being removed, so a peek that leaves the message queued does
    // not add to gets; the posted wParam 1 reaches the window as 99.
    if (wp == PM_REMOVE && msg->message == WM_USER + 1) {
      ++gets;
      msg->wParam = 99;  // a WH_GETMESSAGE hook may change the message
    }
    return 0;
  }, nullptr, 0);
  Screen().Click(10, 10);
  // Five entries come from three mouse events: outer then inner, outer alone for the eaten
  // button-down, then outer then inner again.
  EXPECT_EQ(trace, (std::vector<std::string>{"outer", "inner", "outer", "outer", "inner"}));
  EXPECT_TRUE(Messages(w, {WM_LBUTTONDOWN}).empty());
  EXPECT_EQ(Messages(w, {WM_LBUTTONUP}).size(), 1u);
  Screen().KeyPress('Q');
  Screen().KeyPress('W');
  EXPECT_EQ(Entries(w, WM_KEYDOWN).size(), 1u);
  EXPECT_EQ(Entries(w, WM_KEYDOWN)[0].WParam, WPARAM('W'));
  PostMessage(w, WM_USER + 1, 1, 0);
  Screen().ProcessMessages();
  EXPECT_EQ(gets, 1);
  EXPECT_EQ(Entries(w, WM_USER + 1).at(0).WParam, 99u);
  for (HHOOK h : {inner, outer, keys, getMessage}) EXPECT_TRUE(UnhookWindowsHookEx(h));
  // Kinds that are never called are refused rather than accepted silently.
  EXPECT_EQ(SetWindowsHookEx(WH_CBT, [](int, WPARAM, LPARAM) -> LRESULT { return 0; }, nullptr, 0), nullptr);
}

}  // namespace
}  // namespace qx::test
