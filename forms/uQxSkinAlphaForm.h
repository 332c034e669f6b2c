// TQxSkinAlphaForm: turns its form into a borderless per-pixel-alpha window
// whose whole surface is one nine-grid-stretched skin picture with title-bar
// controls painted on it; dragging the surface moves the form and its edges
// resize it, like a desktop widget.
#pragma once

#include <vector>

#include "forms/uQxSkinNCCtrlBase.h"
#include "forms/uQxStdCtrl.h"

namespace qx {

class TQxSkinAlphaForm : public TQxHookWindowProc {
 public:
  explicit TQxSkinAlphaForm(TComponent* AOwner);
  ~TQxSkinAlphaForm() override;

  // Redraws the surface.
  void Invalidate();
  void Notification(TComponent* AComponent, TOperation Operation) override;

  // The attached title-bar controls, in the order they came.
  const std::vector<TQxSkinNCCtrlBase*>& NCCtrlList() const { return FNCCtrlList; }
  // When set, receives a copy of every composed surface (not owned).
  TBitmap32* SaveBitmap = nullptr;
  // Surfaces composed so far (tests, benchmarks).
  uint64_t SurfaceCount() const { return FSurfaceCount; }

  // --- published
  TQxAboutInfo About() const { return aiQxSkinComponent; }
  void SetAbout(TQxAboutInfo) {}
  const TQxResID& Background() const { return FBackground; }
  void SetBackground(const TQxResID& Value);
  bool EnabledMove() const { return FEnabledMove; }
  void SetEnabledMove(bool Value) { FEnabledMove = Value; }
  int32_t HitTestWidth() const { return FHitTestWidth; }
  void SetHitTestWidth(int32_t Value) { FHitTestWidth = Value; }

 protected:
  void NewWndProc(TMessage& Message) override;

 private:
  void DrawSurface();
  void MakeLayered();
  void HitTest(TMessage& Message);
  void MouseButton(bool Down);
  void Attach(TMessage& Message);
  void Detach(TMessage& Message);
  bool Listed(TObject* Control) const;
  bool RunTime() const { return FDestForm && !Designing(); }

  std::vector<TQxSkinNCCtrlBase*> FNCCtrlList;
  TQxResID FBackground = u"QxSkinPreview_bkg";
  bool FEnabledMove = true;
  int32_t FHitTestWidth = 10;
  uint64_t FSurfaceCount = 0;
  bool FDrawing = false;
};

}  // namespace qx
