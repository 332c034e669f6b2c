// The default non-client protocol: frame metrics, the hit-test table, the
// move and size loops driven by the pointer, min/max information and the
// system commands.
#include "WinTestSupport.h"

namespace qx::test {
namespace {

using TNonClient = TWinTest;

// Each case builds a 200 x 150 window at (10,10) and checks that the client origin sits at the
// left and top insets and that the client size loses all four sides; for the overlapped window
// that means an origin of (10 + f, 10 + f + c) and a width of 200 - 2f.
TEST_F(TNonClient, FrameMetricsGiveTheClientArea) {
  struct TCase {
    const char* Name;
    DWORD Style;
    DWORD ExStyle;
    // Used as four thicknesses, not as a rectangle: Left, Top, Right and Bottom each give the
    // frame width on that side.
    TRect Insets;  // left, top, right, bottom
  };
  // The expected insets are read from the metrics at run time, so the table holds whatever values
  // the metrics report.
  int f = GetSystemMetrics(SM_CXFRAME), d = GetSystemMetrics(SM_CXDLGFRAME), c = GetSystemMetrics(SM_CYCAPTION);
  const TCase cases[] = {
      {"popup", WS_POPUP, 0, {0, 0, 0, 0}},
      {"border", WS_POPUP | WS_BORDER, 0, {1, 1, 1, 1}},
      {"overlapped window", WS_OVERLAPPEDWINDOW, 0, {f, f + c, f, f}},
      {"dialog caption", WS_POPUP | WS_CAPTION, 0, {d, d + c, d, d}},
      {"tool window", WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW, {d, d + GetSystemMetrics(SM_CYSMCAPTION), d, d}},
      {"client edge", WS_POPUP, WS_EX_CLIENTEDGE, {2, 2, 2, 2}},
  };
  for (const auto& t : cases) {
    HWND w = Create(t.Style, Bounds(10, 10, 200, 150), nullptr, t.ExStyle);
    POINT origin{0, 0};
    ClientToScreen(w, &origin);
    RECT client;
    GetClientRect(w, &client);
    EXPECT_EQ(origin, (POINT{10 + t.Insets.Left, 10 + t.Insets.Top})) << t.Name;
    EXPECT_EQ(client.Width(), 200 - t.Insets.Left - t.Insets.Right) << t.Name;
    EXPECT_EQ(client.Height(), 150 - t.Insets.Top - t.Insets.Bottom) << t.Name;
    // Round trip: growing the measured client size back out with the same styles must give exactly
    // 200 x 150, so AdjustWindowRectEx and window creation agree on the frame.
    RECT adjusted = Bounds(0, 0, client.Width(), client.Height());
    AdjustWindowRectEx(&adjusted, t.Style, FALSE, t.ExStyle);
    EXPECT_EQ(adjusted.Width(), 200) << t.Name;
    EXPECT_EQ(adjusted.Height(), 150) << t.Name;
    // Destroyed each pass so the cases do not pile up windows.
    DestroyWindow(w);
  }
}

// The window spans (100,100) to (500,400); each case is given in window coordinates and is moved
// to the screen by adding 100 on both axes. The caption buttons are b wide and packed leftwards
// from the right frame, so their centres lie f + b/2, f + b + b/2 and f + 2b + b/2 in from the
// right edge.
TEST_F(TNonClient, HitTestTable) {
  HWND w = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(100, 100, 400, 300));
  int f = GetSystemMetrics(SM_CXFRAME), c = GetSystemMetrics(SM_CYCAPTION), b = GetSystemMetrics(SM_CXSIZE);
  struct TCase {
    int X, Y;  // window coordinates
    int Hit;
  };
  // (1,10) is expected still to count as the top-left corner though it lies below the top frame,
  // (200, f + c - 1) is the last caption row, and (500,150) is past the right edge.
  const TCase cases[] = {
      {200, 150, HTCLIENT},        {1, 150, HTLEFT},           {398, 150, HTRIGHT},
      {200, 1, HTTOP},             {200, 298, HTBOTTOM},       {1, 1, HTTOPLEFT},
      {398, 1, HTTOPRIGHT},        {1, 298, HTBOTTOMLEFT},     {398, 298, HTBOTTOMRIGHT},
      {1, 10, HTTOPLEFT},          {200, f + 2, HTCAPTION},    {f + 2, f + 2, HTSYSMENU},
      {400 - f - b / 2, f + 2, HTCLOSE}, {400 - f - b - b / 2, f + 2, HTMAXBUTTON},
      {400 - f - 2 * b - b / 2, f + 2, HTMINBUTTON}, {500, 150, HTNOWHERE}, {200, f + c - 1, HTCAPTION},
  };
  for (const auto& t : cases) {
    LRESULT hit = SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(100 + t.X, 100 + t.Y));
    EXPECT_EQ(hit, t.Hit) << "at " << t.X << "," << t.Y;
  }
  ShowWindow(w, SW_MAXIMIZE);
  // Once maximised, a point on the left edge reports HTBORDER rather than HTLEFT.
  EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(1, 150)), HTBORDER);  // no sizing when maximised
  HWND popup = Create(WS_POPUP | WS_VISIBLE | WS_BORDER, Bounds(600, 600, 50, 50));
  // A popup with only WS_BORDER has a frame but no sizing edges; x = 600 is its left border
  // column.
  EXPECT_EQ(SendMessage(popup, WM_NCHITTEST, 0, MAKELPARAM(600, 620)), HTBORDER);
}

// The pointer goes from (250,110) through (260,130) to (300,160), a drag of (50,50), so the window
// goes from (100,100) to (150,150); the first WM_MOVING, after (10,20), proposes (110,120).
TEST_F(TNonClient, DraggingTheCaptionRunsTheMoveLoop) {
  HWND w = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(100, 100, 300, 200));
  std::vector<RECT> moving;
  Handle(w, [&](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
    if (m == WM_MOVING) moving.push_back(*reinterpret_cast<RECT*>(l));
    return std::nullopt;
  });
  Screen().MoveMouse(250, 110);  // on the caption
  // The idle callbacks are queued before the press and run by the loop that the press starts, one
  // per idle turn; the release is what ends the loop.
  Screen().OnIdle([] { Headless().MoveMouse(260, 130); });
  Screen().OnIdle([] { Headless().MoveMouse(300, 160); });
  Screen().OnIdle([] { Headless().Release(); });
  Screen().Press();  // returns when the loop has ended
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r, Bounds(150, 150, 300, 200));
  ASSERT_EQ(moving.size(), 2u);
  EXPECT_EQ(moving[0], Bounds(110, 120, 300, 200));
  auto seq = Messages(w, {WM_SYSCOMMAND, WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE, WM_CAPTURECHANGED});
  // Capture is given up before WM_EXITSIZEMOVE, so the window sees WM_CAPTURECHANGED while it is
  // still inside the loop.
  EXPECT_EQ(MessageNames(seq), MessageNames({WM_SYSCOMMAND, WM_ENTERSIZEMOVE, WM_CAPTURECHANGED, WM_EXITSIZEMOVE}));
  EXPECT_EQ(Entries(w, WM_SYSCOMMAND).at(0).WParam, SC_MOVE + HTCAPTION);
  EXPECT_EQ(GetCapture(), nullptr);
  // The back end's bounds are checked too, so the move reached the native window as well.
  EXPECT_EQ(Native().NativeBounds(w), Bounds(150, 150, 300, 200));
}

// A press at window point (1,1) hits HTTOPLEFT, so the right and bottom edges stay at 400 and 300.
// The first move, by (-10,-20), gives Rect(90,80,400,300); the second would put the corner at
// (300,200), a 100 x 100 window, so the 200 x 150 minimum holds it at Rect(200,150,400,300).
TEST_F(TNonClient, DraggingAnEdgeRunsTheSizeLoopWithinTheTrackSizes) {
  HWND w = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(100, 100, 300, 200));
  std::vector<WPARAM> edges;
  Handle(w, [&](HWND, UINT m, WPARAM wp, LPARAM l) -> std::optional<LRESULT> {
    if (m == WM_SIZING) edges.push_back(wp);
    // Set on every WM_GETMINMAXINFO, so the loop gets this minimum each time it asks.
    if (m == WM_GETMINMAXINFO) reinterpret_cast<MINMAXINFO*>(l)->ptMinTrackSize = {200, 150};
    return std::nullopt;
  });
  Screen().MoveMouse(101, 101);  // the top-left corner
  Screen().OnIdle([] { Headless().MoveMouse(91, 81); });
  Screen().OnIdle([] { Headless().MoveMouse(301, 201); });  // would be 100 x 100: held at the minimum
  Screen().OnIdle([] { Headless().Release(); });
  Screen().Press();
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r, Rect(200, 150, 400, 300));
  EXPECT_EQ(edges, (std::vector<WPARAM>{WMSZ_TOPLEFT, WMSZ_TOPLEFT}));
  EXPECT_EQ(Entries(w, WM_SYSCOMMAND).at(0).WParam, SC_SIZE + WMSZ_TOPLEFT);
  // The low word of WM_SIZE is the client width: 200 less one frame on each side.
  EXPECT_EQ(Entries(w, WM_SIZE).back().LParam & 0xFFFF, 200 - 2 * GetSystemMetrics(SM_CXFRAME));
}

// The pointer moves to (400,400) and Escape then ends the loop, which puts the window back where
// it started; the button is released only after Press has returned.
TEST_F(TNonClient, EscapeCancelsTheLoopAndAWindowManagerMayTakeIt) {
  HWND w = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(100, 100, 300, 200));
  Screen().MoveMouse(250, 110);
  Screen().OnIdle([] { Headless().MoveMouse(400, 400); });
  Screen().OnIdle([] { Headless().KeyDown(VK_ESCAPE); });
  Screen().Press();
  Screen().Release();
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r, Bounds(100, 100, 300, 200));
  // With a window manager taking the move, no loop runs in process.
  Native().SetSystemMoveSize(true);
  // Without moving the clock, the next press would pair with the last one and be taken as a double
  // click on the caption rather than the start of a move.
  Screen().AdvanceClock(1000);  // not a double click
  ClearLog();
  Screen().MoveMouse(250, 110);
  Screen().Press();
  // With the back end taking the move, the press hands it over once and no in-process loop is
  // entered.
  EXPECT_EQ(Native().SystemMoveSizeCount(), 1);
  EXPECT_TRUE(Messages(w, {WM_ENTERSIZEMOVE}).empty());
  Screen().Release();
}

TEST_F(TNonClient, TheMoveLoopSurvivesItsWindowBeingDestroyed) {
  HWND w = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(100, 100, 300, 200));
  Screen().MoveMouse(250, 110);
  // The first idle turn destroys the window; Press must still return and leave no capture behind.
  Screen().OnIdle([w] { DestroyWindow(w); });
  Screen().Press();
  EXPECT_FALSE(IsWindow(w));
  EXPECT_EQ(GetCapture(), nullptr);
  Screen().Release();
}

TEST_F(TNonClient, CaptionButtonsAndSystemCommands) {
  HWND w = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(100, 100, 400, 300));
  int f = GetSystemMetrics(SM_CXFRAME), b = GetSystemMetrics(SM_CXSIZE);
  // y is five pixels into the row of caption buttons, and maxX is the centre of the maximise
  // button, one and a half buttons in from the right frame; the close button's centre is half a
  // button in.
  int y = 100 + f + 5;
  int maxX = 100 + 400 - f - b - b / 2;
  Screen().Click(maxX, y);
  EXPECT_TRUE(IsZoomed(w));
  // The window is now maximised, so (300,10) falls on its caption, and a double click there
  // restores it.
  Screen().DoubleClick(300, 10);  // the caption of the maximised window
  EXPECT_FALSE(IsZoomed(w));
  // A press on a button released elsewhere does nothing.
  Screen().MoveMouse(maxX, y);
  Screen().OnIdle([] { Headless().MoveMouse(300, 300); });
  Screen().OnIdle([] { Headless().Release(); });
  Screen().Press();
  EXPECT_FALSE(IsZoomed(w));
  SendMessage(w, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(IsIconic(w));
  SendMessage(w, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(IsIconic(w));
  Screen().Click(100 + 400 - f - b / 2, y);  // close
  EXPECT_FALSE(IsWindow(w));
}

// The right monitor spans x 800 to 1800 and its work area leaves out the top 30 rows. The window
// at x = 1000 lies on it; that monitor is not primary, so dwFlags is 0, and its work area is the
// maximised rectangle.
TEST_F(TNonClient, MaximiseFillsTheWorkAreaOfTheWindowsMonitor) {
  TMonitorDesc left, right;
  left.Bounds = Rect(0, 0, 800, 600);
  left.WorkArea = Rect(0, 0, 800, 560);
  left.Primary = true;
  right.Bounds = Rect(800, 0, 1800, 700);
  right.WorkArea = Rect(800, 30, 1800, 700);
  Screen().SetMonitors({left, right});
  HWND w = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(1000, 100, 300, 200));
  MONITORINFO info;
  ASSERT_TRUE(GetMonitorInfo(MonitorFromWindow(w, MONITOR_DEFAULTTONULL), &info));
  EXPECT_EQ(info.rcWork, right.WorkArea);
  EXPECT_EQ(info.dwFlags, 0u);
  ShowWindow(w, SW_SHOWMAXIMIZED);
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r, right.WorkArea);
  EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 2);
  EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 1800);
  EXPECT_EQ(MonitorFromPoint({5000, 5000}, MONITOR_DEFAULTTONULL), nullptr);
  // (5000,10) is on no monitor; the nearest is the right one, the same one the window reports.
  EXPECT_EQ(MonitorFromPoint({5000, 10}, MONITOR_DEFAULTTONEAREST), MonitorFromWindow(w, MONITOR_DEFAULTTONEAREST));
  RECT work;
  // SPI_GETWORKAREA gives the primary monitor's work area, not the window's.
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_EQ(work, left.WorkArea);
  int count = 0;
  // The callback returns TRUE while count is below 5, so it never stops the enumeration early and
  // count ends as the number of monitors.
  EnumDisplayMonitors(nullptr, nullptr, [&](HMONITOR, HDC, RECT*, LPARAM) -> BOOL { return ++count < 5; }, 0);
  EXPECT_EQ(count, 2);
}

TEST_F(TNonClient, SystemParametersKeepWhatIsSet) {
  BOOL fade = FALSE;
  ASSERT_TRUE(SystemParametersInfo(SPI_GETSELECTIONFADE, 0, &fade, 0));
  EXPECT_TRUE(fade);
  // SPI_SETSELECTIONFADE takes its value in pvParam itself: nullptr sets FALSE and the pointer
  // value 1 sets TRUE. An unknown action such as 0xFFFF fails.
  SystemParametersInfo(SPI_SETSELECTIONFADE, 0, nullptr, 0);  // the value travels in pvParam
  SystemParametersInfo(SPI_GETSELECTIONFADE, 0, &fade, 0);
  EXPECT_FALSE(fade);
  SystemParametersInfo(SPI_SETSELECTIONFADE, 0, reinterpret_cast<void*>(1), 0);
  SystemParametersInfo(SPI_GETSELECTIONFADE, 0, &fade, 0);
  EXPECT_TRUE(fade);
  NONCLIENTMETRICS ncm;
  ASSERT_TRUE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0));
  EXPECT_EQ(String(ncm.lfMessageFont.lfFaceName), u"Tahoma");
  EXPECT_FALSE(SystemParametersInfo(0xFFFF, 0, nullptr, 0));
}

}  // namespace
}  // namespace qx::test
