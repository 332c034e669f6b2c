// The title-bar label.
#include "forms/uQxSkinNCLabel.h"

#include "controls/base/uQxSkinCtrls.h"
#include "controls/buttons/uQxButtonPaint.h"
#include "controls/decoration/uQxSkinLabel.h"
#include "platform/win/WinUser.h"

namespace qx {

namespace detail {

// SourceForm wins over the owner form. Mouse capture is released before SC_DRAGMOVE is sent so the
// system move loop can take the mouse.
void StartTitleDrag(TQxSkinNCCtrlBase* Control) {
  TCustomForm* form = Control->FSourceForm ? Control->FSourceForm : Control->FForm;
  if (!form || !IsLiveObject(form) || !form->HandleAllocated()) return;
  ReleaseCapture();
  SendMessage(form->Handle(), WM_SYSCOMMAND, SC_DRAGMOVE, 0);
}

}  // namespace detail

TQxSkinNCLabel::TQxSkinNCLabel(TComponent* AOwner)
    : TQxSkinNCCtrlBase(AOwner), FFont(std::make_unique<TFont>()), FLight(std::make_unique<TQxLightClass>()) {
  FCaption = FForm ? FForm->Caption() : String(u"NCLabel");
  // A font change only marks the size stale without repainting; a light change repaints.
  FFont->SetOnChange([this](TObject*) { FResetSize = true; });
  FLight->SetOnChanged([this](TObject*) { Invalidate(); });
  // The default is (5,5). MarkConstructed follows, so only differing values count as stored.
  FPos->Lock();
  FPos->SetXValue(5);
  FPos->SetYValue(5);
  FPos->UnLock();
  FOldPos = {5, 5};
  FPos->MarkConstructed();
}

// Both callbacks are cleared so that destroying the members cannot call back into the label.
TQxSkinNCLabel::~TQxSkinNCLabel() {
  FFont->SetOnChange(nullptr);
  FLight->SetOnChanged(nullptr);
}

void TQxSkinNCLabel::SetLight(TQxLightClass* Value) {
  if (Value && Value != FLight.get()) FLight->Assign(Value);
}

void TQxSkinNCLabel::SetFont(TFont* Value) {
  if (Value && Value != FFont.get()) FFont->Assign(Value);
}

void TQxSkinNCLabel::SetEllipsisPosition(TEllipsisPosition Value) {
  if (Value == FEllipsisPosition) return;
  FEllipsisPosition = Value;
  Invalidate();
}

// There is no equality check: the label remeasures and repaints even for the same caption.
void TQxSkinNCLabel::SetCaption(const String& Value) {
  FCaption = Value;
  FResetSize = true;
  Invalidate();
}

void TQxSkinNCLabel::SetMaxWidth(int32_t Value) {
  if (Value == FMaxWidth) return;
  FMaxWidth = Value;
  FResetSize = true;
  Invalidate();
}

void TQxSkinNCLabel::DPIChanged() {
  FResetSize = true;
  Invalidate();
}

TFontDesc TQxSkinNCLabel::ScaledFont() const {
  TFontDesc font = FFont->Desc();
  if (FForm) font.Height = GetDPIScaledPixels(FForm, font.Height);
  return font;
}

// The text is measured with the DPI-scaled font. The width is MaxWidth when it is nonzero, else
// the text width; the height is always the text height.
void TQxSkinNCLabel::ResetSize() {
  TBitmap32 measure;
  measure.SetFont(ScaledFont());
  const TSize size = measure.TextExtent(FCaption);
  FWidth = FMaxWidth != 0 ? FMaxWidth : size.cx;
  FHeight = size.cy;
  FResetSize = false;
}

// The size is measured lazily on the first read after a caption, font, width or DPI change.
int32_t TQxSkinNCLabel::GetWidth() {
  if (FResetSize) ResetSize();
  return FWidth;
}

int32_t TQxSkinNCLabel::GetHeight() {
  if (FResetSize) ResetSize();
  return FHeight;
}

// The font is set on the target before drawing. With MaxWidth 0 the glow and the text are drawn at
// X,Y, and RenderText picks the RenderText path instead of Textout. Otherwise the rectangle is cut
// to MaxWidth and drawn with the ellipsis flags chosen by EllipsisPosition.
void TQxSkinNCLabel::Paint(TBitmap32* Bitmap) {
  TQxSkinNCCtrlBase::Paint(Bitmap);
  if (!Bitmap || IsDestroying() || !FForm) return;
  const TFontDesc font = ScaledFont();
  Bitmap->SetFont(font);
  if (FResetSize) ResetSize();
  const int X = FPos->X(), Y = FPos->Y();
  TRect r{X, Y, X + FWidth, Y + FHeight};
  if (FMaxWidth == 0) {
    detail::DrawButtonGlow(*Bitmap, font, r, FCaption, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX, FLight.get());
    if (FRenderText)
      Bitmap->RenderText(X, Y, FCaption, 0, Color32(font.Color));
    else
      Bitmap->Textout(X, Y, FCaption);
  } else {
    r.Right = r.Left + FMaxWidth;
    const uint32_t flags = QxEllipsis[FEllipsisPosition] | DT_SINGLELINE | DT_NOPREFIX;
    detail::DrawButtonGlow(*Bitmap, font, r, FCaption, flags, FLight.get());
    TRect text = r;
    Bitmap->Textout(text, flags, FCaption);
  }
}

// As with the image, the press drags the form only with CaptureMouse.
void TQxSkinNCLabel::LMouseDown() {
  TQxSkinNCCtrlBase::LMouseDown();
  if (FCaptureMouse) detail::StartTitleDrag(this);
}

}  // namespace qx
