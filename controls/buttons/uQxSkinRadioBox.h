// TQxSkinRadioBox: a radio box drawn from one frame of the four-frame strip
// "QxSkinRadiobtn" (unchecked, checked, checked hot, unchecked hot) beside its
// caption. Checking one clears the other radio boxes of the same parent with
// the same GroupIndex.
#pragma once

#include <memory>

#include "controls/buttons/uQxSkinCheckBox.h"

namespace qx {

class TQxSkinRadioBox : public TQxSkinCustomControl {
 public:
  explicit TQxSkinRadioBox(TComponent* AOwner);
  ~TQxSkinRadioBox() override;

  // When changed: stores (also as the state of the last click event); when it
  // became true, clears the group's other boxes and calls Click; raises
  // OnChanged. Repaints in every case.
  bool Checked() const { return FChecked; }
  void SetChecked(bool Value);
  // The state at the last click event.
  bool OldChecked() const { return FOldChecked; }
  const TQxResID& Pictures() const { return FPictures; }
  void SetPictures(const TQxResID& Value);
  TQxLightClass* Light() const { return FLight.get(); }
  void SetLight(TQxLightClass* Value);
  int32_t GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int32_t Value) { FGroupIndex = Value; }
  bool MouseInControl() const { return FMouseInControl; }
  TNotifyEvent OnChanged;

  // Raises OnClick only when the state changed since the last click event.
  void Click() override;
  void Dispatch(TMessage& Message) override;

 protected:
  void DrawBody(TBitmap32* Bitmap32) override;
  void CreateWnd() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  void KeyUp(WORD& Key, TShiftState Shift) override;
  void MouseEnter() override;
  void MouseLeave() override;
  // Clears the other radio boxes of the parent with the same GroupIndex.
  void TurnSiblingsOff();

 private:
  bool FChecked = false;
  bool FOldChecked = false;
  TQxResID FPictures = kRadioBoxPictures;
  bool FMouseInControl = false;
  std::unique_ptr<TQxLightClass> FLight;
  int32_t FGroupIndex = 0;
};

}  // namespace qx
