// The caret: one per application, drawn by inverting its rectangle on the
// window's surface and blinking on a timer of the one clock. It is taken off
// while its window paints and put back afterwards.
#include "platform/win/Gdi.h"
#include "platform/win/WindowSystem.h"

namespace qx {

using namespace detail;

namespace {

// Draws or removes the caret by inverting its rectangle through a cached DC, then flips the
// Inverted flag so the flag keeps matching what is on screen; a second call restores the pixels. A
// destroyed window or a missing DC leaves the flag unchanged.
void Invert() {
  auto& caret = CaretState();
  HWND window = caret.Window();
  if (!Wnd(window)) return;
  HDC dc = GetDCEx(window, nullptr, DCX_CACHE);
  if (!dc) return;
  RECT r = Bounds(caret.Pos().X, caret.Pos().Y, caret.Size().cx, caret.Size().cy);
  InvertRect(dc, &r);
  ReleaseDC(window, dc);
  caret.Flip();
}

// Inverting only when the caret is drawn matters, because an undrawn caret would be drawn by the
// same call.
void Off() {
  if (CaretState().Inverted()) Invert();
}

void StopBlink() {
  auto& caret = CaretState();
  if (caret.Timer()) KillTimer(nullptr, caret.Timer());
  caret.SetTimer(0);
}

// The old timer is killed first so only one blink timer runs. The callback destroys the caret once
// its window is gone, and otherwise leaves it alone while it is hidden or held off for a paint.
void StartBlink() {
  StopBlink();
  auto& caret = CaretState();
  caret.SetTimer(SetTimer(nullptr, 0, caret.BlinkTime(), [](HWND, UINT, UINT_PTR, DWORD) {
    const auto& c = CaretState();
    if (!Wnd(c.Window())) {
      DestroyCaret();
      return;
    }
    if (c.Shown() && !c.OffForPaint()) Invert();
  }));
}

}  // namespace

namespace detail {

// Removing the caret before the paint keeps the new pixels from being inverted afterwards;
// OffForPaint stops the blink timer and SetCaretPos from drawing until CaretAfterPaint puts it
// back.
void CaretBeforePaint(HWND window) {
  auto& caret = CaretState();
  if (caret.Window() != window || !caret.Inverted()) return;
  Invert();
  caret.SetOffForPaint(true);
}

void CaretAfterPaint(HWND window) {
  auto& caret = CaretState();
  if (caret.Window() != window || !caret.OffForPaint()) return;
  caret.SetOffForPaint(false);
  if (caret.Shown() && !caret.Inverted()) Invert();
}

}  // namespace detail

// Any earlier caret is destroyed first. A zero or negative size falls back to the border metrics.
BOOL CreateCaret(HWND window, HBITMAP, int width, int height) {
  if (!Wnd(window)) return FALSE;
  DestroyCaret();
  CaretState().Create(window, {width > 0 ? width : GetSystemMetrics(SM_CXBORDER),
                               height > 0 ? height : GetSystemMetrics(SM_CYBORDER)});
  return TRUE;
}

BOOL DestroyCaret() {
  if (!SysExists()) return FALSE;
  if (!CaretState().Window()) return FALSE;
  Off();
  StopBlink();
  CaretState().Clear();
  return TRUE;
}

BOOL ShowCaret(HWND window) {
  auto& caret = CaretState();
  if (!caret.Window() || (window && window != caret.Window()) || caret.Shown()) return FALSE;
  // Drawing and blinking start only when Show reports true.
  if (caret.Show()) {
    if (!caret.Inverted() && !caret.OffForPaint()) Invert();
    StartBlink();
  }
  return TRUE;
}

BOOL HideCaret(HWND window) {
  auto& caret = CaretState();
  if (!caret.Window() || (window && window != caret.Window())) return FALSE;
  caret.Hide();
  Off();
  StopBlink();
  return TRUE;
}

BOOL SetCaretPos(int x, int y) {
  auto& caret = CaretState();
  if (!caret.Window()) return FALSE;
  // An unchanged position returns at once, so the blink is not restarted.
  if (caret.Pos() == TPoint{x, y}) return TRUE;
  Off();
  caret.SetPos({x, y});
  if (caret.Shown() && !caret.OffForPaint()) {
    Invert();
    StartBlink();  // a moved caret shows at once and blinks from there
  }
  return TRUE;
}

BOOL GetCaretPos(POINT* point) {
  if (!point || !CaretState().Window()) return FALSE;
  *point = CaretState().Pos();
  return TRUE;
}

UINT GetCaretBlinkTime() { return CaretState().BlinkTime(); }

BOOL SetCaretBlinkTime(UINT ms) {
  auto& caret = CaretState();
  caret.SetBlinkTime(ms);
  // Only a running timer is restarted, so the new interval applies at once; a hidden caret just
  // stores it for the next ShowCaret.
  if (caret.Timer()) StartBlink();
  return TRUE;
}

}  // namespace qx
