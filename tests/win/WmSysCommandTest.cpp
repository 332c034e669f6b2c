// What the window manager does arrives as the classic messages: a minimise,
// maximise or restore as WM_SYSCOMMAND, a minimise with the classic WINDOWPOS;
// the track sizes of WM_GETMINMAXINFO become its size hints; system commands
// 0xF011/0xF012 and SC_SIZE + WMSZ_* after ReleaseCapture start an interactive
// move or size, run with the pointer until the button goes up.
#include "WinTestSupport.h"

namespace qx::test {
namespace {

using TWmSysCommand = TWinTest;

TBackendEvent StateEvent(HWND window, TNativeShowState state) {
  TBackendEvent e;
  e.Type = TBackendEvent::StateChanged;
  e.Window = window;
  e.ShowState = state;
  return e;
}

TEST_F(TWmSysCommand, WindowManagerStateChangesArriveAsSystemCommands) {
  HWND w = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(100, 100, 300, 200));
  struct TCase {
    TNativeShowState State;
    WPARAM Command;
    bool Iconic, Zoomed;
  };
  const TCase cases[] = {{TNativeShowState::Minimized, SC_MINIMIZE, true, false},
                         {TNativeShowState::Normal, SC_RESTORE, false, false},
                         {TNativeShowState::Maximized, SC_MAXIMIZE, false, true},
                         {TNativeShowState::Normal, SC_RESTORE, false, false}};
  for (const TCase& c : cases) {
    ClearLog();
    // The back end is told nothing back: it already is in that state.
    Native().SetNativeShowState(w, c.State, false);
    Native().Deliver(StateEvent(w, c.State));
    Screen().ProcessMessages();
    auto commands = Entries(w, WM_SYSCOMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].WParam, c.Command);
    EXPECT_EQ(bool(IsIconic(w)), c.Iconic);
    EXPECT_EQ(bool(IsZoomed(w)), c.Zoomed);
    EXPECT_EQ(Native().NativeShowState(w), c.State);
  }
  // A window that keeps its state refuses the window manager, which is told so.
  Handle(w, [](HWND, UINT m, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_SYSCOMMAND && (wp & 0xFFF0) == SC_MAXIMIZE) return 0;
    return std::nullopt;
  });
  Native().SetNativeShowState(w, TNativeShowState::Maximized, false);
  Native().Deliver(StateEvent(w, TNativeShowState::Maximized));
  EXPECT_FALSE(IsZoomed(w));
  EXPECT_EQ(Native().NativeShowState(w), TNativeShowState::Normal);
}

// Activation the window manager reports is taken, not asked back: stale focus notices
// of two windows would otherwise make them take turns without end.
TEST_F(TWmSysCommand, FocusGivenByTheWindowManagerIsNotAskedBack) {
  HWND a = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(100, 100, 300, 200));
  HWND b = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(200, 200, 300, 200));
  ASSERT_EQ(Native().NativeActive(), b);
  TBackendEvent focus;
  focus.Type = TBackendEvent::FocusIn;
  focus.Window = a;
  Native().Deliver(focus);
  Screen().ProcessMessages();
  EXPECT_EQ(GetActiveWindow(), a);
  EXPECT_EQ(Native().NativeActive(), b);  // the display was not asked for what it did itself
}

TEST_F(TWmSysCommand, MinimiseCarriesTheClassicWindowPos) {
  HWND w = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(100, 100, 300, 200));
  std::vector<WINDOWPOS> changing, changed;
  Handle(w, [&](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
    if (m == WM_WINDOWPOSCHANGING) changing.push_back(*reinterpret_cast<WINDOWPOS*>(l));
    if (m == WM_WINDOWPOSCHANGED) changed.push_back(*reinterpret_cast<WINDOWPOS*>(l));
    return std::nullopt;
  });
  SendMessage(w, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  ASSERT_EQ(changing.size(), 1u);
  EXPECT_EQ(changing[0].flags, 0x8170u);  // NOCOPYBITS, SHOWWINDOW, FRAMECHANGED, NOACTIVATE, state changed
  EXPECT_EQ(Bounds(changing[0].x, changing[0].y, changing[0].cx, changing[0].cy), Bounds(-32000, -32000, 160, 28));
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0].flags & 0x8170u, 0x8170u);
  EXPECT_EQ(Entries(w, WM_SIZE).back().WParam, SIZE_MINIMIZED);
  EXPECT_EQ(Entries(w, WM_SIZE).back().LParam, 0);
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r, Bounds(-32000, -32000, 160, 28));
  EXPECT_EQ(Native().NativeBounds(w), Bounds(100, 100, 300, 200));  // the display keeps its place
  EXPECT_EQ(Native().NativeShowState(w), TNativeShowState::Minimized);
  SendMessage(w, WM_SYSCOMMAND, SC_RESTORE, 0);
  GetWindowRect(w, &r);
  EXPECT_EQ(r, Bounds(100, 100, 300, 200));
  // Minimised from maximised, it comes back maximised where it was.
  ShowWindow(w, SW_MAXIMIZE);
  RECT maximised;
  GetWindowRect(w, &maximised);
  ShowWindow(w, SW_MINIMIZE);
  ShowWindow(w, SW_RESTORE);
  GetWindowRect(w, &r);
  EXPECT_TRUE(IsZoomed(w));
  EXPECT_EQ(r, maximised);
  DestroyWindow(w);  // before the handler's vectors go
}

TEST_F(TWmSysCommand, TrackSizesBecomeSizeHints) {
  TPoint minSize{300, 200}, maxSize{800, 600};
  // The handler must answer from the first message, before the handle is known.
  WNDCLASS cls;
  cls.lpszClassName = u"QxTrack";
  cls.lpfnWndProc = [&](HWND h, UINT m, WPARAM wp, LPARAM l) -> LRESULT {
    if (m == WM_GETMINMAXINFO) {
      auto* info = reinterpret_cast<MINMAXINFO*>(l);
      info->ptMinTrackSize = minSize;
      info->ptMaxTrackSize = maxSize;
      return 0;
    }
    return DefWindowProc(h, m, wp, l);
  };
  RegisterClass(cls);
  HWND w = Create(WS_OVERLAPPEDWINDOW, Bounds(10, 10, 400, 300), nullptr, 0, u"QxTrack");
  EXPECT_EQ(Native().NativeSizeHints(w), std::make_pair(TPoint{300, 200}, TPoint{800, 600}));
  minSize = {350, 250};
  SetWindowPos(w, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  EXPECT_EQ(Native().NativeSizeHints(w), std::make_pair(TPoint{350, 250}, TPoint{800, 600}));
  DestroyWindow(w);
}

// A press in the client area releases the capture and sends a move or size command,
// as a skin form does for its title strip, border pieces and size grip.
TEST_F(TWmSysCommand, CommandsAfterReleaseCaptureMoveOrSizeWithThePointer) {
  struct TCase {
    WPARAM Command;
    TRect Expected;
    int Hit;
  };
  // The window starts at (100, 100, 300 x 200); the pointer goes from (200, 200) to (230, 250).
  const TCase cases[] = {{0xF012, Bounds(130, 150, 300, 200), HTCAPTION},
                         {0xF011, Bounds(130, 150, 300, 200), HTCAPTION},
                         {SC_SIZE + WMSZ_BOTTOMRIGHT, Bounds(100, 100, 330, 250), HTBOTTOMRIGHT},
                         {SC_SIZE + WMSZ_LEFT, Bounds(130, 100, 270, 200), HTLEFT}};
  for (const TCase& c : cases) {
    HWND w = Create(WS_POPUP | WS_THICKFRAME | WS_VISIBLE, Bounds(100, 100, 300, 200));
    Handle(w, [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (m != WM_LBUTTONDOWN) return std::nullopt;
      ReleaseCapture();
      SendMessage(h, WM_SYSCOMMAND, c.Command, 0);
      return 0;
    });
    Screen().AdvanceClock(1000);
    Screen().MoveMouse(200, 200);
    Screen().OnIdle([] { Headless().MoveMouse(215, 225); });
    Screen().OnIdle([] { Headless().MoveMouse(230, 250); });
    Screen().OnIdle([] { Headless().Release(); });
    Screen().Press();  // returns when the loop has ended
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r, c.Expected) << std::hex << c.Command;
    EXPECT_EQ(Native().NativeBounds(w), c.Expected);
    EXPECT_EQ(GetCapture(), nullptr);
    // With a window manager, the same command is handed to it with the edge.
    Native().SetSystemMoveSize(true);
    Screen().AdvanceClock(1000);
    Screen().Click(r.Left + 50, r.Top + 50);
    EXPECT_EQ(Native().LastSystemMoveSizeHit(), c.Hit);
    Native().SetSystemMoveSize(false);
    DestroyWindow(w);
  }
}

// A maximised window is neither moved nor sized by these commands, in process or
// by the window manager.
TEST_F(TWmSysCommand, AMaximisedWindowIsNotMovedOrSized) {
  for (WPARAM command : {WPARAM(0xF012), WPARAM(SC_SIZE + WMSZ_BOTTOMRIGHT)}) {
    HWND w = Create(WS_POPUP | WS_THICKFRAME | WS_VISIBLE, Bounds(100, 100, 300, 200));
    ShowWindow(w, SW_MAXIMIZE);
    RECT maximised;
    GetWindowRect(w, &maximised);
    Handle(w, [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (m != WM_LBUTTONDOWN) return std::nullopt;
      ReleaseCapture();
      SendMessage(h, WM_SYSCOMMAND, command, 0);
      return 0;
    });
    Native().SetSystemMoveSize(true);
    const int handed = Native().SystemMoveSizeCount();
    Screen().AdvanceClock(1000);
    Screen().Click(200, 200);
    Screen().MoveMouse(230, 250);
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r, maximised) << std::hex << command;
    EXPECT_EQ(Native().SystemMoveSizeCount(), handed) << std::hex << command;
    EXPECT_EQ(GetCapture(), nullptr);
    Native().SetSystemMoveSize(false);
    DestroyWindow(w);
  }
}

}  // namespace
}  // namespace qx::test
