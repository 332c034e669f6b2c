// TQxQQAlign: edge docking for its form. A form dragged against the left, top
// or right edge of the work area docks there, slides out of view leaving a
// 2-pixel strip while the cursor is elsewhere, and slides back when the
// cursor touches it.
#pragma once

#include <memory>

#include "forms/uQxStdCtrl.h"
#include "platform/vcl/ExtCtrls.h"

namespace qx {

class TQxQQAlign : public TComponent {
 public:
  explicit TQxQQAlign(TComponent* AOwner);
  ~TQxQQAlign() override;

  // --- published
  TQxAboutInfo About() const { return aiQxSkinComponent; }
  void SetAbout(TQxAboutInfo) {}
  bool Active() const { return FActive; }
  void SetActive(bool Value);
  TAnchors Anchors() const { return FAnchors; }
  void SetAnchors(TAnchors Value) { FAnchors = Value; }

  // The edges the form is docked to now.
  TAnchors CurAnchors() const { return FCurAnchors; }
  // The slide check the timer runs every 30 ms.
  void CheckSlide();
  // The docking rule on R (screen coordinates): clamps R to the allowed
  // edges, moving it whole, and recomputes the docked edges and the timer.
  void Dock(TRect& R);
  TTimer* Timer() const { return FTimer.get(); }

 private:
  void WndProc(TMessage& Message);
  TRect WorkArea() const;

  bool FActive = true;
  TWindowProcLink FOldWndMethod;
  TCustomForm* FForm = nullptr;
  std::unique_ptr<TTimer> FTimer;
  TAnchors FCurAnchors;
  TAnchors FAnchors{akTop};
};

}  // namespace qx
