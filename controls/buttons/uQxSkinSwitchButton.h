// TQxSkinSwitchButton: an on/off slider drawn from one frame of its "on" or
// "off" strip ("QxSkinSwitch_on", "QxSkinSwitch_off": normal, hot, pressed),
// with an optional caption that names the state, left or right of the slider.
#pragma once

#include <functional>
#include <memory>

#include "controls/base/uQxCustomButton.h"

namespace qx {

// The captions a switch is made with: "关闭" (off) and "开启" (on).
inline constexpr const char16_t* kSwitchCaptionOFF = u"\u5173\u95ED";
inline constexpr const char16_t* kSwitchCaptionON = u"\u5F00\u542F";

// (Sender, Bmp32): application drawing over the switch's buffer.
using TSWBCustomDraw = std::function<void(TObject* Sender, TBitmap32* Bmp32)>;

class TQxSkinSwitchButton : public TQxSkinCustomControl {
 public:
  explicit TQxSkinSwitchButton(TComponent* AOwner);
  ~TQxSkinSwitchButton() override;

  TPngPictures* ImageOFF() const { return FImageOFF.get(); }
  void SetImageOFF(TPngPictures* Value) { FImageOFF->Assign(Value); }
  TPngPictures* ImageON() const { return FImageON.get(); }
  void SetImageON(TPngPictures* Value) { FImageON->Assign(Value); }
  TNotifyEvent OnChanged;
  // When changed: stores, repaints and raises OnChanged.
  bool Checked() const { return FChecked; }
  void SetChecked(bool Value);
  // Space toggles and a press takes the focus only with CanFocused.
  bool CanFocused() const { return FCanFocused; }
  void SetCanFocused(bool Value) { FCanFocused = Value; }
  TSWBCustomDraw CustomDraw;
  bool CaptionVisible() const { return FCaptionVisible; }
  void SetCaptionVisible(bool Value);
  const String& CaptionOFF() const { return FCaptionOFF; }
  void SetCaptionOFF(const String& Value);
  const String& CaptionON() const { return FCaptionON; }
  void SetCaptionON(const String& Value);
  TQxSwitchButtonCaptionAlign CaptionAlign() const { return FCaptionAlign; }
  void SetCaptionAlign(TQxSwitchButtonCaptionAlign Value);

  bool MouseIn() const { return FMouseIn; }
  bool MouseDown() const { return FMouseDown; }

  void WndProc(TMessage& Message) override;

 protected:
  void DrawBody(TBitmap32* Bitmap32) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  void MouseEnter() override;
  void MouseLeave() override;

  bool FMouseIn = false;
  bool FMouseDown = false;

 private:
  std::unique_ptr<TQxOwnedPictures> FImageOFF;
  std::unique_ptr<TQxOwnedPictures> FImageON;
  bool FChecked = false;
  bool FCanFocused = true;
  bool FCaptionVisible = false;
  String FCaptionOFF = kSwitchCaptionOFF;
  String FCaptionON = kSwitchCaptionON;
  TQxSwitchButtonCaptionAlign FCaptionAlign = sbcaLeft;
};

}  // namespace qx
