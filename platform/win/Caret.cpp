// The caret: one per application, drawn by inverting its rectangle on the
// window's surface and blinking on a timer of the one clock. It is taken off
// while its window paints and put back afterwards.
#include "platform/win/Gdi.h"
#include "platform/win/WindowSystem.h"

namespace qx {

using namespace detail;

namespace {

void Invert() {
  auto& sys = Sys();
  if (!Wnd(sys.CaretWindow)) return;
  HDC dc = GetDCEx(sys.CaretWindow, nullptr, DCX_CACHE);
  if (!dc) return;
  RECT r = Bounds(sys.CaretPos.X, sys.CaretPos.Y, sys.CaretSize.cx, sys.CaretSize.cy);
  InvertRect(dc, &r);
  ReleaseDC(sys.CaretWindow, dc);
  sys.CaretOn = !sys.CaretOn;
}

void Off() {
  if (Sys().CaretOn) Invert();
}

void StopBlink() {
  auto& sys = Sys();
  if (sys.CaretTimer) KillTimer(nullptr, sys.CaretTimer);
  sys.CaretTimer = 0;
}

void StartBlink() {
  auto& sys = Sys();
  StopBlink();
  sys.CaretTimer = SetTimer(nullptr, 0, sys.CaretBlink, [](HWND, UINT, UINT_PTR, DWORD) {
    auto& s = Sys();
    if (!Wnd(s.CaretWindow)) {
      DestroyCaret();
      return;
    }
    if (s.CaretHide == 0 && !s.CaretOffForPaint) Invert();
  });
}

}  // namespace

namespace detail {

void CaretBeforePaint(HWND window) {
  auto& sys = Sys();
  if (sys.CaretWindow != window || !sys.CaretOn) return;
  Invert();
  sys.CaretOffForPaint = true;
}

void CaretAfterPaint(HWND window) {
  auto& sys = Sys();
  if (sys.CaretWindow != window || !sys.CaretOffForPaint) return;
  sys.CaretOffForPaint = false;
  if (sys.CaretHide == 0 && !sys.CaretOn) Invert();
}

}  // namespace detail

BOOL CreateCaret(HWND window, HBITMAP, int width, int height) {
  if (!Wnd(window)) return FALSE;
  DestroyCaret();
  auto& sys = Sys();
  sys.CaretWindow = window;
  sys.CaretSize = {width > 0 ? width : GetSystemMetrics(SM_CXBORDER), height > 0 ? height : GetSystemMetrics(SM_CYBORDER)};
  sys.CaretPos = {0, 0};
  sys.CaretHide = 1;
  sys.CaretOn = false;
  return TRUE;
}

BOOL DestroyCaret() {
  if (!SysExists()) return FALSE;
  auto& sys = Sys();
  if (!sys.CaretWindow) return FALSE;
  Off();
  StopBlink();
  sys.CaretWindow = nullptr;
  sys.CaretOn = false;
  sys.CaretOffForPaint = false;
  sys.CaretHide = 1;
  return TRUE;
}

BOOL ShowCaret(HWND window) {
  auto& sys = Sys();
  if (!sys.CaretWindow || (window && window != sys.CaretWindow) || sys.CaretHide == 0) return FALSE;
  if (--sys.CaretHide == 0) {
    if (!sys.CaretOn && !sys.CaretOffForPaint) Invert();
    StartBlink();
  }
  return TRUE;
}

BOOL HideCaret(HWND window) {
  auto& sys = Sys();
  if (!sys.CaretWindow || (window && window != sys.CaretWindow)) return FALSE;
  ++sys.CaretHide;
  Off();
  StopBlink();
  return TRUE;
}

BOOL SetCaretPos(int x, int y) {
  auto& sys = Sys();
  if (!sys.CaretWindow) return FALSE;
  if (sys.CaretPos == TPoint{x, y}) return TRUE;
  Off();
  sys.CaretPos = {x, y};
  if (sys.CaretHide == 0 && !sys.CaretOffForPaint) {
    Invert();
    StartBlink();  // a moved caret shows at once and blinks from there
  }
  return TRUE;
}

BOOL GetCaretPos(POINT* point) {
  if (!point || !Sys().CaretWindow) return FALSE;
  *point = Sys().CaretPos;
  return TRUE;
}

UINT GetCaretBlinkTime() { return Sys().CaretBlink; }

BOOL SetCaretBlinkTime(UINT ms) {
  auto& sys = Sys();
  sys.CaretBlink = ms ? ms : 530;
  if (sys.CaretTimer) StartBlink();
  return TRUE;
}

}  // namespace qx
