// Services of the default window procedure and the window system around child
// controls: WM_PARENTNOTIFY for children made and destroyed, the default
// colours of child controls (WM_CTLCOLOR*), window icons (WM_SETICON,
// WM_GETICON), the context menu asked for from the keyboard, and the input
// context a window is associated with.
#include "WinTestSupport.h"
#include "platform/win/Icons.h"
#include "platform/win/Ime.h"

namespace qx::test {
namespace {

using TWindowServicesTest = TWinTest;

// A top-level window, a child in it and a grandchild in the child: who hears
// of the grandchild's creation and destruction, by the opt-out flags of the
// child and the grandchild.
TEST_F(TWindowServicesTest, ParentNotifyReachesAncestorsUntilOneOptsOut) {
  struct TCase {
    DWORD ChildEx, GrandchildEx;
    bool TopHears, ChildHears;
  };
  const TCase cases[] = {
      {0, 0, true, true},
      {WS_EX_NOPARENTNOTIFY, 0, false, true},  // the child keeps its children's news to itself
      {0, WS_EX_NOPARENTNOTIFY, false, false},
  };
  for (const TCase& c : cases) {
    HWND top = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 200, 200});
    HWND child = Create(WS_CHILD | WS_VISIBLE, {0, 0, 100, 100}, top, c.ChildEx);
    ClearLog();
    HWND grandchild = Create(WS_CHILD | WS_VISIBLE, {0, 0, 50, 50}, child, c.GrandchildEx);
    SetWindowLongPtr(grandchild, GWLP_ID, 42);
    DestroyWindow(grandchild);
    for (auto [window, hears] : {std::pair{top, c.TopHears}, std::pair{child, c.ChildHears}}) {
      auto notes = Entries(window, WM_PARENTNOTIFY);
      SCOPED_TRACE(testing::Message() << "child ex " << c.ChildEx << ", grandchild ex " << c.GrandchildEx
                                      << (window == top ? ", top" : ", child"));
      if (!hears) {
        EXPECT_TRUE(notes.empty());
        continue;
      }
      ASSERT_EQ(notes.size(), 2u);
      EXPECT_EQ(LOWORD(notes[0].WParam), WM_CREATE);
      EXPECT_EQ(LOWORD(notes[1].WParam), WM_DESTROY);
      EXPECT_EQ(HIWORD(notes[1].WParam), 42);
      for (const TLogEntry& e : notes) EXPECT_EQ(e.LParam, LPARAM(IdFromHandle(grandchild)));
    }
    DestroyWindow(top);
  }
}

TEST_F(TWindowServicesTest, ChildrenDestroyedWithTheirParentTellNoOne) {
  HWND top = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 200, 200});
  HWND child = Create(WS_CHILD | WS_VISIBLE, {0, 0, 100, 100}, top);
  Create(WS_CHILD | WS_VISIBLE, {0, 0, 50, 50}, child);
  ClearLog();
  DestroyWindow(child);
  // The top hears of the child only; the grandchild goes with its parent.
  auto notes = Entries(top, WM_PARENTNOTIFY);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].LParam, LPARAM(IdFromHandle(child)));
}

TEST_F(TWindowServicesTest, DefaultControlColoursSetTheDcAndGiveTheSystemBrush) {
  HWND top = Create(WS_OVERLAPPEDWINDOW, {0, 0, 100, 100});
  HDC dc = GetDC(top);
  struct TCase {
    UINT Message;
    int Back;
  };
  for (TCase c : {TCase{WM_CTLCOLOREDIT, COLOR_WINDOW}, TCase{WM_CTLCOLORLISTBOX, COLOR_WINDOW},
                  TCase{WM_CTLCOLORBTN, COLOR_BTNFACE}, TCase{WM_CTLCOLORSTATIC, COLOR_BTNFACE},
                  TCase{WM_CTLCOLORDLG, COLOR_BTNFACE}, TCase{WM_CTLCOLORMSGBOX, COLOR_BTNFACE}}) {
    SCOPED_TRACE(MessageName(c.Message));
    SetTextColor(dc, 0x123456);
    SetBkColor(dc, 0x654321);
    LRESULT brush = DefWindowProc(top, c.Message, WPARAM(IdFromHandle(dc)), 0);
    EXPECT_EQ(brush, LRESULT(IdFromHandle(GetSysColorBrush(c.Back))));
    EXPECT_EQ(GetTextColor(dc), COLORREF(GetSysColor(COLOR_WINDOWTEXT)));
    EXPECT_EQ(GetBkColor(dc), COLORREF(GetSysColor(c.Back)));
  }
  EXPECT_EQ(DefWindowProc(top, WM_CTLCOLORSCROLLBAR, WPARAM(IdFromHandle(dc)), 0),
            LRESULT(IdFromHandle(GetSysColorBrush(COLOR_SCROLLBAR))));
  ReleaseDC(top, dc);
}

TEST_F(TWindowServicesTest, WindowsKeepTheIconsTheyAreGiven) {
  HWND top = Create(WS_OVERLAPPEDWINDOW, {0, 0, 100, 100});
  HICON big = LoadIcon(nullptr, IDI_APPLICATION);
  HICON small = LoadIcon(nullptr, IDI_INFORMATION);
  EXPECT_EQ(SendMessage(top, WM_GETICON, ICON_SMALL2, 0), 0);
  EXPECT_EQ(SendMessage(top, WM_SETICON, ICON_BIG, LPARAM(IdFromHandle(big))), 0);
  // Without a small icon the big one stands in for it where ICON_SMALL2 asks.
  EXPECT_EQ(SendMessage(top, WM_GETICON, ICON_SMALL, 0), 0);
  EXPECT_EQ(SendMessage(top, WM_GETICON, ICON_SMALL2, 0), LRESULT(IdFromHandle(big)));
  EXPECT_EQ(SendMessage(top, WM_SETICON, ICON_SMALL, LPARAM(IdFromHandle(small))), 0);
  EXPECT_EQ(SendMessage(top, WM_GETICON, ICON_SMALL2, 0), LRESULT(IdFromHandle(small)));
  // Setting returns the icon before.
  EXPECT_EQ(SendMessage(top, WM_SETICON, ICON_BIG, 0), LRESULT(IdFromHandle(big)));
  EXPECT_EQ(SendMessage(top, WM_GETICON, ICON_BIG, 0), 0);
}

TEST_F(TWindowServicesTest, AppsKeyAndShiftF10AskForTheContextMenuAtMinusOne) {
  HWND top = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 200, 200});
  HWND child = Create(WS_CHILD | WS_VISIBLE, {10, 10, 50, 50}, top);
  SetFocus(child);
  Screen().ProcessMessages();
  ClearLog();
  Screen().KeyPress(VK_APPS);
  Screen().KeyDown(VK_SHIFT);
  Screen().KeyPress(VK_F10);
  Screen().KeyUp(VK_SHIFT);
  // The child does not answer, so each request passes up to the top-level window.
  for (HWND w : {child, top}) {
    auto menus = Entries(w, WM_CONTEXTMENU);
    ASSERT_EQ(menus.size(), 2u);
    for (const TLogEntry& e : menus) {
      EXPECT_EQ(e.WParam, WPARAM(IdFromHandle(child)));
      EXPECT_EQ(GET_X_LPARAM(e.LParam), -1);
      EXPECT_EQ(GET_Y_LPARAM(e.LParam), -1);
    }
  }
}

TEST_F(TWindowServicesTest, AssociatingNoInputContextTurnsTheInputMethodOff) {
  HWND a = Create(WS_OVERLAPPEDWINDOW, {0, 0, 100, 100});
  HWND b = Create(WS_OVERLAPPEDWINDOW, {0, 0, 100, 100});
  HIMC own = ImmGetContext(a);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(ImmAssociateContext(a, nullptr), own);
  EXPECT_EQ(ImmGetContext(a), nullptr);
  // Another window's context may be shared; IACE_DEFAULT gives the window its own back.
  HIMC other = ImmGetContext(b);
  EXPECT_EQ(ImmAssociateContext(a, other), nullptr);
  EXPECT_EQ(ImmGetContext(a), other);
  EXPECT_TRUE(ImmAssociateContextEx(a, nullptr, IACE_DEFAULT));
  EXPECT_EQ(ImmGetContext(a), own);
  // Stale windows and contexts are refused.
  EXPECT_EQ(ImmAssociateContext(a, HandleFromId<HIMC>(0x7FFFFFF0)), nullptr);
  EXPECT_EQ(ImmGetContext(a), own);
  DestroyWindow(b);
  EXPECT_EQ(ImmAssociateContext(b, own), nullptr);
  DWORD conversion = 0, sentence = 0;
  EXPECT_TRUE(ImmSetConversionStatus(own, IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE, 0));
  EXPECT_TRUE(ImmGetConversionStatus(own, &conversion, &sentence));
  EXPECT_EQ(conversion, IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE);
}

}  // namespace
}  // namespace qx::test
