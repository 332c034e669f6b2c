// THintWindow: the tool-tip popup of the application's hint machinery.
#include "platform/vcl/Forms.h"

namespace qx {

THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner) {
  FColor = clInfoBk;
  FParentColor = false;
  FParentFont = false;
  FVisible = false;
  FFont->SetColor(clInfoText);
}

// Hint-window styles: a bordered popup with no parent window, so it is not clipped to one. The
// tool-window, topmost and no-activate extended styles keep it out of the taskbar, keep it above
// other windows and stop it from taking focus when it appears.
void THintWindow::CreateParams(TCreateParams& p) {
  TCustomControl::CreateParams(p);
  p.Style = WS_POPUP | WS_BORDER;
  p.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
  p.WndParent = nullptr;
}

TRect THintWindow::CalcHintRect(int maxWidth, const String& hint, void*) {
  TRect r = Rect(0, 0, maxWidth, 0);
  CalcTextRect(FFont->Desc(), hint, r, DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
  // The measured text rectangle grows by 8 across and 4 down to leave room around the text. For
  // example, a 120 x 15 measurement gives a 128 x 19 hint.
  r.Right += 6 + 2;
  r.Bottom += 2 + 2;
  return r;
}

void THintWindow::ActivateHint(TRect rect, const String& hint) {
  SetCaption(hint);
  // Keep the hint on the screen.
  TRect area = Screen->DesktopRect();
  // Right and bottom are pulled in before left and top are pushed out, so a hint larger than the
  // desktop ends with its top-left corner on screen. For example, a desktop right edge of 1920 and
  // a hint spanning 1800 to 2000 shifts by -80, to 1720 to 1920.
  if (rect.Right > area.Right) rect.Offset(area.Right - rect.Right, 0);
  if (rect.Bottom > area.Bottom) rect.Offset(0, area.Bottom - rect.Bottom);
  if (rect.Left < area.Left) rect.Offset(area.Left - rect.Left, 0);
  if (rect.Top < area.Top) rect.Offset(0, area.Top - rect.Top);
  FVisible = true;
  SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height());
  HWND h = Handle();
  SetWindowPos(h, HWND_TOPMOST, rect.Left, rect.Top, rect.Width(), rect.Height(),
               SWP_SHOWWINDOW | SWP_NOACTIVATE);
  Invalidate();
}

void THintWindow::ReleaseHandle() {
  // Destroying the window is what hides the hint; IsHintVisible then reports false because no
  // handle is allocated.
  FVisible = false;
  DestroyHandle();
}

bool THintWindow::IsHintVisible() { return HandleAllocated() && IsWindowVisible(FHandle); }

void THintWindow::Paint() {
  TRect r = ClientRect();
  Canvas()->Brush()->SetColor(FColor);
  Canvas()->FillRect(r);
  // The text is inset 2 pixels on each side and 1 pixel top and bottom inside the filled
  // background.
  r.Inflate(-2, -1);
  Canvas()->Brush()->SetStyle(bsClear);
  String text = Caption();
  Canvas()->TextRect(r, text, {tfLeft, tfWordBreak, tfNoPrefix});
}

}  // namespace qx
