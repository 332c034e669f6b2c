// The check box, and the box-and-caption drawing it shares with the radio box.
#include "controls/buttons/uQxSkinCheckBox.h"

#include "controls/buttons/uQxButtonPaint.h"
#include "platform/gfx/Text.h"

namespace qx {

namespace {
constexpr TColor kDisabledCaptionColor = 13750737;  // grey 209
}

namespace detail {

void DrawToggleBox(TWinControl* Control, TBitmap32& Bitmap, const TQxResID& Pictures, int Frame, int Gap,
                   const TQxLightClass* Light, TColor DisabledColor) {
  TQxSkinImage frame;
  // The strip is cut into four frames. If no frame can be had, nothing is drawn, not even the
  // caption.
  if (!GetStripFrame(Pictures, 4, Frame, frame)) return;
  const int w = Control->Width(), h = Control->Height();
  const bool rtl = Control->BiDiMode() == bdRightToLeft;
  // For right-to-left the box sits at the right edge. It is centred vertically: a height of 17 and
  // a frame of 13 give y = 8 - 6 = 2.
  frame.DrawTo(Bitmap, rtl ? w - frame.Width() : 0, h / 2 - frame.Height() / 2);

  // The caption fills the rest, Gap pixels from the box. For example, with width 113, frame 17 and
  // gap 3, it spans 20..113, or 0..93 when right-to-left.
  const TRect caption = rtl ? Rect(0, 0, w - frame.Width() - Gap, h) : Rect(frame.Width() + Gap, 0, w, h);
  TFontDesc font = Control->Font()->Desc();
  if (!Control->Enabled()) font.Color = DisabledColor;
  Bitmap.SetFont(font);
  const uint32_t flags = DT_SINGLELINE | DT_VCENTER | (rtl ? DT_RIGHT : 0);
  const String& text = Control->Caption();
  DrawButtonGlow(Bitmap, font, caption, text, flags, Light);
  TRect r = caption;
  Bitmap.Textout(r, flags, text);
}

// Unrelated messages return false, so the caller passes them to its own base dispatch.
bool HandleToggleBoxMessage(TQxSkinCustomControl& Box, bool Checked, TMessage& Message) {
  switch (Message.Msg) {
    case CM_DIALOGCHAR:
      // A character that is not this caption's accelerator is left for normal handling.
      if (!IsAccel(WORD(Message.WParam), Box.Caption())) return false;
      if (Box.CanFocus()) Box.SetFocus();
      Message.Result = 1;
      return true;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // The qualified call runs the base Dispatch directly; calling Box.Dispatch would come back
      // here.
      Box.TQxSkinCustomControl::Dispatch(Message);
      Box.Invalidate();
      return true;
    case BM_SETCHECK:
      // Answers the state; the state itself is only set through Checked.
      Message.Result = Checked ? 1 : 0;
      Box.Invalidate();
      return true;
    default: return false;
  }
}

}  // namespace detail

TQxSkinCheckBox::TQxSkinCheckBox(TComponent* AOwner)
    : TQxSkinCustomControl(AOwner), FLight(std::make_unique<TQxLightClass>()) {
  FLight->SetOnChanged([this](TObject*) { Invalidate(); });
  FTabStop = true;
  FWidth = 113;
  FHeight = 17;
}

TQxSkinCheckBox::~TQxSkinCheckBox() = default;

void TQxSkinCheckBox::SetChecked(bool Value) {
  if (Value == FChecked) return;
  FChecked = Value;
  Invalidate();
  if (OnChanged) OnChanged(this);
}

void TQxSkinCheckBox::SetPictures(const TQxResID& Value) {
  if (Value == FPictures) return;
  FPictures = Value;
  Invalidate();
}

void TQxSkinCheckBox::SetLight(TQxLightClass* Value) {
  if (Value) FLight->Assign(Value);
}

void TQxSkinCheckBox::DrawBody(TBitmap32* Bitmap32) {
  // Frames: 0 unchecked, 1 unchecked hot, 2 checked, 3 checked hot.
  const int frame = FChecked ? (FMouseInControl ? 3 : 2) : (FMouseInControl ? 1 : 0);
  // The 3 pixel gap is scaled for DPI.
  detail::DrawToggleBox(this, *Bitmap32, FPictures, frame, GetDPIScaledPixels(this, 3), FLight.get(),
                        kDisabledCaptionColor);
}

void TQxSkinCheckBox::CreateWnd() {
  TQxSkinCustomControl::CreateWnd();
  // Once the window exists, the state is sent as BM_SETCHECK, which HandleToggleBoxMessage answers
  // and repaints.
  Perform(BM_SETCHECK, FChecked ? 1 : 0, 0);
}

void TQxSkinCheckBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TObject* self = this;
  // The base handler may run code that frees the box, so it is checked before going on.
  TQxSkinCustomControl::MouseDown(Button, Shift, X, Y);
  if (!IsLiveObject(self) || Button != mbLeft) return;
  if (CanFocus() && !Focused()) SetFocus();
  // The box toggles on the left press, not on release. Other buttons leave it unchanged.
  SetChecked(!FChecked);
}

void TQxSkinCheckBox::KeyDown(WORD& Key, TShiftState Shift) {
  TObject* self = this;
  TQxSkinCustomControl::KeyDown(Key, Shift);
  // Space toggles after the base key handling, if the box still exists.
  if (IsLiveObject(self) && Key == VK_SPACE) SetChecked(!FChecked);
}

void TQxSkinCheckBox::MouseEnter() {
  TQxSkinCustomControl::MouseEnter();
  FMouseInControl = true;
  Invalidate();
}

void TQxSkinCheckBox::MouseLeave() {
  TQxSkinCustomControl::MouseLeave();
  FMouseInControl = false;
  Invalidate();
}

void TQxSkinCheckBox::Dispatch(TMessage& Message) {
  if (!detail::HandleToggleBoxMessage(*this, FChecked, Message)) TQxSkinCustomControl::Dispatch(Message);
}

}  // namespace qx
