// The push-button engine of the skin library. TQxSkinCustomButton tracks
// mouse, keyboard and focus into three flags (MouseIn, MouseDown, Down), turns
// them into one of four looks taken from a state strip, and adds toggle
// groups, default and cancel buttons, accelerators, modal results, an
// auto-repeat while held and a drop-down menu area. TQxBtnItemOffset is the
// small (X, Y) offset it publishes for its image, caption, layers and menu.
#pragma once

#include <memory>

#include "controls/base/uQxSkinCtrls.h"
#include "foundation/uSimpleTimer.h"
#include "platform/vcl/Menus.h"

namespace qx {

class TQxSkinCustomButton;

// An offset in 96-dpi pixels; setting X or Y to a new value repaints the owner.
// The values it is made with are the ones a form leaves out (the menu offset
// starts at (-4, -4)), so any other value, 0 included, is stored and read back.
class TQxBtnItemOffset : public TPersistent {
 public:
  explicit TQxBtnItemOffset(TQxSkinCustomButton* AOwner, int32_t X = 0, int32_t Y = 0);
  int32_t DefaultX() const { return FDefaultX; }
  int32_t DefaultY() const { return FDefaultY; }
  void Assign(TPersistent* Source) override;
  TPersistent* GetOwner() const override;

  TQxSkinCustomButton* Owner() const { return FOwner; }
  int32_t X() const { return FX; }
  void SetX(int32_t Value);
  int32_t Y() const { return FY; }
  void SetY(int32_t Value);

 private:
  friend class TQxSkinCustomButton;
  TQxSkinCustomButton* FOwner;
  int32_t FX = 0;
  int32_t FY = 0;
  int32_t FDefaultX = 0;
  int32_t FDefaultY = 0;
};

// A state strip whose owner gives it its image at construction: that image,
// not an empty one, is what a form leaves out, so a cleared or changed image
// is stored and read back.
class TQxOwnedPictures : public TPngPictures {
 public:
  TQxOwnedPictures() = default;
  const TQxResID& ConstructedImage() const { return FConstructedImage; }
  // Sets Image and remembers it as the value made at construction.
  void SetConstructedImage(const TQxResID& Value);

 private:
  TQxResID FConstructedImage;
};

class TQxSkinCustomButton : public TQxSkinCustomControl {
 public:
  explicit TQxSkinCustomButton(TComponent* AOwner);
  ~TQxSkinCustomButton() override;

  // --- published by the core
  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool Value) { FAllowAllUp = Value; }
  bool IgnoreMouse() const { return FIgnoreMouse; }
  void SetIgnoreMouse(bool Value) { FIgnoreMouse = Value; }
  bool CycleDownClick() const { return FCycleDownClick; }
  void SetCycleDownClick(bool Value) { FCycleDownClick = Value; }
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value) { FWordWrap = Value; }
  // The latched state. Setting it true releases the other buttons of the group.
  bool Down() const { return FDown; }
  void SetDown(bool Value);
  // The caption font while hot; assigning copies the font.
  TFont* HotFont() const { return FHotFont.get(); }
  void SetHotFont(TFont* Value);
  // Buttons of one parent with the same index > 0 form a radio group.
  int32_t GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int32_t Value);
  // Where the menu opens, relative to the bottom-left corner (not scaled).
  TQxBtnItemOffset* DropdownMenuOffset() const { return FDropdownMenuOffset.get(); }
  void SetDropdownMenuOffset(TQxBtnItemOffset* Value);
  // Shift of image and caption while pressed.
  int32_t PressedOffset() const { return FPressedOffset; }
  void SetPressedOffset(int32_t Value) { FPressedOffset = Value; }
  // The button may take the focus and answers keys.
  bool CanFocused() const { return FCanFocused; }
  void SetCanFocused(bool Value) { FCanFocused = Value; }
  // Answers Enter while no other skin button has the focus.
  bool Default() const { return FDefault; }
  void SetDefault(bool Value);
  // Answers Escape.
  bool Cancel() const { return FCancel; }
  void SetCancel(bool Value) { FCancel = Value; }
  // Given to a modal parent form on click.
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult Value) { FModalResult = Value; }
  bool ShowFocusFrame() const { return FShowFocusFrame; }
  void SetShowFocusFrame(bool Value);
  // Application drawing after the button's own.
  TCustomPaintEvent OnCustomPaint;
  // Raised on every auto-repeat tick while CycleDownClick.
  TNotifyEvent OnCycleDownClick;

  // --- published by the subclasses that use them
  TPngPictures* Pictures() const { return FPictures.get(); }
  void SetPictures(TPngPictures* Value) { FPictures->Assign(Value); }
  TPngPictures* Layers() const { return FLayers.get(); }
  void SetLayers(TPngPictures* Value) { FLayers->Assign(Value); }
  bool CaptionVisible() const { return FCaptionVisible; }
  void SetCaptionVisible(bool Value);
  bool LayerMode() const { return FLayerMode; }
  void SetLayerMode(bool Value);
  TPopupMenu* DropdownMenu() const { return FDropdownMenu; }
  void SetDropdownMenu(TPopupMenu* Value);
  TQxBtnItemOffset* CaptionOffset() const { return FCaptionOffset.get(); }
  void SetCaptionOffset(TQxBtnItemOffset* Value);
  TQxBtnItemOffset* ImageOffset() const { return FImageOffset.get(); }
  void SetImageOffset(TQxBtnItemOffset* Value);
  TQxBtnItemOffset* LayersOffset() const { return FLayersOffset.get(); }
  void SetLayersOffset(TQxBtnItemOffset* Value);
  // Stretch the face image over the client area.
  bool Streach() const { return FStreach; }
  void SetStreach(bool Value);

  // --- state
  bool MouseIn() const { return FMouseIn; }
  bool MouseDown() const { return FMouseDown; }
  // The button answers Enter now.
  bool Active() const { return FActive; }
  // Tick count of the last click (milliseconds).
  uint64_t LastClick() const { return FLastClick; }
  // Set whenever Pictures or Layers changed; subclasses rebuild cached images.
  bool PictureChanged() const { return FPictureChanged; }
  void SetPictureChanged(bool Value) { FPictureChanged = Value; }
  // The drop-down area in client coordinates (empty without a menu).
  TRect DropdownMenuRect() const { return FDropdownMenuRect; }
  bool MouseInDropdownMenuRect() const { return FMouseInDropdownMenuRect; }
  bool PressedInDropdownMenuRect() const { return FPressedInDropdownMenuRect; }
  TPngPictures* DropdownMenuPictures() const { return FDropdownMenuPictures.get(); }
  // Auto-repeat: ActiveCycleDown (300 ms, once) starts Timer (10 ms).
  TSimpleTimer* Timer() const { return FTimer.get(); }
  TSimpleTimer* ActiveCycleDown() const { return FActiveCycleDown.get(); }
  // The looks of the state flags.
  bool IsHotLook() const { return FMouseIn && !FDown; }
  bool IsPressedLook() const { return FMouseDown || FDown; }

  void Click() override;
  bool CanFocus() const override;
  void WndProc(TMessage& Message) override;
  void Dispatch(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 protected:
  // Which frame of a strip the current look shows.
  enum class TLook : uint8_t { Normal, Hot, Pressed, Disabled };
  TLook CurrentLook() const;
  // Frame of Strip for the look (hot, disabled, pressed, normal) into Frame;
  // false when the strip is inactive or has no such frame.
  bool GetLookFrame(TPngPictures* Strip, TLook Look, TBitmap32& Frame);

  // --- virtual operations of the core
  virtual void DrawDropdownMenu(TBitmap32* Bitmap32);
  virtual void DrawLayers(TBitmap32* Bitmap32);
  virtual void DrawFocusFrame(TBitmap32* Bitmap32) {}

  void DrawBody(TBitmap32* Bitmap32) override;
  void CreateWnd() override;
  void Resize() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  void KeyUp(WORD& Key, TShiftState Shift) override;
  void MouseEnter() override;
  void MouseLeave() override;

  // Caption of the core: centred on one line (or wrapped from where one
  // centred line would start) in the hot font when hot, grey when disabled.
  void DrawCaption(TBitmap32* Bitmap32, TRect Rect);
  // The font the caption uses now (hot font in the hot look).
  TFont* CaptionFont();
  // The design-time frame around the whole bitmap.
  void DrawDesignFrame(TBitmap32* Bitmap32);
  // Width of the drop-down area (0 without a menu).
  int DropdownMenuWidth() const { return FDropdownMenuRect.Width(); }
  void UpdateDropdownMenuRect();
  // Releases the other buttons of the parent with the same GroupIndex.
  void TurnSiblingsOff();
  // Stops the auto-repeat.
  void StopRepeat();
  // Opens DropdownMenu below the button; when it returns, the press is over.
  void DoDropdownMenu();
  // Pictures or Layers changed.
  void PicturesChanged(TObject* Sender);

  // The face strip, for subclasses that set its image at construction.
  TQxOwnedPictures* OwnedPictures() const { return FPictures.get(); }

  bool FCaptionVisible = false;
  std::unique_ptr<TFont> FHotFont;
  std::unique_ptr<TQxOwnedPictures> FPictures;
  bool FMouseIn = false;
  bool FMouseDown = false;
  bool FDown = false;
  bool FActive = false;
  bool FPictureChanged = false;
  // Scratch image for a frame cut from a strip while a body is drawn, shared
  // by every button (the user-interface thread paints one body at a time), so
  // a form of many buttons does not keep a frame per button.
  static TQxSkinImage& FrameScratch();

 private:
  void CMDialogKey(TMessage& Message);
  void CMDialogChar(TMessage& Message);
  void CMFocusChanged(TMessage& Message);
  void WMFocus(TMessage& Message);
  void CycleDownStart(TObject* Sender);
  void CycleDownTick(TObject* Sender);
  // Whether a left press moves the focus to the button.
  bool TakesFocusOnPress() const;

  int32_t FGroupIndex = 0;
  bool FLayerMode = false;
  TPopupMenu* FDropdownMenu = nullptr;
  TRect FDropdownMenuRect;
  bool FMouseInDropdownMenuRect = false;
  bool FPressedInDropdownMenuRect = false;
  int32_t FPressedOffset = 1;
  TModalResult FModalResult = 0;
  bool FCancel = false;
  bool FDefault = false;
  bool FCanFocused = true;
  bool FWordWrap = false;
  std::unique_ptr<TQxBtnItemOffset> FDropdownMenuOffset;
  std::unique_ptr<TQxBtnItemOffset> FImageOffset;
  std::unique_ptr<TQxBtnItemOffset> FCaptionOffset;
  std::unique_ptr<TQxBtnItemOffset> FLayersOffset;
  std::unique_ptr<TPngPictures> FDropdownMenuPictures;
  std::unique_ptr<TSimpleTimer> FTimer;
  std::unique_ptr<TSimpleTimer> FActiveCycleDown;
  bool FCycleDownClick = false;
  bool FIgnoreMouse = false;
  std::unique_ptr<TPngPictures> FLayers;
  bool FAllowAllUp = false;
  bool FShowFocusFrame = false;
  bool FStreach = false;
  uint64_t FLastClick = 0;
};

namespace detail {
// Tells every skin button of the form that the focus moved to Focused
// (nullptr: none), so each recomputes whether it answers Enter.
void NotifySkinButtonsFocusChanged(TCustomForm* Form, TWinControl* Focused);
}  // namespace detail

}  // namespace qx
