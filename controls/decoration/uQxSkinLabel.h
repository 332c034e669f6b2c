// TQxSkinLabel: a text label painted into the skinned buffer over the captured
// parent background. It is a skinned panel whose fill is transparent and whose
// border is off by default, and adds horizontal and vertical alignment, word
// wrap, ellipsis, a glow around the text, automatic sizing to the text and an
// optional filled rounded background. TQxSkinCustomLabel is the base of the
// URL button and the markup label.
#pragma once

#include "controls/base/uQxSkinPanel.h"
#include "platform/vcl/StdCtrls.h"

namespace qx {

// The DrawText ellipsis bit of each TEllipsisPosition (also used by the
// title-bar label): none, path, end, word.
extern const uint32_t QxEllipsis[4];

class TQxSkinCustomLabel : public TQxSkinCustomPanel {
 public:
  explicit TQxSkinCustomLabel(TComponent* AOwner);
  ~TQxSkinCustomLabel() override;

  // The glow around the text; assigning copies the given settings.
  TQxLightClass* Light() const { return FLight.get(); }
  void SetLight(TQxLightClass* Value);
  // Size the control to the text (AutoSize() is the control's): stores; when
  // true, sizes the label at once.
  void SetAutoSize(bool Value) override;
  TVerticalAlignment AlignmentVertical() const { return FAlignmentVertical; }
  void SetAlignmentVertical(TVerticalAlignment Value);
  TAlignment AlignmentHorizontal() const { return FAlignmentHorizontal; }
  void SetAlignmentHorizontal(TAlignment Value);
  // Wrap at word boundaries (stored only; seen at the next paint).
  bool WordWap() const { return FWordWap; }
  void SetWordWap(bool Value) { FWordWap = Value; }
  // Switches AutoSize off (the field only) and repaints.
  TEllipsisPosition EllipsisPosition() const { return FEllipsisPosition; }
  void SetEllipsisPosition(TEllipsisPosition Value);
  // Corner radius of the rounded background (stored only).
  int32_t RoundSize() const { return FRoundSize; }
  void SetRoundSize(int32_t Value) { FRoundSize = Value; }
  // Fill a rounded rectangle in Color at Alpha instead of the panel background.
  bool RoundBackground() const { return FRoundBackground; }
  void SetRoundBackground(bool Value);

  // The caption's extent in the label's font: the widest line and the sum
  // of the lines (line breaks start new lines; no word breaking).
  TSize MeasureCaption();

  void Loaded() override;
  void Dispatch(TMessage& Message) override;

 protected:
  virtual void PaintText(TBitmap32* Bitmap);
  virtual void AdjustBounds();
  void AdjustSize() override { AdjustBounds(); }
  void DrawBody(TBitmap32* Bitmap32) override;
  void CreateParams(TCreateParams& Params) override;

 private:
  std::unique_ptr<TQxLightClass> FLight;
  TVerticalAlignment FAlignmentVertical = taAlignTop;
  TAlignment FAlignmentHorizontal = taLeftJustify;
  bool FWordWap = false;
  TEllipsisPosition FEllipsisPosition = epNone;
  int32_t FRoundSize = 5;
  bool FRoundBackground = false;
};

class TQxSkinLabel : public TQxSkinCustomLabel {
 public:
  explicit TQxSkinLabel(TComponent* AOwner) : TQxSkinCustomLabel(AOwner) {}
};

}  // namespace qx
