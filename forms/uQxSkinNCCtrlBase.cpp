// Title-bar control base: position, attach by message, hover tracking, hint.
#include "forms/uQxSkinNCCtrlBase.h"

#include "controls/base/uQxSkinCtrls.h"

namespace qx {

const std::vector<String> kNCCtrlAlignNames = {u"caLeft", u"caRight"};
const std::vector<String> kSideKindNames = {u"skdTop", u"skdBottom", u"skdLeft", u"skdRight"};

// --- TNCCtrlPos

TNCCtrlPos::TNCCtrlPos(TCustomForm* AForm) : FForm(AForm) {}

// Copies all six position fields from another TNCCtrlPos and then notifies once through DoChanged.
// Any other source goes to TPersistent::Assign. The Made* snapshot and the lock flag are not
// copied, so the *Stored tests still compare against this object's own construction values.
void TNCCtrlPos::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TNCCtrlPos*>(Source);
  if (!src) {
    TPersistent::Assign(Source);
    return;
  }
  FWidth = src->FWidth;
  FHeight = src->FHeight;
  FXValue = src->FXValue;
  FYValue = src->FYValue;
  FAlign = src->FAlign;
  FUseDefault = src->FUseDefault;
  DoChanged();
}

// XValue is scaled to the form's DPI. With caRight the scaled value is subtracted from the form's
// width: a width of 800 and an XValue of 150 at 100% gives 650. Without a form the width counts as
// 0.
int32_t TNCCtrlPos::GetX() {
  const int x = GetDPIScaledPixels(FForm, FXValue);
  if (FAlign == caRight) return (FForm ? FForm->Width() : 0) - x;
  return x;
}

int32_t TNCCtrlPos::GetY() { return GetDPIScaledPixels(FForm, FYValue); }
// Width and Height come back as stored; DisplayWidth and DisplayHeight give them scaled to the
// DPI.
int32_t TNCCtrlPos::GetHeight() { return FHeight; }
int32_t TNCCtrlPos::GetWidth() { return FWidth; }
int32_t TNCCtrlPos::DisplayWidth() { return GetDPIScaledPixels(FForm, FWidth); }
int32_t TNCCtrlPos::DisplayHeight() { return GetDPIScaledPixels(FForm, FHeight); }

// Each of these setters notifies only on a real change, so setting the same value again fires
// nothing.
void TNCCtrlPos::SetAlign(TNCCtrlAlign Value) {
  if (Value == FAlign) return;
  FAlign = Value;
  DoChanged();
}

void TNCCtrlPos::SetXValue(int32_t Value) {
  if (Value == FXValue) return;
  FXValue = Value;
  DoChanged();
}

void TNCCtrlPos::SetYValue(int32_t Value) {
  if (Value == FYValue) return;
  FYValue = Value;
  DoChanged();
}

// The *Stored tests compare against this snapshot, so it must be taken after a constructor has set
// its defaults.
void TNCCtrlPos::MarkConstructed() {
  FMadeAlign = FAlign;
  FMadeXValue = FXValue;
  FMadeYValue = FYValue;
  FMadeUseDefault = FUseDefault;
}

// Changes made while locked are dropped, and UnLock does not replay them.
void TNCCtrlPos::DoChanged() {
  if (!FLocked && OnChanged) OnChanged(this);
}

// --- TQxSkinNCCtrlBase

TQxSkinNCCtrlBase::TQxSkinNCCtrlBase(TComponent* AOwner) : TComponent(AOwner) {
  // FForm is null when the owner is not a form; every method that touches the window checks it
  // first.
  FForm = dynamic_cast<TCustomForm*>(AOwner);
  FPos = std::make_unique<TNCCtrlPos>(FForm);
  // Every unlocked change copies the design X/Y into FOldPos, the base Paint works from. Paint
  // writes under Lock, so its maximised adjustment never feeds back into FOldPos.
  FPos->OnChanged = [this](TObject*) { FOldPos = {FPos->XValue(), FPos->YValue()}; };
  FPos->Lock();
  FPos->SetWidth(25);
  FPos->SetHeight(25);
  FPos->UnLock();
  // At design time there is no timer and no attach request; the control only holds its properties.
  if (!DesignTime()) {
    FTimer = std::make_unique<TTimer>(nullptr);
    // The one 100 ms timer both retries attaching and checks whether the cursor has left the form.
    FTimer->SetInterval(100);
    FTimer->SetOnTimer([this](TObject*) { DoTimer(); });
    FTimer->SetEnabled(true);
    PostAttach();
  }
}

TQxSkinNCCtrlBase::~TQxSkinNCCtrlBase() {
  // The timer is stopped first so DoTimer cannot run during teardown. The detach is sent with
  // LParam 0 (drop from the list, no destroy) only while the form's window still exists.
  if (FTimer) FTimer->SetEnabled(false);
  // The skin form drops the control from its list; nothing to do when the
  // form itself goes (it lets go of all its controls then).
  if (FForm && IsLiveObject(FForm) && !FForm->IsDestroying() && FForm->HandleAllocated() &&
      IsWindow(FForm->Handle()))
    SendMessage(FForm->Handle(), QX_WM_DETACHNCCTRL, WPARAM(static_cast<TObject*>(this)), 0);
  FHintWindow.reset();
  FPos.reset();
  FTimer.reset();
}

// The request is posted, not sent, so it is handled when the form's message loop runs. FHooked
// stays false until the skin form calls SetHooked.
void TQxSkinNCCtrlBase::PostAttach() {
  if (!FForm || DesignTime()) return;
  // The form's window is made when it is first needed; until then the timer retries.
  if (!FForm->HandleAllocated()) return;
  PostMessage(FForm->Handle(), QX_WM_ATTACHNCCTRL, WPARAM(static_cast<TObject*>(this)), 0);
}

// While not hooked, a showing form without a window is made to create one, so the next PostAttach
// can go through. The exit check catches the cursor leaving where no non-client move arrives: any
// window under the cursor other than the form's own counts as leaving.
void TQxSkinNCCtrlBase::DoTimer() {
  if (DesignTime()) return;
  try {
    POINT p;
    if (!GetCursorPos(&p)) return;
    if (!FHooked) {
      if (FForm && !FForm->HandleAllocated() && FForm->Showing()) FForm->HandleNeeded();
      PostAttach();
    }
    if (FMouseEnter && FForm && FForm->HandleAllocated()) {
      HWND under = WindowFromPoint(p);
      if (under != FForm->Handle()) {
        FMouseEnter = false;
        MouseLeave();
      }
    }
  } catch (...) {
    // Housekeeping never fails the timer.
  }
}

// Example: cursor (420,310) over a window whose top-left is (400,300) gives (20,10). Without a
// window the screen point comes back unchanged.
TPoint TQxSkinNCCtrlBase::FormPoint(TPoint CursorPos) const {
  if (!FForm || !FForm->HandleAllocated()) return CursorPos;
  RECT r;
  GetWindowRect(FForm->Handle(), &r);
  return {CursorPos.X - r.Left, CursorPos.Y - r.Top};
}

// MouseMove fires on every move inside. Enter and leave fire only when the state flips, and
// FMouseEnter is updated before the callback runs.
void TQxSkinNCCtrlBase::NCMouseMove(TPoint CursorPos) {
  if (DesignTime()) return;
  try {
    const bool inside = GetRect().Contains(FormPoint(CursorPos));
    if (inside) MouseMove();
    if (inside != FMouseEnter) {
      FMouseEnter = inside;
      if (inside) MouseEnter();
      else MouseLeave();
    }
  } catch (...) {
    // Hover tracking keeps its previous state on failure.
  }
}

// The hint window is made on first use and reused. It sits 16 px right of and below the cursor,
// with the width padded by 8 and the height by 2. With the cursor at (100,50) and a 60x14 hint,
// the rectangle is (116,66,184,82).
void TQxSkinNCCtrlBase::MouseEnter() {
  if (!FVisible) return;
  Invalidate();
  if (!FHint.empty()) {
    POINT c{0, 0};
    GetCursorPos(&c);
    if (!FHintWindow) FHintWindow = std::make_unique<THintWindow>(nullptr);
    TRect size = FHintWindow->CalcHintRect(10000, FHint, nullptr);
    FHintWindow->ActivateHint(TRect{c.X + 16, c.Y + 16, c.X + 16 + size.Width() + 8, c.Y + size.Height() + 18},
                              FHint);
  }
  if (OnMouseEnter) OnMouseEnter(this);
}

// Releasing the handle hides the hint but keeps the object for the next enter.
void TQxSkinNCCtrlBase::MouseLeave() {
  if (!FVisible) return;
  Invalidate();
  if (FHintWindow) FHintWindow->ReleaseHandle();
  if (OnMouseLeave) OnMouseLeave(this);
}

// A press or release repaints the frame before the user handler runs.
void TQxSkinNCCtrlBase::LMouseDown() {
  Invalidate();
  if (OnLMouseDown) OnLMouseDown(this);
}

void TQxSkinNCCtrlBase::LMouseUp() {
  Invalidate();
  if (OnLMouseUp) OnLMouseUp(this);
}

int32_t TQxSkinNCCtrlBase::GetWidth() { return FPos->Width(); }
int32_t TQxSkinNCCtrlBase::GetHeight() { return FPos->Height(); }

// The size comes from the virtual GetWidth/GetHeight, so a subclass that measures its own content
// also changes the hover area.
TRect TQxSkinNCCtrlBase::GetRect() {
  const int x = FPos->X();
  const int y = FPos->Y();
  TRect r{x, y, x + GetWidth(), y + GetHeight()};
  r.Offset(FClientRectOffset.X, FClientRectOffset.Y);
  return r;
}

// The base draws nothing. Each frame it re-derives X/Y from FOldPos, one design pixel less on each
// axis when maximised. It asks IsZoomed when there is a window and WindowState otherwise. The Lock
// keeps these writes out of FOldPos.
void TQxSkinNCCtrlBase::Paint(TBitmap32* /*Bitmap*/) {
  if (IsDestroying() || !FForm) return;
  const bool maximized = FForm->HandleAllocated() ? IsZoomed(FForm->Handle()) != FALSE
                                                  : FForm->WindowState() == wsMaximized;
  // A maximised form has no frame: the controls sit one pixel further out.
  FPos->Lock();
  if (maximized) {
    FPos->SetXValue(FOldPos.X - 1);
    FPos->SetYValue(FOldPos.Y - 1);
  } else {
    FPos->SetXValue(FOldPos.X);
    FPos->SetYValue(FOldPos.Y);
  }
  FPos->UnLock();
}

// LParam QX_NCCTRL_DESTROY asks the skin form to destroy the control, so callers should not use it
// after this returns.
void TQxSkinNCCtrlBase::RemoveSelf() {
  if (IsDestroying() || !FForm || !FForm->HandleAllocated()) return;
  SendMessage(FForm->Handle(), QX_WM_DETACHNCCTRL, WPARAM(static_cast<TObject*>(this)), QX_NCCTRL_DESTROY);
}

// Sent rather than posted. It is skipped at design time and while the form has no window.
void TQxSkinNCCtrlBase::Invalidate() {
  if (DesignTime() || !FForm || !FForm->HandleAllocated()) return;
  SendMessage(FForm->Handle(), QX_WM_REDRAWNC, 0, 0);
}

// The values are copied into the owned position object; a null source or the object itself is
// ignored.
void TQxSkinNCCtrlBase::SetPos(TNCCtrlPos* Value) {
  if (Value && Value != FPos.get()) FPos->Assign(Value);
}

// Repaints only when visibility actually changes.
void TQxSkinNCCtrlBase::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  Invalidate();
}

}  // namespace qx
