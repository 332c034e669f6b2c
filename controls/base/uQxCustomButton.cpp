// The button core: state flags, looks, drawing, mouse, keys, groups, default
// and cancel buttons, auto-repeat and the drop-down menu.
#include "controls/base/uQxCustomButton.h"

#include "foundation/uQxComm.h"
#include "foundation/uQxGR32Lib.h"
#include "platform/gfx/Text.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Gdi.h"

namespace qx {

namespace {

constexpr TColor kDisabledCaptionColor = 11711154;  // grey 178
constexpr TColor32 kDesignFrameColor = Color32(23, 180, 187, 176);
// Delay between ticks of the repeat timer once auto-repeat runs; CycleDownTick fires on each tick.
constexpr uint32_t kRepeatInterval = 10;
// Wait after a face press before the repeat timer takes over; CycleDownStart runs when it ends.
constexpr uint32_t kRepeatDelay = 300;
// Accelerator presses closer than this click once (unless auto-repeating).
constexpr uint64_t kAccelRepeatGap = 100;

// Sends Message depth-first to every skin button among the windowed descendants of Parent. Each
// button gets its own copy, so whatever one handler writes into the copy never reaches the next
// button. The walk also descends into the buttons' own windowed children.
void NotifyTree(TWinControl* Parent, TMessage& Message) {
  for (int i = 0; i < Parent->ControlCount(); ++i) {
    auto* child = dynamic_cast<TWinControl*>(Parent->Controls(i));
    if (!child) continue;
    if (dynamic_cast<TQxSkinCustomButton*>(child)) {
      TMessage copy = Message;
      child->WindowProc()(copy);
    }
    NotifyTree(child, Message);
  }
}

}  // namespace

namespace detail {

void NotifySkinButtonsFocusChanged(TCustomForm* Form, TWinControl* Focused) {
  if (!Form) return;
  // LParam carries the newly focused control, or null; CMFocusChanged reads it from there and
  // checks that it is still live.
  TMessage message{CM_FOCUSCHANGED, 0, LPARAM(Focused), 0};
  NotifyTree(Form, message);
}

}  // namespace detail

// ---------------------------------------------------------------------------
// TQxBtnItemOffset

TQxBtnItemOffset::TQxBtnItemOffset(TQxSkinCustomButton* AOwner, int32_t X, int32_t Y)
    : FOwner(AOwner), FX(X), FY(Y), FDefaultX(X), FDefaultY(Y) {}

// Goes through SetX and SetY, so the owner repaints only for a coordinate that actually changes;
// any other source goes to the base Assign.
void TQxBtnItemOffset::Assign(TPersistent* Source) {
  if (auto* other = dynamic_cast<TQxBtnItemOffset*>(Source)) {
    SetX(other->X());
    SetY(other->Y());
    return;
  }
  TPersistent::Assign(Source);
}

TPersistent* TQxBtnItemOffset::GetOwner() const { return FOwner; }

void TQxBtnItemOffset::SetX(int32_t Value) {
  if (Value == FX) return;
  FX = Value;
  if (FOwner) FOwner->Invalidate();
}

void TQxBtnItemOffset::SetY(int32_t Value) {
  if (Value == FY) return;
  FY = Value;
  if (FOwner) FOwner->Invalidate();
}

// ---------------------------------------------------------------------------
// TQxOwnedPictures

void TQxOwnedPictures::SetConstructedImage(const TQxResID& Value) {
  // The value is kept as the constructed image and also loaded as the current image.
  FConstructedImage = Value;
  SetImage(Value);
}

// ---------------------------------------------------------------------------
// TQxSkinCustomButton: construction and properties

TQxSkinCustomButton::TQxSkinCustomButton(TComponent* AOwner)
    : TQxSkinCustomControl(AOwner),
      FHotFont(std::make_unique<TFont>()),
      FPictures(std::make_unique<TQxOwnedPictures>()),
      FDropdownMenuOffset(std::make_unique<TQxBtnItemOffset>(this, -4, -4)),
      FImageOffset(std::make_unique<TQxBtnItemOffset>(this)),
      FCaptionOffset(std::make_unique<TQxBtnItemOffset>(this)),
      FLayersOffset(std::make_unique<TQxBtnItemOffset>(this)),
      FDropdownMenuPictures(std::make_unique<TPngPictures>()),
      FLayers(std::make_unique<TPngPictures>()) {
  // The size 75 x 25 and these styles are the defaults of a new button.
  FControlStyle = {csCaptureMouse, csSetCaption, csDoubleClicks, csReplicatable, csReflector};
  FTabStop = true;
  SetAutoInvalidate(true);
  FWidth = 75;
  FHeight = 25;

  // Three frames: normal, hot and pressed. The disabled look reuses frame 0, so a disabled button
  // shows the normal frame unless this mapping is changed.
  FPictures->SetCount(3);
  FPictures->SetNormal(0);
  FPictures->SetHot(1);
  FPictures->SetPressed(2);
  FPictures->SetDisable(0);
  FPictures->SetPicturesChanged([this](TObject* Sender) { PicturesChanged(Sender); });
  FLayers->SetCount(3);
  FLayers->SetNormal(0);
  FLayers->SetHot(1);
  FLayers->SetPressed(2);
  FLayers->SetDisable(0);
  FLayers->SetPicturesChanged([this](TObject* Sender) { PicturesChanged(Sender); });
  FDropdownMenuPictures->SetImage(u"QxSkinDropdownMenu");
  // The arrow strip has four frames, but DrawDropdownMenu asks only for the normal, hot and
  // pressed ones.
  FDropdownMenuPictures->SetCount(4);

  // Two timers make up auto-repeat: FActiveCycleDown runs once after the delay, then
  // CycleDownStart hands over to FTimer, whose ticks repeat until StopRepeat.
  FTimer = std::make_unique<TSimpleTimer>(kRepeatInterval, [this](TObject* Sender) { CycleDownTick(Sender); });
  FActiveCycleDown =
      std::make_unique<TSimpleTimer>(kRepeatDelay, [this](TObject* Sender) { CycleDownStart(Sender); });
  // The flags changed while the strips were set up; nothing was drawn yet.
  FPictureChanged = false;
}

TQxSkinCustomButton::~TQxSkinCustomButton() {
  // Both timers are stopped and the menu forgets this button, so neither a tick nor a free
  // notification reaches a destroyed object.
  StopRepeat();
  if (FDropdownMenu) FDropdownMenu->RemoveFreeNotification(this);
}

void TQxSkinCustomButton::PicturesChanged(TObject*) {
  FPictureChanged = true;
  Invalidate();
}

void TQxSkinCustomButton::SetDown(bool Value) {
  if (Value == FDown) return;
  FDown = Value;
  // Pressing this button down releases every button with the same positive group index on the same
  // parent. The siblings' SetDown(false) calls never release anything further.
  if (Value) TurnSiblingsOff();
  Invalidate();
}

void TQxSkinCustomButton::SetHotFont(TFont* Value) {
  // The font is copied into the button's own hot font; a null value is ignored.
  if (Value) FHotFont->Assign(Value);
}

void TQxSkinCustomButton::SetGroupIndex(int32_t Value) {
  // There is no equality check, so every call repaints. Buttons already down in the new group are
  // not released here.
  FGroupIndex = Value;
  Invalidate();
}

void TQxSkinCustomButton::SetDropdownMenuOffset(TQxBtnItemOffset* Value) {
  if (!Value) return;
  // Only where the menu opens: nothing to repaint.
  FDropdownMenuOffset->FX = Value->X();
  FDropdownMenuOffset->FY = Value->Y();
}

void TQxSkinCustomButton::SetDefault(bool Value) {
  FDefault = Value;
  // Sends the current focus round the form again, so each skin button recomputes its active state
  // from the new default flag. This happens only once the window exists and the button may take
  // the focus.
  if (HandleAllocated() && FCanFocused) {
    TCustomForm* form = GetParentForm(this);
    if (form) detail::NotifySkinButtonsFocusChanged(form, form->ActiveControl());
  }
}

void TQxSkinCustomButton::SetShowFocusFrame(bool Value) {
  if (Value == FShowFocusFrame) return;
  FShowFocusFrame = Value;
  Invalidate();
}

void TQxSkinCustomButton::SetCaptionVisible(bool Value) {
  FCaptionVisible = Value;
  Invalidate();
}

void TQxSkinCustomButton::SetLayerMode(bool Value) {
  if (Value == FLayerMode) return;
  FLayerMode = Value;
  Invalidate();
}

void TQxSkinCustomButton::SetDropdownMenu(TPopupMenu* Value) {
  // Registers for the free notification of the new menu and drops it from the old one, so
  // Notification can clear the pointer when the menu is destroyed.
  if (FDropdownMenu && FDropdownMenu != Value) FDropdownMenu->RemoveFreeNotification(this);
  FDropdownMenu = Value;
  if (Value) Value->FreeNotification(this);
  UpdateDropdownMenuRect();
  Invalidate();
}

void TQxSkinCustomButton::SetCaptionOffset(TQxBtnItemOffset* Value) {
  if (!Value) return;
  FCaptionOffset->Assign(Value);
  Invalidate();
}

void TQxSkinCustomButton::SetImageOffset(TQxBtnItemOffset* Value) {
  if (!Value) return;
  FImageOffset->Assign(Value);
  Invalidate();
}

void TQxSkinCustomButton::SetLayersOffset(TQxBtnItemOffset* Value) {
  if (!Value || (Value->X() == FLayersOffset->X() && Value->Y() == FLayersOffset->Y())) return;
  FLayersOffset->Assign(Value);
  Invalidate();
}

void TQxSkinCustomButton::SetStreach(bool Value) {
  if (Value == FStreach) return;
  FStreach = Value;
  Invalidate();
}

void TQxSkinCustomButton::Notification(TComponent* AComponent, TOperation Operation) {
  TQxSkinCustomControl::Notification(AComponent, Operation);
  // The menu is going away: the arrow area goes with it and the face repaints without the arrow.
  if (Operation == opRemove && AComponent == FDropdownMenu) {
    FDropdownMenu = nullptr;
    UpdateDropdownMenuRect();
    Invalidate();
  }
}

void TQxSkinCustomButton::UpdateDropdownMenuRect() {
  // Without a menu there is no drop-down area: the whole face answers.
  if (!FDropdownMenu) {
    FDropdownMenuRect = TRect();
    return;
  }
  // The arrow area is a full-height strip at the right edge: one frame's width plus two scaled
  // pixels. For a client 75 wide, a 16-pixel frame and no scaling, Left = 75 - 16 - 2 = 57, giving
  // the strip 57..75.
  const TRect r = ClientRect();
  FDropdownMenuRect = r;
  FDropdownMenuRect.Left = r.Right - FDropdownMenuPictures->GetSingleWidth() - GetDPIScaledPixels(this, 2);
}

void TQxSkinCustomButton::Resize() {
  TQxSkinCustomControl::Resize();
  // The arrow strip hangs off the client's right edge, so it must follow every resize.
  UpdateDropdownMenuRect();
}

void TQxSkinCustomButton::CreateWnd() {
  TQxSkinCustomControl::CreateWnd();
  // A new window starts active if it is the default button; later focus changes update FActive
  // through CMFocusChanged.
  FActive = FDefault;
}

// ---------------------------------------------------------------------------
// Drawing

TQxSkinImage& TQxSkinCustomButton::FrameScratch() {
  // One image shared by every button. It holds a face frame only for the length of a DrawBody
  // call; DrawLayers and DrawDropdownMenu use their own images.
  static TQxSkinImage scratch;
  return scratch;
}

TQxSkinCustomButton::TLook TQxSkinCustomButton::CurrentLook() const {
  // The first test that holds wins: hot before disabled, then pressed, then normal.
  if (IsHotLook()) return TLook::Hot;
  if (!Enabled()) return TLook::Disabled;
  if (IsPressedLook()) return TLook::Pressed;
  return TLook::Normal;
}

bool TQxSkinCustomButton::GetLookFrame(TPngPictures* Strip, TLook Look, TBitmap32& Frame) {
  // Returns false for a null or inactive strip, or when the strip has no frame for the look. A
  // found frame is set to blend mode, so its alpha mixes with what is already in the bitmap.
  if (!Strip || !Strip->Active()) return false;
  bool found = false;
  switch (Look) {
    case TLook::Hot: found = Strip->GetHotImage(&Frame); break;
    case TLook::Disabled: found = Strip->GetDisableImage(&Frame); break;
    case TLook::Pressed: found = Strip->GetPressedImage(&Frame); break;
    case TLook::Normal: found = Strip->GetNormalImage(&Frame); break;
  }
  if (found) Frame.SetDrawMode(dmBlend);
  return found;
}

void TQxSkinCustomButton::DrawBody(TBitmap32* Bitmap32) {
  TBitmap32& b = *Bitmap32;
  const TRect r = ClientRect();
  // The offsets are in unscaled pixels and are scaled for the control's DPI here.
  TPoint imagePos{r.Left + GetDPIScaledPixels(this, FImageOffset->X()),
                  r.Top + GetDPIScaledPixels(this, FImageOffset->Y())};
  TRect captionRect = r;
  captionRect.Left += GetDPIScaledPixels(this, FCaptionOffset->X());
  captionRect.Top += GetDPIScaledPixels(this, FCaptionOffset->Y());

  const TLook look = CurrentLook();
  // When pressed, the image moves right by FPressedOffset and the caption by one pixel more; the
  // caption's bottom moves down by the same offset.
  if (look == TLook::Pressed) {
    imagePos.X += FPressedOffset;
    captionRect.Left += FPressedOffset + 1;
    captionRect.Bottom += FPressedOffset;
  }
  TQxSkinImage& frame = FrameScratch();
  if (GetLookFrame(FPictures.get(), look, frame)) {
    if (FStreach) frame.DrawTo(b, r);
    else frame.DrawTo(b, imagePos.X, imagePos.Y);
  }
  // Order of layers, bottom to top: face frame, layers, arrow, caption, design frame, focus frame.
  // The custom paint handler runs last, so it can draw over everything.
  if (FLayerMode) DrawLayers(Bitmap32);
  DrawDropdownMenu(Bitmap32);
  if (FCaptionVisible) DrawCaption(Bitmap32, captionRect);
  DrawDesignFrame(Bitmap32);
  DrawFocusFrame(Bitmap32);
  if (OnCustomPaint) OnCustomPaint(this, Bitmap32);
}

void TQxSkinCustomButton::DrawLayers(TBitmap32* Bitmap32) {
  const TLook look = CurrentLook();
  TQxSkinImage frame;
  if (!GetLookFrame(FLayers.get(), look, frame)) return;
  // Layers are placed from the bitmap's origin, not from the client rectangle, and when pressed
  // they shift on both axes.
  int x = GetDPIScaledPixels(this, FLayersOffset->X());
  int y = GetDPIScaledPixels(this, FLayersOffset->Y());
  if (look == TLook::Pressed) {
    x += FPressedOffset;
    y += FPressedOffset;
  }
  frame.DrawTo(*Bitmap32, x, y);
}

void TQxSkinCustomButton::DrawDropdownMenu(TBitmap32* Bitmap32) {
  if (!FDropdownMenu) return;
  TQxSkinImage frame;
  bool found;
  // The pressed arrow frame wins over hover, and hover wins over normal.
  if (FPressedInDropdownMenuRect) found = FDropdownMenuPictures->GetPressedImage(&frame);
  else if (FMouseInDropdownMenuRect) found = FDropdownMenuPictures->GetHotImage(&frame);
  else found = FDropdownMenuPictures->GetNormalImage(&frame);
  if (!found) return;
  std::unique_ptr<TQxSkinImage> part =
      SpliteImgCenterPart(&frame, Height() - GetDPIScaledPixels(this, 4), frame.Width());
  if (!part) return;
  part->SetDrawMode(dmBlend);
  // The part is centred vertically: on a button 25 high with a part 21 high, it is drawn at y =
  // (25 - 21) / 2 = 2.
  part->DrawTo(*Bitmap32, FDropdownMenuRect.Left, (Height() - part->Height()) / 2);
}

TFont* TQxSkinCustomButton::CaptionFont() {
  SetDPIScaledFont(Font(), FHotFont.get());
  // The hot font is used exactly when the look is hot.
  return IsHotLook() ? FHotFont.get() : Font();
}

void TQxSkinCustomButton::DrawCaption(TBitmap32* Bitmap32, TRect Rect) {
  TFontDesc font = CaptionFont()->Desc();
  // A disabled button always draws its caption in the disabled grey, whatever colour its font has.
  if (!Enabled()) font.Color = kDisabledCaptionColor;
  Bitmap32->SetFont(font);
  const String& text = Caption();
  unsigned flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  // Word wrap replaces the single-line flag with word breaking; the single-line path centres
  // within the whole caption rectangle.
  if (FWordWrap) {
    // The wrapped block starts where one centred line would.
    flags = DT_CENTER | DT_VCENTER | DT_WORDBREAK;
    const int lineHeight = Bitmap32->TextHeight(text);
    Rect.Top = ((Rect.Bottom - Rect.Top) - lineHeight) / 2;
  }
  Bitmap32->Textout(Rect, flags, text);
}

void TQxSkinCustomButton::DrawDesignFrame(TBitmap32* Bitmap32) {
  // Drawn only in the designer, around the whole bitmap.
  if (Designing()) Bitmap32->FrameRectTS(Bitmap32->BoundsRect(), kDesignFrameColor);
}

// ---------------------------------------------------------------------------
// Mouse

bool TQxSkinCustomButton::TakesFocusOnPress() const { return FCanFocused && !FIgnoreMouse && !Designing(); }

// FCanFocused gates the base test, so a button with it cleared never reports that it can take the
// focus.
bool TQxSkinCustomButton::CanFocus() const { return FCanFocused && TQxSkinCustomControl::CanFocus(); }

void TQxSkinCustomButton::WndProc(TMessage& Message) {
  // The framework focuses a tab stop on a left press; a button that ignores
  // the mouse, or may not take the focus, keeps it where it is.
  if ((Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) && !TakesFocusOnPress()) {
    // Goes to TControl::WndProc directly, past the handling of the classes in between, for these
    // two messages only.
    TControl::WndProc(Message);
    return;
  }
  TQxSkinCustomControl::WndProc(Message);
}

void TQxSkinCustomButton::MouseEnter() {
  TQxSkinCustomControl::MouseEnter();
  // A button that ignores the mouse, or one in the designer, never takes a hover state.
  if (FIgnoreMouse || Designing()) return;
  FMouseIn = true;
  Invalidate();
}

void TQxSkinCustomButton::MouseLeave() {
  TQxSkinCustomControl::MouseLeave();
  if (FIgnoreMouse || Designing()) return;
  // Leaving ends the press and every hover and arrow state, but FDown stays as it is, so a toggled
  // group button remains down.
  FMouseDown = false;
  FMouseIn = false;
  FMouseInDropdownMenuRect = false;
  FPressedInDropdownMenuRect = false;
  Invalidate();
}

void TQxSkinCustomButton::MouseMove(TShiftState Shift, int X, int Y) {
  TQxSkinCustomControl::MouseMove(Shift, X, Y);
  if (FIgnoreMouse || !FDropdownMenu) return;
  const bool inArea = FDropdownMenuRect.Contains({X, Y});
  // Repaints only when the pointer crosses the edge of the arrow area, not on every move.
  if (inArea == FMouseInDropdownMenuRect) return;
  FMouseInDropdownMenuRect = inArea;
  Invalidate();
}

void TQxSkinCustomButton::TurnSiblingsOff() {
  TWinControl* parent = Parent();
  // Does nothing without a parent or for group index 0 or below; only direct siblings on the same
  // parent are scanned.
  if (!parent || FGroupIndex <= 0) return;
  for (int i = 0; i < parent->ControlCount(); ++i) {
    auto* sibling = dynamic_cast<TQxSkinCustomButton*>(parent->Controls(i));
    if (sibling && sibling != this && sibling->FGroupIndex == FGroupIndex) sibling->SetDown(false);
  }
}

void TQxSkinCustomButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // Kept before the base call, because handlers it runs may destroy the button; each later
  // IsLiveObject check guards against that.
  TObject* self = this;
  // Group buttons go down on the press itself. With AllowAllUp the press changes nothing, and
  // MouseUp toggles the state instead.
  if (Button == mbLeft && !FIgnoreMouse && FGroupIndex > 0 && !FDown && !FAllowAllUp) {
    // The group rule of the press: this one down, its siblings up.
    FDown = true;
    TurnSiblingsOff();
    Invalidate();
  }
  TQxSkinCustomControl::MouseDown(Button, Shift, X, Y);
  if (!IsLiveObject(self) || Button != mbLeft || FIgnoreMouse) return;
  if (TakesFocusOnPress() && !Focused() && TQxSkinCustomControl::CanFocus()) SetFocus();
  if (!IsLiveObject(self)) return;

  // Three cases. A press while the pointer is reported over the arrow opens the menu. A press
  // inside the arrow area that no move has reported does nothing. Any other press is a face press:
  // it starts the repeat delay, marks the press and opens the menu only when there is no OnClick
  // handler.
  bool openMenu = false;
  if (FDropdownMenu && FMouseInDropdownMenuRect) {
    openMenu = true;
  } else if (FDropdownMenu && FDropdownMenuRect.Contains({X, Y})) {
    return;  // a press in the arrow area that mouse moves have not reported
  } else {
    openMenu = FDropdownMenu && !OnClick;
    FActiveCycleDown->SetEnabled(true);
    FMouseDown = true;
    if (!FDown && !FAllowAllUp) {
      FMouseIn = true;
      SetDown(true);
    }
    Invalidate();
  }
  if (openMenu) DoDropdownMenu();
}

void TQxSkinCustomButton::DoDropdownMenu() {
  TObject* self = this;
  // Nothing repeats while the menu is up.
  StopRepeat();
  FPressedInDropdownMenuRect = true;
  Invalidate();
  // The menu opens at the button's bottom-left plus the offset, given in the parent's client
  // coordinates and turned into screen coordinates; without a parent it is used as it is.
  TPoint at{Left() + FDropdownMenuOffset->X(), Top() + Height() + FDropdownMenuOffset->Y()};
  if (TWinControl* parent = Parent()) at = parent->ClientToScreen(at);
  TPopupMenu* menu = FDropdownMenu;
  menu->SetPopupComponent(this);
  menu->Popup(at.X, at.Y);
  // Popup can run user code that frees the button; nothing after this point may touch members
  // unless the button is still live.
  if (!IsLiveObject(self)) return;
  // The menu took the release of the press: the press is over. Stop the
  // auto-repeat and let go of every pressed state, or the button would stay
  // down and keep repeating after the menu closed.
  StopRepeat();
  FMouseDown = false;
  FDown = false;
  FPressedInDropdownMenuRect = false;
  POINT cursor;
  GetCursorPos(&cursor);
  // Hover is read from the real cursor, since the leave may have happened while the menu was up.
  FMouseIn = HandleAllocated() && WindowFromPoint(cursor) == FHandle;
  if (!FMouseIn) FMouseInDropdownMenuRect = false;
  Invalidate();
}

void TQxSkinCustomButton::StopRepeat() {
  // Both stages are stopped, whichever one is running.
  FActiveCycleDown->SetEnabled(false);
  FTimer->SetEnabled(false);
}

void TQxSkinCustomButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TObject* self = this;
  TQxSkinCustomControl::MouseUp(Button, Shift, X, Y);
  if (!IsLiveObject(self) || Button != mbLeft || FIgnoreMouse) return;
  StopRepeat();
  FMouseDown = false;
  // Taken before SetDown(false) changes it: a group-0 button with a menu clicks only if the press
  // had put it down.
  const bool wasDown = FDown;
  POINT cursor;
  GetCursorPos(&cursor);
  FMouseIn = HandleAllocated() && WindowFromPoint(cursor) == FHandle;
  // For group 0, a release over the button clicks, and a release elsewhere cancels. In a group, a
  // release over the button clicks and leaves it down; with AllowAllUp it toggles instead, so a
  // down button comes up. A release elsewhere changes nothing.
  if (FGroupIndex == 0) {
    if (FMouseIn) {
      SetDown(false);
      if (wasDown || !FDropdownMenu) Click();
      if (!IsLiveObject(self)) return;
    } else {
      // Cleared without SetDown, so neither a sibling release nor a repaint happens here; the
      // repaint below covers it.
      FDown = false;  // released elsewhere: no click
    }
  } else if (FMouseIn) {
    SetDown(FAllowAllUp ? !FDown : true);
    Click();
    if (!IsLiveObject(self)) return;
  }
  if (HandleAllocated() && Visible()) Invalidate();
  if (FDropdownMenu) {
    FPressedInDropdownMenuRect = false;
    Invalidate();
  }
}

void TQxSkinCustomButton::CycleDownStart(TObject*) {
  // The delay timer runs only once; from here the repeating timer takes over.
  FActiveCycleDown->SetEnabled(false);
  FTimer->SetEnabled(true);
}

void TQxSkinCustomButton::CycleDownTick(TObject*) {
  // Ticks do nothing unless cycle-down clicks are switched on and a handler is set.
  if (FCycleDownClick && OnCycleDownClick) OnCycleDownClick(this);
}

// ---------------------------------------------------------------------------
// Keys, focus and clicks

void TQxSkinCustomButton::KeyDown(WORD& Key, TShiftState Shift) {
  TObject* self = this;
  TQxSkinCustomControl::KeyDown(Key, Shift);
  // A button that may not take the focus ignores the keys.
  if (!IsLiveObject(self) || !FCanFocused) return;
  if (Key == VK_SPACE) {
    // Space only shows the press; the click follows on key up.
    SetDown(true);
  } else if (Key == VK_RETURN) {
    // Handled here, so the form does not click a default button as well.
    Key = 0;
    Click();
  }
}

void TQxSkinCustomButton::KeyUp(WORD& Key, TShiftState Shift) {
  TObject* self = this;
  TQxSkinCustomControl::KeyUp(Key, Shift);
  if (!IsLiveObject(self) || !FCanFocused) return;
  if (Key == VK_SPACE) {
    SetDown(false);
    Click();
  }
}

void TQxSkinCustomButton::CMDialogKey(TMessage& Message) {
  const WORD key = WORD(Message.WParam);
  if (!FCanFocused) {
    TQxSkinCustomControl::Dispatch(Message);
    return;
  }
  // FActive is true for the focused skin button, and for the default button while the focus is on
  // no other skin button.
  if (key == VK_RETURN && FActive && Enabled()) {
    Click();
    Message.Result = 1;
    return;
  }
  // Escape clicks a cancel button only without Shift, Ctrl or Alt, and only if it can take the
  // focus.
  if (key == VK_ESCAPE && FCancel && FCanFocused && KeyDataToShiftState(Message.LParam).Empty() && CanFocus()) {
    Click();
    Message.Result = 1;
    return;
  }
  TQxSkinCustomControl::Dispatch(Message);
}

void TQxSkinCustomButton::CMDialogChar(TMessage& Message) {
  if (IsAccel(WORD(Message.WParam), Caption()) && CanFocus() && FCanFocused) {
    const uint64_t now = GetTickCount64();
    // A press within kAccelRepeatGap of the last click is still taken as handled but does not
    // click. With the last click at 1000 and now 1050, the gap is 50, not above 100, so nothing
    // happens. FLastClick 0 means no click yet, and cycle-down mode skips the gap test.
    if (FLastClick == 0 || now - FLastClick > kAccelRepeatGap || FCycleDownClick) Click();
    Message.Result = 1;
    return;
  }
  TQxSkinCustomControl::Dispatch(Message);
}

void TQxSkinCustomButton::CMFocusChanged(TMessage& Message) {
  auto* focused = reinterpret_cast<TObject*>(Message.LParam);
  // The pointer arrives in LParam and may name a freed object; such a pointer counts as no focus.
  if (focused && !IsLiveObject(focused)) focused = nullptr;
  if (auto* button = dynamic_cast<TQxSkinCustomButton*>(focused)) {
    FActive = button == this;
    // Another skin button took the focus: a default button lets go of its hot look.
    if (FDefault && button != this && FMouseIn) {
      FMouseIn = false;
      Invalidate();
    }
  } else {
    // The focus is on nothing, or on a control that is not a skin button: the default button
    // becomes active again and repaints to show it.
    FActive = FDefault;
    if (FDefault && !FMouseIn) Invalidate();
  }
}

void TQxSkinCustomButton::WMFocus(TMessage& Message) {
  TObject* self = this;
  const bool gained = Message.Msg == WM_SETFOCUS;
  TQxSkinCustomControl::Dispatch(Message);
  if (!IsLiveObject(self)) return;
  if (FShowFocusFrame) Invalidate();
  TCustomForm* form = GetParentForm(this);
  if (!form) return;
  if (gained) {
    // This button now holds the focus; every skin button on the form learns it, and so sets its
    // active state.
    detail::NotifySkinButtonsFocusChanged(form, this);
  } else {
    // Focus to another skin button: that one tells the form when it gets it.
    TWinControl* next = FindControl(HWND(Message.WParam));
    if (!dynamic_cast<TQxSkinCustomButton*>(next)) detail::NotifySkinButtonsFocusChanged(form, next);
  }
}

void TQxSkinCustomButton::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    // These messages stop here; every other one goes to the base Dispatch.
    case CM_DIALOGKEY: CMDialogKey(Message); return;
    case CM_DIALOGCHAR: CMDialogChar(Message); return;
    case CM_FOCUSCHANGED: CMFocusChanged(Message); return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: WMFocus(Message); return;
    default: break;
  }
  TQxSkinCustomControl::Dispatch(Message);
}

void TQxSkinCustomButton::Click() {
  TObject* self = this;
  // Recorded first, so CMDialogChar can measure the gap from this click.
  FLastClick = GetTickCount64();
  if (FCanFocused) {
    TCustomForm* form = GetParentForm(this);
    // In a modal form, the modal result is set before the click handlers run.
    if (form && form->FormState().Contains(fsModal)) form->SetModalResult(FModalResult);
  }
  if (IsLiveObject(self)) TQxSkinCustomControl::Click();
}

}  // namespace qx
