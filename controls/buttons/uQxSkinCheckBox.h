// TQxSkinCheckBox: a two-state box drawn from one 17 x 17 frame of a four-frame
// strip ("QxSkinCheckBox": unchecked, unchecked hot, checked, checked hot)
// beside its caption, with an optional glow and right-to-left layout. Also the
// classic button message numbers the toggles answer.
#pragma once

#include <memory>

#include "controls/base/uQxSkinCtrls.h"

namespace qx {

// The strip images the boxes are made with.
inline constexpr const char16_t* kCheckBoxPictures = u"QxSkinCheckBox";
inline constexpr const char16_t* kRadioBoxPictures = u"QxSkinRadiobtn";

// The classic button messages and notification codes.
inline constexpr UINT BM_SETCHECK = 0x00F1;
inline constexpr WORD BN_CLICKED = 0;
inline constexpr WORD BN_DOUBLECLICKED = 5;

class TQxSkinCheckBox : public TQxSkinCustomControl {
 public:
  explicit TQxSkinCheckBox(TComponent* AOwner);
  ~TQxSkinCheckBox() override;

  // When changed: stores, repaints and raises OnChanged.
  bool Checked() const { return FChecked; }
  void SetChecked(bool Value);
  // The strip's image ID; repaints when the text differs.
  const TQxResID& Pictures() const { return FPictures; }
  void SetPictures(const TQxResID& Value);
  // The caption's glow; assigning copies the settings.
  TQxLightClass* Light() const { return FLight.get(); }
  void SetLight(TQxLightClass* Value);
  bool MouseInControl() const { return FMouseInControl; }
  TNotifyEvent OnChanged;

  void Dispatch(TMessage& Message) override;

 protected:
  void DrawBody(TBitmap32* Bitmap32) override;
  void CreateWnd() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  void MouseEnter() override;
  void MouseLeave() override;

 private:
  bool FChecked = false;
  TQxResID FPictures = kCheckBoxPictures;
  bool FMouseInControl = false;
  std::unique_ptr<TQxLightClass> FLight;
};

namespace detail {
// The drawing the check box and the radio box share: Frame of Pictures cut
// into four, placed at the left (right for right-to-left) and vertically
// centred, the caption beside it Gap pixels away, glowing with Light, grey
// (DisabledColor) when disabled. Nothing but the background without an image.
void DrawToggleBox(TWinControl* Control, TBitmap32& Bitmap, const TQxResID& Pictures, int Frame, int Gap,
                   const TQxLightClass* Light, TColor DisabledColor);
// The messages check and radio boxes answer alike: the accelerator focuses the
// box, focus changes repaint it, BM_SETCHECK answers `Checked`. True when
// `Message` was one of them and has been answered.
bool HandleToggleBoxMessage(TQxSkinCustomControl& Box, bool Checked, TMessage& Message);
}  // namespace detail

}  // namespace qx
