// The radio box and its groups.
#include "controls/buttons/uQxSkinRadioBox.h"

#include "controls/buttons/uQxSkinCheckBox.h"

namespace qx {

namespace {
constexpr TColor kDisabledCaptionColor = 13750737;  // grey 209
// The gap between box and caption (not scaled).
constexpr int kCaptionGap = 3;
}  // namespace

TQxSkinRadioBox::TQxSkinRadioBox(TComponent* AOwner)
    : TQxSkinCustomControl(AOwner), FLight(std::make_unique<TQxLightClass>()) {
  FLight->SetOnChanged([this](TObject*) { Invalidate(); });
  FTabStop = true;
  FWidth = 113;
  FHeight = 17;
}

TQxSkinRadioBox::~TQxSkinRadioBox() = default;

// FOldChecked follows FChecked here. Click then finds them equal and raises nothing, so only
// MouseDown's path leaves a click pending.
void TQxSkinRadioBox::SetChecked(bool Value) {
  TObject* self = this;
  if (Value != FChecked) {
    FChecked = Value;
    FOldChecked = Value;
    if (Value) {
      // Siblings are cleared before this box's OnChanged runs.
      TurnSiblingsOff();
      Click();
      // Click or OnChanged may free the box; stop without touching it.
      if (!IsLiveObject(self)) return;
    }
    if (OnChanged) OnChanged(this);
    if (!IsLiveObject(self)) return;
  }
  Invalidate();
}

// Only direct children of the same parent are visited. Each cleared sibling raises its own
// OnChanged. Setting false never turns siblings off, so there is no recursion.
void TQxSkinRadioBox::TurnSiblingsOff() {
  TWinControl* parent = Parent();
  if (!parent) return;
  for (int i = 0; i < parent->ControlCount(); ++i) {
    auto* sibling = dynamic_cast<TQxSkinRadioBox*>(parent->Controls(i));
    if (sibling && sibling != this && sibling->FGroupIndex == FGroupIndex) sibling->SetChecked(false);
  }
}

void TQxSkinRadioBox::SetPictures(const TQxResID& Value) {
  if (Value == FPictures) return;
  FPictures = Value;
  Invalidate();
}

void TQxSkinRadioBox::SetLight(TQxLightClass* Value) {
  if (Value) FLight->Assign(Value);
}

void TQxSkinRadioBox::Click() {
  // MouseDown sets FChecked true while FOldChecked is still false. On release, Click raises
  // OnClick once and records true. A second click on the checked box finds both true and raises
  // nothing.
  if (FChecked == FOldChecked) return;
  TQxSkinCustomControl::Click();
  FOldChecked = FChecked;
}

void TQxSkinRadioBox::DrawBody(TBitmap32* Bitmap32) {
  // The frame order differs from the check box: 0 unchecked, 1 checked, 2 checked hot, 3 unchecked
  // hot.
  const int frame = FChecked ? (FMouseInControl ? 2 : 1) : (FMouseInControl ? 3 : 0);
  detail::DrawToggleBox(this, *Bitmap32, FPictures, frame, kCaptionGap, FLight.get(), kDisabledCaptionColor);
}

void TQxSkinRadioBox::CreateWnd() {
  TQxSkinCustomControl::CreateWnd();
  Perform(BM_SETCHECK, FChecked ? 1 : 0, 0);
}

void TQxSkinRadioBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TObject* self = this;
  TQxSkinCustomControl::MouseDown(Button, Shift, X, Y);
  if (!IsLiveObject(self) || Button != mbLeft) return;
  if (CanFocus() && !Focused()) SetFocus();
  // A box that is already checked ignores the press; a click never unchecks a radio box.
  if (!IsLiveObject(self) || FChecked) return;
  // Checked without a click event: the release raises it.
  FChecked = true;
  TurnSiblingsOff();
  Invalidate();
  if (OnChanged) OnChanged(this);
}

void TQxSkinRadioBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TObject* self = this;
  TQxSkinCustomControl::MouseUp(Button, Shift, X, Y);
  if (IsLiveObject(self)) Invalidate();
}

void TQxSkinRadioBox::KeyDown(WORD& Key, TShiftState Shift) {
  TObject* self = this;
  TQxSkinCustomControl::KeyDown(Key, Shift);
  // Space only ever checks, never clears.
  if (IsLiveObject(self) && Key == VK_SPACE) SetChecked(true);
}

void TQxSkinRadioBox::KeyUp(WORD& Key, TShiftState Shift) {
  TObject* self = this;
  TQxSkinCustomControl::KeyUp(Key, Shift);
  if (IsLiveObject(self) && Key == VK_SPACE) Invalidate();
}

void TQxSkinRadioBox::MouseEnter() {
  TQxSkinCustomControl::MouseEnter();
  FMouseInControl = true;
  Invalidate();
}

void TQxSkinRadioBox::MouseLeave() {
  TQxSkinCustomControl::MouseLeave();
  FMouseInControl = false;
  Invalidate();
}

void TQxSkinRadioBox::Dispatch(TMessage& Message) {
  if (detail::HandleToggleBoxMessage(*this, FChecked, Message)) return;
  switch (Message.Msg) {
    case CN_COMMAND:
      // A BN_CLICKED command checks the box through SetChecked; a double-click notice raises
      // DblClick.
      if (HIWORD(Message.WParam) == BN_CLICKED) SetChecked(true);
      else if (HIWORD(Message.WParam) == BN_DOUBLECLICKED) DblClick();
      return;
    default: break;
  }
  TQxSkinCustomControl::Dispatch(Message);
}

}  // namespace qx
