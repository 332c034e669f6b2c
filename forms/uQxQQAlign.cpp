// Edge docking.
#include "forms/uQxQQAlign.h"

#include <algorithm>

#include "platform/win/WinUser.h"

namespace qx {

TQxQQAlign::TQxQQAlign(TComponent* AOwner) : TComponent(AOwner) {
  // FForm stays nullptr when the owner is not a form; then no hook is pushed and Dock and
  // CheckSlide return at once.
  FForm = dynamic_cast<TCustomForm*>(AOwner);
  FTimer = std::make_unique<TTimer>(nullptr);
  FTimer->SetInterval(30);
  // The timer starts off; only Dock and SetActive switch it on, and only while some edge is
  // docked.
  FTimer->SetEnabled(false);
  FTimer->SetOnTimer([this](TObject*) { CheckSlide(); });
  // A link of its own on the form's procedure chain: removed wherever it is
  // when this component goes, whatever was pushed above it since.
  if (FForm) FOldWndMethod.Push(FForm, [this](TMessage& m) { WndProc(m); });
}

TQxQQAlign::~TQxQQAlign() {
  // The timer is freed first so its callback, which captures this, cannot run during the rest of
  // the destruction.
  FTimer.reset();
  FOldWndMethod.Remove();
}

void TQxQQAlign::SetActive(bool Value) {
  FActive = Value;
  if (!FActive) FTimer->SetEnabled(false);
  else FTimer->SetEnabled(!FCurAnchors.Empty());
}

TRect TQxQQAlign::WorkArea() const {
  // Prefers the work area of the monitor that shows the form; without a window it falls back to
  // the screen's work area.
  if (FForm && FForm->HandleAllocated())
    if (TMonitor* m = Screen->MonitorFromWindow(FForm->Handle())) return m->WorkareaRect();
  return Screen->WorkAreaRect();
}

void TQxQQAlign::Dock(TRect& R) {
  if (!FForm) return;
  const TRect work = WorkArea();
  const int ww = work.Width(), wh = work.Height();
  const int FW = FForm->Width(), FH = FForm->Height();
  // Each clamp moves the rectangle whole, so the form keeps its size.
  if (FAnchors.Contains(akLeft)) {
    // Example: ww 1920, FW 300, R.Left -50 gives min(max(0, -50), 1620) = 0, so R moves 50 pixels
    // right.
    const int left = std::min(std::max(0, R.Left), ww - FW);
    R.Offset(left - R.Left, 0);
  }
  if (FAnchors.Contains(akTop)) {
    // Top and Bottom are set directly with Bottom = Top + FH, so the height is kept.
    R.Top = std::min(std::max(0, R.Top), wh - FH);
    R.Bottom = R.Top + FH;
  }
  if (FAnchors.Contains(akRight)) {
    // The right edge is held between FW and ww, so the form never leaves the area on the right or
    // crosses zero on the left.
    const int right = std::min(std::max(FW, R.Right), ww);
    R.Offset(right - R.Right, 0);
  }
  FCurAnchors = TAnchors();
  if (R.Left == 0) FCurAnchors += akLeft;
  if (R.Right == ww) FCurAnchors += akRight;
  // Top counts only when the form touches neither side, so a form in a corner docks sideways.
  if (R.Top == 0 && R.Left != 0 && R.Right != ww) FCurAnchors += akTop;
  // A form reaching past the right edge counts as docked right even when R does not touch it.
  if (FCurAnchors.Empty() && FForm->Left() + FW > ww) FCurAnchors += akRight;
  FTimer->SetEnabled(!FCurAnchors.Empty());
}

void TQxQQAlign::CheckSlide() {
  if (!FForm || Designing() || !FForm->HandleAllocated()) return;
  try {
    const TRect work = WorkArea();
    const int ww = work.Width();
    const int FW = FForm->Width(), FH = FForm->Height();
    POINT p;
    // When the cursor position cannot be read, this tick does nothing.
    if (!GetCursorPos(&p)) return;
    const TPoint origin = FForm->ClientToScreen({0, 0});
    const TRect client{origin.X, origin.Y, origin.X + FForm->ClientWidth(), origin.Y + FForm->ClientHeight()};
    const bool over = client.Contains({p.X, p.Y});
    for (TAnchorKind edge : {akLeft, akTop, akRight}) {
      if (!FCurAnchors.Contains(edge) || !FAnchors.Contains(edge)) continue;
      switch (edge) {
        // Hidden, the form keeps 2 pixels on screen: FW 300 gives Left = 2 - 300 = -298.
        case akLeft: FForm->SetLeft(over ? 0 : 2 - FW); break;
        case akTop: FForm->SetTop(over ? 0 : 2 - FH); break;
        // On the right edge the hidden form starts 2 pixels before ww.
        case akRight: FForm->SetLeft(over ? ww - FW : ww - 2); break;
        default: break;
      }
      // Moving the form can run handlers that free this component, so the loop stops once it is
      // gone.
      if (!IsLiveObject(this)) return;
    }
  } catch (...) {
    // The timer never fails.
  }
}

void TQxQQAlign::WndProc(TMessage& Message) {
  const bool docking = FActive && FForm && !Designing() && FForm->WindowState() == wsNormal;
  if (docking && Message.Msg == WM_SHOWWINDOW) {
    TRect bounds{FForm->Left(), FForm->Top(), FForm->Left() + FForm->Width(), FForm->Top() + FForm->Height()};
    Dock(bounds);  // only the docked edges and the timer follow from it
    FOldWndMethod.CallNext(Message);
    return;
  }
  if (docking && Message.Msg == WM_MOVING && Message.LParam) {
    // WM_MOVING carries the proposed drag rectangle; Dock clamps it in place, and answering TRUE
    // without passing the message on makes the system use the clamped rectangle.
    Dock(*reinterpret_cast<RECT*>(Message.LParam));
    Message.Result = TRUE;
    return;
  }
  FOldWndMethod.CallNext(Message);
}

}  // namespace qx
