// The on/off switch.
#include "controls/buttons/uQxSkinSwitchButton.h"

#include "controls/buttons/uQxButtonPaint.h"
#include "foundation/uQxGR32Lib.h"
#include "platform/gfx/Text.h"

namespace qx {

namespace {

// Each strip is three frames in the order normal, hot, pressed.
void SetUpStrip(TQxOwnedPictures& Strip, const char16_t* Image) {
  Strip.Lock();
  Strip.SetConstructedImage(Image);
  Strip.SetActive(true);
  Strip.SetCount(3);
  Strip.SetNormal(0);
  Strip.SetHot(1);
  Strip.SetPressed(2);
  Strip.UnLock();
}

}  // namespace

TQxSkinSwitchButton::TQxSkinSwitchButton(TComponent* AOwner)
    : TQxSkinCustomControl(AOwner),
      FImageOFF(std::make_unique<TQxOwnedPictures>()),
      FImageON(std::make_unique<TQxOwnedPictures>()) {
  FControlStyle = {csCaptureMouse, csClickEvents, csDoubleClicks};
  SetUpStrip(*FImageOFF, u"QxSkinSwitch_off");
  SetUpStrip(*FImageON, u"QxSkinSwitch_on");
  // The change handlers are attached after setup, so they repaint only on later changes.
  FImageOFF->SetPicturesChanged([this](TObject*) { Invalidate(); });
  FImageON->SetPicturesChanged([this](TObject*) { Invalidate(); });
  FTabStop = true;
  FWidth = 34;
  FHeight = 18;
}

TQxSkinSwitchButton::~TQxSkinSwitchButton() = default;

void TQxSkinSwitchButton::SetChecked(bool Value) {
  if (Value == FChecked) return;
  FChecked = Value;
  Invalidate();
  if (OnChanged) OnChanged(this);
}

void TQxSkinSwitchButton::SetCaptionVisible(bool Value) {
  if (Value == FCaptionVisible) return;
  FCaptionVisible = Value;
  Invalidate();
}

void TQxSkinSwitchButton::SetCaptionOFF(const String& Value) {
  if (Value == FCaptionOFF) return;
  FCaptionOFF = Value;
  Invalidate();
}

void TQxSkinSwitchButton::SetCaptionON(const String& Value) {
  if (Value == FCaptionON) return;
  FCaptionON = Value;
  Invalidate();
}

void TQxSkinSwitchButton::SetCaptionAlign(TQxSwitchButtonCaptionAlign Value) {
  if (Value == FCaptionAlign) return;
  FCaptionAlign = Value;
  Invalidate();
}

void TQxSkinSwitchButton::DrawBody(TBitmap32* Bitmap32) {
  TBitmap32& b = *Bitmap32;
  // The strip and the caption both follow the current state, so a toggle swaps images as well as
  // text.
  TPngPictures& strip = FChecked ? *FImageON : *FImageOFF;
  const String& text = FChecked ? FCaptionON : FCaptionOFF;
  TQxSkinImagePtr image = detail::FindButtonImage(strip.Image());
  const int count = strip.Count();
  // Without a usable image nothing is drawn, not even the caption or CustomDraw. For example, an
  // image 30 wide with count 3 gives frames 10 wide, while a width of 2 gives 0 and returns.
  if (!image || count <= 0 || image->Width() / count <= 0 || image->Height() <= 0) return;
  const int frameWidth = image->Width() / count;
  // Pressed takes priority over hot, and hot over normal.
  const int index = FMouseDown ? strip.Pressed() : FMouseIn ? strip.Hot() : strip.Normal();
  TQxSkinImage frame;
  const bool hasFrame = detail::GetStripFrame(strip.Image(), count, index, frame);

  int x = 0;
  if (FCaptionVisible) {
    TFontDesc font = Font()->Desc();
    b.SetFont(font);
    const TSize size = detail::MeasureButtonText(font, text);
    const int y = (Height() - size.cy) / 2;
    int textX = -1;
    // A left caption starts at 4 pixels and pushes the slider to 4 + text width + 6, scaled. For
    // example, text 24 wide puts the slider at a scaled 34.
    if (FCaptionAlign == sbcaLeft) {
      textX = GetDPIScaledPixels(this, 4);
      x = GetDPIScaledPixels(this, 4 + size.cx + 6);
    } else if (hasFrame) {
      textX = frameWidth + GetDPIScaledPixels(this, 6);
    }
    if (textX >= 0) {
      TRect r{textX, y, b.Width(), b.Height()};
      b.Textout(r, DT_SINGLELINE, text);
    }
  }
  // The frame is centred vertically: a height of 18 and a frame of 16 give y = 1.
  if (hasFrame) frame.DrawTo(b, x, (Height() - frame.Height()) / 2);
  if (CustomDraw) CustomDraw(this, Bitmap32);
}

void TQxSkinSwitchButton::WndProc(TMessage& Message) {
  // Without CanFocused a press leaves the focus where it is.
  if ((Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) && !FCanFocused) {
    TControl::WndProc(Message);
    return;
  }
  TQxSkinCustomControl::WndProc(Message);
}

void TQxSkinSwitchButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TObject* self = this;
  TQxSkinCustomControl::MouseDown(Button, Shift, X, Y);
  if (!IsLiveObject(self) || Button != mbLeft) return;
  if (FCanFocused && !Designing() && !Focused() && CanFocus()) SetFocus();
  if (!IsLiveObject(self)) return;
  // The pressed frame shows until the left button is released. The state flips on the press, so
  // the new state's strip is drawn pressed.
  FMouseDown = true;
  Invalidate();
  SetChecked(!FChecked);
}

void TQxSkinSwitchButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TObject* self = this;
  TQxSkinCustomControl::MouseUp(Button, Shift, X, Y);
  if (!IsLiveObject(self) || Button != mbLeft) return;
  // Only a left release clears the pressed look.
  FMouseDown = false;
  Invalidate();
}

void TQxSkinSwitchButton::KeyDown(WORD& Key, TShiftState Shift) {
  TObject* self = this;
  TQxSkinCustomControl::KeyDown(Key, Shift);
  // Space toggles only when CanFocused is set.
  if (IsLiveObject(self) && FCanFocused && Key == VK_SPACE) SetChecked(!FChecked);
}

void TQxSkinSwitchButton::MouseEnter() {
  TQxSkinCustomControl::MouseEnter();
  FMouseIn = true;
  Invalidate();
}

void TQxSkinSwitchButton::MouseLeave() {
  TQxSkinCustomControl::MouseLeave();
  FMouseIn = false;
  Invalidate();
}

}  // namespace qx
