// Title-bar buttons: the state machine, the strip picture, the system commands.
#include "forms/uQxSkinNCButton.h"

#include "forms/uQxSkinForm.h"

namespace qx {

// Listed in the same order as the TNCButtonState values, so the first entry goes with bsNormal (0)
// and the last with bsPressed (2).
const std::vector<String> kNCButtonStateNames = {u"bsNormal", u"bsHot", u"bsPressed"};
const std::vector<String> kSystemButtonKindNames = {u"bkClose", u"bkMinimize", u"bkMaximize"};

namespace {
// Process-wide, not per button: SetCursorNow raises it, and MouseLeave or the destroyed raising
// button lowers it again.
bool gNCCursorRaised = false;
}

bool QxNCButtonCursorRaised() { return gNCCursorRaised; }

// --- TQxSkinCustomNCButton

TQxSkinCustomNCButton::TQxSkinCustomNCButton(TComponent* AOwner) : TQxSkinNCCtrlBase(AOwner) {
  // The picture starts active, and its changes go through DoPictureChanged, which resizes the
  // button; font changes only repaint.
  FPicture = std::make_unique<TQxOwnedPictures>();
  FPicture->SetActive(true);
  FPicture->SetPicturesChanged([this](TObject*) { DoPictureChanged(); });
  FFont = std::make_unique<TFont>();
  FHotFont = std::make_unique<TFont>();
  FFont->OnChange = [this](TObject*) { Invalidate(); };
  FHotFont->OnChange = [this](TObject*) { Invalidate(); };
  FCaptionOffset = std::make_unique<TQxOffset>();
}

TQxSkinCustomNCButton::~TQxSkinCustomNCButton() {
  // A hovered button that set its cursor must not leave the flag raised for
  // a button that no longer exists.
  if (FRaisedCursor || (FMouseEnter && gNCCursorRaised)) gNCCursorRaised = false;
  // Clears the callback that captures this before FPicture is destroyed along with the other
  // members.
  FPicture->SetPicturesChanged(nullptr);
}

// Records both the process-wide flag and that this button raised it, so MouseLeave and the
// destructor know to lower it.
void TQxSkinCustomNCButton::SetCursorNow() {
  ::qx::SetCursor(Screen->Cursors(FCursor));
  gNCCursorRaised = true;
  FRaisedCursor = true;
}

// A latched button shows pressed rather than hot on entry; the cursor is set only when FCursor is
// non-zero.
void TQxSkinCustomNCButton::MouseEnter() {
  if (FVisible && FEnabled) {
    FState = FDown ? bsPressed : bsHot;
    if (FCursor != 0) SetCursorNow();
  }
  TQxSkinNCCtrlBase::MouseEnter();
}

// Leaving restores the default cursor whichever button raised the flag, and a latched button stays
// pressed.
void TQxSkinCustomNCButton::MouseLeave() {
  if (FVisible && FEnabled) {
    FState = FDown ? bsPressed : bsNormal;
    if (gNCCursorRaised) {
      gNCCursorRaised = false;
      ::qx::SetCursor(Screen->Cursors(crDefault));
    }
    FRaisedCursor = false;
  }
  TQxSkinNCCtrlBase::MouseLeave();
}

// Sets the cursor again only when something else has changed it since, so a move over the button
// costs no call otherwise.
void TQxSkinCustomNCButton::MouseMove() {
  if (!FVisible || !FEnabled || FCursor == 0) return;
  if (GetCursor() != Screen->Cursors(FCursor)) SetCursorNow();
}

void TQxSkinCustomNCButton::LMouseDown() {
  if (FEnabled) FState = bsPressed;
  TQxSkinNCCtrlBase::LMouseDown();
}

// With AllowAllUp the release toggles the latch; a group index of 0 or less is a plain button that
// turns hot; a positive group latches down. The base release runs before Click, so OnClick sees
// the settled state, and a disabled or hidden button gets no click.
void TQxSkinCustomNCButton::LMouseUp() {
  if (FEnabled && FVisible) {
    if (FAllowAllUp) SetDown(!FDown);
    else if (FGroupIndex <= 0) FState = bsHot;
    else SetDown(true);
    TQxSkinNCCtrlBase::LMouseUp();
    Click();
    return;
  }
  TQxSkinNCCtrlBase::LMouseUp();
}

void TQxSkinCustomNCButton::Click() {
  if (FEnabled && OnClick) OnClick(this);
}

void TQxSkinCustomNCButton::SetDown(bool Value) {
  // The early return also ends the sibling pass: a sibling already up returns here at once.
  if (Value == FDown) return;
  FDown = Value;
  if (Value) {
    FState = bsPressed;
    TurnSiblingsOff();
  } else {
    FState = bsNormal;
  }
  Invalidate();
}

void TQxSkinCustomNCButton::TurnSiblingsOff() {
  // Works only when the parent is a live skin form, and iterates a copy of its control list, so
  // changes made during SetDown do not touch the loop.
  if (!FParentObject || !IsLiveObject(FParentObject)) return;
  auto* skinForm = dynamic_cast<TQxSkinForm*>(FParentObject);
  if (!skinForm) return;
  const std::vector<TQxSkinNCCtrlBase*> list = skinForm->NCCtrlList();
  for (TQxSkinNCCtrlBase* c : list) {
    if (c == this || !IsLiveObject(c)) continue;
    auto* b = dynamic_cast<TQxSkinCustomNCButton*>(c);
    if (b && b->FGroupIndex == FGroupIndex) b->SetDown(false);
  }
}

void TQxSkinCustomNCButton::SetPicture(TPngPictures* Value) {
  // Null or the button's own picture is ignored; anything else is copied into the owned picture.
  if (Value && Value != FPicture.get()) FPicture->Assign(Value);
}

void TQxSkinCustomNCButton::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  Invalidate();
}

void TQxSkinCustomNCButton::SetCaption(const String& Value) {
  if (Value == FCaption) return;
  FCaption = Value;
  Invalidate();
}

void TQxSkinCustomNCButton::DoPictureChanged() {
  // The size follows one frame of the strip; with no source image it drops to 0×0, which Paint may
  // widen to the caption.
  if (FPicture->SourceImage()) {
    FPos->SetWidth(FPicture->GetSingleWidth());
    FPos->SetHeight(FPicture->GetSingleHeight());
  } else {
    FPos->SetWidth(0);
    FPos->SetHeight(0);
  }
  Invalidate();
}

void TQxSkinCustomNCButton::Paint(TBitmap32* Bitmap) {
  TQxSkinNCCtrlBase::Paint(Bitmap);
  if (!Bitmap || IsDestroying() || !FForm) return;
  // Disabled wins over the state when the frame is chosen; a frame that cannot be had is simply
  // not drawn.
  if (FPicture->Active()) {
    TBitmap32 frame;
    bool got = false;
    if (!FEnabled) got = FPicture->GetDisableImage(&frame);
    else if (FState == bsHot) got = FPicture->GetHotImage(&frame);
    else if (FState == bsPressed) got = FPicture->GetPressedImage(&frame);
    else got = FPicture->GetNormalImage(&frame);
    if (got) {
      frame.SetDrawMode(dmBlend);
      frame.DrawTo(*Bitmap, FPos->X(), FPos->Y());
    }
  }
  if (!FCaption.empty()) {
    // The normal font is used only in bsNormal; hot and pressed both use HotFont.
    Bitmap->SetFont(FState == bsNormal ? FFont->Desc() : FHotFont->Desc());
    const TSize size = Bitmap->TextExtent(FCaption);
    // The size only grows to fit the caption. Example: a 0×0 button with a 30×14 caption becomes
    // 30×14, and a 40×20 one keeps its size.
    if (FPos->Width() < size.cx) FPos->SetWidth(size.cx);
    if (FPos->Height() < size.cy) FPos->SetHeight(size.cy);
    Bitmap->Textout(FPos->X() + FCaptionOffset->X(), FPos->Y() + FCaptionOffset->Y(), FCaption);
  }
}

// --- TQxSkinSystemButton

TQxSkinSystemButton::TQxSkinSystemButton(TComponent* AOwner) : TQxSkinCustomNCButton(AOwner) {
  // Right-aligned, with X 40 and Y -1, the same values ResetDestImage gives a close button while
  // UseDefault holds.
  FPos->Lock();
  FPos->SetAlign(caRight);
  FPos->SetXValue(40);
  FPos->SetYValue(-1);
  FPos->SetUseDefault(true);
  FPos->UnLock();
  FOldPos = {40, -1};
  FPicture->SetConstructedImage(FCloseImage);
  FPos->MarkConstructed();
}

void TQxSkinSystemButton::ResetDestImage() {
  const TQxResID& image = FKind == bkClose ? FCloseImage : FKind == bkMinimize ? FMinimizeImage : FMaximizeImage;
  if (FPos->UseDefault()) {
    // With UseDefault, X follows the kind (close 40, maximize 68, minimize 96); custom positions
    // are kept.
    FPos->SetXValue(FKind == bkClose ? 40 : FKind == bkMinimize ? 96 : 68);
    FPos->SetYValue(-1);
  }
  FPicture->SetImage(image);
}

void TQxSkinSystemButton::DoPictureChanged() {
  TQxSkinCustomNCButton::DoPictureChanged();
  // Any image change picks the image for the current kind again.
  ResetDestImage();
}

void TQxSkinSystemButton::SetKind(TSystemButtonKind Value) {
  if (Value == FKind) return;
  FKind = Value;
  ResetDestImage();
}

void TQxSkinSystemButton::SetCloseImage(const TQxResID& Value) {
  if (Value == FCloseImage) return;
  FCloseImage = Value;
  DoPictureChanged();
}

void TQxSkinSystemButton::SetMinimizeImage(const TQxResID& Value) {
  if (Value == FMinimizeImage) return;
  FMinimizeImage = Value;
  DoPictureChanged();
}

void TQxSkinSystemButton::SetMaximizeImage(const TQxResID& Value) {
  if (Value == FMaximizeImage) return;
  FMaximizeImage = Value;
  DoPictureChanged();
}

void TQxSkinSystemButton::SetRestoresizeImage(const TQxResID& Value) {
  if (Value == FRestoresizeImage) return;
  FRestoresizeImage = Value;
  DoPictureChanged();
}

void TQxSkinSystemButton::Paint(TBitmap32* Bitmap) {
  // The window style is read on each paint, so the restore image shows while the form is
  // maximized.
  if (FKind == bkMaximize && FForm && FForm->HandleAllocated()) {
    FPicture->Lock();
    const bool maximized = (GetWindowLong(FForm->Handle(), GWL_STYLE) & WS_MAXIMIZE) != 0;
    FPicture->SetImage(maximized ? FRestoresizeImage : FMaximizeImage);
    FPicture->UnLock();
  }
  TQxSkinCustomNCButton::Paint(Bitmap);
}

void TQxSkinSystemButton::LMouseUp() {
  // The base release (state and Click) runs first, then the command goes to FSourceForm when set,
  // else FForm; maximize toggles, sending SC_RESTORE when already maximized.
  TQxSkinCustomNCButton::LMouseUp();
  if (!FEnabled) return;
  TCustomForm* target = FSourceForm ? FSourceForm : FForm;
  if (!target || !IsLiveObject(target) || !target->HandleAllocated()) return;
  HWND h = target->Handle();
  WPARAM command = SC_CLOSE;
  if (FKind == bkMinimize) command = SC_MINIMIZE;
  else if (FKind == bkMaximize) command = (GetWindowLong(h, GWL_STYLE) & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE;
  SendMessage(h, WM_SYSCOMMAND, command, 0);
}

}  // namespace qx
