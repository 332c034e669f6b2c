// TQxSkinNCLabel: a text in a skinned form's title strip (by default the
// form's caption) with an optional glow, antialiasing and ellipsis. Pressing
// it moves the form, as pressing the caption does.
#pragma once

#include <memory>

#include "forms/uQxSkinNCCtrlBase.h"

namespace qx {

class TQxSkinNCLabel : public TQxSkinNCCtrlBase {
 public:
  // Caption: the owner form's caption, or "NCLabel" when the owner is no form.
  explicit TQxSkinNCLabel(TComponent* AOwner);
  ~TQxSkinNCLabel() override;

  void Paint(TBitmap32* Bitmap) override;
  void LMouseDown() override;
  void DPIChanged() override;
  bool TakesTitleClicks() const override { return FCaptureMouse; }
  bool IsTitleDecoration() const override { return true; }

  // The measured size (MaxWidth when set, else the caption's width).
  int32_t Width() { return GetWidth(); }
  int32_t Height() { return GetHeight(); }

  // --- published
  TQxLightClass* Light() const { return FLight.get(); }
  void SetLight(TQxLightClass* Value);
  TEllipsisPosition EllipsisPosition() const { return FEllipsisPosition; }
  void SetEllipsisPosition(TEllipsisPosition Value);
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value);
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* Value);
  bool CaptureMouse() const { return FCaptureMouse; }
  void SetCaptureMouse(bool Value) { FCaptureMouse = Value; }
  bool RenderText() const { return FRenderText; }
  void SetRenderText(bool Value) { FRenderText = Value; }
  int32_t MaxWidth() const { return FMaxWidth; }
  void SetMaxWidth(int32_t Value);

 protected:
  int32_t GetWidth() override;
  int32_t GetHeight() override;

 private:
  // The font scaled to the owner form's DPI.
  TFontDesc ScaledFont() const;
  void ResetSize();

  std::unique_ptr<TFont> FFont;
  String FCaption;
  bool FCaptureMouse = true;
  std::unique_ptr<TQxLightClass> FLight;
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  bool FRenderText = false;
  int32_t FMaxWidth = 0;
  TEllipsisPosition FEllipsisPosition = epNone;
  bool FResetSize = true;
};

namespace detail {
// Releases the mouse and asks the form to move by the mouse (what the
// caption does): the press on a title-bar label, image or message.
void StartTitleDrag(TQxSkinNCCtrlBase* Control);
}  // namespace detail

}  // namespace qx
