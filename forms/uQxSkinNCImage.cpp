// The title-bar image.
#include "forms/uQxSkinNCImage.h"

#include "controls/buttons/uQxButtonPaint.h"
#include "forms/uQxSkinForm.h"
#include "forms/uQxSkinNCLabel.h"

namespace qx {

// The default is (2,2) design pixels, left-aligned. FOldPos is set by hand because changes made
// under Lock do not reach it. MarkConstructed comes last, so only values that differ from (2,2)
// count as stored.
TQxSkinNCImage::TQxSkinNCImage(TComponent* AOwner) : TQxSkinNCCtrlBase(AOwner) {
  FPos->Lock();
  FPos->SetXValue(2);
  FPos->SetYValue(2);
  FPos->UnLock();
  FOldPos = {2, 2};
  FPos->MarkConstructed();
}

void TQxSkinNCImage::SetPicture(const TQxResID& Value) {
  if (Value == FPicture) return;
  FPicture = Value;
  Invalidate();
}

// The size is the picture's size, 0 when the resource is not found, which leaves an empty hover
// area.
int32_t TQxSkinNCImage::GetWidth() {
  TQxSkinImagePtr image = detail::FindButtonImage(FPicture);
  return image ? image->Width() : 0;
}

int32_t TQxSkinNCImage::GetHeight() {
  TQxSkinImagePtr image = detail::FindButtonImage(FPicture);
  return image ? image->Height() : 0;
}

// The base Paint first moves X/Y for the maximised state. When the parent is a live skin form, a
// maximised image is also shifted left by its real frame width. The image is blended, and its own
// draw mode is put back afterwards.
void TQxSkinNCImage::Paint(TBitmap32* Bitmap) {
  TQxSkinNCCtrlBase::Paint(Bitmap);
  if (!Bitmap || IsDestroying() || !FForm) return;
  TQxSkinImagePtr image = detail::FindButtonImage(FPicture);
  if (!image) return;
  int x = FPos->X();
  const int y = FPos->Y();
  const bool maximized =
      FForm->HandleAllocated() ? IsZoomed(FForm->Handle()) != FALSE : FForm->WindowState() == wsMaximized;
  if (maximized)
    if (auto* skin = dynamic_cast<TQxSkinForm*>(FParentObject); skin && IsLiveObject(skin)) x -= skin->RealFrameWidth();
  const TDrawMode mode = image->DrawMode();
  image->SetDrawMode(dmBlend);
  image->DrawTo(*Bitmap, x, y);
  image->SetDrawMode(mode);
}

// The form is dragged only with CaptureMouse.
void TQxSkinNCImage::LMouseDown() {
  TQxSkinNCCtrlBase::LMouseDown();
  if (FCaptureMouse) detail::StartTitleDrag(this);
}

}  // namespace qx
