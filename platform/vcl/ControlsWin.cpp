// TWinControl: the window, its procedure link, children and painting, focus,
// keys and dialog keys; TCustomControl.
#include <algorithm>
#include <map>
#include <set>

#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Ime.h"

namespace qx {

namespace detail {
// Declared here so IsControlMouseMsg and WMMouseLeave can set or clear the control under the
// pointer.
void SetMouseControl(TControl* control);
}

namespace {

using detail::ClampControlCoord;
using detail::ClampControlSize;

// Maps each live window handle to its control. The map is a function-local static, so it is built
// on first use. CreateWnd adds entries. DestroyWnd, the destructor, HandleNeeded and MainWndProc
// on WM_NCDESTROY remove them, and FindControl removes entries whose window is gone.
std::map<HWND, TWinControl*>& HandleMap() {
  static std::map<HWND, TWinControl*> map;
  return map;
}

// Registers the window class of a control class once per window system.
void EnsureWindowClass(const String& name, UINT style) {
  WNDCLASS existing;
  // The class name is registered only when the lookup fails, so later CreateWnd calls for the same
  // control class reuse the registration.
  if (GetClassInfo(nullptr, name, &existing)) return;
  WNDCLASS wc;
  wc.style = style;
  // The class procedure does nothing of its own; CreateWnd adds the control's handling afterwards
  // as a subclass.
  wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); };
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = name;
  RegisterClass(wc);
}

// These are the keys WMKeyDown offers to the parent form as CM_DIALOGKEY when the focused control
// does not want them.
bool IsDialogKey(WORD key) {
  switch (key) {
    case VK_TAB: case VK_RETURN: case VK_ESCAPE: case VK_CANCEL:
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN:
      return true;
    default:
      return false;
  }
}

// The WM_GETDLGCODE bits by which a control keeps a dialog key: Tab needs
// DLGC_WANTTAB, the arrows DLGC_WANTARROWS, Return and Escape DLGC_WANTALLKEYS,
// which (as DLGC_WANTMESSAGE) keeps every key.
LRESULT DialogCodeMask(WORD key) {
  // WantsKey tests this mask with a bitwise and, so any one bit of it in the control's dialog code
  // is enough to keep the key.
  switch (key) {
    case VK_TAB: return DLGC_WANTTAB | DLGC_WANTALLKEYS;
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: return DLGC_WANTARROWS | DLGC_WANTALLKEYS;
    default: return DLGC_WANTALLKEYS;
  }
}

// A reflection in progress: the child it goes to and the CN_* message. The
// child's default handler marks it unhandled, so the parent answers with its
// own default (nested reflections keep their outer one).
struct TReflection {
  // The control that receives the CN_* message.
  TWinControl* Child = nullptr;
  // CN_BASE plus the original message number. DefaultHandler compares it against the message being
  // handled.
  UINT Msg = 0;
  // Set by the child's DefaultHandler when the reflected message reaches it unanswered.
  bool Unhandled = false;
  // The reflection that was active when this one began; ReflectToChild restores it on exit.
  TReflection* Outer = nullptr;
};
// The innermost reflection in progress, or null. It points at a local in ReflectToChild, so
// together with the Outer links it forms a stack that only lives during that call.
TReflection* gReflection = nullptr;

// Child windows of controls get ids of their own, so a WM_MEASUREITEM (which
// names its control by id) finds it: 1 .. 0xFFFF, in turn.
UINT NextControlId() {
  static UINT next = 0;
  // The modulo wraps the counter so 0 is never returned. From 0 the result is 0 % 0xFFFF + 1 = 1,
  // and from 0xFFFF it is 0xFFFF % 0xFFFF + 1 = 1 again.
  next = next % 0xFFFF + 1;
  return next;
}

}  // namespace

// Returns null for a null handle and for a handle with no entry. An entry whose window no longer
// exists is erased on lookup, so a stale mapping is never returned.
TWinControl* FindControl(HWND window) {
  if (!window) return nullptr;
  auto& map = HandleMap();
  auto it = map.find(window);
  if (it == map.end()) return nullptr;
  if (!IsWindow(window)) {
    map.erase(it);
    return nullptr;
  }
  return it->second;
}

// --- construction

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

// The new control has no owner and sits inside a window not managed by this library.
// SetParentWindow creates its window at once.
TWinControl* TWinControl::CreateParented(HWND parentWindow) {
  auto* w = new TWinControl(nullptr);
  w->SetParentWindow(parentWindow);
  return w;
}

// Destroying() runs first, then the control leaves its parent while it is still fully a
// TWinControl. The subclass and the map entry are removed and FHandle is cleared before
// DestroyWindow, so the messages sent during that call reach only the default procedure. The
// children are deleted last.
TWinControl::~TWinControl() {
  Destroying();
  // Leave the parent while this is still a windowed control.
  if (FParent) FParent->RemoveControl(this);
  if (FHandle) {
    HWND h = FHandle;
    RemoveWindowSubclass(h, UINT_PTR(this));
    HandleMap().erase(h);
    FHandle = nullptr;
    DestroyWindow(h);
  }
  while (!FControls.empty() || !FWinControls.empty()) {
    // The last windowed child is taken first, then the last graphic child. RemoveControl takes
    // each out of its list, so the loop ends when both lists are empty.
    TControl* c = !FWinControls.empty() ? static_cast<TControl*>(FWinControls.back()) : FControls.back();
    RemoveControl(c);
    delete c;
  }
}

// --- the window

HWND TWinControl::Handle() {
  // Creates the window on demand, so it can throw whatever CreateWnd throws.
  HandleNeeded();
  return FHandle;
}

void TWinControl::HandleNeeded() {
  // A window destroyed from outside, for example along with its parent window, leaves a dead
  // handle. That handle is forgotten here so a new window is made.
  if (FHandle && !IsWindow(FHandle)) {
    HandleMap().erase(FHandle);
    FHandle = nullptr;
  }
  if (!FHandle) CreateHandle();
}

// Has no effect on a control that has a parent control. Otherwise it drops any existing window
// and, for a non-null value, makes a new one inside the given window.
void TWinControl::SetParentWindow(HWND value) {
  if (value == FParentWindow) return;
  if (FParent) return;
  DestroyHandle();
  FParentWindow = value;
  if (value) CreateHandle();
}

// Derives the creation parameters from the control's current state. The window class name is the
// control's ClassName, so each control class gets its own class through EnsureWindowClass.
// WndParent stays null while the parent control has no window.
void TWinControl::CreateParams(TCreateParams& p) {
  p.Caption = FText;
  p.Style = WS_CHILD | WS_CLIPSIBLINGS;
  if (FVisible) p.Style |= WS_VISIBLE;
  if (!FEnabled) p.Style |= WS_DISABLED;
  if (FTabStop) p.Style |= WS_TABSTOP;
  p.X = FLeft;
  p.Y = FTop;
  p.Width = FWidth;
  p.Height = FHeight;
  if (FParent) p.WndParent = FParent->HandleAllocated() ? FParent->FHandle : nullptr;
  else p.WndParent = FParentWindow;
  p.WinClassName = ClassName();
}

// Windows are made from the top down: the parent's first, then this one, then the children's.
void TWinControl::CreateHandle() {
  if (FHandle) return;
  if (FParent) {
    FParent->HandleNeeded();
    // A parent that had no window yet made its children's windows with its
    // own, this one's included: a second window would be left behind.
    if (FHandle) return;
  }
  CreateWnd();
  // Children follow in z-order, the first at the bottom.
  std::vector<TWinControl*> children = FWinControls;
  for (TWinControl* c : children) c->HandleNeeded();
}

// Order of steps: gather the parameters, check for a parent window, register the class, create the
// window, record it in the map, and attach MainWndProc as a subclass keyed by this. Finally the
// window's actual rectangle is read back into the bounds fields.
void TWinControl::CreateWnd() {
  TCreateParams p;
  CreateParams(p);
  // A child-style window cannot exist without a parent window, so this throws and names the
  // control.
  if ((p.Style & WS_CHILD) && !p.WndParent) throw EInvalidOperation(u"Control '" + Name() + u"' has no parent window");
  EnsureWindowClass(p.WinClassName, p.WindowClassStyle);
  CreateWindowHandle(p);
  if (!FHandle) throw EOutOfResources("Error creating window");
  HandleMap()[FHandle] = this;
  // The subclass id is the object's address; DestroyWnd and the destructor remove the subclass
  // with the same id.
  SetWindowSubclass(
      FHandle, [this](HWND h, UINT msg, WPARAM w, LPARAM l) { return MainWndProc(h, msg, w, l); }, UINT_PTR(this));
  UpdateBounds();
}

void TWinControl::CreateWindowHandle(const TCreateParams& p) {
  // For child windows the HMENU argument carries the control id from NextControlId, which
  // WM_MEASUREITEM lookups rely on. Top-level windows pass null, because for them that argument is
  // a real menu.
  HMENU id = (p.Style & WS_CHILD) ? HandleFromId<HMENU>(NextControlId()) : nullptr;
  FHandle = CreateWindowEx(p.ExStyle, p.WinClassName, p.Caption, p.Style, p.X, p.Y, p.Width, p.Height, p.WndParent,
                           id, nullptr, nullptr);
}

void TWinControl::DestroyWnd() {
  if (!FHandle) return;
  // The window text is saved before destruction, so CreateParams gives a recreated window the same
  // caption.
  FText = GetWindowText(FHandle);
  HWND h = FHandle;
  RemoveWindowSubclass(h, UINT_PTR(this));
  HandleMap().erase(h);
  FHandle = nullptr;
  DestroyWindow(h);
}

// Destroys depth-first: every descendant's window goes before this one's. csDestroyingHandle is
// set for the whole walk.
void TWinControl::DestroyHandle() {
  if (!FHandle) return;
  FControlState += csDestroyingHandle;
  for (TWinControl* c : FWinControls) c->DestroyHandle();
  DestroyWnd();
  FControlState -= csDestroyingHandle;
}

// Does nothing when no window exists. Otherwise it destroys and recreates the window tree with
// csRecreating set around both steps.
void TWinControl::RecreateWnd() {
  if (!FHandle) return;
  FControlState += csRecreating;
  DestroyHandle();
  CreateHandle();
  FControlState -= csRecreating;
}

// Subclass callback for the control's window. A drag loop may consume the message. Otherwise the
// message goes to FWindowProc when one is set, else to WndProc. An exception does not propagate
// out of the callback: it goes to HandleExceptionHook when one is installed. The handler's Result
// is returned to the window system.
LRESULT TWinControl::MainWndProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  // A drag under way takes the pointer and keys, as a capture window of its own would.
  if (detail::DragLoopMessage(window, msg, wParam, lParam)) return 0;
  TMessage m{msg, wParam, lParam, 0};
  // Captured before any handler runs, because a handler may delete the control; IsLiveObject then
  // tells whether this is still valid.
  TObject* self = this;
  try {
    if (FWindowProc) FWindowProc(m);
    else WndProc(m);
  } catch (const std::exception& e) {
    if (detail::HandleExceptionHook) detail::HandleExceptionHook(e);
  }
  // WM_NCDESTROY is a window's last message. Its map entry is dropped, and FHandle is cleared only
  // if it still names that window, since a recreated control may already hold a newer one.
  if (msg == WM_NCDESTROY && IsLiveObject(self)) {
    HandleMap().erase(window);
    if (FHandle == window) FHandle = nullptr;
  }
  return m.Result;
}

// A reflected message the child left alone is only marked and answered with 0 here; the parent's
// ReflectToChild then runs the parent's default. Without a window the TControl default applies.
// With one, the message goes on to the next procedure in the subclass chain.
void TWinControl::DefaultHandler(TMessage& m) {
  if (gReflection && gReflection->Child == this && gReflection->Msg == m.Msg) {
    // A reflected notification the control left alone: its parent answers.
    gReflection->Unhandled = true;
    m.Result = 0;
    return;
  }
  if (!FHandle) {
    TControl::DefaultHandler(m);
    return;
  }
  m.Result = DefSubclassProc(FHandle, m.Msg, m.WParam, m.LParam);
}

// --- children

TControl* TWinControl::Controls(int index) const {
  int n = int(FControls.size());
  if (index < 0 || index >= ControlCount()) throw EListError(u"List index out of bounds (" + IntToStr(index) + u")");
  // Graphic children come first, then windowed ones. With 2 graphic and 3 windowed children, index
  // 3 maps to FWinControls[1].
  return index < n ? FControls[size_t(index)] : FWinControls[size_t(index - n)];
}

// A windowed child loses any window made while it had no parent. It joins FWinControls and
// FTabList at the end, so its tab order is its insertion order, and it gets a window now only if
// this control has one and is not loading. A graphic child is invalidated so it gets drawn.
// CM_CONTROLCHANGE with TRUE follows, then alignment if the child is aligned.
void TWinControl::InsertControl(TControl* control) {
  if (auto* w = dynamic_cast<TWinControl*>(control)) {
    // A window made while the control had no parent (a top-level form, a
    // popup) is made again inside this one when needed.
    w->DestroyHandle();
  }
  control->FParent = this;
  if (auto* w = dynamic_cast<TWinControl*>(control)) {
    FWinControls.push_back(w);
    FTabList.push_back(w);
    if (FHandle && !Loading()) w->HandleNeeded();
  } else {
    FControls.push_back(control);
    control->Invalidate();
  }
  Perform(CM_CONTROLCHANGE, WPARAM(control), TRUE);
  if (control->FAlign != alNone && !control->Loading()) AlignControl(control);
}

// The parent form hears of the removal before the child's window is destroyed. When this control
// is itself being destroyed, CM_CONTROLCHANGE and the realign are skipped.
void TWinControl::RemoveControl(TControl* control) {
  if (auto* w = dynamic_cast<TWinControl*>(control)) {
    if (auto* form = GetParentForm(this)) form->ControlRemoved(w);
    w->DestroyHandle();
    FWinControls.erase(std::remove(FWinControls.begin(), FWinControls.end(), w), FWinControls.end());
    FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), w), FTabList.end());
  } else {
    // Invalidated while FParent is still set, so the area the child covered is repainted.
    control->Invalidate();
    FControls.erase(std::remove(FControls.begin(), FControls.end(), control), FControls.end());
  }
  control->FParent = nullptr;
  if (!IsDestroying()) {
    Perform(CM_CONTROLCHANGE, WPARAM(control), FALSE);
    if (control->FAlign != alNone) Realign();
  }
}

bool TWinControl::ContainsControl(TControl* control) const {
  // Walks up the parent chain from control. The result is true for this control itself and false
  // for null.
  for (TControl* c = control; c; c = c->Parent())
    if (c == this) return true;
  return false;
}

// p is in this control's client coordinates, and HitTest gets it relative to the child. For a
// child at (10,20), p = (15,25) is tested as (5,5). Windowed children are tried before graphic
// ones and the last-added first, so the topmost hit wins. Invisible children are skipped, as are
// disabled ones unless allowDisabled is set.
TControl* TWinControl::ControlAtPos(TPoint p, bool allowDisabled, bool allowWinControls) const {
  auto hits = [&](TControl* c) {
    if (!c->Visible() || (!allowDisabled && !c->Enabled())) return false;
    TRect r = c->BoundsRect();
    if (!r.Contains(p)) return false;
    return c->HitTest({p.X - r.Left, p.Y - r.Top});
  };
  if (allowWinControls)
    for (auto it = FWinControls.rbegin(); it != FWinControls.rend(); ++it)
      if (hits(*it)) return *it;
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it)
    if (hits(*it)) return *it;
  return nullptr;
}

// Offers the message to the graphic children, then the windowed ones, over a copy of both lists.
// Children deleted along the way are skipped, and the first nonzero Result stops the walk.
void TWinControl::Broadcast(TMessage& m) {
  std::vector<TControl*> list(FControls.begin(), FControls.end());
  list.insert(list.end(), FWinControls.begin(), FWinControls.end());
  for (TControl* c : list) {
    if (!IsLiveObject(static_cast<TObject*>(c))) continue;
    c->WindowProc()(m);
    if (m.Result != 0) return;
  }
}

void TWinControl::GetChildren(const TGetChildProc& proc, TComponent* root) {
  // The root writes its non-visual components first, then its controls.
  if (root == this) TComponent::GetChildren(proc, root);
  // Only controls owned by root are reported: graphic ones in list order, windowed ones in tab
  // order.
  for (TControl* c : FControls)
    if (c->Owner() == root) proc(c);
  for (TWinControl* c : FTabList)
    if (c->Owner() == root) proc(c);
}

// Without a parent control, only the window moves. With one, the parent's FWinControls order
// changes as well, with the end meaning top, which matches CreateHandle building the first entry
// at the bottom. A control that is not in that list is left alone.
void TWinControl::SetZOrder(bool topMost) {
  if (!FParent) {
    if (FHandle) SetWindowPos(FHandle, topMost ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return;
  }
  auto& list = FParent->FWinControls;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  if (topMost) list.push_back(this);
  else list.insert(list.begin(), this);
  if (FHandle)
    SetWindowPos(FHandle, topMost ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// --- geometry

TRect TWinControl::ClientRect() const {
  // Uses the window's real client area while it exists, else the size stored in TControl.
  if (FHandle) {
    TRect r;
    if (GetClientRect(FHandle, &r)) return r;
  }
  return TControl::ClientRect();
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
  int oldW = FWidth, oldH = FHeight;
  TControl::SetBounds(left, top, width, height);
  // GetWindowRect gives screen coordinates, so the position is converted to the parent's client
  // coordinates before comparing. The window is moved only when its rectangle differs from the
  // fields.
  if (FHandle) {
    TRect wr;
    GetWindowRect(FHandle, &wr);
    TPoint pos = wr.TopLeft();
    if (FParent && FParent->FHandle) ::qx::ScreenToClient(FParent->FHandle, &pos);
    if (pos.X != FLeft || pos.Y != FTop || wr.Width() != FWidth || wr.Height() != FHeight)
      SetWindowPos(FHandle, nullptr, FLeft, FTop, FWidth, FHeight, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Children are realigned only when the size changed, not after a plain move.
  if (oldW != FWidth || oldH != FHeight) Realign();
}

// Copies the window's actual rectangle into the bounds fields. It runs after CreateWnd and after
// WM_WINDOWPOSCHANGED. Realign and Resize follow only when the size changed.
void TWinControl::UpdateBounds() {
  if (!FHandle) return;
  TRect wr;
  if (!GetWindowRect(FHandle, &wr)) return;
  // A minimised window sits off screen in the minimised size: its bounds stay the normal ones.
  WINDOWPLACEMENT placement;
  if (IsIconic(FHandle) && GetWindowPlacement(FHandle, &placement)) wr = placement.rcNormalPosition;
  TPoint pos = wr.TopLeft();
  // Only child windows use coordinates relative to their parent; top-level windows keep screen
  // coordinates.
  if (GetWindowLong(FHandle, GWL_STYLE) & WS_CHILD) {
    HWND parent = GetParent(FHandle);
    if (parent) ::qx::ScreenToClient(parent, &pos);
  }
  if (pos.X == FLeft && pos.Y == FTop && wr.Width() == FWidth && wr.Height() == FHeight) return;
  bool sized = wr.Width() != FWidth || wr.Height() != FHeight;
  FLeft = pos.X;
  FTop = pos.Y;
  FWidth = wr.Width();
  FHeight = wr.Height();
  if (sized) {
    Realign();
    TControl::Resize();
  }
}

void TWinControl::Resize() { TControl::Resize(); }

// Each child moves by (dx, dy), with the sum taken in 64 bits and clamped. Left 100 with dx -30
// becomes 70. Alignment is held off during the moves, then the pending flag is cleared and the
// level lowered without a realign, so the moves cause no realignment.
void TWinControl::ScrollBy(int dx, int dy) {
  DisableAlign();
  auto move = [dx, dy](TControl* c) {
    c->SetBounds(ClampControlCoord(int64_t(c->Left()) + dx), ClampControlCoord(int64_t(c->Top()) + dy), c->Width(),
                 c->Height());
  };
  for (TControl* c : FControls) move(c);
  for (TWinControl* c : FWinControls) move(c);
  FControlState -= csAlignmentNeeded;
  FAlignLevel--;
  Invalidate();
}

// --- showing

bool TWinControl::Showing() const {
  // A child shows only when it and its whole parent chain are visible. Under a foreign parent
  // window, that window must be visible. A top-level control shows only when its own window exists
  // and is visible.
  if (FParent) return FVisible && FParent->Showing();
  if (FParentWindow) return FVisible && IsWindowVisible(FParentWindow);
  return FHandle && IsWindowVisible(FHandle);
}

void TWinControl::UpdateShowing() {
  bool now = Showing();
  // CM_SHOWINGCHANGED is sent only on a real change, but every child is rechecked either way, over
  // a copy of the list.
  if (now != FShowing) {
    FShowing = now;
    Perform(CM_SHOWINGCHANGED);
  }
  std::vector<TWinControl*> children = FWinControls;
  for (TWinControl* c : children) c->UpdateShowing();
}

void TWinControl::CMShowingChanged(TMessage&) {}

void TWinControl::CMVisibleChangedWin(TMessage& m) {
  // Only child windows are shown or hidden here. SW_SHOWNA does not activate the window. Top-level
  // windows are left as they are.
  if (FHandle && FParent) ShowWindow(FHandle, FVisible ? SW_SHOWNA : SW_HIDE);
  if (!FVisible) {
    // Hiding a control that holds the form's active control tells the form, except when the
    // control is the form itself.
    if (auto* form = GetParentForm(this); form && ContainsControl(form->ActiveControl()) && form != this)
      form->ControlRemoved(this);
  }
  UpdateShowing();
  TControl::Dispatch(m);
}

void TWinControl::CMEnabledChangedWin(TMessage& m) {
  if (FHandle) EnableWindow(FHandle, FEnabled);
  TControl::Dispatch(m);
}

// The control handles the change itself first. Then each child, graphic and windowed, gets
// CM_PARENTCOLORCHANGED.
void TWinControl::CMColorChangedWin(TMessage& m) {
  TControl::Dispatch(m);
  TMessage notify{CM_PARENTCOLORCHANGED, 0, 0, 0};
  std::vector<TControl*> list(FControls.begin(), FControls.end());
  list.insert(list.end(), FWinControls.begin(), FWinControls.end());
  for (TControl* c : list) c->Perform(notify.Msg);
}

// Same as the color case: own handling first, then each child gets CM_PARENTFONTCHANGED.
void TWinControl::CMFontChangedWin(TMessage& m) {
  TControl::Dispatch(m);
  std::vector<TControl*> list(FControls.begin(), FControls.end());
  list.insert(list.end(), FWinControls.begin(), FWinControls.end());
  for (TControl* c : list) c->Perform(CM_PARENTFONTCHANGED);
}

void TWinControl::FontChanged(TObject* sender) { TControl::FontChanged(sender); }

// The property and the csParentBackground style flag are kept equal.
void TWinControl::SetParentBackground(bool value) {
  if (value == FParentBackground) return;
  FParentBackground = value;
  if (value) FControlStyle += csParentBackground;
  else FControlStyle -= csParentBackground;
  Invalidate();
}

// --- painting

void TWinControl::Invalidate() {
  // The background is erased on repaint unless the control is csOpaque. Without a window this does
  // nothing.
  if (FHandle) InvalidateRect(FHandle, nullptr, !FControlStyle.Contains(csOpaque));
}

void TWinControl::Update() {
  if (FHandle) UpdateWindow(FHandle);
}

void TWinControl::Repaint() {
  // Invalidates, erases and repaints the window and its child windows immediately.
  if (FHandle) RedrawWindow(FHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// The window's own drawing comes first, so graphic children are painted over it.
void TWinControl::PaintHandler(HDC dc) {
  PaintWindow(dc);
  PaintControls(dc, nullptr);
}

// Paints graphic children back to front, starting at first, or at the start when first is null or
// not found. Each child draws in its own coordinates: the origin is moved to its corner and
// clipping is cut to its size. A child at (10,20) sized 50x30 drawing at (0,0) lands at (10,20)
// and cannot spill past 50x30.
void TWinControl::PaintControls(HDC dc, TControl* first) {
  auto it = FControls.begin();
  if (first) {
    it = std::find(FControls.begin(), FControls.end(), first);
    if (it == FControls.end()) it = FControls.begin();
  }
  std::vector<TControl*> list(it, FControls.end());
  for (TControl* c : list) {
    // Invisible children, empty children and children outside the clip region are skipped.
    if (!c->Visible() || c->Width() <= 0 || c->Height() <= 0) continue;
    TRect r = c->BoundsRect();
    if (!RectVisible(dc, &r)) continue;
    // csPaintCopy is passed down only for the call. It is removed again and the DC restored even
    // when painting throws.
    if (FControlState.Contains(csPaintCopy)) c->FControlState += csPaintCopy;
    int saved = SaveDC(dc);
    OffsetViewportOrgEx(dc, c->Left(), c->Top(), nullptr);
    IntersectClipRect(dc, 0, 0, c->Width(), c->Height());
    try {
      c->Perform(WM_PAINT, WPARAM(dc), 0);
    } catch (...) {
      RestoreDC(dc, saved);
      c->FControlState -= csPaintCopy;
      throw;
    }
    RestoreDC(dc, saved);
    c->FControlState -= csPaintCopy;
  }
}

void TWinControl::WMPaint(TMessage& m) {
  // A DC in WParam means the caller supplies the surface, as PaintControls does, so it is painted
  // directly without BeginPaint.
  if (m.WParam) {
    PaintHandler(HDC(m.WParam));
    return;
  }
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(FHandle, &ps);
  if (!dc) return;
  // The handle is kept locally so EndPaint always pairs with BeginPaint's window. EndPaint also
  // runs on an exception, which validates the update region.
  HWND h = FHandle;
  try {
    PaintHandler(dc);
  } catch (...) {
    EndPaint(h, &ps);
    throw;
  }
  EndPaint(h, &ps);
}

void TWinControl::WMEraseBkgnd(TMessage& m) {
  // Fills the client area with the control's color when a DC is given. Result 1 tells Windows the
  // background was erased.
  HDC dc = HDC(m.WParam);
  if (dc) {
    TRect r = ClientRect();
    FillColor(dc, r, FColor);
  }
  m.Result = 1;
}

// --- alignment

void TWinControl::DisableAlign() { ++FAlignLevel; }

// The level never drops below zero. A realign deferred while alignment was off runs once, when the
// level reaches zero.
void TWinControl::EnableAlign() {
  if (FAlignLevel > 0) --FAlignLevel;
  if (FAlignLevel == 0 && FControlState.Contains(csAlignmentNeeded)) Realign();
}

void TWinControl::Realign() { AlignControl(nullptr); }

void TWinControl::RequestAlign() { TControl::RequestAlign(); }

// While loading, destroying or with alignment disabled, the request is only recorded in
// csAlignmentNeeded.
void TWinControl::AlignControl(TControl* control) {
  if (Loading() || IsDestroying()) {
    FControlState += csAlignmentNeeded;
    return;
  }
  if (FAlignLevel > 0) {
    FControlState += csAlignmentNeeded;
    return;
  }
  TRect r = ClientRect();
  AlignControls(control, r);
}

// FAlignLevel is raised for the whole pass, so alignment requests caused by moving children are
// only flagged, and the flag is cleared at the end. Anchored children go first. Then rect shrinks
// through top, bottom, left, right, client and custom groups in that order. Level and csAligning
// are restored even on an exception.
void TWinControl::AlignControls(TControl* control, TRect& rect) {
  ++FAlignLevel;
  FControlState += csAligning;
  try {
    AdjustClientRect(rect);
    std::vector<TControl*> all(FControls.begin(), FControls.end());
    all.insert(all.end(), FWinControls.begin(), FWinControls.end());
    DoAnchors();
    for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient, alCustom}) DoAlign(a, control, rect, all);
  } catch (...) {
    --FAlignLevel;
    FControlState -= csAligning;
    throw;
  }
  FControlState -= csAligning;
  FControlState -= csAlignmentNeeded;
  --FAlignLevel;
}

// Repositions unaligned children with valid anchor rules, except those anchored only left and top,
// which never move. With left and right, gaps 8 and 8, and a parent 300 wide: l = 8, w = 284. With
// right only, width 80, gap 10: l = 210.
void TWinControl::DoAnchors() {
  TRect pr = ClientRect();
  // In 64 bits: gaps, sizes and the parent's size are each within the
  // coordinate limit, so these sums and products cannot overflow.
  const int64_t pw = ClampControlSize(pr.Width()), ph = ClampControlSize(pr.Height());
  std::vector<TControl*> all(FControls.begin(), FControls.end());
  all.insert(all.end(), FWinControls.begin(), FWinControls.end());
  for (TControl* c : all) {
    if (c->FAlign != alNone || !c->FAnchorRulesValid) continue;
    TAnchors a = c->FAnchors;
    if (a.Contains(akLeft) && a.Contains(akTop) && !a.Contains(akRight) && !a.Contains(akBottom)) continue;
    const TRect& g = c->FAnchorGaps;
    TSize ps = c->FAnchorParentSize;
    int64_t l = c->FLeft, t = c->FTop, w = c->FWidth, h = c->FHeight;
    if (a.Contains(akLeft) && a.Contains(akRight)) {
      l = g.Left;
      w = pw - g.Left - g.Right;
    } else if (a.Contains(akRight)) {
      l = pw - g.Right - w;
    } else if (!a.Contains(akLeft) && ps.cx > 0) {
      // With neither horizontal anchor, the child's centre keeps its proportion. Gap 40, width 20,
      // old parent 200, new 400: (80+20)*400/400 - 10 = 90, so the centre moves from 50 to 100. An
      // old width of 0 leaves l unchanged.
      l = (2 * int64_t(g.Left) + w) * pw / (2 * int64_t(ps.cx)) - w / 2;
    }
    if (a.Contains(akTop) && a.Contains(akBottom)) {
      t = g.Top;
      h = ph - g.Top - g.Bottom;
    } else if (a.Contains(akBottom)) {
      t = ph - g.Bottom - h;
    } else if (!a.Contains(akTop) && ps.cy > 0) {
      t = (2 * int64_t(g.Top) + h) * ph / (2 * int64_t(ps.cy)) - h / 2;
    }
    // FAnchorMove is true only for the SetBounds call and is reset even when that call throws.
    c->FAnchorMove = true;
    try {
      c->SetBounds(ClampControlCoord(l), ClampControlCoord(t), ClampControlSize(w), ClampControlSize(h));
    } catch (...) {
      c->FAnchorMove = false;
      throw;
    }
    c->FAnchorMove = false;
  }
}

// Places every visible or design-time child with this alignment inside rect and shrinks rect by
// each one. alClient children fill what remains and alCustom children are not placed.
void TWinControl::DoAlign(TAlign align, TControl* control, TRect& rect, const std::vector<TControl*>& all) {
  std::vector<TControl*> list;
  for (TControl* c : all)
    if (c->FAlign == align && (c->FVisible || c->Designing())) list.push_back(c);
  if (list.empty()) return;
  auto key = [align](const TControl* c) {
    switch (align) {
      case alTop: return c->FTop;
      case alBottom: return -(c->FTop + c->FHeight);
      case alLeft: return c->FLeft;
      case alRight: return -(c->FLeft + c->FWidth);
      default: return 0;
    }
  };
  // Top and left groups sort by near edge. Bottom and right groups sort by far edge descending, so
  // the one nearest that side is placed first. The sort is stable, so ties keep list order:
  // graphic before windowed, then insertion order.
  std::stable_sort(list.begin(), list.end(), [&](TControl* a, TControl* b) { return key(a) < key(b); });
  // The rectangle's edges and every value added to them are within the
  // coordinate limit; sums are taken in 64 bits and clamped again.
  rect = {ClampControlCoord(rect.Left), ClampControlCoord(rect.Top), ClampControlCoord(rect.Right),
          ClampControlCoord(rect.Bottom)};
  for (TControl* c : list) {
    int64_t ml = 0, mt = 0, mr = 0, mb = 0;
    // Margins count only when the child aligns with margins; otherwise they stay 0.
    if (c->FAlignWithMargins) {
      ml = c->FMargins->Left();
      mt = c->FMargins->Top();
      mr = c->FMargins->Right();
      mb = c->FMargins->Bottom();
    }
    // Recomputed for each child, because the children placed before it have already shrunk rect.
    const int64_t rw = int64_t(rect.Right) - rect.Left, rh = int64_t(rect.Bottom) - rect.Top;
    int64_t l = c->FLeft, t = c->FTop, w = c->FWidth, h = c->FHeight;
    switch (align) {
      case alTop:
        l = rect.Left + ml;
        t = rect.Top + mt;
        w = rw - ml - mr;
        break;
      case alBottom:
        l = rect.Left + ml;
        // Example: rect.Bottom 200, height 40, bottom margin 5 gives t = 155.
        t = rect.Bottom - h - mb;
        w = rw - ml - mr;
        break;
      case alLeft:
        l = rect.Left + ml;
        t = rect.Top + mt;
        h = rh - mt - mb;
        break;
      case alRight:
        l = rect.Right - w - mr;
        t = rect.Top + mt;
        h = rh - mt - mb;
        break;
      case alClient:
        l = rect.Left + ml;
        t = rect.Top + mt;
        w = rw - ml - mr;
        h = rh - mt - mb;
        break;
      default:
        continue;
    }
    c->FAnchorMove = true;
    try {
      c->SetBounds(ClampControlCoord(l), ClampControlCoord(t), ClampControlSize(w), ClampControlSize(h));
    } catch (...) {
      c->FAnchorMove = false;
      throw;
    }
    c->FAnchorMove = false;
    switch (align) {
      // rect shrinks by the child's actual size after SetBounds plus its margins. With no margins,
      // a 30-high top child at Top 0 moves rect.Top to 30, where the next top child goes.
      case alTop: rect.Top = ClampControlCoord(rect.Top + c->FHeight + mt + mb); break;
      case alBottom: rect.Bottom = ClampControlCoord(rect.Bottom - c->FHeight - mt - mb); break;
      case alLeft: rect.Left = ClampControlCoord(rect.Left + c->FWidth + ml + mr); break;
      case alRight: rect.Right = ClampControlCoord(rect.Right - c->FWidth - ml - mr); break;
      default: break;
    }
  }
}

// --- focus

void TWinControl::SetTabStop(bool value) {
  if (value == FTabStop) return;
  FTabStop = value;
  // The style of an existing window is changed in place, with no need to recreate it.
  if (FHandle) {
    LONG s = GetWindowLong(FHandle, GWL_STYLE);
    SetWindowLong(FHandle, GWL_STYLE, value ? (s | LONG(WS_TABSTOP)) : (s & ~LONG(WS_TABSTOP)));
  }
  Perform(CM_TABSTOPCHANGED);
}

int TWinControl::TabOrder() const {
  // Returns -1 when there is no parent or the control is not in its tab list.
  if (!FParent) return -1;
  auto& list = FParent->FTabList;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : int(it - list.begin());
}

void TWinControl::SetTabOrder(int value) {
  if (!FParent) return;
  auto& list = FParent->FTabList;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  // Out-of-range values put the control last. In a list of 4, setting 10 leaves size 3 after the
  // erase, so it is inserted at 3. Only the tab list changes, not the z-order.
  if (value < 0 || value > int(list.size())) value = int(list.size());
  list.insert(list.begin() + value, this);
}

bool TWinControl::CanFocus() const {
  // Every control up the chain must be enabled and visible; only forms are allowed to be
  // invisible.
  for (const TControl* c = this; c; c = c->Parent()) {
    if (!c->Visible() && !dynamic_cast<const TCustomForm*>(c)) return false;
    if (!c->Enabled()) return false;
  }
  return true;
}

bool TWinControl::Focused() const { return FHandle && GetFocus() == FHandle; }

void TWinControl::SetFocus() {
  // Inside a form, the form does the focusing. Otherwise the control must pass CanFocus, and its
  // window is created if needed before taking focus.
  if (auto* form = GetParentForm(this); form && form != this) {
    form->FocusControl(this);
    return;
  }
  if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  ::qx::SetFocus(Handle());
}

// Depth-first pre-order: each control is followed by all its descendants in their tab order.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) const {
  for (TWinControl* c : FTabList) {
    list.push_back(c);
    c->GetTabOrderList(list);
  }
}

// Searches the flattened tab list cyclically, starting after current. An unknown current starts
// forward from the first entry and backward from the last. Example, n = 4: from start 3 forward, k
// = 1 gives index 0; from start 0 backward, k = 1 gives index 3. Current itself is tried only as
// the last candidate.
TWinControl* TWinControl::FindNextControl(TWinControl* current, bool goForward, bool checkTabStop,
                                          bool checkParent) const {
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  if (list.empty()) return nullptr;
  int n = int(list.size());
  int start = -1;
  for (int i = 0; i < n; ++i)
    if (list[size_t(i)] == current) start = i;
  if (start < 0) start = goForward ? n - 1 : 0;
  for (int k = 1; k <= n; ++k) {
    int i = goForward ? (start + k) % n : (start - k + n) % n;
    TWinControl* c = list[size_t(i)];
    if (c == current && k < n) continue;
    if ((!checkTabStop || c->FTabStop) && (!checkParent || c->FParent == this) && c->CanFocus()) return c;
  }
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool goForward, bool checkTabStop) {
  // The parent check is applied exactly when the tab-stop check is not.
  if (TWinControl* c = FindNextControl(current, goForward, checkTabStop, !checkTabStop)) c->SetFocus();
}

void TWinControl::WMSetFocus(TMessage& m) {
  // The default runs first, then the control's IME mode is applied, then the form records this
  // control as focused.
  DefaultHandler(m);
  SetIme();
  if (auto* form = GetParentForm(this); form && form != this) form->SetFocusedControl(this);
}

void TWinControl::WMKillFocus(TMessage& m) { DefaultHandler(m); }

void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}

void TWinControl::CMEnter(TMessage&) { DoEnter(); }
void TWinControl::CMExit(TMessage&) { DoExit(); }

// --- keys

void TWinControl::KeyDown(WORD& key, TShiftState shift) {
  if (OnKeyDown) OnKeyDown(this, key, shift);
}

void TWinControl::KeyUp(WORD& key, TShiftState shift) {
  if (OnKeyUp) OnKeyUp(this, key, shift);
}

void TWinControl::KeyPress(char16_t& key) {
  if (OnKeyPress) OnKeyPress(this, key);
}

// A form with KeyPreview sees the key first, and true from it means the key is used up. A handler
// may delete the control, so liveness is checked after each step, and a deleted control also
// reports true. A handler that sets the key to 0 consumes it; a changed key is written back to
// WParam for later steps.
bool TWinControl::DoKeyDown(TMessage& m) {
  TObject* self = this;
  TCustomForm* form = GetParentForm(this);
  if (form && form != this && form->KeyPreview() && form->DoKeyDown(m)) return true;
  if (!IsLiveObject(self)) return true;
  WORD key = WORD(m.WParam);
  KeyDown(key, KeyDataToShiftState(m.LParam));
  if (!IsLiveObject(self)) return true;
  m.WParam = key;
  return key == 0;
}

bool TWinControl::DoKeyUp(TMessage& m) {
  TCustomForm* form = GetParentForm(this);
  if (form && form != this && form->KeyPreview() && form->DoKeyUp(m)) return true;
  WORD key = WORD(m.WParam);
  KeyUp(key, KeyDataToShiftState(m.LParam));
  m.WParam = key;
  return key == 0;
}

bool TWinControl::DoKeyPress(TMessage& m) {
  TObject* self = this;
  TCustomForm* form = GetParentForm(this);
  if (form && form != this && form->KeyPreview() && form->DoKeyPress(m)) return true;
  if (!IsLiveObject(self)) return true;
  char16_t key = char16_t(m.WParam);
  KeyPress(key);
  if (!IsLiveObject(self)) return true;
  m.WParam = key;
  return key == 0;
}

// CM_WANTSPECIALKEY gets the first say; otherwise the dialog code bits for the key decide.
bool TWinControl::WantsKey(WORD key) const {
  auto* self = const_cast<TWinControl*>(this);
  if (self->Perform(CM_WANTSPECIALKEY, key, 0) != 0) return true;
  return (self->DialogCode() & DialogCodeMask(key)) != 0;
}

void TWinControl::WMKeyDown(TMessage& m) {
  TObject* self = this;
  if (DoKeyDown(m)) return;
  WORD key = WORD(m.WParam);
  // A dialog key the control does not keep goes to the parent form as CM_DIALOGKEY, and a nonzero
  // answer ends handling. Otherwise the window's default runs.
  if (IsDialogKey(key) && !WantsKey(key) && IsLiveObject(self)) {
    if (TCustomForm* form = GetParentForm(this)) {
      if (form->Perform(CM_DIALOGKEY, key, m.LParam) != 0) return;
    }
  }
  if (IsLiveObject(self)) DefaultHandler(m);
}

void TWinControl::WMKeyUp(TMessage& m) {
  if (DoKeyUp(m)) return;
  DefaultHandler(m);
}

void TWinControl::WMChar(TMessage& m) {
  TObject* self = this;
  // With WM_SYSCHAR or Alt held, OnKeyPress is skipped and the character is always offered to the
  // form. Otherwise it is offered only when the control takes no characters.
  bool sys = m.Msg == WM_SYSCHAR || GetKeyState(VK_MENU) < 0;
  if (!sys && DoKeyPress(m)) return;
  if (!IsLiveObject(self)) return;
  char16_t c = char16_t(m.WParam);
  // Characters below 32 are never offered as dialog characters.
  if (c >= 32 && (sys || !(WantsChars() || (DialogCode() & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)))) &&
      IsLiveObject(self)) {
    if (TCustomForm* form = GetParentForm(this)) {
      if (form->Perform(CM_DIALOGCHAR, c, m.LParam) != 0) return;
    }
  }
  if (IsLiveObject(self)) DefaultHandler(m);
}

// Both are offered to the children in turn until one gives a nonzero Result.
void TWinControl::CMDialogKey(TMessage& m) { Broadcast(m); }
void TWinControl::CMDialogChar(TMessage& m) { Broadcast(m); }

// --- mouse

bool TWinControl::IsControlMouseMsg(TMessage& m) {
  TControl* target = nullptr;
  TPoint p{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
  TControl* capture = GetCaptureControl();
  if (capture && capture != this && capture->Parent() == this) target = capture;
  else if (!capture) target = ControlAtPos(p, false);
  if (m.Msg == WM_MOUSEMOVE) {
    TControl* over = target ? target : this;
    // The control under the pointer is updated only when nothing holds the capture or the capture
    // is that control. TrackMouseEvent then asks for a later WM_MOUSELEAVE.
    if (!capture || capture == over) detail::SetMouseControl(over);
    TRACKMOUSEEVENT t;
    t.dwFlags = TME_LEAVE;
    t.hwndTrack = FHandle;
    TrackMouseEvent(&t);
  }
  if (!target) return false;
  TMessage fwd = m;
  fwd.LParam = MAKELPARAM(p.X - target->Left(), p.Y - target->Top());
  target->WindowProc()(fwd);
  m.Result = fwd.Result;
  return true;
}

void TWinControl::WMMouseLeave(TMessage& m) {
  TControl* mc = MouseControl();
  // Cleared only when the pointer control is this or one of its graphic children; windowed
  // children track their own leave.
  if (mc && (mc == this || (mc->Parent() == this && !dynamic_cast<TWinControl*>(mc))))
    detail::SetMouseControl(nullptr);
  DefaultHandler(m);
}

void TWinControl::WMSetCursor(TMessage& m) {
  // Acts only for the client area of this window. A child under the pointer replaces the control's
  // cursor, and a non-default screen cursor overrides both. Result 1 reports the cursor as set;
  // crDefault falls back to the default handling.
  if (LOWORD(m.LParam) == HTCLIENT && HWND(m.WParam) == FHandle) {
    TCursor cursor = FCursor;
    TPoint p;
    GetCursorPos(&p);
    TPoint cp = p;
    ::qx::ScreenToClient(FHandle, &cp);
    if (TControl* c = ControlAtPos(cp, false)) cursor = c->Cursor();
    if (Screen->Cursor() != crDefault) cursor = Screen->Cursor();
    if (cursor != crDefault) {
      ::qx::SetCursor(Screen->Cursors(cursor));
      m.Result = 1;
      return;
    }
  }
  DefaultHandler(m);
}

void TWinControl::WMWindowPosChanged(TMessage& m) {
  // The default handling runs first, then the bounds fields are synced to the window's new
  // rectangle.
  DefaultHandler(m);
  UpdateBounds();
}

// --- reflection, dialog codes, input method, context menu, mouse activation

TWinControl* TWinControl::ReflectionTarget(const TMessage& m) const {
  HWND child = nullptr;
  switch (m.Msg) {
    case WM_COMMAND:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_CTLCOLORMSGBOX: case WM_CTLCOLOREDIT: case WM_CTLCOLORLISTBOX: case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG: case WM_CTLCOLORSCROLLBAR: case WM_CTLCOLORSTATIC:
      // LParam 0: a menu or accelerator command, the window's own scroll bar.
      child = HandleFromId<HWND>(uintptr_t(m.LParam));
      break;
    case WM_NOTIFY:
      if (auto* header = reinterpret_cast<const NMHDR*>(m.LParam)) child = header->hwndFrom;
      break;
    case WM_DRAWITEM:
      if (auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(m.LParam); item && item->CtlType != ODT_MENU)
        child = item->hwndItem;
      break;
    case WM_MEASUREITEM:
      // WM_MEASUREITEM gives only a control id, so the direct windowed children are searched by
      // their window id.
      if (auto* item = reinterpret_cast<const MEASUREITEMSTRUCT*>(m.LParam); item && item->CtlType != ODT_MENU) {
        for (TWinControl* c : FWinControls)
          if (c->FHandle && UINT(GetWindowLongPtr(c->FHandle, GWLP_ID)) == item->CtlID) return c;
      }
      return nullptr;
    default: return nullptr;
  }
  if (!child || child == FHandle) return nullptr;
  return FindControl(child);
}

// Sends CN_BASE plus the message to the target child, pushing a TReflection that is popped again
// even on an exception. If the child left it to its default, the parent's own default answers with
// Result reset. Returns true whenever a target child existed.
bool TWinControl::ReflectToChild(TMessage& m) {
  TWinControl* child = ReflectionTarget(m);
  if (!child) return false;
  TObject* self = this;
  TReflection reflection{child, CN_BASE + m.Msg, false, gReflection};
  gReflection = &reflection;
  try {
    m.Result = child->Perform(CN_BASE + m.Msg, m.WParam, m.LParam);
  } catch (...) {
    gReflection = reflection.Outer;
    throw;
  }
  gReflection = reflection.Outer;
  if (reflection.Unhandled && IsLiveObject(self)) {
    m.Result = 0;
    DefaultHandler(m);
  }
  return true;
}

LRESULT TWinControl::DialogCode() {
  // Through the window, so every link of its procedure chain may answer.
  if (FHandle && IsWindow(FHandle)) return SendMessage(FHandle, WM_GETDLGCODE, 0, 0);
  return Perform(WM_GETDLGCODE);
}

void TWinControl::SetImeMode(TImeMode value) {
  if (value == FImeMode) return;
  FImeMode = value;
  if (Focused()) SetIme();
}

void TWinControl::SetIme() {
  if (!FHandle) return;
  // imDisable detaches any input context from the window.
  if (FImeMode == imDisable) {
    ImmAssociateContext(FHandle, nullptr);
    return;
  }
  // Any other mode has the window's own context (a disabled one gets it back).
  if (!ImmGetContext(FHandle)) ImmAssociateContextEx(FHandle, nullptr, IACE_DEFAULT);
  HIMC context = ImmGetContext(FHandle);
  // imDontCare keeps the current open status and conversion, and imClose only closes the IME.
  if (!context || FImeMode == imDontCare) return;
  if (FImeMode == imClose) {
    ImmSetOpenStatus(context, FALSE);
    return;
  }
  ImmSetOpenStatus(context, TRUE);
  DWORD conversion = 0;
  switch (FImeMode) {
    case imSAlpha: conversion = IME_CMODE_ALPHANUMERIC; break;
    case imAlpha: conversion = IME_CMODE_ALPHANUMERIC | IME_CMODE_FULLSHAPE; break;
    case imHira: conversion = IME_CMODE_JAPANESE | IME_CMODE_FULLSHAPE; break;
    case imSKata: conversion = IME_CMODE_JAPANESE | IME_CMODE_KATAKANA; break;
    case imKata: conversion = IME_CMODE_JAPANESE | IME_CMODE_KATAKANA | IME_CMODE_FULLSHAPE; break;
    case imChinese: conversion = IME_CMODE_CHINESE; break;
    case imSHanguel: conversion = IME_CMODE_HANGUL; break;
    case imHanguel: conversion = IME_CMODE_HANGUL | IME_CMODE_FULLSHAPE; break;
    default: return;  // imOpen: open, conversion as it was
  }
  DWORD sentence = 0;
  // The sentence mode is read and passed back unchanged, so only the conversion mode changes.
  ImmGetConversionStatus(context, nullptr, &sentence);
  ImmSetConversionStatus(context, conversion, sentence);
}

void TWinControl::WMContextMenuWin(TMessage& m) {
  // A graphic child under the point has its say first.
  if (GET_X_LPARAM(m.LParam) != -1 && GET_Y_LPARAM(m.LParam) != -1 && FHandle) {
    TPoint p{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
    ::qx::ScreenToClient(FHandle, &p);
    if (TControl* c = ControlAtPos(p, false)) {
      m.Result = c->Perform(WM_CONTEXTMENU, m.WParam, m.LParam);
      if (m.Result != 0) return;
    }
  }
  // Nothing answered, so the message goes to the control's normal context-menu handling.
  TControl::Dispatch(m);
}

void TWinControl::WMMouseActivate(TMessage& m) {
  TMouseButton button = mbLeft;
  // HIWORD of LParam is the mouse message that caused activation; any message other than right or
  // middle button down counts as left.
  switch (HIWORD(uintptr_t(m.LParam))) {
    case WM_RBUTTONDOWN: button = mbRight; break;
    case WM_MBUTTONDOWN: button = mbMiddle; break;
    default: break;
  }
  TPoint p;
  GetCursorPos(&p);
  p = ScreenToClient(p);
  // The hit-test code is read as signed so negative codes keep their sign.
  const int hit = int16_t(LOWORD(uintptr_t(m.LParam)));
  TObject* self = this;
  TMouseActivate answer = maDefault;
  // A graphic child under the point answers first, then the control itself.
  if (TControl* c = ControlAtPos(p, false)) {
    answer = c->MouseActivate(button, CurrentShiftState(), p.X - c->Left(), p.Y - c->Top(), hit);
    if (!IsLiveObject(self)) return;
  }
  if (answer == maDefault) answer = MouseActivate(button, CurrentShiftState(), p.X, p.Y, hit);
  if (!IsLiveObject(self)) return;
  switch (answer) {
    case maActivate: m.Result = MA_ACTIVATE; return;
    case maActivateAndEat: m.Result = MA_ACTIVATEANDEAT; return;
    case maNoActivate: m.Result = MA_NOACTIVATE; return;
    case maNoActivateAndEat: m.Result = MA_NOACTIVATEANDEAT; return;
    // maDefault, or any other answer, leaves the decision to the window's default procedure.
    default: DefaultHandler(m); return;
  }
}

// --- dispatch

void TWinControl::WndProc(TMessage& m) {
  TObject* self = this;
  switch (m.Msg) {
    case WM_SETFOCUS: {
      break;
    }
    default:
      // The wheel messages are left out here. Every other mouse message is offered to graphic
      // children first. A left click that reaches the control itself focuses it when it is a
      // focusable tab stop.
      if (m.Msg >= WM_MOUSEFIRST && m.Msg <= WM_MOUSELAST && m.Msg != WM_MOUSEWHEEL && m.Msg != WM_MOUSEHWHEEL) {
        if (IsControlMouseMsg(m)) {
          // What a graphic child left unanswered still gets the window's
          // default (a right-button release asks for the context menu).
          if (m.Result == 0 && IsLiveObject(self) && FHandle) DefaultHandler(m);
          return;
        }
        if (m.Msg == WM_LBUTTONDOWN && FTabStop && CanFocus() && !Focused()) SetFocus();
      }
      break;
  }
  TControl::WndProc(m);
}

void TWinControl::Dispatch(TMessage& m) {
  switch (m.Msg) {
    // Handled messages return here. Reflection messages without a target child and all unlisted
    // messages fall through to TControl::Dispatch.
    case WM_PAINT: WMPaint(m); return;
    case WM_ERASEBKGND: WMEraseBkgnd(m); return;
    case WM_SETFOCUS: WMSetFocus(m); return;
    case WM_KILLFOCUS: WMKillFocus(m); return;
    case WM_KEYDOWN: case WM_SYSKEYDOWN: WMKeyDown(m); return;
    case WM_KEYUP: case WM_SYSKEYUP: WMKeyUp(m); return;
    case WM_CHAR: case WM_SYSCHAR: WMChar(m); return;
    case WM_WINDOWPOSCHANGED: WMWindowPosChanged(m); return;
    case WM_MOUSELEAVE: WMMouseLeave(m); return;
    case WM_SETCURSOR: WMSetCursor(m); return;
    case WM_CONTEXTMENU: WMContextMenuWin(m); return;
    case WM_MOUSEACTIVATE: WMMouseActivate(m); return;
    case WM_COMMAND: case WM_NOTIFY: case WM_DRAWITEM: case WM_MEASUREITEM: case WM_HSCROLL: case WM_VSCROLL:
    case WM_CTLCOLORMSGBOX: case WM_CTLCOLOREDIT: case WM_CTLCOLORLISTBOX: case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG: case WM_CTLCOLORSCROLLBAR: case WM_CTLCOLORSTATIC:
      if (ReflectToChild(m)) return;
      break;
    // Text messages go straight to the window's own procedure, so the window keeps the text while
    // it exists.
    case WM_GETTEXT: case WM_GETTEXTLENGTH: case WM_SETTEXT: DefaultHandler(m); return;
    case CM_ENTER: CMEnter(m); return;
    case CM_EXIT: CMExit(m); return;
    case CM_DIALOGKEY: CMDialogKey(m); return;
    case CM_DIALOGCHAR: CMDialogChar(m); return;
    case CM_SHOWINGCHANGED: CMShowingChanged(m); return;
    case CM_VISIBLECHANGED: CMVisibleChangedWin(m); return;
    case CM_ENABLEDCHANGED: CMEnabledChangedWin(m); return;
    case CM_COLORCHANGED: CMColorChangedWin(m); return;
    case CM_FONTCHANGED: CMFontChangedWin(m); return;
    case CM_TEXTCHANGED:
      TControl::Dispatch(m);
      return;
    default: break;
  }
  TControl::Dispatch(m);
}

// --- TCustomControl

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner), FCanvas(std::make_unique<TCanvas>()) {}

TCustomControl::~TCustomControl() = default;

void TCustomControl::PaintWindow(HDC dc) {
  // Paints through the control's canvas with its font and color, calling Paint to draw.
  PaintThroughCanvas(*FCanvas, dc, FFont.get(), FColor, [this] { Paint(); });
}

}  // namespace qx
