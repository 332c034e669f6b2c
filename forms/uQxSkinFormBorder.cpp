// The skin form's side of its layered border: naming the border and the
// places where the border follows the form's window.
#include "forms/uQxFormBorder.h"
#include "forms/uQxSkinForm.h"

namespace qx {

void TQxSkinForm::SetImageBorder(TQxFormLayerBorder* Value) {
  if (Value == FImageBorder) return;
  if (FImageBorder) {
    RemoveFreeNotification(FImageBorder);
    if (FImageBorder->QxSkinForm() == this) FImageBorder->SetQxSkinForm(nullptr);
  }
  FImageBorder = Value;
  if (!Value) return;
  Value->FreeNotification(this);
  Value->SetQxSkinForm(this);
  if (RunTime() && FDestForm && FDestForm->Visible() && FormHandle()) {
    Value->InitFrame(FDestForm);
    Value->CheckFormAlpha(false);
    Value->ShowWithForm(&FNCCtrlList);
  }
}

void TQxSkinForm::BorderMoveWithForm() {
  if (FImageBorder && FDestForm) FImageBorder->MoveWithForm(FDestForm->Left(), FDestForm->Top());
}

void TQxSkinForm::BorderWindowPosChanging(UINT flags) {
  if (!FImageBorder || Application->MainForm() == FDestForm) return;
  if (flags & SWP_HIDEWINDOW) FImageBorder->Minimizing();
  else if ((flags & SWP_SHOWWINDOW) && !IsMinimized()) FImageBorder->Restoring();
}

void TQxSkinForm::BorderWindowPosChanged() {
  if (!FImageBorder) return;
  if (IsMaximized() || IsMinimized()) {
    FImageBorder->Minimizing();
    return;
  }
  HWND h = FormHandle();
  if (!h) return;
  RECT r;
  GetWindowRect(h, &r);
  FImageBorder->MoveWithForm(r.Left, r.Top);
}

void TQxSkinForm::BorderRedrawNC() {
  if (!FImageBorder || FImageBorder->Transparent()) return;
  if (TqxFormLayerWindow* top = FImageBorder->TopBorder())
    if (top->HandleAllocated()) SendMessage(top->Handle(), QX_WM_REDRAWNC, 0, 0);
}

bool TQxSkinForm::TakeSolidBorderFrame() {
  if (!FImageBorder || FImageBorder->Transparent()) return false;
  const bool changed = FFramWidth != 0 || FOldFramWidth != 0 || FRoundWindow;
  FFlatFrame = true;
  FHitTestWidth = 0;
  // The configured width too: a restore or a move would otherwise bring the
  // old width back and the frame would change with every paint.
  FFramWidth = 0;
  FOldFramWidth = 0;
  if (FRoundWindow) {
    FRoundWindow = false;
    FRgnChanged = true;
  }
  return changed;
}

}  // namespace qx
