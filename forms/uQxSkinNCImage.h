// TQxSkinNCImage: a skin image (typically the application's icon) in a
// skinned form's title strip. Pressing it moves the form.
#pragma once

#include "forms/uQxSkinNCCtrlBase.h"

namespace qx {

class TQxSkinNCImage : public TQxSkinNCCtrlBase {
 public:
  explicit TQxSkinNCImage(TComponent* AOwner);

  void Paint(TBitmap32* Bitmap) override;
  void LMouseDown() override;
  bool TakesTitleClicks() const override { return FCaptureMouse; }
  bool IsTitleDecoration() const override { return true; }

  int32_t Width() { return GetWidth(); }
  int32_t Height() { return GetHeight(); }

  // --- published
  bool CaptureMouse() const { return FCaptureMouse; }
  void SetCaptureMouse(bool Value) { FCaptureMouse = Value; }
  const TQxResID& Picture() const { return FPicture; }
  void SetPicture(const TQxResID& Value);

 protected:
  // The picture's size in the resource store (0 without one).
  int32_t GetWidth() override;
  int32_t GetHeight() override;

 private:
  bool FCaptureMouse = true;
  TQxResID FPicture;
};

}  // namespace qx
