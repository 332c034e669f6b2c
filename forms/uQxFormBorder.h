// The layered border around a skinned form: TQxFormLayerBorder cuts a border
// picture into four pieces and shows each in a TqxFormLayerWindow, an owned
// per-pixel-alpha pop-up that sits right below the form and moves with it (a
// click-through shadow, or a solid frame that carries title-bar controls and
// drags the form). TQxBorderSize holds the four side values.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "forms/uQxSkinNCCtrlBase.h"
#include "platform/vcl/Forms.h"

namespace qx {

class TQxSkinForm;
class TQxFormLayerBorder;

enum TQxStretchKind : uint8_t { skAuto, skTile };
enum TqxFormLayerBorderType : uint8_t { mpflLeft, mpflTop, mpflRight, mpflBottom };
extern const std::vector<String> kQxStretchKindNames;

// Registers the border's classes and published properties.
void RegisterFormBorderClasses();

class TQxBorderSize : public TPersistent {
 public:
  TQxBorderSize() = default;
  // Made with other values (the border's InflateSize): those are what a form
  // file leaves out.
  TQxBorderSize(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom)
      : FLeft(ALeft), FTop(ATop), FRight(ARight), FBottom(ABottom), FMade{ALeft, ATop, ARight, ABottom} {}
  void Assign(TPersistent* Source) override;
  // Whether a side differs from the value it was made with (0 left ... 3 bottom).
  bool SideStored(int Side) const;

  int32_t Width() const { return FLeft + FRight; }
  int32_t Height() const { return FTop + FBottom; }

  int32_t Left() const { return FLeft; }
  void SetLeft(int32_t Value) { FLeft = Value; }
  int32_t Top() const { return FTop; }
  void SetTop(int32_t Value) { FTop = Value; }
  int32_t Right() const { return FRight; }
  void SetRight(int32_t Value) { FRight = Value; }
  int32_t Bottom() const { return FBottom; }
  void SetBottom(int32_t Value) { FBottom = Value; }

 private:
  int32_t FLeft = 8;
  int32_t FTop = 8;
  int32_t FRight = 8;
  int32_t FBottom = 8;
  int32_t FMade[4] = {8, 8, 8, 8};
};

// One side of the border: an owned layered pop-up of the bordered form. It
// never takes the focus and has no taskbar entry; the window system keeps it
// right below the form.
class TqxFormLayerWindow : public TCustomForm {
 public:
  TqxFormLayerWindow(TQxFormLayerBorder* AOwner, TCustomForm* AForm, bool ATransparent,
                     TqxFormLayerBorderType AType);
  ~TqxFormLayerWindow() override;

  // Presents the side's piece: at full alpha when AFlag is 0 and the window
  // is not hidden, else at alpha 0 (the window stays, invisible).
  void DrawSelf(int AFlag);
  void DoShow() override;
  void DoHide() override;

  TqxFormLayerBorderType BorderType() const { return FBorderType; }
  bool Drag() const { return FDrag; }
  void SetDrag(bool Value) { FDrag = Value; }
  bool IsHided() const { return FHided; }
  TCustomForm* BorderedForm() const { return FForm; }
  // The constant alpha of the last presentation (tests).
  uint8_t PresentedAlpha() const { return FPresentedAlpha; }

 protected:
  void CreateParams(TCreateParams& params) override;
  void WndProc(TMessage& message) override;

 private:
  void NCButton(TMessage& m, bool down);

  bool FTransparent = true;
  TqxFormLayerBorderType FBorderType;
  bool FDrag = false;
  bool FHided = false;
  TQxFormLayerBorder* FLayerBorder;
  TCustomForm* FForm;
  uint8_t FPresentedAlpha = 0;
};

class TQxFormLayerBorder : public TComponent {
 public:
  explicit TQxFormLayerBorder(TComponent* AOwner);
  ~TQxFormLayerBorder() override;

  void Notification(TComponent* AComponent, TOperation Operation) override;

  // Once per component: remembers the form and chains its OnClose and OnShow.
  void InitFrame(TCustomForm* AForm);
  // Builds the pieces and the windows anew around a form at (X, Y) of AWidth x AHeight.
  void Show(int X, int Y, int AWidth, int AHeight);
  void ShowWithForm(const std::vector<TQxSkinNCCtrlBase*>* NCItems);
  // New size: new pieces, redrawn windows, one batch of moves.
  void SetBounds(int X, int Y, int AWidth, int AHeight);
  void SetBoundsWithForm();
  // Moves the windows for a form at (ALeft, ATop) of its current size.
  void MoveWithForm(int ALeft, int ATop);
  void Hide();
  void Show();
  void Minimizing();
  void Restoring();
  void ReAlign();
  void SetAlphaBlend();
  void CheckFormAlpha(bool AUpdate);
  void FreeLayerWindow();

  // --- public state
  TQxSkinForm* QxSkinForm() const { return FQxSkinForm; }
  void SetQxSkinForm(TQxSkinForm* Value);
  TCustomForm* Form() const { return FForm; }
  bool Visible() const { return FVisible; }
  bool IsHide() const { return FHide; }
  bool Minimized() const { return FMinimized; }
  bool FormClosed() const { return FFormClosed; }
  bool Inited() const { return FInited; }
  TqxFormLayerWindow* LeftBorder() const { return FLeftBorder; }
  TqxFormLayerWindow* TopBorder() const { return FTopBorder; }
  TqxFormLayerWindow* RightBorder() const { return FRightBorder; }
  TqxFormLayerWindow* BottomBorder() const { return FBottomBorder; }
  TqxFormLayerWindow* BorderWindow(TqxFormLayerBorderType Side) const;
  // The piece of one side (empty without a border image).
  TBitmap32& Piece(TqxFormLayerBorderType Side);
  // The title-bar controls the windows paint (the skin form's list).
  const std::vector<TQxSkinNCCtrlBase*>* NCCtrlList() const { return FNCCtrlList; }

  // --- published
  bool DragEnabled() const { return FDragEnabled; }
  void SetDragEnabled(bool Value) { FDragEnabled = Value; }
  TQxStretchKind StretchKind() const { return FStretchKind; }
  void SetStretchKind(TQxStretchKind Value) { FStretchKind = Value; }
  const TQxResID& Image() const { return FImage; }
  void SetImage(const TQxResID& Value);
  TQxBorderSize* Size() const { return FSize.get(); }
  void SetSize(TQxBorderSize* Value) { FSize->Assign(Value); }
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value) { FTransparent = Value; }
  TQxBorderSize* InflateSize() const { return FInflateSize.get(); }
  void SetInflateSize(TQxBorderSize* Value) { FInflateSize->Assign(Value); }

 private:
  friend class TqxFormLayerWindow;
  struct TMeasures {
    int SL, ST, SR, SB;  // thickness outside the form
    int iL, iT, iR, iB;  // reach under the form
  };
  TMeasures Measures() const;
  void InitFrameImages(int W, int H);
  // The window the border windows are stacked after; re-asserts a topmost form.
  HWND StackingReference(bool& topmostBand);
  // Positions every window for a form at (X, Y) of W x H in one batch.
  void PlaceWindows(int X, int Y, int W, int H, UINT extraFlags);
  void DrawAll(int AFlag);
  bool AllWindows() const { return FLeftBorder && FTopBorder && FRightBorder && FBottomBorder; }
  bool FormIsMinimized() const;
  HWND FormHandle() const;
  // Controls painted on a border window go home before the windows go.
  void SendControlsHome(bool forget);
  void Unchain();
  // A control painted on a border window for the first time.
  void Rehome(TQxSkinNCCtrlBase* c, TqxFormLayerWindow* window);

  TQxStretchKind FStretchKind = skAuto;
  bool FTransparent = true;
  bool FMinimized = false;
  bool FDragEnabled = true;
  bool FHide = false;
  bool FFormClosed = false;
  const std::vector<TQxSkinNCCtrlBase*>* FNCCtrlList = nullptr;
  TQxSkinForm* FQxSkinForm = nullptr;
  std::unique_ptr<TQxBorderSize> FInflateSize;
  bool FInited = false;
  TCloseEvent FOldCloseEvent;
  TNotifyEvent FOldShowEvent;
  TCustomForm* FForm = nullptr;
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  TBitmap32 FLeftImage;
  TBitmap32 FTopImage;
  TBitmap32 FRightImage;
  TBitmap32 FBottomImage;
  TQxResID FImage;
  std::unique_ptr<TQxBorderSize> FSize;
  TqxFormLayerWindow* FLeftBorder = nullptr;
  TqxFormLayerWindow* FTopBorder = nullptr;
  TqxFormLayerWindow* FRightBorder = nullptr;
  TqxFormLayerWindow* FBottomBorder = nullptr;
  bool FVisible = false;
  bool FActive = true;
  // Controls this border's windows have painted, with their real form kept.
  std::vector<TQxSkinNCCtrlBase*> FRehomed;
};

}  // namespace qx
