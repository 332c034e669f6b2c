// The theme's settings object, the colour shift and gQxFormStyle.
#include "forms/uQxFormSkinVar.h"

#include "forms/uQxSkinRes.h"

namespace qx {

// Defined with static storage; the member defaults make it all zero before any skin form reads it.
THSBRec gHSB;

// Keeps the layered-border reference valid: a small component that asks the
// border for its free notification and forgets it when it goes.
class TQxFormSkinRes::TBorderLink : public TComponent {
 public:
  // The link has no owner component; TQxFormSkinRes holds it through a unique_ptr, so it lives
  // exactly as long as the settings object.
  TBorderLink() : TComponent(nullptr) {}
  // Clearing the target here removes the free-notification pairing, so a border component freed
  // later never notifies a link that is already gone.
  ~TBorderLink() override { Set(nullptr); }
  TComponent* Get() const { return FTarget; }
  void Set(TComponent* target) {
    // Setting the same target again returns at once, so the pairing is neither doubled nor
    // dropped.
    if (target == FTarget) return;
    // The old target's notification is removed before switching, so its later destruction cannot
    // clear the new target.
    if (FTarget) RemoveFreeNotification(FTarget);
    FTarget = target;
    if (FTarget) FreeNotification(FTarget);
  }
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    // The opRemove notice arrives while the border component is being destroyed; clearing FTarget
    // makes ImageBorder() return nullptr instead of a dangling pointer.
    if (operation == opRemove && component == FTarget) FTarget = nullptr;
  }

 private:
  TComponent* FTarget = nullptr;
};

TQxFormSkinRes::TQxFormSkinRes(TQxSkinRes* AOwner)
    : FOwner(AOwner), FImageBorder(std::make_unique<TBorderLink>()) {}

TQxFormSkinRes::~TQxFormSkinRes() = default;

// Gives the theme component passed at construction, or nullptr for the process-wide object.
TPersistent* TQxFormSkinRes::GetOwner() const { return FOwner; }

void TQxFormSkinRes::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TQxFormSkinRes*>(Source);
  if (!src) {
    // Any source that is not a TQxFormSkinRes goes to the base class handling.
    TPersistent::Assign(Source);
    return;
  }
  // Assigning an object to itself returns before a batch opens, so nothing is announced.
  if (src == this) return;
  // The fields are copied directly, bypassing the setters, so the closing EndUpdate gives exactly
  // one announcement, even when every value was already equal.
  BeginUpdate();
  try {
    FCustomPicture = src->FCustomPicture;
    FCustomPictureName = src->FCustomPictureName;
    FHitTestWidth = src->FHitTestWidth;
    FTitleHeight = src->FTitleHeight;
    FColor = src->FColor;
    FTitlerColor = src->FTitlerColor;
    FStyle = src->FStyle;
    FFramWidth = src->FFramWidth;
    FDefaultSkinOrder = src->FDefaultSkinOrder;
    FGradientHeight = src->FGradientHeight;
    FActiveGradient = src->FActiveGradient;
    FDoubleFrame = src->FDoubleFrame;
    FRoundWindow = src->FRoundWindow;
    FFillStyle = src->FFillStyle;
    FFlatFrame = src->FFlatFrame;
    // The border goes through the link, so the free notification moves to the source's border
    // component.
    SetImageBorder(src->ImageBorder());
  } catch (...) {
    // On failure the count is lowered without EndUpdate: the batch stays balanced and a failed
    // copy announces nothing.
    --FUpdateCount;
    throw;
  }
  EndUpdate();
}

void TQxFormSkinRes::BeginUpdate() { ++FUpdateCount; }

void TQxFormSkinRes::EndUpdate() {
  // An EndUpdate with no open batch is ignored, so the count never goes below zero.
  if (FUpdateCount <= 0) return;
  // Only the step to zero announces: Begin, Begin, End, End takes the count 1, 2, 1, 0 and calls
  // DoChanged once.
  if (--FUpdateCount == 0) DoChanged();
}

// Lock is a plain flag, not a count: one UnLock clears any number of Lock calls.
void TQxFormSkinRes::Lock() { FLocked = true; }
void TQxFormSkinRes::UnLock() { FLocked = false; }

void TQxFormSkinRes::DoChanged() {
  if (FUpdateCount > 0 || FLocked) return;
  // The owner applies the theme first, so an OnChanged handler already sees the applied result.
  if (FOwner) FOwner->Apply();
  if (FOnChanged) FOnChanged(this);
}

namespace {
template <class T>
bool Change(T& field, const T& value) {
  // Equal values report no change, so a setter given the current value announces nothing.
  if (field == value) return false;
  field = value;
  return true;
}
}  // namespace

void TQxFormSkinRes::SetCustomPicture(const TQxResID& Value) {
  if (Change(FCustomPicture, Value)) DoChanged();
}
void TQxFormSkinRes::SetHitTestWidth(int Value) {
  if (Change(FHitTestWidth, Value)) DoChanged();
}
void TQxFormSkinRes::SetTitleHeight(int Value) {
  if (Change(FTitleHeight, Value)) DoChanged();
}
void TQxFormSkinRes::SetColor(TColor Value) {
  if (Change(FColor, Value)) DoChanged();
}
void TQxFormSkinRes::SetTitlerColor(TColor Value) {
  if (Change(FTitlerColor, Value)) DoChanged();
}
void TQxFormSkinRes::SetStyle(TQxSkinStyle Value) {
  if (Change(FStyle, Value)) DoChanged();
}
void TQxFormSkinRes::SetFramWidth(int Value) {
  // The negative check comes before the comparison; zero is accepted.
  if (Value < 0) return;
  if (Change(FFramWidth, Value)) DoChanged();
}
void TQxFormSkinRes::SetGradientHeight(int Value) {
  if (Change(FGradientHeight, Value)) DoChanged();
}
void TQxFormSkinRes::SetDefaultSkinOrder(int Value) {
  if (Change(FDefaultSkinOrder, Value)) DoChanged();
}

TComponent* TQxFormSkinRes::ImageBorder() const { return FImageBorder->Get(); }
void TQxFormSkinRes::SetImageBorder(TComponent* Value) { FImageBorder->Set(Value); }

// --- gQxFormStyle

namespace {
// Freed by an object with static storage built before main, so that forms
// freed at exit still find it; afterwards the reference gives nullptr.
TQxFormSkinRes* gFormStyle = nullptr;
// Once set, the reference never builds a new object again.
bool gFormStyleFreed = false;
struct TFormStyleFinaliser {
  ~TFormStyleFinaliser() {
    // The flag is raised before the delete, so any access to gQxFormStyle during the deletion gets
    // nullptr rather than a fresh object.
    gFormStyleFreed = true;
    delete gFormStyle;
    gFormStyle = nullptr;
  }
};
TFormStyleFinaliser gFormStyleFinaliser;
}  // namespace

TQxFormSkinRes* TQxFormStyleRef::operator->() const {
  // After the exit freeing, callers get nullptr and must check for it, as the skin form does.
  if (gFormStyleFreed) return nullptr;
  // Built lazily without an owner, so its changes announce only through OnChanged.
  if (!gFormStyle) gFormStyle = new TQxFormSkinRes(nullptr);
  return gFormStyle;
}

}  // namespace qx
