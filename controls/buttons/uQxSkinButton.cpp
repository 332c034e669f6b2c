// The push button and the tool button. The image button uses the core's body.
#include "controls/buttons/uQxSkinButton.h"

#include "controls/buttons/uQxButtonPaint.h"
#include "foundation/uQxGR32Lib.h"
#include "platform/gfx/Text.h"
#include "platform/win/DeviceContext.h"
#include "platform/win/Gdi.h"

namespace qx {

// ---------------------------------------------------------------------------
// TQxSkinButton

TQxSkinButton::TQxSkinButton(TComponent* AOwner) : TQxSkinCustomButton(AOwner) {
  FCaptionVisible = true;
  TQxOwnedPictures* p = OwnedPictures();
  p->Lock();
  // Recorded as the constructed image, which the registration's Stored test compares Image with,
  // so a form omits it while unchanged.
  p->SetConstructedImage(u"QxSkinButton");
  p->SetCount(5);
  // Frames 0 to 3 get the normal, hot, pressed and disabled roles.
  p->SetNormal(0);
  p->SetHot(1);
  p->SetPressed(2);
  p->SetDisable(3);
  p->SetActive(true);
  p->UnLock();
  FWidth = 75;
  FHeight = 27;
}

void TQxSkinButton::DrawBody(TBitmap32* Bitmap32) {
  TRect r = ClientRect();
  const TLook look = CurrentLook();
  // Only the caption rectangle moves: with PressedOffset 1 the client rect (0,0,75,27) becomes
  // (1,1,76,28), while the face keeps filling the whole bitmap.
  if (look == TLook::Pressed) r.Offset(PressedOffset(), PressedOffset());
  // The face always fills the button: corners kept, sides and centre stretched.
  TQxSkinImage& frame = FrameScratch();
  // When the look has no frame, no face is drawn and the rest still paints.
  if (GetLookFrame(Pictures(), look, frame)) StretchBitmap(frame, *Bitmap32, false);
  if (LayerMode()) DrawLayers(Bitmap32);
  DrawDropdownMenu(Bitmap32);
  if (CaptionVisible()) {
    TRect caption = r;
    // The caption is centred in the space left of the dropdown arrow.
    caption.Right -= DropdownMenuWidth();
    DrawCaption(Bitmap32, caption);
  }
  DrawDesignFrame(Bitmap32);
  DrawFocusFrame(Bitmap32);
  // The application's paint runs last, over the caption and both frames.
  if (OnCustomPaint) OnCustomPaint(this, Bitmap32);
}

void TQxSkinButton::DrawFocusFrame(TBitmap32* Bitmap32) {
  if (!ShowFocusFrame() || !Focused()) return;
  TRect r = ClientRect();
  // Inset 3 pixels per side; a button 6 pixels wide or high leaves an empty rectangle and gets no
  // focus frame.
  r.Inflate(-3, -3);
  if (r.Width() <= 0 || r.Height() <= 0) return;
  DrawFocusRect(BitmapDC(*Bitmap32), &r);
}

// ---------------------------------------------------------------------------
// TQxSkinToolButton

TQxSkinToolButton::TQxSkinToolButton(TComponent* AOwner)
    : TQxSkinCustomButton(AOwner), FLight(std::make_unique<TQxLightClass>()) {
  TQxOwnedPictures* p = OwnedPictures();
  p->Lock();
  p->SetActive(true);
  p->SetConstructedImage(u"QxSkinFlatBtn");
  p->SetCount(3);
  p->SetNormal(0);
  p->SetHot(1);
  p->SetPressed(2);
  p->UnLock();
  // Any change to the glow settings repaints the button.
  FLight->SetOnChanged([this](TObject*) { Invalidate(); });
  FWidth = 22;
  FHeight = 22;
}

TQxSkinToolButton::~TQxSkinToolButton() = default;

void TQxSkinToolButton::SetImage(const TQxResID& Value) {
  if (Value == FImage) return;
  FImage = Value;
  Invalidate();
}

void TQxSkinToolButton::SetLight(TQxLightClass* Value) {
  // A null value is ignored; otherwise the settings are copied and the button keeps its own
  // object.
  if (Value) FLight->Assign(Value);
}

void TQxSkinToolButton::DrawBody(TBitmap32* Bitmap32) {
  TBitmap32& b = *Bitmap32;
  const TRect r = ClientRect();
  // The offsets are design-time pixels, scaled for the control's DPI.
  TPoint captionAt{r.Left + GetDPIScaledPixels(this, CaptionOffset()->X()),
                   r.Top + GetDPIScaledPixels(this, CaptionOffset()->Y())};
  TPoint iconAt{r.Left + GetDPIScaledPixels(this, ImageOffset()->X()),
                r.Top + GetDPIScaledPixels(this, ImageOffset()->Y())};

  // A tool button has no disabled frame.
  TLook look = TLook::Normal;
  // Hot is tested first, so when both tests hold the hot frame is shown.
  if (IsHotLook()) look = TLook::Hot;
  else if (IsPressedLook()) look = TLook::Pressed;
  if (look == TLook::Pressed) {
    // Pressed moves the caption 1 pixel right whenever PressedOffset is positive, but the icon by
    // the full offset, and neither moves down: PressedOffset 3 shifts the icon 3 and the caption
    // 1.
    if (PressedOffset() > 0) captionAt.X += 1;
    iconAt.X += PressedOffset();
  }
  TQxSkinImage& frame = FrameScratch();
  if (GetLookFrame(Pictures(), look, frame)) StretchBitmap(frame, b, false);
  if (LayerMode()) DrawLayers(Bitmap32);
  DrawDropdownMenu(Bitmap32);

  // The icon is drawn at natural size; a missing or unreadable image draws nothing.
  if (TQxSkinImagePtr icon = detail::FindButtonImage(FImage)) icon->DrawTo(b, iconAt.X, iconAt.Y);

  if (CaptionVisible()) {
    const TFontDesc font = CaptionFont()->Desc();
    b.SetFont(font);
    const String& text = Caption();
    const TSize size = detail::MeasureButtonText(font, text);
    // The rectangle is the one-line text's extent placed at captionAt, so the glow hugs the text.
    TRect rect{captionAt.X, captionAt.Y, captionAt.X + size.cx, captionAt.Y + size.cy};
    const uint32_t flags = WordWrap() ? (DT_CENTER | DT_VCENTER | DT_WORDBREAK) : (DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    detail::DrawButtonGlow(b, font, rect, text, flags, FLight.get());
    if (WordWrap()) {
      b.Textout(rect, flags, text);
    } else {
      TRect at{captionAt.X, captionAt.Y, b.Width(), b.Height()};
      // A single line is drawn from captionAt to the bitmap's edge with only DT_SINGLELINE, so it
      // starts at the offset rather than being centred.
      b.Textout(at, DT_SINGLELINE, text);
    }
  }
  DrawDesignFrame(Bitmap32);
  if (OnCustomPaint) OnCustomPaint(this, Bitmap32);
}

}  // namespace qx
