// Title-bar buttons: TQxSkinCustomNCButton (an image button with an optional
// caption, drawn from a state strip in the form's title strip),
// TQxSkinNCButton (the one placed on forms) and TQxSkinSystemButton (close,
// minimise and maximise/restore of the form).
#pragma once

#include "controls/base/uQxCustomButton.h"
#include "forms/uQxSkinNCCtrlBase.h"

namespace qx {

// The states Paint draws from; bsPressed also marks a latched (Down) button.
enum TNCButtonState : uint8_t { bsNormal, bsHot, bsPressed };
enum TSystemButtonKind : uint8_t { bkClose, bkMinimize, bkMaximize };
extern const std::vector<String> kNCButtonStateNames;
extern const std::vector<String> kSystemButtonKindNames;

// Whether a title-bar button has set its own cursor over the form (the skin
// form then keeps it on WM_SETCURSOR).
bool QxNCButtonCursorRaised();

// FState drives the frame drawn, FDown the latch. The button's size comes from one strip frame,
// widened to its caption.
class TQxSkinCustomNCButton : public TQxSkinNCCtrlBase {
 public:
  explicit TQxSkinCustomNCButton(TComponent* AOwner);
  ~TQxSkinCustomNCButton() override;

  void LMouseDown() override;
  void LMouseUp() override;
  void Paint(TBitmap32* Bitmap) override;
  virtual void DoPictureChanged();
  virtual void TurnSiblingsOff();
  virtual void Click();

  TNCButtonState State() const { return FState; }

  // --- published
  bool AllowAllUp() const { return FAllowAllUp; }
  // When set, a release toggles Down instead of latching it, so the button can be turned up again.
  void SetAllowAllUp(bool Value) { FAllowAllUp = Value; }
  TPngPictures* Picture() const { return FPicture.get(); }
  void SetPicture(TPngPictures* Value);
  // 0 means no cursor of its own; any other value is set on entry and kept while moving.
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor Value) { FCursor = Value; }
  bool Down() const { return FDown; }
  void SetDown(bool Value);
  // Above 0, buttons on the same skin form that share the index latch one at a time; 0 or less
  // makes a plain button.
  int32_t GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int32_t Value) { FGroupIndex = Value; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value);
  // The caption's offset from the button's top left.
  TQxOffset* CaptionOffset() const { return FCaptionOffset.get(); }
  void SetCaptionOffset(TQxOffset* Value) { FCaptionOffset->Assign(Value); }
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* Value) { FFont->Assign(Value); }
  // Used for hot and pressed captions; Font is used only in bsNormal.
  TFont* HotFont() const { return FHotFont.get(); }
  void SetHotFont(TFont* Value) { FHotFont->Assign(Value); }

  TNotifyEvent OnClick;

 protected:
  void MouseEnter() override;
  void MouseLeave() override;
  void MouseMove() override;
  void SetCursorNow();

  std::unique_ptr<TQxOwnedPictures> FPicture;
  // Changed by the mouse handlers and SetDown; Paint picks the frame and font from it.
  TNCButtonState FState = bsNormal;
  bool FDown = false;
  int32_t FGroupIndex = 0;
  bool FEnabled = true;
  TCursor FCursor = 0;
  bool FAllowAllUp = false;
  std::unique_ptr<TFont> FFont;
  std::unique_ptr<TFont> FHotFont;
  String FCaption;
  std::unique_ptr<TQxOffset> FCaptionOffset;
  // This button raised the process-wide cursor flag.
  bool FRaisedCursor = false;
};

// The placed kind, which adds nothing to the custom button.
class TQxSkinNCButton : public TQxSkinCustomNCButton {
 public:
  explicit TQxSkinNCButton(TComponent* AOwner) : TQxSkinCustomNCButton(AOwner) {}
};

class TQxSkinSystemButton : public TQxSkinCustomNCButton {
 public:
  explicit TQxSkinSystemButton(TComponent* AOwner);

  void LMouseUp() override;
  void Paint(TBitmap32* Bitmap) override;
  void DoPictureChanged() override;
  // Picks the image for FKind and, with UseDefault, moves the button to its kind's default X.
  virtual void ResetDestImage();

  TSystemButtonKind Kind() const { return FKind; }
  void SetKind(TSystemButtonKind Value);
  const TQxResID& CloseImage() const { return FCloseImage; }
  void SetCloseImage(const TQxResID& Value);
  const TQxResID& MinimizeImage() const { return FMinimizeImage; }
  void SetMinimizeImage(const TQxResID& Value);
  const TQxResID& MaximizeImage() const { return FMaximizeImage; }
  void SetMaximizeImage(const TQxResID& Value);
  const TQxResID& RestoresizeImage() const { return FRestoresizeImage; }
  void SetRestoresizeImage(const TQxResID& Value);

 private:
  TSystemButtonKind FKind = bkClose;
  // Resource names of the default strips; RestoresizeImage replaces MaximizeImage while the form
  // is maximized.
  TQxResID FCloseImage = u"QxSkinBtn_close";
  TQxResID FMinimizeImage = u"QxSkinBtn_mini";
  TQxResID FMaximizeImage = u"QxSkinBtn_max";
  TQxResID FRestoresizeImage = u"QxSkinBtn_restore";
};

}  // namespace qx
