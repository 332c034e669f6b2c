// The window system on the X11 back end (QX_BACKEND=x11, DISPLAY = a private
// Xvfb): a top-level window made with CreateWindowEx is an X window, what it
// paints is on the X server, and X input and moves come back as messages.
#include <gtest/gtest.h>

#include "platform/win/WindowSystem.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/x11/X11Backend.h"

#include <cstdlib>
#include <functional>

#include "win/X11XvfbSuite.h"

namespace qx {
namespace {

constexpr TColor kBackground = 0x00FF8000;  // TColor: blue 0xFF, green 0x80 -> 0x0080FF on screen
constexpr TColor kPainted = 0x000000FF;     // red

// Records every message the window procedure gets, in order, along with the client position of the
// last WM_MOUSEMOVE and the wParam of the last WM_CHAR.
struct TSeen {
  std::vector<UINT> Messages;
  TPoint LastMouse;
  WPARAM LastChar = 0;
};

// Points DISPLAY at the private server and QX_BACKEND at x11, then rebuilds the window system so
// it chooses its back end from them. The previous values are restored in TearDown.
class X11WindowSystemTest : public test::TXvfbSuite {
 protected:
  void SetUp() override {
    test::TXvfbSuite::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    const char* display = std::getenv("DISPLAY");
    const char* backend = std::getenv("QX_BACKEND");
    FSavedDisplay = display ? display : "";
    FSavedBackend = backend ? backend : "";
    setenv("DISPLAY", Server->Name().c_str(), 1);
    setenv("QX_BACKEND", "x11", 1);
    // The reset has to follow the setenv calls, or the rebuilt system would not see the new
    // values.
    detail::ResetSys();
    // This stays null if the system chose any back end other than X11.
    X11 = dynamic_cast<TX11Backend*>(&detail::Sys().Backend());
    ASSERT_TRUE(X11) << "the window system did not pick the X11 back end";
    Peer = XOpenDisplay(Server->Name().c_str());
    ASSERT_TRUE(Peer);

    WNDCLASS wc;
    wc.lpszClassName = u"QxX11Test";
    wc.hbrBackground = CreateSolidBrush(kBackground);
    wc.lpfnWndProc = [this](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
      Seen.Messages.push_back(message);
      if (message == WM_MOUSEMOVE) Seen.LastMouse = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (message == WM_CHAR) Seen.LastChar = wParam;
      // Paints red over 10..30 in both directions, so the pixel at 15,15 shows kPainted and the
      // pixel at 100,100 shows the class background.
      if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        RECT square{10, 10, 30, 30};
        HBRUSH brush = CreateSolidBrush(kPainted);
        FillRect(dc, &square, brush);
        DeleteObject(brush);
        EndPaint(window, &ps);
        return 0;
      }
      return DefWindowProc(window, message, wParam, lParam);
    };
    RegisterClass(wc);
  }

  void TearDown() override {
    // Drop the X windows while the server still runs.
    if (X11) detail::ResetSys(CreateHeadlessBackend());
    if (Peer) XCloseDisplay(Peer);
    // An empty saved value is restored as unset, even if the variable had been set but empty.
    if (FSavedDisplay.empty()) unsetenv("DISPLAY"); else setenv("DISPLAY", FSavedDisplay.c_str(), 1);
    if (FSavedBackend.empty()) unsetenv("QX_BACKEND"); else setenv("QX_BACKEND", FSavedBackend.c_str(), 1);
  }

  // Runs the message loop until `done` holds, at most `rounds` short waits.
  bool PumpUntil(const std::function<bool()>& done, int rounds = 300) {
    MSG msg;
    // Each round syncs Peer so its warps, sends and moves reach the server first, waits up to 10
    // ms and then dispatches every queued message. 300 rounds come to roughly 3 s.
    for (int i = 0; i < rounds; ++i) {
      XSync(Peer, False);
      X11->WaitForEvents(10);
      while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
      if (done()) return true;
    }
    return false;
  }

  uint32_t PixelAt(HWND window, int x, int y) {
    // Both connections are synced so the back end's drawing is on the server before the read.
    // Because the result is masked to 24 bits, the value returned on failure can never equal a
    // real pixel.
    XSync(X11->XDisplay(), False);
    XSync(Peer, False);
    XImage* image = XGetImage(Peer, X11->NativeWindow(window), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0xDEADBEEF;
    const uint32_t value = uint32_t(XGetPixel(image, 0, 0)) & 0xFFFFFF;
    XDestroyImage(image);
    return value;
  }

  bool Received(UINT message) const {
    return std::find(Seen.Messages.begin(), Seen.Messages.end(), message) != Seen.Messages.end();
  }

  HWND CreateShown() {
    HWND window = CreateWindowEx(0, u"QxX11Test", u"Qx X11 window", WS_POPUP | WS_VISIBLE, 50, 60, 200, 120,
                                 nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(window);
    UpdateWindow(window);
    return window;
  }

  TX11Backend* X11 = nullptr;
  Display* Peer = nullptr;
  TSeen Seen;

 private:
  std::string FSavedDisplay;
  std::string FSavedBackend;
};

TEST_F(X11WindowSystemTest, PaintedTopLevelIsOnTheServer) {
  HWND window = CreateShown();
  ASSERT_NE(X11->NativeWindow(window), Window(None));
  ASSERT_TRUE(PumpUntil([&] { return PixelAt(window, 15, 15) == 0xFF0000u; }));
  EXPECT_EQ(PixelAt(window, 100, 100), 0x0080FFu);
  XWindowAttributes attrs{};
  XGetWindowAttributes(Peer, X11->NativeWindow(window), &attrs);
  EXPECT_EQ(attrs.width, 200);
  EXPECT_EQ(attrs.height, 120);
  DestroyWindow(window);
}

TEST_F(X11WindowSystemTest, InputAndMovesComeBackAsMessages) {
  HWND window = CreateShown();
  ASSERT_TRUE(PumpUntil([&] { return PixelAt(window, 15, 15) == 0xFF0000u; }));

  // The window's origin 50,60 plus 40,30 puts the pointer at root 90,90, which should be reported
  // as client point 40,30.
  XWarpPointer(Peer, None, DefaultRootWindow(Peer), 0, 0, 0, 0, 50 + 40, 60 + 30);
  ASSERT_TRUE(PumpUntil([&] { return Received(WM_MOUSEMOVE) && Seen.LastMouse == Point(40, 30); }));

  // A ButtonPress sent by hand with button 1 at root 90,90 must arrive as WM_LBUTTONDOWN.
  XEvent press{};
  press.xbutton.type = ButtonPress;
  press.xbutton.window = X11->NativeWindow(window);
  press.xbutton.root = DefaultRootWindow(Peer);
  press.xbutton.x_root = 90;
  press.xbutton.y_root = 90;
  press.xbutton.button = Button1;
  press.xbutton.same_screen = True;
  XSendEvent(Peer, press.xbutton.window, False, ButtonPressMask, &press);
  ASSERT_TRUE(PumpUntil([&] { return Received(WM_LBUTTONDOWN); }));

  // A move made by another client has to show up in GetWindowRect while the size stays 200x120.
  XMoveWindow(Peer, X11->NativeWindow(window), 300, 200);
  RECT r{};
  ASSERT_TRUE(PumpUntil([&] {
    GetWindowRect(window, &r);
    return r.Left == 300 && r.Top == 200;
  }));
  EXPECT_EQ(r, Bounds(300, 200, 200, 120));
  DestroyWindow(window);
}

}  // namespace
}  // namespace qx
