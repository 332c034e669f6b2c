// The window-system test fixture (see WinTestSupport.h).
#include "WinTestSupport.h"

#include <algorithm>
#include <cstdio>

namespace qx::test {

namespace {

// A function-local static log shared by all windows of both test classes. SetUp, TearDown and
// ClearLog empty it.
std::vector<TLogEntry>& Log() {
  static std::vector<TLogEntry> log;
  return log;
}

// Handlers keyed by window handle. The entry for a window is erased in RecordingProc when that
// window's WM_NCDESTROY is not answered by its handler.
std::map<HWND, TTestHandler>& Handlers() {
  static std::map<HWND, TTestHandler> handlers;
  return handlers;
}

// Each message is logged before the handler sees it, so answered messages are recorded too.
LRESULT RecordingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  Log().push_back({h, m, w, l});
  auto it = Handlers().find(h);
  if (it != Handlers().end()) {
    // The handler is copied out of the map before it runs. It then stays alive even if the call
    // replaces or erases its own entry, for example by calling Handle or destroying the window.
    auto handler = it->second;
    if (auto r = handler(h, m, w, l)) return *r;
  }
  // WM_NCDESTROY is the last message a window gets. Dropping the handler here keeps entries for
  // dead windows out of the map.
  if (m == WM_NCDESTROY) Handlers().erase(h);
  return DefWindowProc(h, m, w, l);
}

void FillClient(HWND h, HDC dc) {
  // CreatePainted stores the colour in GWLP_USERDATA. It is split into components to build a GDI
  // brush, and the brush is deleted once the client rectangle is filled.
  TColor32 c = TColor32(GetWindowLongPtr(h, GWLP_USERDATA));
  HBRUSH brush = CreateSolidBrush(RGB(RedComponent(c), GreenComponent(c), BlueComponent(c)));
  RECT r;
  GetClientRect(h, &r);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

// WM_PRINTCLIENT and WM_PAINT are logged and answered here. Every other message goes to
// RecordingProc, which does its own logging, so each message is logged exactly once.
LRESULT PaintingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_PRINTCLIENT) {
    Log().push_back({h, m, w, l});
    // For WM_PRINTCLIENT, wParam carries the device context to draw into.
    FillClient(h, HandleFromId<HDC>(w));
    return 0;
  }
  if (m == WM_PAINT) {
    Log().push_back({h, m, w, l});
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    // When BeginPaint yields no device context, both the fill and EndPaint are skipped.
    if (dc) {
      FillClient(h, dc);
      EndPaint(h, &ps);
    }
    return 0;
  }
  return RecordingProc(h, m, w, l);
}

}  // namespace

void TWinTest::SetUp() {
  // The window system is reset first so that each test starts without windows or classes. Both
  // classes are then registered again.
  ResetWindowSystem();
  Log().clear();
  Handlers().clear();
  WNDCLASS cls;
  cls.style = CS_DBLCLKS;
  cls.lpfnWndProc = RecordingProc;
  cls.hCursor = LoadCursor(nullptr, IDC_ARROW);
  // This name is the default class for Create. "QxPaint" below is the class CreatePainted uses.
  cls.lpszClassName = u"QxTest";
  RegisterClass(cls);
  WNDCLASS paint;
  paint.lpfnWndProc = PaintingProc;
  paint.lpszClassName = u"QxPaint";
  RegisterClass(paint);
}

void TWinTest::TearDown() {
  ResetWindowSystem();
  Log().clear();
  Handlers().clear();
}

HWND TWinTest::Create(DWORD style, const TRect& bounds, HWND parent, DWORD exStyle, const String& className) {
  // Bounds are passed to CreateWindowEx as position plus width and height.
  return CreateWindowEx(exStyle, className, u"test", style, bounds.Left, bounds.Top, bounds.Width(), bounds.Height(),
                        parent, nullptr, nullptr, nullptr);
}

HWND TWinTest::CreatePainted(DWORD style, const TRect& bounds, TColor32 color, HWND parent, DWORD exStyle) {
  // The window is created hidden and gets its colour before it is shown, so the first paint
  // already uses that colour. A child window is shown with SW_SHOWNA, which does not activate it.
  HWND h = Create(style & ~WS_VISIBLE, bounds, parent, exStyle, u"QxPaint");
  SetWindowLongPtr(h, GWLP_USERDATA, intptr_t(color));
  if (style & WS_VISIBLE) ShowWindow(h, parent ? SW_SHOWNA : SW_SHOW);
  return h;
}

std::vector<UINT> TWinTest::Messages(HWND window, const std::vector<UINT>& only) const {
  std::vector<UINT> out;
  for (const auto& e : Log()) {
    if (e.Window != window) continue;
    // An empty filter keeps every message for the window. Otherwise only the listed messages are
    // kept, in log order.
    if (!only.empty() && std::find(only.begin(), only.end(), e.Message) == only.end()) continue;
    out.push_back(e.Message);
  }
  return out;
}

std::vector<TLogEntry> TWinTest::Entries(HWND window, UINT message) const {
  std::vector<TLogEntry> out;
  for (const auto& e : Log()) {
    if (e.Window == window && e.Message == message) out.push_back(e);
  }
  return out;
}

void TWinTest::ClearLog() { Log().clear(); }

void TWinTest::Handle(HWND window, TTestHandler handler) { Handlers()[window] = std::move(handler); }

std::string MessageName(UINT message) {
  static const std::map<UINT, const char*> names = {
      {WM_CREATE, "WM_CREATE"}, {WM_DESTROY, "WM_DESTROY"}, {WM_MOVE, "WM_MOVE"}, {WM_SIZE, "WM_SIZE"},
      {WM_ACTIVATE, "WM_ACTIVATE"}, {WM_SETFOCUS, "WM_SETFOCUS"}, {WM_KILLFOCUS, "WM_KILLFOCUS"},
      {WM_PAINT, "WM_PAINT"}, {WM_CLOSE, "WM_CLOSE"}, {WM_ERASEBKGND, "WM_ERASEBKGND"},
      {WM_SHOWWINDOW, "WM_SHOWWINDOW"}, {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"}, {WM_SETCURSOR, "WM_SETCURSOR"},
      {WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE"}, {WM_GETMINMAXINFO, "WM_GETMINMAXINFO"},
      {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"}, {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
      {WM_NCCREATE, "WM_NCCREATE"}, {WM_NCDESTROY, "WM_NCDESTROY"}, {WM_NCCALCSIZE, "WM_NCCALCSIZE"},
      {WM_NCHITTEST, "WM_NCHITTEST"}, {WM_NCPAINT, "WM_NCPAINT"}, {WM_NCACTIVATE, "WM_NCACTIVATE"},
      {WM_TIMER, "WM_TIMER"}, {WM_MOUSEMOVE, "WM_MOUSEMOVE"}, {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
      {WM_LBUTTONUP, "WM_LBUTTONUP"}, {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"}, {WM_PARENTNOTIFY, "WM_PARENTNOTIFY"},
      {WM_CAPTURECHANGED, "WM_CAPTURECHANGED"}, {WM_MOUSELEAVE, "WM_MOUSELEAVE"}, {WM_SYSCOMMAND, "WM_SYSCOMMAND"},
      {WM_ENTERSIZEMOVE, "WM_ENTERSIZEMOVE"}, {WM_EXITSIZEMOVE, "WM_EXITSIZEMOVE"}, {WM_SIZING, "WM_SIZING"},
      {WM_MOVING, "WM_MOVING"}, {WM_NCLBUTTONDOWN, "WM_NCLBUTTONDOWN"}, {WM_NCMOUSEMOVE, "WM_NCMOUSEMOVE"},
      {WM_CHILDACTIVATE, "WM_CHILDACTIVATE"}, {WM_STYLECHANGING, "WM_STYLECHANGING"},
      {WM_STYLECHANGED, "WM_STYLECHANGED"}, {WM_KEYDOWN, "WM_KEYDOWN"}, {WM_KEYUP, "WM_KEYUP"}, {WM_CHAR, "WM_CHAR"}};
  auto it = names.find(message);
  // A known message returns its name.
  if (it != names.end()) return it->second;
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%04X", message);
  // An unnamed message is printed as four or more hex digits. For example, WM_USER + 7 gives
  // "0x0407".
  return buffer;
}

std::vector<std::string> MessageNames(const std::vector<UINT>& messages) {
  std::vector<std::string> out;
  for (UINT m : messages) out.push_back(MessageName(m));
  return out;
}

}  // namespace qx::test
