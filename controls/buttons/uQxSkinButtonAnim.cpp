// The animate button (a frame strip played forward while hovered and back
// when left) and the hyperlink-style URL button.
#include <algorithm>

#include "controls/buttons/uQxButtonPaint.h"
#include "controls/buttons/uQxSkinButton.h"
#include "foundation/uQxComm.h"
#include "platform/gfx/Text.h"

namespace qx {

// ---------------------------------------------------------------------------
// TQxAnimatePicture

void TQxAnimatePicture::Assign(TPersistent* Source) {
  // Another animate picture is copied as image ID, then count. SetCount always raises OnChanged,
  // so an owning button re-cuts its frames at least once. Any other source goes to the base
  // Assign.
  if (auto* other = dynamic_cast<TQxAnimatePicture*>(Source)) {
    SetPicture(other->Picture());
    SetCount(other->Count());
    return;
  }
  TPersistent::Assign(Source);
}

void TQxAnimatePicture::SetPicture(const TQxResID& Value) {
  if (Value == FPicture) return;
  FPicture = Value;
  if (OnChanged) OnChanged(this);
}

// There is no equality check, so every call raises OnChanged. Setting the same count again still
// rebuilds an owning button's frames and repaints it.
void TQxAnimatePicture::SetCount(int32_t Value) {
  FCount = Value;
  if (OnChanged) OnChanged(this);
}

// ---------------------------------------------------------------------------
// TQxSkinAnimateButton

TQxSkinAnimateButton::TQxSkinAnimateButton(TComponent* AOwner)
    : TQxSkinCustomButton(AOwner),
      FTimer(std::make_unique<TTimer>(nullptr)),
      FAnimate(std::make_unique<TQxAnimatePicture>()) {
  // The timer is created without an owner and starts stopped. It runs only while a hover or leave
  // sequence is playing.
  FTimer->SetEnabled(false);
  FTimer->SetOnTimer([this](TObject* Sender) { TimerTick(Sender); });
  // Changing the image ID or the count re-cuts the strip and repaints.
  FAnimate->OnChanged = [this](TObject*) {
    RebuildFrames();
    Invalidate();
  };
  FCaptionVisible = false;
  FWidth = 48;
  FHeight = 48;
}

// FCurrentImg points into FFrames. The timer is stopped and the pointer cleared first, so no tick
// runs on freed frames and the pointer never dangles.
TQxSkinAnimateButton::~TQxSkinAnimateButton() {
  FTimer->SetEnabled(false);
  FCurrentImg = nullptr;
  FreeDynImg(FFrames);
}

void TQxSkinAnimateButton::SetAnimateSpeed(uint32_t Value) {
  if (Value == FAnimateSpeed) return;
  FAnimateSpeed = Value;
  RebuildFrames();
}

// If the image cannot be found, the old frames and the old timer interval stay as they are. A
// count of zero or less clears everything.
void TQxSkinAnimateButton::RebuildFrames() {
  const int count = FAnimate->Count();
  if (count <= 0) {
    // The frame on show goes with the frames.
    FCurrentImg = nullptr;
    FreeDynImg(FFrames);
    return;
  }
  TQxSkinImagePtr image = detail::FindButtonImage(FAnimate->Picture());
  if (!image) return;
  // The frame on show belongs to FFrames, so it is dropped before they are freed.
  FCurrentImg = nullptr;
  FreeDynImg(FFrames);
  SpliteImg(image.get(), count, FFrames);
  for (auto& frame : FFrames)
    if (frame) frame->SetDrawMode(dmBlend);
  // AnimateSpeed is spread over the frames, with a floor of 5. For example, 400 with 8 frames
  // gives 50, while 20 with 8 frames gives 2, which is raised to 5.
  FTimer->SetInterval(std::max<uint32_t>(5, FAnimateSpeed / uint32_t(count)));
}

void TQxSkinAnimateButton::MouseEnter() {
  TQxSkinCustomButton::MouseEnter();
  // Entering always restarts the forward run from the first frame.
  FAnimateIndex = 0;
  // A run needs frames; without them the timer stays off.
  if (!Designing() && !FFrames.empty()) FTimer->SetEnabled(true);
}

void TQxSkinAnimateButton::MouseLeave() {
  TQxSkinCustomButton::MouseLeave();
  // The index is not reset here, so the backward run starts from wherever the forward run stopped.
  if (!Designing() && !FFrames.empty()) FTimer->SetEnabled(true);
}

// Each tick shows the frame at FAnimateIndex, then steps toward the last frame while hovered or
// toward frame 0 otherwise. It stops at either end. With 3 frames, hovering shows 0, 1, 2 and
// stops at 2; leaving then shows 2, 1, 0.
void TQxSkinAnimateButton::TimerTick(TObject*) {
  const int count = int(FFrames.size());
  // An index outside the frames, for example after a rebuild to fewer frames, ends the run.
  if (FAnimateIndex < 0 || FAnimateIndex >= count) {
    FTimer->SetEnabled(false);  // no run in progress
    return;
  }
  FCurrentImg = FFrames[size_t(FAnimateIndex)].get();
  Invalidate();
  if (MouseIn()) {
    if (FAnimateIndex + 1 < count) ++FAnimateIndex;
    else FTimer->SetEnabled(false);
  } else {
    if (FAnimateIndex - 1 >= 0) --FAnimateIndex;
    else FTimer->SetEnabled(false);
  }
}

void TQxSkinAnimateButton::DrawBody(TBitmap32* Bitmap32) {
  TBitmap32& b = *Bitmap32;
  const TQxSkinImage* image = nullptr;
  // While hot or playing, the frame last set by the timer is drawn; before the first tick it is
  // null and nothing is drawn. Otherwise the first frame is drawn.
  if (IsHotLook() || FTimer->Enabled()) image = FCurrentImg;
  else if (!FFrames.empty()) image = FFrames.front().get();
  const int shift = IsPressedLook() ? 1 : 0;
  if (image) image->DrawTo(b, shift, shift);
  if (CaptionVisible()) {
    b.SetFont(Font()->Desc());
    const TRect r = ClientRect();
    // The caption starts at the client rectangle's top-left, moved by CaptionOffset.
    TRect at{r.Left + CaptionOffset()->X(), r.Top + CaptionOffset()->Y(), r.Right, r.Bottom};
    b.Textout(at, DT_SINGLELINE, Caption());
  }
  DrawDesignFrame(Bitmap32);
  if (OnCustomPaint) OnCustomPaint(this, Bitmap32);
}

// ---------------------------------------------------------------------------
// TQxURLButton

TQxURLButton::TQxURLButton(TComponent* AOwner) : TQxSkinLabel(AOwner), FFontHot(std::make_unique<TQxURLHotFont>()) {
  FCursor = crHandPoint;
}

TQxURLButton::~TQxURLButton() = default;

void TQxURLButton::SetFontHot(TFont* Value) {
  if (Value) FFontHot->Assign(Value);
}

void TQxURLButton::MouseEnter() {
  TQxSkinLabel::MouseEnter();
  FMouseIn = true;
  Invalidate();
}

void TQxURLButton::MouseLeave() {
  TQxSkinLabel::MouseLeave();
  FMouseIn = false;
  Invalidate();
}

void TQxURLButton::Click() {
  // The pointer is kept because the base Click can run handlers that destroy the button. Focus is
  // taken only if it still exists.
  TObject* self = this;
  TQxSkinLabel::Click();
  if (IsLiveObject(self) && CanFocus() && !Focused()) SetFocus();
}

void TQxURLButton::DrawBody(TBitmap32* Bitmap32) {
  // Auto-size applies only when the label is unaligned and has no rounded background. If the
  // bounds really change, this paint is dropped.
  if (AutoSize() && Align() == alNone && !RoundBackground()) {
    const TSize size = MeasureCaption();
    if (size.cx != Width() || size.cy != Height()) {
      const TRect before = BoundsRect();
      AdjustBounds();
      if (BoundsRect() != before) {
        // The new size brings a new buffer and another paint.
        Invalidate();
        return;
      }
    }
  }
  TBitmap32& b = *Bitmap32;
  const TRect r{0, 0, Width(), Height()};
  uint32_t flags = 0;
  switch (AlignmentHorizontal()) {
    case taLeftJustify: break;
    case taRightJustify: flags |= DT_RIGHT; break;
    case taCenter: flags |= DT_CENTER; break;
  }
  switch (AlignmentVertical()) {
    case taAlignTop: break;
    case taAlignBottom: flags |= DT_BOTTOM | DT_SINGLELINE; break;
    case taVerticalCenter: flags |= DT_VCENTER | DT_SINGLELINE; break;
  }
  SetDPIScaledFont(Font(), FFontHot.get());
  // The hot font is rescaled from Font on every paint and used while the mouse is over the button.
  const TFontDesc font = FMouseIn ? FFontHot->Desc() : Font()->Desc();
  b.SetFont(font);
  const String& text = Caption();
  // The glow is drawn first, so the text lands on top of it.
  detail::DrawButtonGlow(b, font, r, text, flags, Light());
  TRect rect = r;
  b.Textout(rect, flags, text);
}

}  // namespace qx
