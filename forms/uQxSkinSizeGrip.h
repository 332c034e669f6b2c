// TQxSkinSizeGrip: a skinned 20 x 20 grip for a form's bottom-right corner;
// pressing it starts the system's resize from that corner.
#pragma once

#include "controls/base/uQxSkinCtrls.h"

namespace qx {

class TQxSkinSizeGrip : public TQxSkinCustomControl {
 public:
  explicit TQxSkinSizeGrip(TComponent* AOwner);

  // --- published
  const TQxResID& Image() const { return FImage; }
  void SetImage(const TQxResID& Value);

  // Whether the grip works now: its form is known and not maximised.
  bool Dragged() const { return FDragged; }

 protected:
  void DrawBody(TBitmap32* Buffer) override;
  void WndProc(TMessage& Message) override;

 private:
  // Finds the form and decides whether the grip is active.
  void UpdateActive();

  TQxResID FImage = u"QxSkinDrag_flag";
  bool FDragged = false;
  TCustomForm* FDestForm = nullptr;
};

}  // namespace qx
