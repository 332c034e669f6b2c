// The size grip.
#include "forms/uQxSkinSizeGrip.h"

#include "controls/buttons/uQxButtonPaint.h"
#include "platform/vcl/Forms.h"
#include "platform/win/WinUser.h"

namespace qx {

TQxSkinSizeGrip::TQxSkinSizeGrip(TComponent* AOwner) : TQxSkinCustomControl(AOwner) {
  // These match the defaults the title-bar registration declares for AutoInvalidate, Cursor and
  // Anchors, so a new grip stores none of them.
  SetAutoInvalidate(true);
  SetCursor(crSizeNWSE);
  SetAnchors(TAnchors{akRight, akBottom});
  // The position is kept and only the size is set, to 20 x 20.
  SetBounds(Left(), Top(), 20, 20);
}

void TQxSkinSizeGrip::SetImage(const TQxResID& Value) {
  if (Value == FImage) return;
  FImage = Value;
  Invalidate();
}

void TQxSkinSizeGrip::UpdateActive() {
  // The cached form is looked up again when it is unset or no longer live, so a grip moved to
  // another form follows it.
  if (!FDestForm || !IsLiveObject(FDestForm)) FDestForm = GetParentForm(this);
  FDragged = false;
  if (!FDestForm) return;
  // Before the form has a window handle, its WindowState stands in for the zoom state.
  const bool maximized =
      FDestForm->HandleAllocated() ? IsZoomed(FDestForm->Handle()) != FALSE : FDestForm->WindowState() == wsMaximized;
  FDragged = !maximized;
}

void TQxSkinSizeGrip::DrawBody(TBitmap32* Buffer) {
  TQxSkinCustomControl::DrawBody(Buffer);
  UpdateActive();
  // An inactive grip draws nothing past the inherited body, so a maximised form shows no grip
  // image.
  if (!FDragged || !Buffer) return;
  SetCursor(crSizeNWSE);
  const TQxSkinImagePtr image = detail::FindButtonImage(FImage);
  if (!image) return;
  // The image's own draw mode is saved and restored, so it leaves this call in the mode it came
  // with.
  const TDrawMode mode = image->DrawMode();
  image->SetDrawMode(dmBlend);
  // The image sits 1 pixel in from the right and bottom edges. For example, a 16 x 16 image in the
  // 20 x 20 grip is drawn at (3, 3).
  image->DrawTo(*Buffer, Width() - image->Width() - 1, Height() - image->Height() - 1);
  image->SetDrawMode(mode);
}

void TQxSkinSizeGrip::WndProc(TMessage& Message) {
  if (Message.Msg == WM_LBUTTONDOWN && !Designing()) {
    // Decided at the press: a form maximised since the last paint has no grip.
    UpdateActive();
    if (FDragged && FDestForm->HandleAllocated()) {
      // Capture is released before the system's size loop starts. SC_SIZE | WMSZ_BOTTOMRIGHT sizes
      // the form from its bottom-right corner, and the press is not passed on to the control.
      ReleaseCapture();
      SendMessage(FDestForm->Handle(), WM_SYSCOMMAND, SC_SIZE | WMSZ_BOTTOMRIGHT, 0);
      return;
    }
  }
  TQxSkinCustomControl::WndProc(Message);
}

}  // namespace qx
