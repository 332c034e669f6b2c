// e2elayered: a form with layered windows that follow it, for the tests on a real
// display. Three top-level windows:
//   "Layered target" (100,200 200x200), blue; prints TARGET_CLICK on a press.
//   "Layered form"   (300,250 300x200), a captioned form with a green client area.
//   two layered windows owned by the form, moved with it in one DeferWindowPos batch:
//   "Layered shadow" — click-through (WS_EX_TRANSPARENT), 24 px all round the form:
//     alpha 200 in the 8 px next to the form, 60 further out;
//   "Layered piece"  — a solid red strip of 300 x 16 right below the shadow, its
//     upper half opaque and its lower half at alpha 80, shown at constant alpha 200.
// Prints READY when shown; FORM_CLICK on a press in the form; ends when the form closes.
#include <cstdio>

#include "platform/gfx/Bitmap32.h"
#include "platform/win/DeviceContext.h"
#include "platform/win/Windows.h"

using namespace qx;

namespace {

constexpr int kShadow = 24;
constexpr int kPieceHeight = 16;

HWND gForm = nullptr, gShadow = nullptr, gPiece = nullptr;

void Say(const char* text) {
  std::printf("%s\n", text);
  std::fflush(stdout);
}

LRESULT Painted(HWND window, UINT message, WPARAM wParam, LPARAM lParam, COLORREF color) {
  if (message == WM_ERASEBKGND) {
    RECT r;
    GetClientRect(window, &r);
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(HandleFromId<HDC>(wParam), &r, brush);
    DeleteObject(brush);
    return 1;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

void Present(HWND window, TBitmap32& picture, TPoint at, BYTE constantAlpha) {
  BLENDFUNCTION blend;
  blend.SourceConstantAlpha = constantAlpha;
  blend.AlphaFormat = AC_SRC_ALPHA;
  POINT origin{0, 0};
  SIZE size{picture.Width(), picture.Height()};
  POINT position{at.X, at.Y};
  UpdateLayeredWindow(window, nullptr, &position, &size, BitmapDC(picture), &origin, 0, &blend, ULW_ALPHA);
}

// The followers' places for a form at `r`.
TPoint ShadowAt(const TRect& r) { return {r.Left - kShadow, r.Top - kShadow}; }
TPoint PieceAt(const TRect& r) { return {r.Left, r.Bottom + kShadow}; }

void FollowForm() {
  RECT r;
  if (!gShadow || !gPiece || IsIconic(gForm) || !GetWindowRect(gForm, &r)) return;
  HDWP batch = BeginDeferWindowPos(2);
  const TPoint s = ShadowAt(r), p = PieceAt(r);
  batch = DeferWindowPos(batch, gShadow, gForm, s.X, s.Y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
  batch = DeferWindowPos(batch, gPiece, gForm, p.X, p.Y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
  if (batch) EndDeferWindowPos(batch);
}

void MakeFollowers() {
  RECT r;
  GetWindowRect(gForm, &r);
  TBitmap32 shadow(r.Width() + 2 * kShadow, r.Height() + 2 * kShadow);
  shadow.Clear(0x3C000000);
  for (int y = kShadow - 8; y < shadow.Height() - kShadow + 8; ++y)
    for (int x = kShadow - 8; x < shadow.Width() - kShadow + 8; ++x) shadow.SetPixel(x, y, 0xC8000000);
  TBitmap32 piece(r.Width(), kPieceHeight);
  piece.Clear(0xFFFF0000);
  for (int y = kPieceHeight / 2; y < kPieceHeight; ++y)
    for (int x = 0; x < piece.Width(); ++x) piece.SetPixel(x, y, 0x50FF0000);

  gShadow = CreateWindowEx(WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW, u"QxLayer", u"Layered shadow",
                           WS_POPUP, 0, 0, shadow.Width(), shadow.Height(), gForm, nullptr, nullptr, nullptr);
  gPiece = CreateWindowEx(WS_EX_LAYERED | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, u"QxLayer", u"Layered piece", WS_POPUP,
                          0, 0, piece.Width(), piece.Height(), gForm, nullptr, nullptr, nullptr);
  Present(gShadow, shadow, ShadowAt(r), 255);
  Present(gPiece, piece, PieceAt(r), 200);
  ShowWindow(gShadow, SW_SHOWNOACTIVATE);
  ShowWindow(gPiece, SW_SHOWNOACTIVATE);
  FollowForm();
}

}  // namespace

int main() {
  WNDCLASS target;
  target.lpszClassName = u"QxTarget";
  target.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_LBUTTONDOWN) Say("TARGET_CLICK");
    return Painted(h, m, w, l, RGB(0, 0, 255));
  };
  RegisterClass(target);
  WNDCLASS form;
  form.lpszClassName = u"QxForm";
  form.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_LBUTTONDOWN) Say("FORM_CLICK");
    if (m == WM_WINDOWPOSCHANGED) FollowForm();
    if (m == WM_DESTROY) PostQuitMessage(0);
    return Painted(h, m, w, l, RGB(0, 192, 0));
  };
  RegisterClass(form);
  WNDCLASS layer;
  layer.lpszClassName = u"QxLayer";
  layer.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_LBUTTONDOWN) Say("PIECE_CLICK");
    return DefWindowProc(h, m, w, l);
  };
  RegisterClass(layer);

  HWND targetWindow = CreateWindowEx(0, u"QxTarget", u"Layered target", WS_OVERLAPPEDWINDOW, 100, 200, 200, 200,
                                     nullptr, nullptr, nullptr, nullptr);
  ShowWindow(targetWindow, SW_SHOW);
  gForm = CreateWindowEx(0, u"QxForm", u"Layered form", WS_OVERLAPPEDWINDOW, 300, 250, 300, 200, nullptr, nullptr,
                         nullptr, nullptr);
  ShowWindow(gForm, SW_SHOW);
  MakeFollowers();
  Say("READY");
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return 0;
}
