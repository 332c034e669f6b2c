// Panels, the library's container controls: TQxSkinCustomPanel (a
// translucent area, optionally filled with a skin picture or a gradient, with
// a thin one- or two-line border on chosen sides and an optional centred
// caption), TQxSkinPanel (which publishes it) and TQxSkinBorderPanel (adds a
// skin-image frame that lights up while the mouse is over the panel or the
// panel has the focus).
#pragma once

#include "controls/base/uQxSkinCtrls.h"

namespace qx {

class TQxSkinCustomPanel : public TQxSkinCustomControl {
 public:
  explicit TQxSkinCustomPanel(TComponent* AOwner);

  // Every setter stores and, when the value changed, repaints (except where noted).
  TSides BorderSides() const { return FBorderSides; }
  void SetBorderSides(TSides Value);
  // Opacity of the fill colour and of the gradient.
  uint8_t Alpha() const { return FAlpha; }
  void SetAlpha(uint8_t Value);
  // The fill colour (the base class's Color stays white).
  TColor Color() const { return FPanelColor; }
  void SetColor(TColor Value);
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor Value);
  // A second, white line inside the outer one.
  bool DoubleBorder() const { return FDoubleBorder; }
  void SetDoubleBorder(bool Value);
  // A skin image drawn over the fill (compared case-sensitively).
  const TQxResID& BackgroundImage() const { return FBackgroundImage; }
  void SetBackgroundImage(const TQxResID& Value);
  // Position of the picture with ftNormal; stored only (seen at the next repaint).
  int32_t BackgroundOffsetX() const { return FBackgroundOffsetX; }
  void SetBackgroundOffsetX(int32_t Value) { FBackgroundOffsetX = Value; }
  int32_t BackgroundOffsetY() const { return FBackgroundOffsetY; }
  void SetBackgroundOffsetY(int32_t Value) { FBackgroundOffsetY = Value; }
  uint8_t BorderAlpha() const { return FBorderAlpha; }
  void SetBorderAlpha(uint8_t Value);
  // How the picture fills the panel; ftGradient paints the gradient instead.
  TQxPngFillType BackgroundFillType() const { return FBackgroundFillType; }
  void SetBackgroundFillType(TQxPngFillType Value);
  bool CaptionVisible() const { return FCaptionVisible; }
  void SetCaptionVisible(bool Value);
  // Width of a gradient band in percent of the panel's width (height).
  int32_t GradientSize() const { return FGradientSize; }
  void SetGradientSize(int32_t Value);
  TColor GradientStartColor() const { return FGradientStartColor; }
  void SetGradientStartColor(TColor Value);
  TGradientAlign GradientAlign() const { return FGradientAlign; }
  void SetGradientAlign(TGradientAlign Value);
  TColor GradientEndColor() const { return FGradientEndColor; }
  void SetGradientEndColor(TColor Value);
  TGradientDirection GradientDirection() const { return FGradientDirection; }
  void SetGradientDirection(TGradientDirection Value);
  // Application drawing after fill, picture and caption (translucent mode only).
  TQxCustomDrawEvent OnCustomDraw;

  // Children are aligned inside the border: 1 pixel per bordered side, 2 with DoubleBorder.
  void AdjustClientRect(TRect& Rect) override;

 protected:
  void DrawBody(TBitmap32* Bitmap32) override;
  virtual void DrawBorder(TBitmap32* Bitmap32);
  // The gradient of the table of bands, blended over the buffer.
  void DoFillGradientColor(TBitmap32* Bitmap32);
  // The control's text centred, in the panel's font, when CaptionVisible.
  void DrawCaption(TBitmap32* Bitmap32);
  void SetPanelValue(auto& field, auto value) {
    if (field == value) return;
    field = value;
    Invalidate();
  }

 private:
  TSides FBorderSides = AllSides;
  uint8_t FAlpha = 192;
  TColor FPanelColor = clWhite;
  TColor FBorderColor = 14273466;
  bool FDoubleBorder = true;
  TQxResID FBackgroundImage;
  int32_t FBackgroundOffsetX = 0;
  int32_t FBackgroundOffsetY = 0;
  uint8_t FBorderAlpha = 255;
  TQxPngFillType FBackgroundFillType = ftNormal;
  bool FCaptionVisible = false;
  int32_t FGradientSize = 60;
  TColor FGradientStartColor = 16761926;
  TGradientAlign FGradientAlign = gaCenter;
  TColor FGradientEndColor = 16644339;
  TGradientDirection FGradientDirection = gdVertical;
};

class TQxSkinPanel : public TQxSkinCustomPanel {
 public:
  explicit TQxSkinPanel(TComponent* AOwner) : TQxSkinCustomPanel(AOwner) {}
};

class TQxSkinBorderPanel : public TQxSkinPanel {
 public:
  explicit TQxSkinBorderPanel(TComponent* AOwner);

  // Frame images; setters repaint when the text differs.
  const TQxResID& BorderEffectHot() const { return FBorderEffectHot; }
  void SetBorderEffectHot(const TQxResID& Value);
  const TQxResID& BorderEffectNormal() const { return FBorderEffectNormal; }
  void SetBorderEffectNormal(const TQxResID& Value);
  // Width of the frame the client area leaves free on each side (store only).
  int32_t NCSize() const { return FNCSize; }
  void SetNCSize(int32_t Value) { FNCSize = Value; }
  // Let mouse enter and leave change the hot state (store only).
  bool CMMouse() const { return FCMMouse; }
  void SetCMMouse(bool Value) { FCMMouse = Value; }
  // Hot because of the keyboard or the application.
  bool InControl() const { return FInControl; }
  void SetInControl(bool Value);
  // Hot because the mouse is over the panel.
  bool OverControl() const { return FOverControl; }
  void SetOverControl(bool Value);
  // Allow the hot frame at all.
  bool ActiveHotFrame() const { return FActiveHotFrame; }
  void SetActiveHotFrame(bool Value);
  // Whether the hot frame shows now.
  bool IsHot();

  void AdjustClientRect(TRect& Rect) override;
  void Dispatch(TMessage& Message) override;

 protected:
  void DrawBody(TBitmap32* Bitmap32) override;
  // OverControl (ViaMouse) or InControl becomes InFocus, then repaint.
  virtual void UpdateFrame(bool ViaMouse, bool InFocus);

 private:
  TQxResID FBorderEffectHot = u"QxSkinBorderHot";
  TQxResID FBorderEffectNormal = u"QxSkinBorderNormal";
  int32_t FNCSize = 2;
  bool FCMMouse = true;
  bool FInControl = false;
  bool FOverControl = false;
  bool FActiveHotFrame = true;
  // Entering lit the frame; leaving must put it out again.
  bool FHotByEnter = false;
};

}  // namespace qx
