// The ready skin buttons built on the button core: TQxSkinButton (the push
// button, its face a nine-grid-stretched state strip), TQxSkinImageButton
// (its strip at natural size or plainly stretched), TQxSkinToolButton (a
// small flat button with an icon and a glowing caption), TQxSkinAnimateButton
// (plays a frame strip forward while hovered and back when left) and
// TQxURLButton (a hyperlink-style label with a hover font).
#pragma once

#include <memory>

#include "controls/base/uQxCustomButton.h"
#include "controls/decoration/uQxSkinLabel.h"
#include "platform/vcl/ExtCtrls.h"

namespace qx {

// The standard push button: "QxSkinButton", five frames of 68 x 27 (normal,
// hot, pressed, disabled), stretched by thirds to the button's size.
class TQxSkinButton : public TQxSkinCustomButton {
 public:
  explicit TQxSkinButton(TComponent* AOwner);

 protected:
  void DrawBody(TBitmap32* Bitmap32) override;
  // With ShowFocusFrame, the dotted focus rectangle inside the face while focused.
  void DrawFocusFrame(TBitmap32* Bitmap32) override;
};

// Its state strip at ImageOffset in natural size, or stretched over the
// client area with Streach; the strip is empty until the application sets it.
class TQxSkinImageButton : public TQxSkinCustomButton {
 public:
  explicit TQxSkinImageButton(TComponent* AOwner) : TQxSkinCustomButton(AOwner) {}
};

// A 22 x 22 flat button ("QxSkinFlatBtn") with an icon from the resource store
// and an optional caption with a glow.
class TQxSkinToolButton : public TQxSkinCustomButton {
 public:
  explicit TQxSkinToolButton(TComponent* AOwner);
  ~TQxSkinToolButton() override;

  // The icon's image ID; repaints when the text differs.
  const TQxResID& Image() const { return FImage; }
  void SetImage(const TQxResID& Value);
  // The caption's glow; assigning copies the settings.
  TQxLightClass* Light() const { return FLight.get(); }
  void SetLight(TQxLightClass* Value);

 protected:
  void DrawBody(TBitmap32* Bitmap32) override;

 private:
  TQxResID FImage;
  std::unique_ptr<TQxLightClass> FLight;
};

// The frame strip of an animate button: an image ID and its frame count.
class TQxAnimatePicture : public TPersistent {
 public:
  TQxAnimatePicture() = default;
  void Assign(TPersistent* Source) override;

  // Raises OnChanged when the text differs.
  const TQxResID& Picture() const { return FPicture; }
  void SetPicture(const TQxResID& Value);
  // Always raises OnChanged.
  int32_t Count() const { return FCount; }
  void SetCount(int32_t Value);
  TNotifyEvent OnChanged;

 private:
  TQxResID FPicture;
  int32_t FCount = 0;
};

class TQxSkinAnimateButton : public TQxSkinCustomButton {
 public:
  explicit TQxSkinAnimateButton(TComponent* AOwner);
  ~TQxSkinAnimateButton() override;

  TQxAnimatePicture* Animate() const { return FAnimate.get(); }
  void SetAnimate(TQxAnimatePicture* Value) { FAnimate->Assign(Value); }
  // Milliseconds of one full run; rebuilds the frames when it changes.
  uint32_t AnimateSpeed() const { return FAnimateSpeed; }
  void SetAnimateSpeed(uint32_t Value);

  int32_t AnimateIndex() const { return FAnimateIndex; }
  TTimer* Timer() const { return FTimer.get(); }
  const TDynQxSkinImage& Frames() const { return FFrames; }
  // The frame shown while hot or running (nullptr when none).
  TQxSkinImage* CurrentImg() const { return FCurrentImg; }

 protected:
  void DrawBody(TBitmap32* Bitmap32) override;
  void MouseEnter() override;
  void MouseLeave() override;
  // Cuts the strip of Animate into its frames and sets the timer's interval.
  void RebuildFrames();

 private:
  void TimerTick(TObject* Sender);

  int32_t FAnimateIndex = 0;
  std::unique_ptr<TTimer> FTimer;
  std::unique_ptr<TQxAnimatePicture> FAnimate;
  TDynQxSkinImage FFrames;
  TQxSkinImage* FCurrentImg = nullptr;
  uint32_t FAnimateSpeed = 80;
};

// The hover font of a link: blue until the application says otherwise (its
// declared colour is that blue, so a form stores any other colour).
class TQxURLHotFont : public TFont {
 public:
  TQxURLHotFont() { SetColor(clBlue); }
};

// A label that looks like a hyperlink: FontHot while the mouse is over it.
class TQxURLButton : public TQxSkinLabel {
 public:
  explicit TQxURLButton(TComponent* AOwner);
  ~TQxURLButton() override;

  bool MouseIn() const { return FMouseIn; }
  TFont* FontHot() const { return FFontHot.get(); }
  void SetFontHot(TFont* Value);

  void Click() override;

 protected:
  void DrawBody(TBitmap32* Bitmap32) override;
  void MouseEnter() override;
  void MouseLeave() override;

 private:
  bool FMouseIn = false;
  std::unique_ptr<TQxURLHotFont> FFontHot;
};

}  // namespace qx
