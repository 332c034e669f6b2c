// The title-bar ticker: TCustomQxSkinNCMessage scrolls a one-line text right
// to left across a band of a skinned form's title strip, redrawing only the
// band on each tick, and may be clickable like a link; TQxSkinNCMessage
// publishes it.
#pragma once

#include <memory>

#include "forms/uQxSkinNCButton.h"
#include "forms/uQxSkinNCCtrlBase.h"
#include "foundation/uSimpleTimer.h"

namespace qx {

class TCustomQxSkinNCMessage : public TQxSkinNCCtrlBase {
 public:
  explicit TCustomQxSkinNCMessage(TComponent* AOwner);
  ~TCustomQxSkinNCMessage() override;

  void Paint(TBitmap32* Bitmap) override;
  void LMouseDown() override;
  void LMouseUp() override;
  // Only with AllowClick does a press belong to the message; otherwise it
  // moves the form.
  bool TakesTitleClicks() const override { return FAllowClick; }

  // Measures the text, repaints the band and starts the timer (run time).
  void StartScroll();
  void StopScroll();
  virtual void Click();
  // One step of the ticker (what the timer runs).
  void Tick();

  // --- state, for painting and tests
  TNCButtonState State() const { return FState; }
  int32_t DispX() const { return FDispX; }
  int32_t NewX() const { return FNewX; }
  const TRect& MessageRect() const { return FMessageRect; }
  bool Scrolling() const { return FTimerObj && FTimerObj->Enabled(); }
  const TBitmap32& TextCanvas() const { return *FTextCanvas; }

  // --- published by TQxSkinNCMessage
  bool ActiveScroll() const { return FActiveScroll; }
  void SetActiveScroll(bool Value);
  bool AllowClick() const { return FAllowClick; }
  void SetAllowClick(bool Value) { FAllowClick = Value; }
  const String& Text() const { return FText; }
  void SetText(const String& Value);
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* Value) { FFont->Assign(Value); }
  TFont* HotFont() const { return FHotFont.get(); }
  void SetHotFont(TFont* Value) { FHotFont->Assign(Value); }
  bool LoopMode() const { return FLoopMode; }
  void SetLoopMode(bool Value) { FLoopMode = Value; }
  uint32_t Speed() const { return FSpeed; }
  void SetSpeed(uint32_t Value);
  uint8_t Step() const { return FStep; }
  // 0 is stored as 1.
  void SetStep(uint8_t Value) { FStep = Value == 0 ? 1 : Value; }
  int32_t Width() const { return FWidth; }
  void SetWidth(int32_t Value);
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor Value) { FCursor = Value; }

  TNotifyEvent OnClick;

 protected:
  // The band (hover tracking uses it).
  TRect GetRect() override;
  void MouseEnter() override;
  void MouseLeave() override;
  void MouseMove() override;

 private:
  void FontChanged();
  void MeasureText();
  void SetCursorNow();
  void ClearCursor();
  // Whether a tick may draw: visible, laid out by a frame paint, and on a
  // shown form that is not minimised.
  bool CanDraw() const;

  std::unique_ptr<TSimpleTimer> FTimerObj;
  bool FAllowClick = false;
  std::unique_ptr<TFont> FFont;
  std::unique_ptr<TFont> FHotFont;
  String FText;
  bool FLoopMode = true;
  int32_t FWidth = 400;
  int32_t FTextWidth = 0;
  int32_t FTextHeight = 0;
  int32_t FDispX = 0;
  int32_t FNewX = 0;
  std::unique_ptr<TBitmap32> FBgCanvas;
  std::unique_ptr<TBitmap32> FTextCanvas;
  TRect FMessageRect{0, 0, 0, 0};
  uint32_t FSpeed = 100;
  uint8_t FStep = 2;
  TCursor FCursor = crHandPoint;
  TNCButtonState FState = bsNormal;
  bool FActiveScroll = true;
  // The band was laid out by a frame paint (the background behind it is known).
  bool FLaidOut = false;
  bool FRaisedCursor = false;
  // Scrolling was (re)started: the next tick brings an outside text in from the right.
  bool FRestart = false;
  // The text passed the band once and the ticker stopped (LoopMode off).
  bool FPassed = false;
};

class TQxSkinNCMessage : public TCustomQxSkinNCMessage {
 public:
  explicit TQxSkinNCMessage(TComponent* AOwner) : TCustomQxSkinNCMessage(AOwner) {}
};

}  // namespace qx
