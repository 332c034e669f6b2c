// TControl: geometry, state, font and colour inheritance, messages and mouse
// handling; TMargins, TSizeConstraints, TGraphicControl and the helpers.
#include "platform/vcl/Controls.h"

#include <algorithm>

#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/win/WidgetPainter.h"

namespace qx {

namespace detail {
// Optional callbacks, empty until something assigns them. This one runs from WndProc on every
// WM_MOUSEMOVE, ahead of the disabled-control filter, so it still sees moves over a disabled
// control.
std::function<void(TControl*, TMessage&)> HintMouseMessageHook;
std::function<void(const std::exception&)> HandleExceptionHook;
// Runs last in NotifyControlDestroying, after the capture and mouse-control globals have already
// been cleared for the dying control.
std::function<void(TControl*)> ControlDestroyingHook;
}  // namespace detail

namespace {
// The control that holds the mouse capture. It may be a graphic control, in which case its
// parent's window holds the system capture for it. It is dropped lazily in GetCaptureControl when
// the system capture has moved elsewhere, and at once when the control is destroyed.
TControl* gCaptureControl = nullptr;
// The control the mouse is over, as last set through SetMouseControl; cleared when that control is
// destroyed.
TControl* gMouseControl = nullptr;

using detail::ClampControlCoord;
using detail::ClampControlSize;
}  // namespace

// Returns nullptr in three cases: no stored control, no window with a handle to hold its capture,
// or a system capture that now sits on a different window. In each of these the stale pointer is
// also forgotten.
TControl* GetCaptureControl() {
  if (gCaptureControl) {
    // The capture may have been taken away by the window system.
    TWinControl* w = dynamic_cast<TWinControl*>(gCaptureControl);
    if (!w) w = gCaptureControl->Parent();
    if (!w || !w->HandleAllocated() || GetCapture() != w->Handle()) gCaptureControl = nullptr;
  }
  return gCaptureControl;
}

// The current capture is always released first, so passing nullptr only releases. A windowed
// control captures on its own handle. A graphic control captures through its parent's window.
// Without a parent, nothing is captured and the global stays null.
void SetCaptureControl(TControl* control) {
  ReleaseCapture();
  gCaptureControl = nullptr;
  if (!control) return;
  if (auto* w = dynamic_cast<TWinControl*>(control)) {
    SetCapture(w->Handle());
    gCaptureControl = control;
    return;
  }
  if (control->Parent()) {
    SetCapture(control->Parent()->Handle());
    gCaptureControl = control;
  }
}

TControl* MouseControl() { return gMouseControl; }

namespace detail {
// Sends nothing when the control is unchanged. Otherwise the old control gets CM_MOUSELEAVE before
// the new one gets CM_MOUSEENTER.
void SetMouseControl(TControl* control) {
  if (control == gMouseControl) return;
  TControl* old = gMouseControl;
  gMouseControl = control;
  if (old) old->Perform(CM_MOUSELEAVE, 0, 0);
  // Checked again because the old control's leave handler may already have pointed gMouseControl
  // at another control; in that case the later choice stands and this control gets no enter.
  if (control && gMouseControl == control) control->Perform(CM_MOUSEENTER, 0, 0);
}

// Clears every global reference to the control so no later lookup hands out a dangling pointer;
// ~TControl calls this.
void NotifyControlDestroying(TControl* control) {
  DragControlDestroying(control);
  if (gCaptureControl == control) gCaptureControl = nullptr;
  if (gMouseControl == control) gMouseControl = nullptr;
  if (ControlDestroyingHook) ControlDestroyingHook(control);
}
}  // namespace detail

// Converts the MK_* flags of a mouse message's wParam. Alt is not among those flags, so it is read
// from the live key state, where a negative value means the key is down.
TShiftState KeysToShiftState(WORD keys) {
  TShiftState s;
  if (keys & MK_SHIFT) s += ssShift;
  if (keys & MK_CONTROL) s += ssCtrl;
  if (keys & MK_LBUTTON) s += ssLeft;
  if (keys & MK_RBUTTON) s += ssRight;
  if (keys & MK_MBUTTON) s += ssMiddle;
  if (GetKeyState(VK_MENU) < 0) s += ssAlt;
  return s;
}

// Bit 29 of a key message's lParam is the context code, set when Alt is held. Mouse buttons are
// never reported here.
TShiftState KeyDataToShiftState(LPARAM keyData) {
  TShiftState s;
  if (GetKeyState(VK_SHIFT) < 0) s += ssShift;
  if (GetKeyState(VK_CONTROL) < 0) s += ssCtrl;
  if ((keyData & 0x20000000) || GetKeyState(VK_MENU) < 0) s += ssAlt;
  return s;
}

// With keyData 0, only the live key state decides the result.
TShiftState CurrentShiftState() { return KeyDataToShiftState(0); }

// Only the first single '&' marks the accelerator, and "&&" stands for a literal ampersand and is
// skipped. Letters compare without regard to case, but only in the a-z range. Example: for "Save
// && &Exit" and key 'E', the pair at 5-6 is skipped, the '&' at 8 precedes 'E', and the result is
// true. A lone '&' in the last position is never looked at.
bool IsAccel(WORD key, const String& caption) {
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != u'&') continue;
    if (caption[i + 1] == u'&') {
      ++i;
      continue;
    }
    char16_t c = caption[i + 1];
    auto up = [](char16_t ch) { return ch >= u'a' && ch <= u'z' ? char16_t(ch - 32) : ch; };
    return up(c) == up(char16_t(key));
  }
  return false;
}

// Keeps only the low 24 bits, whatever ColorToRGB leaves in the top byte.
COLORREF ColorRefOf(TColor color) { return COLORREF(ColorToRGB(color)) & 0x00FFFFFF; }

// Creates a brush and deletes it on every call.
void FillColor(HDC dc, const TRect& r, TColor color) {
  HBRUSH b = CreateSolidBrush(ColorRefOf(color));
  FillRect(dc, &r, b);
  DeleteObject(b);
}

void Frame3D(HDC dc, TRect& r, TColor topColor, TColor bottomColor, int width) {
  DrawFrame3D(dc, r, ColorRefOf(topColor), ColorRefOf(bottomColor), width);
}

// --- TMargins, TSizeConstraints

void TMargins::Assign(TPersistent* source) {
  if (auto* m = dynamic_cast<TMargins*>(source)) {
    SetBounds(m->FLeft, m->FTop, m->FRight, m->FBottom);
    return;
  }
  TPersistent::Assign(source);
}

// All four values are clamped first. OnChange fires once, and only if at least one value differs.
void TMargins::SetBounds(int left, int top, int right, int bottom) {
  left = ClampControlCoord(left);
  top = ClampControlCoord(top);
  right = ClampControlCoord(right);
  bottom = ClampControlCoord(bottom);
  if (left == FLeft && top == FTop && right == FRight && bottom == FBottom) return;
  FLeft = left;
  FTop = top;
  FRight = right;
  FBottom = bottom;
  Changed();
}

// Clamps the value and fires Changed only on a real change.
void TMargins::Set(int& field, int value) {
  value = ClampControlCoord(value);
  if (field == value) return;
  field = value;
  Changed();
}

void TMargins::Changed() {
  if (OnChange) OnChange(this);
}

TPersistent* TMargins::GetOwner() const { return FControl; }

// Copies all four limits and fires OnChange once, even when they were already equal.
void TSizeConstraints::Assign(TPersistent* source) {
  if (auto* c = dynamic_cast<TSizeConstraints*>(source)) {
    FMaxHeight = c->FMaxHeight;
    FMaxWidth = c->FMaxWidth;
    FMinHeight = c->FMinHeight;
    FMinWidth = c->FMinWidth;
    if (OnChange) OnChange(this);
    return;
  }
  TPersistent::Assign(source);
}

// A negative value is ignored rather than clamped to 0. Values above kMaxControlCoord are cut down
// to it. DoConstraints treats 0 as no limit.
void TSizeConstraints::Set(int& field, int value) {
  if (value < 0) return;
  value = std::min(value, kMaxControlCoord);
  if (field == value) return;
  field = value;
  if (OnChange) OnChange(this);
}

TPersistent* TSizeConstraints::GetOwner() const { return FControl; }

// --- TControlActionLink

TControlActionLink::TControlActionLink(TControl* client) : TBasicActionLink(client) {}

// Passes checkDefaults false, so the action's values overwrite the control's outright.
void TControlActionLink::Change() {
  if (auto* c = static_cast<TControl*>(FClient)) c->ActionChange(FAction, false);
}

// --- TControl

TControl::TControl(TComponent* AOwner)
    : TComponent(AOwner),
      FMargins(std::make_unique<TMargins>(this)),
      FConstraints(std::make_unique<TSizeConstraints>(this)),
      FFont(std::make_unique<TFont>()) {
  // The default window procedure; SetWindowProc restores this same default when it is handed an
  // empty one.
  FWindowProc = [this](TMessage& m) { WndProc(m); };
  FFont->OnChange = [this](TObject* s) { FontChanged(s); };
  // Margins take part in layout only for aligned controls that align with margins, so any other
  // change needs no realignment.
  FMargins->OnChange = [this](TObject*) {
    if (FAlignWithMargins && FAlign != alNone) RequestAlign();
  };
  FConstraints->OnChange = [this](TObject*) { SetBounds(FLeft, FTop, FWidth, FHeight); };
}

// Order matters: Destroying first, then the global and drag references are cleared, the action
// link dropped and the control removed from its parent. The font's OnChange captures this, so it
// is emptied before the members are destroyed.
TControl::~TControl() {
  Destroying();
  detail::NotifyControlDestroying(this);
  FActionLink.reset();
  if (FParent) FParent->RemoveControl(this);
  FFont->OnChange = nullptr;
}

TComponent* TControl::GetParentComponent() const { return FParent; }

void TControl::SetParentComponent(TComponent* parent) {
  if (auto* w = dynamic_cast<TWinControl*>(parent)) SetParent(w);
}

// Refuses the control itself and any control below it. The walk starts at value's parent and
// climbs. Example: a panel P holding a child C; P->SetParent(C) finds P as C's parent and throws.
void TControl::SetParent(TWinControl* value) {
  if (value == FParent) return;
  if (value == this) throw EInvalidOperation("A control cannot have itself as its parent");
  // A parent inside this control would close a loop that painting, layout
  // and teardown walk for ever.
  for (TControl* p = value ? value->FParent : nullptr; p; p = p->FParent)
    if (p == this)
      throw EInvalidOperation(u"Control '" + (Name().empty() ? ClassName() : Name()) +
                              u"' cannot be placed inside one of its own children");
  // The control leaves its old parent before joining the new one.
  if (FParent) FParent->RemoveControl(this);
  if (value) {
    value->InsertControl(this);
    // While the control is read, its own values come first: what it takes
    // from its parent follows when reading ends (EndReading). Taken now, a
    // font or colour value the text leaves at its default would keep the
    // parent's instead.
    if (!IsReading()) TakeParentValues();
    // Anchor gaps depend on the new parent's client size. While loading they are left for Loaded
    // to compute.
    if (!Loading()) UpdateAnchorRules();
  }
}

// Only properties whose Parent* flag is set follow the parent. The colour sends CM_COLORCHANGED
// only when it actually differs; ShowHint is copied without any message.
void TControl::TakeParentValues() {
  if (!FParent) return;
  if (FParentFont) SetFontFromParent();
  if (FParentColor && FColor != FParent->Color()) {
    FColor = FParent->Color();
    Perform(CM_COLORCHANGED);
  }
  if (FParentShowHint) FShowHint = FParent->ShowHint();
}

// The base reading state ends first; then the parent's values are taken.
void TControl::EndReading() {
  TComponent::EndReading();
  TakeParentValues();
}

TCustomForm* TControl::ParentForm() const { return GetParentForm(const_cast<TControl*>(this)); }

TRect TControl::ClientRect() const { return Rect(0, 0, FWidth, FHeight); }

// Keeps the non-client difference, computed in 64 bits and then clamped. Example: width 100,
// client width 96, value 200 gives width 204.
void TControl::SetClientWidth(int value) {
  SetWidth(ClampControlSize(int64_t(FWidth) - ClientWidth() + value));
}
void TControl::SetClientHeight(int value) {
  SetHeight(ClampControlSize(int64_t(FHeight) - ClientHeight() + value));
}

// A windowed control with a handle asks the system. Otherwise the Left and Top offsets are summed
// up the parent chain until a handle is reached or a root, whose own Left and Top stand for the
// screen position.
TPoint TControl::ClientOrigin() const {
  if (auto* w = dynamic_cast<const TWinControl*>(this); w && w->FHandle) {
    TPoint p;
    ::qx::ClientToScreen(w->FHandle, &p);
    return p;
  }
  if (!FParent) return {FLeft, FTop};
  TPoint p = FParent->ClientOrigin();
  return {ClampControlCoord(int64_t(p.X) + FLeft), ClampControlCoord(int64_t(p.Y) + FTop)};
}

TPoint TControl::ClientToScreen(TPoint p) const {
  TPoint o = ClientOrigin();
  return {ClampControlCoord(int64_t(p.X) + o.X), ClampControlCoord(int64_t(p.Y) + o.Y)};
}

TPoint TControl::ScreenToClient(TPoint p) const {
  TPoint o = ClientOrigin();
  return {ClampControlCoord(int64_t(p.X) - o.X), ClampControlCoord(int64_t(p.Y) - o.Y)};
}

// Adds the Left and Top of each control from this one up to parent, excluding parent, and throws
// if parent is not an ancestor. A null parent means the direct parent; with no parent at all the
// walk ends at null, which matches, and the point comes back offset by the control's own position.
TPoint TControl::ClientToParent(TPoint p, TWinControl* parent) const {
  if (!parent) parent = FParent;
  const TControl* c = this;
  while (c && c != parent) {
    p.X = ClampControlCoord(int64_t(p.X) + c->FLeft);
    p.Y = ClampControlCoord(int64_t(p.Y) + c->FTop);
    c = c->FParent;
  }
  if (c != parent) throw EInvalidOperation("The control is not a child of the given parent");
  return p;
}

// A zero limit means none. ConstrainedResize may change the limits before they are applied.
// Maximums are applied before minimums, so a minimum wins a conflict. Example: min 50, max 40,
// width 100 becomes 40, then 50.
void TControl::DoConstraints(int& width, int& height) {
  int minW = FConstraints->MinWidth(), minH = FConstraints->MinHeight();
  int maxW = FConstraints->MaxWidth(), maxH = FConstraints->MaxHeight();
  ConstrainedResize(minW, minH, maxW, maxH);
  if (maxW > 0 && width > maxW) width = maxW;
  if (minW > 0 && width < minW) width = minW;
  if (maxH > 0 && height > maxH) height = maxH;
  if (minH > 0 && height < minH) height = minH;
}

// OnCanResize may change the proposed size or veto it by clearing resize.
bool TControl::CanResize(int& newWidth, int& newHeight) {
  bool resize = true;
  if (OnCanResize) OnCanResize(this, newWidth, newHeight, resize);
  return resize;
}

// Constraints and OnCanResize are consulted only when the size changes. A veto keeps the old size,
// but the position still moves. Loading skips the veto.
void TControl::SetBounds(int left, int top, int width, int height) {
  left = ClampControlCoord(left);
  top = ClampControlCoord(top);
  width = ClampControlSize(width);
  height = ClampControlSize(height);
  if (width != FWidth || height != FHeight) {
    DoConstraints(width, height);
    if (!Loading() && !CanResize(width, height)) {
      width = FWidth;
      height = FHeight;
    }
    width = ClampControlSize(width);
    height = ClampControlSize(height);
  }
  if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
  // Taken before the fields are overwritten; only a real size change calls Resize.
  bool sized = width != FWidth || height != FHeight;
  // The old area is invalidated here and the new one after the update, so both repaint.
  InvalidateControl(FVisible, false);
  FLeft = left;
  FTop = top;
  FWidth = width;
  FHeight = height;
  // Unless FAnchorMove is set, the anchor gaps are recomputed from the new bounds.
  if (!FAnchorMove && !Loading()) UpdateAnchorRules();
  InvalidateControl(FVisible, false);
  if (sized) Resize();
  // Aligned controls go through the parent's alignment; any other control only reports its new
  // bounds to the parent.
  if (FAlign != alNone) RequestAlign();
  else if (FParent) FParent->ControlBoundsChanged(this);
}

void TControl::Resize() {
  if (OnResize && !Loading()) OnResize(this);
}

void TControl::RequestAlign() {
  if (FParent) FParent->AlignControl(this);
}

void TControl::SetAlign(TAlign value) {
  if (value == FAlign) return;
  FAlign = value;
  if (!Loading()) RequestAlign();
}

void TControl::SetAnchors(TAnchors value) {
  if (value == FAnchors) return;
  FAnchors = value;
  if (!Loading()) UpdateAnchorRules();
}

void TControl::SetAlignWithMargins(bool value) {
  if (value == FAlignWithMargins) return;
  FAlignWithMargins = value;
  if (FAlign != alNone) RequestAlign();
}

// Records the parent's client size and the four gaps. The right gap is parent width minus Left
// minus Width; example: parent 300, Left 10, Width 100 gives 190. Without a parent the rules are
// marked invalid.
void TControl::UpdateAnchorRules() {
  if (!FParent) {
    FAnchorRulesValid = false;
    return;
  }
  TRect pr = FParent->ClientRect();
  FAnchorParentSize = {ClampControlSize(pr.Width()), ClampControlSize(pr.Height())};
  FAnchorGaps = {FLeft, FTop, ClampControlCoord(int64_t(FAnchorParentSize.cx) - FLeft - FWidth),
                 ClampControlCoord(int64_t(FAnchorParentSize.cy) - FTop - FHeight)};
  FAnchorRulesValid = true;
}

// Turning AutoSize on sizes the control at once; turning it off leaves the current size.
void TControl::SetAutoSize(bool value) {
  if (value == FAutoSize) return;
  FAutoSize = value;
  if (value) AdjustSize();
}

// CanAutoSize starts from the current size, and its proposal is applied only when it returns true.
void TControl::AdjustSize() {
  if (!FAutoSize || Loading()) return;
  int w = FWidth, h = FHeight;
  if (CanAutoSize(w, h)) SetBounds(FLeft, FTop, w, h);
}

// VisibleChanging runs while the old value still holds. The parent realigns unless the control is
// loading.
void TControl::SetVisible(bool value) {
  if (value == FVisible) return;
  VisibleChanging();
  FVisible = value;
  Perform(CM_VISIBLECHANGED, WPARAM(value), 0);
  if (!Loading()) RequestAlign();
}

// A control without a parent never counts as showing by this test.
bool TControl::Showing() const { return FVisible && FParent && FParent->Showing(); }

void TControl::SetEnabled(bool value) {
  if (value == FEnabled) return;
  FEnabled = value;
  Perform(CM_ENABLEDCHANGED);
}

// FUpdatingFont tells FontChanged that this change comes from the parent, so ParentFont stays set.
// The flag is reset even when Assign throws.
void TControl::SetFontFromParent() {
  if (!FParent) return;
  FUpdatingFont = true;
  try {
    FFont->Assign(FParent->Font());
  } catch (...) {
    FUpdatingFont = false;
    throw;
  }
  FUpdatingFont = false;
}

// Any font change not made by SetFontFromParent detaches the control from its parent's font.
void TControl::FontChanged(TObject*) {
  if (!FUpdatingFont) FParentFont = false;
  Perform(CM_FONTCHANGED);
}

void TControl::SetParentFont(bool value) {
  if (value == FParentFont) return;
  FParentFont = value;
  if (value) SetFontFromParent();
}

// Even an equal value detaches the control from the parent's colour, though no message is sent for
// it.
void TControl::SetColor(TColor value) {
  if (value == FColor) {
    FParentColor = false;
    return;
  }
  FColor = value;
  FParentColor = false;
  Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool value) {
  if (value == FParentColor) return;
  FParentColor = value;
  if (value && FParent && FParent->Color() != FColor) {
    FColor = FParent->Color();
    Perform(CM_COLORCHANGED);
  }
}

// An equal text does nothing. With a window, its text follows. TextChanged runs before
// CM_TEXTCHANGED.
void TControl::SetText(const String& value) {
  if (value == GetText()) return;
  if (auto* w = dynamic_cast<TWinControl*>(this); w && w->HandleAllocated()) {
    FText = value;
    SetWindowText(w->Handle(), value);
  } else {
    FText = value;
  }
  TextChanged();
  Perform(CM_TEXTCHANGED);
}

// The caption follows the name only with csSetCaption, outside loading, and when the caption
// equals a non-empty old name. Example: name and caption "Button1", renamed to "OkButton", so the
// caption becomes "OkButton"; a caption of "OK" would stay.
void TControl::SetName(const String& value) {
  String old = Name();
  bool changeText = FControlStyle.Contains(csSetCaption) && !Loading() && GetText() == old && !old.empty();
  TComponent::SetName(value);
  if (changeText) SetText(value);
}

// Detaches from the parent's ShowHint even when the value is unchanged.
void TControl::SetShowHint(bool value) {
  FParentShowHint = false;
  if (value == FShowHint) return;
  FShowHint = value;
  Perform(CM_SHOWHINTCHANGED);
}

void TControl::SetParentShowHint(bool value) {
  if (value == FParentShowHint) return;
  FParentShowHint = value;
  if (value && FParent) FShowHint = FParent->ShowHint();
}

void TControl::SetCursor(TCursor value) {
  if (value == FCursor) return;
  FCursor = value;
  Perform(CM_CURSORCHANGED);
}

// Registers for free notification so that Notification clears the pointer if the menu is
// destroyed.
void TControl::SetPopupMenu(TPopupMenu* value) {
  if (value == FPopupMenu) return;
  if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
  FPopupMenu = value;
  if (value) value->FreeNotification(this);
}

TBasicAction* TControl::Action() const { return FActionLink ? FActionLink->Action() : nullptr; }

// nullptr unlinks the action and clears csActionClient. Otherwise one link is created and reused.
// checkDefaults follows Loading(), so while loading the control's stored values win.
void TControl::SetAction(TBasicAction* value) {
  if (!value) {
    if (FActionLink) FActionLink->SetAction(nullptr);
    FActionLink.reset();
    FControlStyle -= csActionClient;
    return;
  }
  FControlStyle += csActionClient;
  if (!FActionLink) FActionLink = std::make_unique<TControlActionLink>(this);
  FActionLink->SetAction(value);
  value->FreeNotification(this);
  ActionChange(value, Loading());
}

// Only TCustomAction is handled. With checkDefaults, each value is taken only while the control's
// own value is at its default: an empty caption, enabled, an empty hint, visible.
void TControl::ActionChange(TBasicAction* sender, bool checkDefaults) {
  auto* a = dynamic_cast<TCustomAction*>(sender);
  if (!a) return;
  if (!checkDefaults || Caption().empty()) SetCaption(a->Caption());
  if (!checkDefaults || FEnabled) SetEnabled(a->Enabled());
  if (!checkDefaults || FHint.empty()) SetHint(a->Hint());
  if (!checkDefaults || FVisible) SetVisible(a->Visible());
}

void TControl::SetBiDiMode(TBiDiMode value) {
  if (value == FBiDiMode) return;
  FBiDiMode = value;
  Perform(CM_BIDIMODECHANGED);
}

bool TControl::MouseCapture() const { return GetCaptureControl() == this; }

// Passing false while another control holds the capture does nothing, because MouseCapture() is
// already false.
void TControl::SetMouseCapture(bool value) {
  if (MouseCapture() == value) return;
  SetCaptureControl(value ? this : nullptr);
}

// On removal, drops the popup menu and the action link if either is the component being freed.
void TControl::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == FPopupMenu) FPopupMenu = nullptr;
  if (FActionLink && component == FActionLink->Action()) {
    FActionLink->SetAction(nullptr);
    FActionLink.reset();
  }
}

// Anchors first, then action defaults, auto size and alignment, so the later steps see the loaded
// bounds.
void TControl::Loaded() {
  TComponent::Loaded();
  UpdateAnchorRules();
  if (FActionLink && FActionLink->Action()) ActionChange(FActionLink->Action(), true);
  if (FAutoSize) AdjustSize();
  if (FAlign != alNone) RequestAlign();
}

bool TControl::HitTest(TPoint p) const { return ClientRect().Contains(p); }

bool TControl::IsHintShowing() const { return false; }

// --- messages

LRESULT TControl::Perform(UINT msg, WPARAM wParam, LPARAM lParam) {
  TMessage m{msg, wParam, lParam, 0};
  if (FWindowProc) FWindowProc(m);
  else WndProc(m);
  return m.Result;
}

void TControl::SetWindowProc(TWndMethod value) {
  if (!value) value = [this](TMessage& m) { WndProc(m); };
  FWindowProc = std::move(value);
}

// On a disabled control, every mouse message except moves is dropped. With automatic drag, a left
// press outside design starts the drag and goes no further.
void TControl::WndProc(TMessage& m) {
  if (m.Msg == WM_MOUSEMOVE && detail::HintMouseMessageHook) detail::HintMouseMessageHook(this, m);
  if ((m.Msg >= WM_MOUSEFIRST && m.Msg <= WM_MOUSELAST) && !FEnabled && m.Msg != WM_MOUSEMOVE) {
    // A disabled control ignores clicks.
    return;
  }
  if ((m.Msg == WM_LBUTTONDOWN || m.Msg == WM_LBUTTONDBLCLK) && FDragMode == dmAutomatic && FDragKind == dkDrag &&
      !ComponentState().Contains(csDesigning)) {
    // The press starts a drag and goes no further.
    BeginDrag(true);
    return;
  }
  Dispatch(m);
}

// A wheel message nobody handles falls through to DefaultHandler; a handled one returns 1.
void TControl::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_LBUTTONDOWN: WMMouseButton(m, mbLeft, true, false); return;
    case WM_LBUTTONDBLCLK: WMMouseButton(m, mbLeft, true, true); return;
    case WM_LBUTTONUP: WMMouseButton(m, mbLeft, false, false); return;
    case WM_RBUTTONDOWN: WMMouseButton(m, mbRight, true, false); return;
    case WM_RBUTTONDBLCLK: WMMouseButton(m, mbRight, true, true); return;
    case WM_RBUTTONUP: WMMouseButton(m, mbRight, false, false); return;
    case WM_MBUTTONDOWN: WMMouseButton(m, mbMiddle, true, false); return;
    case WM_MBUTTONDBLCLK: WMMouseButton(m, mbMiddle, true, true); return;
    case WM_MBUTTONUP: WMMouseButton(m, mbMiddle, false, false); return;
    case WM_MOUSEMOVE: WMMouseMove(m); return;
    case WM_MOUSEWHEEL: {
      TPoint pos{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
      if (DoMouseWheel(KeysToShiftState(GET_KEYSTATE_WPARAM(m.WParam)), GET_WHEEL_DELTA_WPARAM(m.WParam), pos)) {
        m.Result = 1;
        return;
      }
      break;
    }
    case WM_CONTEXTMENU: WMContextMenu(m); return;
    case CM_ENABLEDCHANGED: CMEnabledChanged(m); return;
    case CM_VISIBLECHANGED: CMVisibleChanged(m); return;
    case CM_TEXTCHANGED: CMTextChanged(m); return;
    case CM_FONTCHANGED: CMFontChanged(m); return;
    case CM_COLORCHANGED: CMColorChanged(m); return;
    case CM_PARENTCOLORCHANGED: CMParentColorChanged(m); return;
    case CM_PARENTFONTCHANGED: CMParentFontChanged(m); return;
    case CM_PARENTSHOWHINTCHANGED: CMParentShowHintChanged(m); return;
    case CM_MOUSEENTER: CMMouseEnter(m); return;
    case CM_MOUSELEAVE: CMMouseLeave(m); return;
    case CM_HINTSHOW: CMHintShow(m); return;
    case CM_DRAG: CMDrag(m); return;
    default: break;
  }
  DefaultHandler(m);
}

// Answers only WM_GETTEXTLENGTH, with the text's length in characters.
void TControl::DefaultHandler(TMessage& m) {
  switch (m.Msg) {
    case WM_GETTEXTLENGTH: m.Result = LRESULT(GetText().size()); break;
    default: break;
  }
}

// A left press takes the capture under csCaptureMouse and sets csClicked under csClickEvents. A
// double click calls DblClick before MouseDown and adds ssDouble. Liveness is checked after each
// handler that could free the control.
void TControl::WMMouseButton(TMessage& m, TMouseButton button, bool down, bool dbl) {
  // Handlers may free the control (a menu window closing, a form freed by its button).
  TObject* self = this;
  int x = GET_X_LPARAM(m.LParam), y = GET_Y_LPARAM(m.LParam);
  TShiftState shift = KeysToShiftState(LOWORD(m.WParam));
  if (down) {
    if (FControlStyle.Contains(csCaptureMouse) && button == mbLeft) SetMouseCapture(true);
    if (button == mbLeft && FControlStyle.Contains(csClickEvents)) FControlState += csClicked;
    if (dbl) {
      shift += ssDouble;
      if (button == mbLeft && FControlStyle.Contains(csDoubleClicks)) DblClick();
      if (!IsLiveObject(self)) return;
    }
    MouseDown(button, shift, x, y);
  } else {
    if (button == mbLeft && FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(false);
    if (button == mbLeft && FControlState.Contains(csClicked)) {
      FControlState -= csClicked;
      // Example: a press at (5,5) and a release at (-3,5) clear csClicked without calling Click;
      // MouseUp still runs.
      if (ClientRect().Contains({x, y})) Click();
      if (!IsLiveObject(self)) return;
    }
    MouseUp(button, shift, x, y);
  }
  if (IsLiveObject(self)) DefaultHandler(m);
}

void TControl::WMMouseMove(TMessage& m) {
  MouseMove(KeysToShiftState(LOWORD(m.WParam)), GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam));
  DefaultHandler(m);
}

// A nonzero Result means the menu was already handled. The handler receives client coordinates, or
// (-1,-1) when the menu was asked for from the keyboard.
void TControl::WMContextMenu(TMessage& m) {
  if (m.Result != 0) return;
  // (-1, -1): asked for from the keyboard; the handler sees (-1, -1) too and
  // the menu shows at the control's top-left corner.
  TPoint pt{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
  const bool fromKeyboard = pt.X == -1 && pt.Y == -1;
  TObject* self = this;
  bool handled = false;
  DoContextPopup(fromKeyboard ? pt : ScreenToClient(pt), handled);
  if (!IsLiveObject(self)) return;
  if (handled) {
    m.Result = 1;
    return;
  }
  if (FPopupMenu && FPopupMenu->AutoPopup()) {
    if (fromKeyboard) pt = ClientToScreen({0, 0});
    FPopupMenu->SetPopupComponent(this);
    FPopupMenu->Popup(pt.X, pt.Y);
    m.Result = 1;
    return;
  }
  DefaultHandler(m);
}

void TControl::DoContextPopup(TPoint mousePos, bool& handled) {
  if (OnContextPopup) OnContextPopup(this, mousePos, handled);
}

TMouseActivate TControl::MouseActivate(TMouseButton button, TShiftState shift, int x, int y, int hitTest) {
  TMouseActivate answer = maDefault;
  if (OnMouseActivate) OnMouseActivate(this, button, shift, x, y, hitTest, answer);
  return answer;
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
  if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TControl::MouseEnter() {
  if (OnMouseEnter) OnMouseEnter(this);
}

void TControl::MouseLeave() {
  if (OnMouseLeave) OnMouseLeave(this);
}

bool TControl::DoMouseWheel(TShiftState shift, int delta, TPoint pos) {
  bool handled = false;
  if (OnMouseWheel) OnMouseWheel(this, shift, delta, pos, handled);
  return handled;
}

// With a linked action, the action executes only while OnClick is empty; otherwise OnClick alone
// runs.
void TControl::Click() {
  // An action's OnExecute replaces OnClick unless the handlers differ.
  if (FActionLink && FActionLink->Action()) {
    auto* a = FActionLink->Action();
    if (!OnClick) {
      a->Execute();
      return;
    }
  }
  if (OnClick) OnClick(this);
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TControl::CMEnabledChanged(TMessage&) { Invalidate(); }
void TControl::CMVisibleChanged(TMessage&) { InvalidateControl(true, false); }
void TControl::CMTextChanged(TMessage&) {
  if (FAutoSize) AdjustSize();
  Invalidate();
}
void TControl::CMFontChanged(TMessage&) {
  if (FAutoSize) AdjustSize();
  Invalidate();
}
void TControl::CMColorChanged(TMessage&) { Invalidate(); }

// While reading, the colour is left alone; EndReading takes it later.
void TControl::CMParentColorChanged(TMessage&) {
  if (IsReading()) return;  // taken when reading ends
  if (FParentColor && FParent && FColor != FParent->Color()) {
    FColor = FParent->Color();
    Perform(CM_COLORCHANGED);
  }
}

void TControl::CMParentFontChanged(TMessage&) {
  if (FParentFont && !IsReading()) SetFontFromParent();
}

void TControl::CMParentShowHintChanged(TMessage&) {
  if (FParentShowHint && FParent && !IsReading()) FShowHint = FParent->ShowHint();
}

void TControl::CMMouseEnter(TMessage&) { MouseEnter(); }
void TControl::CMMouseLeave(TMessage&) { MouseLeave(); }
void TControl::CMHintShow(TMessage&) {}

// --- painting and order

void TControl::InvalidateControl(bool isVisible, bool isOpaque) {
  // Only graphic controls invalidate their rectangle in the parent's window; windowed controls
  // return here. A non-opaque control also erases the background.
  if (!isVisible || !FParent || !FParent->HandleAllocated()) return;
  if (dynamic_cast<TWinControl*>(this)) return;
  TRect r = BoundsRect();
  InvalidateRect(FParent->Handle(), &r, !isOpaque);
}

void TControl::Invalidate() { InvalidateControl(FVisible, FControlStyle.Contains(csOpaque)); }

// Flushes pending painting through the parent; without a parent it does nothing.
void TControl::Update() {
  if (FParent) FParent->Update();
}

// Repaints at once, with RDW_UPDATENOW, instead of waiting for the next paint cycle.
void TControl::Repaint() {
  if (!FVisible || !FParent || !FParent->HandleAllocated()) return;
  TRect r = BoundsRect();
  RedrawWindow(FParent->Handle(), &r, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Reorders the control within the parent's FControls, where the end of the list is the front.
// Nothing happens if the control is missing from the list.
void TControl::SetZOrder(bool topMost) {
  if (!FParent) return;
  auto& list = FParent->FControls;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  if (topMost) list.push_back(this);
  else list.insert(list.begin(), this);
  Invalidate();
}

void TControl::BringToFront() { SetZOrder(true); }
void TControl::SendToBack() { SetZOrder(false); }

// --- TGraphicControl

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner), FCanvas(std::make_unique<TCanvas>()) {}

TGraphicControl::~TGraphicControl() = default;

void TGraphicControl::Dispatch(TMessage& m) {
  if (m.Msg == WM_PAINT) {
    WMPaint(m);
    return;
  }
  TControl::Dispatch(m);
}

// Paints only when a DC arrives in WParam; without one, nothing is drawn.
void TGraphicControl::WMPaint(TMessage& m) {
  if (!m.WParam) return;
  PaintThroughCanvas(*FCanvas, HDC(m.WParam), FFont.get(), FColor, [this] { Paint(); });
}

// --- lookup

TCustomForm* GetParentForm(TControl* control, bool topForm) {
  // Climbs the parent chain. Without topForm it stops at the nearest form; with it, the outermost
  // form wins.
  TCustomForm* found = nullptr;
  for (TControl* c = control; c; c = c->Parent()) {
    if (auto* f = dynamic_cast<TCustomForm*>(c)) {
      found = f;
      if (!topForm) break;
    }
  }
  return found;
}

// Takes the window under the screen point and looks for a child control at that client point,
// falling back to the window's own control. Returns nullptr when the window belongs to no
// framework control.
TControl* FindDragTarget(TPoint screenPos, bool allowDisabled) {
  HWND h = WindowFromPoint(screenPos);
  TWinControl* w = FindControl(h);
  if (!w) return nullptr;
  TPoint p = screenPos;
  ScreenToClient(h, &p);
  if (TControl* c = w->ControlAtPos(p, allowDisabled)) return c;
  return w;
}

}  // namespace qx
