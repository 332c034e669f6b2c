// The skin form's life, its message handling and the frame geometry.
#include "forms/uQxSkinForm.h"

#include <algorithm>

#include "controls/base/uQxSkinCtrls.h"
#include "forms/uQxFormBorder.h"
#include "forms/uQxFormSkinVar.h"
#include "forms/uQxSkinMainMenu.h"
#include "forms/uQxSkinNCButton.h"
#include "forms/uQxSkinRes.h"
#include "platform/win/GdiObjects.h"
#include "platform/win/Region.h"

namespace qx {

// WMNCLButton leaves the system setting alone for wkSystem, turns full-window dragging on for
// wkActive and off for any other choice.
const std::vector<String> kDragFullWindowsKindNames = {u"wkSystem", u"wkActive", u"wkDisable"};

namespace {

// The tag of the skin forms that dialogs make for their own windows: they never write the process-wide theme.
constexpr intptr_t kPrivateSkinFormTag = 99999;

// The window system numbers its eight edge and corner hit codes from HTLEFT to HTBOTTOMRIGHT, so
// one range test covers them all.
bool IsResizeHit(int hit) { return hit >= HTLEFT && hit <= HTBOTTOMRIGHT; }

// FormState bits.
constexpr uint32_t kStateMask = QX_FS_MINIMIZING | QX_FS_RESTORING;

}  // namespace

// --- TQxSkinFormOptions

void TQxSkinFormOptions::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TQxSkinFormOptions*>(Source);
  if (!src) {
    TPersistent::Assign(Source);
    return;
  }
  // Only the three option values are copied.
  FMinimizeToTaskbar = src->FMinimizeToTaskbar;
  FHideInTaskbar = src->FHideInTaskbar;
  FDragFullWindows = src->FDragFullWindows;
}

// --- life

TQxSkinForm::TQxSkinForm(TComponent* AOwner) : TQxHookWindowProc(AOwner) {
  // Options and menu are made before any early return, so later code and the destructor can use
  // them without checks.
  FOptions = std::make_unique<TQxSkinFormOptions>();
  FMainMenu = std::make_unique<TQxSkinMainMenu>(this);
  // FOldFramWidth keeps the configured width; FFramWidth is the width in use, 0 while maximised.
  FOldFramWidth = FFramWidth;
  if (auto* form = dynamic_cast<TCustomForm*>(AOwner)) {
    // Any form owner is registered with the helper, at design time too; the destructor removes the
    // same pair.
    TQxFormSkinHelperObj()->Add(form, this);
    FRegisteredForm = form;
  }
  if (!RunTime() || !FDestForm) {
    // An inactive skin form lets the handlers below pass most messages on untouched.
    FActive = false;
    return;
  }
  // The border icons and window state at creation are kept: the icons decide whether a title
  // double-click may maximise, and the state is read by AdjustMinMaxInfo and CMShowingChanged.
  FOldBorderIcons = FDestForm->BorderIcons();
  FOldWS = FDestForm->WindowState();
  FActive = true;
  // The hook ID is kept so the destructor can remove exactly this hook.
  FMainWindowHookId = Application->HookMainWindow([this](TMessage& m) { return MainWindowHook(m); });
  // A form whose window exists already takes the drawn frame at once.
  if (FDestForm->HandleAllocated()) RecalcFrame();
}

TQxSkinForm::~TQxSkinForm() {
  // No message reaches this object from here on.
  UnhookForm();
  // Clearing the border first stops the skin form from driving a border component during the
  // teardown.
  SetImageBorder(nullptr);
  // The title-bar menu's popups and watch go while the form is whole.
  FMainMenu.reset();
  if (FMainWindowHookId) Application->UnhookMainWindow(FMainWindowHookId);
  HWND h = FormHandle();
  if (h) {
    // Kills every timer ID from QX_TIMER_SIZEPAUSE to QX_TIMER_BORDERWATCH inclusive on the form's
    // window.
    for (UINT_PTR id = QX_TIMER_SIZEPAUSE; id <= QX_TIMER_BORDERWATCH; ++id) KillTimer(h, id);
    // The class background is reset only while it is still this brush, and before the brush is
    // deleted, so the class never points at a deleted brush.
    if (FBgDefBrush && HBRUSH(GetClassLongPtr(h, GCLP_HBRBACKGROUND)) == FBgDefBrush)
      SetClassLongPtr(h, GCLP_HBRBACKGROUND, 0);
  }
  if (FBgDefBrush) DeleteObject(FBgDefBrush);
  if (FRegisteredForm) {
    // The helper registry may already be gone at exit, so it is checked first.
    if (TQxFormSkinHelper* registry = TQxFormSkinHelperObj()) registry->Remove(FRegisteredForm, this);
  }
  ReleaseNCCtrls();
}

void TQxSkinForm::ReleaseNCCtrls() {
  // The controls stay with their form; they just no longer belong to a skin form.
  std::vector<TQxSkinNCCtrlBase*> list;
  // Swapping empties the member before the loop, so any call made during the loop sees no
  // controls.
  list.swap(FNCCtrlList);
  for (TQxSkinNCCtrlBase* c : list) {
    if (!IsLiveObject(c)) continue;
    // A control that already belongs to another skin form keeps its parent; only the hooked flag
    // is cleared.
    if (c->ParentObject() == this) c->SetParentObject(nullptr);
    c->SetHooked(false);
  }
}

void TQxSkinForm::Notification(TComponent* AComponent, TOperation Operation) {
  TQxHookWindowProc::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  // Both sides are compared as TComponent pointers, so the match works by address during
  // destruction too.
  if (AComponent == static_cast<TComponent*>(FSkinRes)) FSkinRes = nullptr;
  if (AComponent == static_cast<TComponent*>(FImageBorder)) FImageBorder = nullptr;
  // The title-bar menu drops its own references to the departing component.
  if (FMainMenu) FMainMenu->ComponentGone(AComponent);
  // A title-bar control that goes while its form is being destroyed sends no
  // detach message; forget it here.
  // Compared by address: the component may be half destroyed.
  FNCCtrlList.erase(std::remove_if(FNCCtrlList.begin(), FNCCtrlList.end(),
                                   [AComponent](TQxSkinNCCtrlBase* c) { return static_cast<TComponent*>(c) == AComponent; }),
                    FNCCtrlList.end());
}

// --- small helpers

HWND TQxSkinForm::FormHandle() const {
  // Without a live form or an allocated handle there is no window; IsWindow also rejects a handle
  // whose window is already destroyed.
  if (!FDestForm || !IsLiveObject(FDestForm) || !FDestForm->HandleAllocated()) return nullptr;
  HWND h = FDestForm->Handle();
  return IsWindow(h) ? h : nullptr;
}

bool TQxSkinForm::HasBorder() const { return FDestForm && FDestForm->BorderStyle() != bsNone; }

bool TQxSkinForm::Sizeable() const {
  return FDestForm && (FDestForm->BorderStyle() == bsSizeable || FDestForm->BorderStyle() == bsSizeToolWin);
}

bool TQxSkinForm::IsMaximized() const {
  HWND h = FormHandle();
  // Without a window, the form's WindowState property answers instead.
  return h ? IsZoomed(h) != FALSE : (FDestForm && FDestForm->WindowState() == wsMaximized);
}

bool TQxSkinForm::IsMinimized() const {
  HWND h = FormHandle();
  return h ? IsIconic(h) != FALSE : (FDestForm && FDestForm->WindowState() == wsMinimized);
}

// The configured title height scaled to the form's DPI; every title and client computation uses
// this value.
int TQxSkinForm::TitleHeightScaled() { return GetDPIScaledPixels(FDestForm, FTitleHeight); }

TPoint TQxSkinForm::WindowPoint(TPoint screen) const {
  HWND h = FormHandle();
  // Without a window the point is returned unchanged.
  if (!h) return screen;
  RECT r;
  GetWindowRect(h, &r);
  // Offsets are from the window rectangle's corner, frame included, as the hit test expects.
  return {screen.X - r.Left, screen.Y - r.Top};
}

void TQxSkinForm::RecalcFrame() {
  HWND h = FormHandle();
  if (!h) return;
  TObject* self = this;
  // SWP_FRAMECHANGED makes the system send WM_NCCALCSIZE, so CalcClientRect applies, while
  // position, size and Z order stay.
  SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  // Only the client area changed: the window kept its size, so the form does
  // not lay its children out by itself.
  if (IsLiveObject(self) && FDestForm && IsLiveObject(FDestForm)) FDestForm->Realign();
}

// --- public operations

void TQxSkinForm::BeginChange() { ++FChangeCount; }

void TQxSkinForm::EndChange() {
  if (FChangeCount <= 0) return;
  // Only closing the outermost change batch repaints, as with the settings object.
  if (--FChangeCount == 0) DoChanged();
}

// Both calls come down to one DoChanged.
void TQxSkinForm::Repaint() { DoChanged(); }
void TQxSkinForm::Invalidate() { DoChanged(); }

void TQxSkinForm::InvalidateNC() {
  // SendMessage is synchronous: the frame is redrawn through NewWndProc before this returns.
  if (HWND h = FormHandle()) SendMessage(h, QX_WM_REDRAWNC, 0, 0);
}

void TQxSkinForm::RefreshSkin() {
  if (HWND h = FormHandle()) SendMessage(h, QX_WM_REFRESHSKIN, 0, 0);
}

void TQxSkinForm::Restoring() { StartRestoring(); }

void TQxSkinForm::SetTitlerColor(TColor Value) {
  if (Value == FTitlerColor) return;
  FTitlerColor = Value;
  // The title background colour follows the title colour; an equal value leaves both as they are.
  FNCBkColor = Value;
}

void TQxSkinForm::SetFramWidth(int32_t Value) {
  // The configured width is what the setter compares with: while maximised
  // the current width is 0 and a new configured width still has to be kept.
  if (Value < 0 || Value == FOldFramWidth) return;
  // While maximised only the configured width is stored; WMWindowPosChanged or a restore puts it
  // into use.
  FOldFramWidth = Value;
  if (!IsMaximized()) FFramWidth = Value;
  // A zero width switches to the flat frame; a later non-zero width does not switch it back.
  if (Value == 0) FFlatFrame = true;
}

void TQxSkinForm::SetCustomPicture(const TQxResID& Value) {
  if (Value == FCustomPicture) return;
  FCustomPicture = Value;
  // The new picture goes to the process-wide style unless this is a private dialog skin form.
  PictureChanged();
}

void TQxSkinForm::SetSkinRes(TQxSkinRes* Value) {
  if (Value == FSkinRes) return;
  // The pointer is converted to TComponent once, for the notification call below.
  TComponent* asComponent = Value;
  // The old theme component no longer notifies this form when it is freed.
  if (FSkinRes) RemoveFreeNotification(static_cast<TComponent*>(FSkinRes));
  FSkinRes = Value;
  if (asComponent) asComponent->FreeNotification(this);
  // Even a nullptr theme reaches UseMainSkin, which then returns at once.
  UseMainSkin();
}

void TQxSkinForm::PictureChanged() {
  // Dialog skin forms with this tag never write the process-wide style.
  if (Tag() == kPrivateSkinFormTag) return;
  // gQxFormStyle gives nullptr after the exit freeing, so nothing is written then.
  if (TQxFormSkinRes* style = gQxFormStyle) style->SetCustomPicture(FCustomPicture);
}

void TQxSkinForm::ResetGQxFormStyle() {
  TQxFormSkinRes* style = gQxFormStyle;
  if (!style) return;
  // One batch, so the six setters give the style one announcement at most.
  style->BeginUpdate();
  style->SetColor(FColor);
  style->SetCustomPicture(FCustomPicture);
  // The configured width is copied, not the current one, so a maximised form does not spread a
  // zero width.
  style->SetFramWidth(FOldFramWidth);
  style->SetHitTestWidth(FHitTestWidth);
  style->SetStyle(FStyle);
  style->SetTitlerColor(FTitlerColor);
  style->EndUpdate();
}

void TQxSkinForm::ResetCurrentCache() {
  // Colour style rebuilds the colour caches; any other style rebuilds the picture caches.
  if (FStyle == ssColor) ResetBkColor();
  else ResetBkGraphic();
}

void TQxSkinForm::UseMainSkin() {
  // At design time, or without a theme component, the form keeps its own look.
  if (!FSkinRes || !RunTime()) return;
  TQxFormSkinRes* theme = FSkinRes->Form();
  if (!theme) return;
  FColor = theme->Color();
  FCustomPicture = theme->CustomPicture();
  FGradientHeight = theme->GradientHeight();
  FStyle = theme->Style();
  // Goes through the setter so the title background colour follows.
  SetTitlerColor(theme->TitlerColor());
  ResetCurrentCache();
  // Private dialog skin forms keep their look out of the process-wide style.
  if (Tag() != kPrivateSkinFormTag) ResetGQxFormStyle();
  // The title-bar items are made again with the new look.
  TMainMenu* menu = FMainMenu ? FMainMenu->MainMenu() : nullptr;
  // The menu is taken off before repainting and put back after, so its title-bar items are rebuilt
  // with the new look.
  if (menu) FMainMenu->SetMainMenu(nullptr);
  TObject* self = this;
  DoChanged();
  // DoChanged can free this form or the menu, so both are checked before the menu goes back.
  if (menu && IsLiveObject(self) && IsLiveObject(menu)) FMainMenu->SetMainMenu(menu);
}

void TQxSkinForm::SetMainMenu(TQxSkinMainMenu* Value) {
  // The settings of the given menu are copied into the form's own menu; nullptr or the own menu is
  // ignored.
  if (Value && Value != FMainMenu.get()) FMainMenu->Assign(Value);
}

// --- geometry

TRect TQxSkinForm::CalcClientRect(TRect R) {
  // Example: window {0, 0, 400, 300}, frame 4, scaled title 27 give the client area {4, 27, 396,
  // 296}.
  R.Left += FFramWidth;
  R.Top += TitleHeightScaled();
  R.Right -= FFramWidth;
  R.Bottom -= FFramWidth;
  // In a window smaller than frame and title the client area collapses to zero size instead of
  // inverting.
  if (R.Right < R.Left) R.Right = R.Left;
  if (R.Bottom < R.Top) R.Bottom = R.Top;
  return R;
}

int TQxSkinForm::HitTestAt(TPoint P) {
  // Without a window the form's own size stands in for the window rectangle.
  int W = FDestForm ? FDestForm->Width() : 0;
  int H = FDestForm ? FDestForm->Height() : 0;
  if (HWND h = FormHandle()) {
    RECT r;
    GetWindowRect(h, &r);
    W = r.Right - r.Left;
    H = r.Bottom - r.Top;
  }
  const int t = FHitTestWidth;
  const int T = TitleHeightScaled();
  const int F = FFramWidth;
  int answer = HTNOWHERE;
  struct TZone {
    TRect R;
    int Hit;
  };
  // Corners come before edges, so a point in both gets the corner answer; every band is t pixels
  // thick.
  const TZone zones[] = {
      {{0, 0, t, t}, HTTOPLEFT},         {{t, 0, W - t, t}, HTTOP},
      {{W - t, 0, W, t}, HTTOPRIGHT},    {{W - t, t, W, H - t}, HTRIGHT},
      {{W - t, H - t, W, H}, HTBOTTOMRIGHT}, {{t, H - t, W - t, H}, HTBOTTOM},
      {{0, H - t, t, H}, HTBOTTOMLEFT},  {{0, t, t, H - t}, HTLEFT},
  };
  bool found = false;
  // Only a sizeable window that is not maximised gets resize answers.
  if (Sizeable() && !IsMaximized()) {
    for (const TZone& z : zones) {
      if (z.R.Contains(P)) {
        answer = z.Hit;
        found = true;
        break;
      }
    }
  }
  if (!found) {
    // Example: W 400, H 300, t 5, title 27, frame 2: (200, 10) is in no band and lies in the
    // title, so HTCAPTION; on a fixed-border form (1, 150) lies in neither area and stays
    // HTNOWHERE.
    if (TRect{0, 0, W, T}.Contains(P)) answer = HTCAPTION;
    else if (TRect{F, T, W - F, H - F}.Contains(P)) answer = HTCLIENT;
  }
  // Remembered so a press that starts a resize is not also handed to a title-bar control in
  // WMNCLButton.
  FIgnoreNCHit = IsResizeHit(answer);
  return answer;
}

void TQxSkinForm::AdjustMinMaxInfo(MINMAXINFO& Info) {
  if (!FDestForm) return;
  HWND h = FormHandle();
  TMonitor* monitor = h ? Screen->MonitorFromWindow(h) : Screen->PrimaryMonitor();
  if (!monitor) return;
  const TRect A = monitor->WorkareaRect();
  const bool primary = monitor->Primary();
  // Moving between a primary and a secondary monitor makes the next message take the system's
  // values again.
  if (primary != FFormOldMonitorIsPrimary) {
    FFormOldMonitorIsPrimary = primary;
    FFixedMinMaxInfo = false;
  }
  if (!FFixedMinMaxInfo) {
    // Only the first message after a reset records the system's own maximum position and size.
    FFixedMinMaxInfo = true;
    FOldPtMaxPosition = {Info.ptMaxPosition.X, Info.ptMaxPosition.Y};
    FOldPtMaxSize = {Info.ptMaxSize.X, Info.ptMaxSize.Y};
    FMinMainInfoOffset_x = -Info.ptMaxPosition.X;
    FMinMainInfoOffset_y = -Info.ptMaxPosition.Y;
  }
  // The maximised window covers its monitor's work area. The window system
  // takes the maximum position in screen coordinates on every monitor, so it
  // is the work area's corner on secondary monitors too.
  Info.ptMaxPosition = {A.Left, A.Top};
  // While FOldWS is still wsMaximized the height is one pixel short of the work area;
  // CMShowingChanged sets FOldWS to wsNormal after the first maximised show.
  if (FOldWS == wsMaximized) Info.ptMaxSize = {A.Width(), A.Height() - 1};
  else Info.ptMaxSize = {A.Width(), A.Height()};
  TSizeConstraints* c = FDestForm->Constraints();
  // A zero constraint means none: the minimum height is then the title plus 30 for a flat frame or
  // plus 6, e.g. 57 or 33 for a title of 27, and the minimum width 120.
  const int minH = c->MinHeight() ? c->MinHeight() : TitleHeightScaled() + (FFlatFrame ? 30 : 6);
  const int minW = c->MinWidth() ? c->MinWidth() : 120;
  Info.ptMinTrackSize = {minW, minH};
  // Only non-zero maximum constraints replace the system's tracking limits.
  if (c->MaxWidth()) Info.ptMaxTrackSize.X = c->MaxWidth();
  if (c->MaxHeight()) Info.ptMaxTrackSize.Y = c->MaxHeight();
}

void TQxSkinForm::CreateNewRegion() {
  // FRgnChanging stops re-entry, since setting a region with redraw can send WM_NCPAINT back here.
  if (!RunTime() || FRgnChanging || !FDestForm) return;
  HWND h = FormHandle();
  if (!h) return;
  FRgnChanging = true;
  FDestForm->DisableAlign();
  try {
    // The region is rebuilt only after WM_SIZE has marked it; otherwise the call just returns.
    if (FRgnChanged) {
      FRgnChanged = false;
      RECT wr;
      GetWindowRect(h, &wr);
      const int W = wr.Right - wr.Left, H = wr.Bottom - wr.Top;
      HRGN rgn;
      if (!FRoundWindow || IsMaximized()) {
        // Right and bottom edges of a region are excluded, so W + 1 and H + 1 keep the last column
        // and row inside.
        rgn = CreateRectRgn(0, 0, W + 1, H + 1);
      } else if (FFramWidth > 1 || FFlatFrame) {
        rgn = CreateRoundRectRgn(0, 0, W + 1, H + 1, 4, 4);
      } else {
        // With a thin, non-flat frame the top corners stay round while the bottom 10 rows are
        // joined as a rectangle, which squares the bottom corners.
        rgn = CreateRoundRectRgn(0, 0, W + 1, H + 1, 4, 4);
        HRGN bottom = CreateRectRgn(0, H - 10, W + 1, H + 1);
        CombineRgn(rgn, rgn, bottom, RGN_OR);
        DeleteObject(bottom);
      }
      // On success the system owns the region; only a refused region is deleted here.
      if (!SetWindowRgn(h, rgn, TRUE)) DeleteObject(rgn);
      const LONG style = GetWindowLong(h, GWL_STYLE);
      // The system border styles go, since the frame is drawn by this class.
      if (style & (WS_BORDER | WS_DLGFRAME)) SetWindowLong(h, GWL_STYLE, style & ~LONG(WS_BORDER | WS_DLGFRAME));
      HBRUSH brush = CreateSolidBrush(ColorRefOf(FStyle == ssColor ? FClientBkColor : WinColor(FPictureBgColor)));
      if (FBgDefBrush) DeleteObject(FBgDefBrush);
      // The brush is kept so the destructor can take it back from the class and delete it.
      FBgDefBrush = brush;
      SetClassLongPtr(h, GCLP_HBRBACKGROUND, uintptr_t(brush));
      const uintptr_t cls = GetClassLongPtr(h, GCL_STYLE);
      // Without these class styles a resize does not repaint the whole window.
      if (cls & (CS_HREDRAW | CS_VREDRAW)) SetClassLongPtr(h, GCL_STYLE, cls & ~uintptr_t(CS_HREDRAW | CS_VREDRAW));
    }
  } catch (...) {
    // On failure alignment and the guard are restored before rethrowing, so later calls are not
    // blocked.
    FDestForm->EnableAlign();
    FRgnChanging = false;
    throw;
  }
  FDestForm->EnableAlign();
  FRgnChanging = false;
}

// --- minimise, restore and the alpha that hides the form meanwhile

void TQxSkinForm::SaveAlpha() {
  // Only the first hide saves: a second minimise, or one during the first
  // show, would otherwise save the hidden state (on, 0) over the real one.
  if (FAlphaSaved || !FDestForm) return;
  FOldAlphaBlend.Enabled = FDestForm->AlphaBlend();
  FOldAlphaBlend.Value = FDestForm->AlphaBlendValue();
  FAlphaSaved = true;
}

void TQxSkinForm::RestoreAlpha() {
  if (!FAlphaSaved || !FDestForm) return;
  // The flag is cleared before restoring, so the next hide saves again.
  FAlphaSaved = false;
  SetFormAlpha(FOldAlphaBlend.Enabled, FOldAlphaBlend.Value);
}

void TQxSkinForm::SetFormAlpha(bool enabled, uint8_t value) {
  // The form rebuilds its window style when its alpha switch changes; the
  // minimised or maximised state of the window must survive that.
  HWND h = FormHandle();
  // Only the minimise and maximise bits of the style are remembered.
  const LONG state = h ? GetWindowLong(h, GWL_STYLE) & LONG(WS_MINIMIZE | WS_MAXIMIZE) : 0;
  FDestForm->SetAlphaBlendValue(value);
  FDestForm->SetAlphaBlend(enabled);
  if (h && IsWindow(h)) {
    const LONG now = GetWindowLong(h, GWL_STYLE);
    // The bits are written back only when the alpha switch changed them.
    if ((now & LONG(WS_MINIMIZE | WS_MAXIMIZE)) != state)
      SetWindowLong(h, GWL_STYLE, (now & ~LONG(WS_MINIMIZE | WS_MAXIMIZE)) | state);
  }
}

void TQxSkinForm::StartMinimizing() {
  TObject* self = this;
  // Pending messages run first and may free this object, hence the check after.
  Application->ProcessMessages();
  if (!IsLiveObject(self) || !FDestForm) return;
  // The minimising bit replaces both state bits.
  FFormState = (FFormState & ~kStateMask) | QX_FS_MINIMIZING;
  if (FBlockUIFlash) {
    SaveAlpha();
    // With FBlockUIFlash the form is made fully transparent while it minimises.
    SetFormAlpha(true, 0);
  }
  if (FImageBorder) FImageBorder->Minimizing();
}

void TQxSkinForm::StartRestoring() {
  // The restoring bit stays until StartMinimizing clears it, so only the first restore after a
  // minimise does the work.
  if (FFormState & QX_FS_RESTORING) return;
  TObject* self = this;
  Application->ProcessMessages();
  if (!IsLiveObject(self) || !FDestForm) return;
  FFormState = (FFormState & ~QX_FS_MINIMIZING) | QX_FS_RESTORING;
  if (FBlockUIFlash) RestoreAlpha();
  if (FDestForm->CanFocus())
    if (HWND h = FormHandle()) ::qx::SetFocus(h);
  if (IsLiveObject(self) && FImageBorder) FImageBorder->Restoring();
}

// --- the message handler

void TQxSkinForm::NewWndProc(TMessage& m) {
  if (!FDestForm) {
    // Without a form every message goes on untouched.
    PassOn(m);
    return;
  }
  switch (m.Msg) {
    case WM_SIZE: WMSize(m); return;
    case WM_PAINT: WMPaint(m); return;
    case WM_ERASEBKGND:
      // Answering 1 tells the system the background is handled, whether or not anything is drawn.
      m.Result = 1;
      if (FEraseBackGround) DrawERASEBKGND(HDC(m.WParam));
      return;
    case WM_SETCURSOR: WMSetCursor(m); return;
    case WM_GETMINMAXINFO:
      // The limits are adjusted before the base handler runs, so it can still apply its own; 0
      // tells the system the message was handled.
      if (FActive && HasBorder() && m.LParam) AdjustMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(m.LParam));
      PassOn(m);
      m.Result = 0;
      return;
    case WM_WINDOWPOSCHANGING: WMWindowPosChanging(m); return;
    case WM_WINDOWPOSCHANGED: WMWindowPosChanged(m); return;
    case WM_NCCALCSIZE:
      if (!FActive || !HasBorder() || !m.LParam) break;
      // With a non-zero WParam, rgrc[0] holds the proposed window rectangle and is replaced by the
      // client rectangle; otherwise LParam is one rectangle.
      if (m.WParam) {
        auto* p = reinterpret_cast<NCCALCSIZE_PARAMS*>(m.LParam);
        p->rgrc[0] = CalcClientRect(p->rgrc[0]);
      } else {
        auto* r = reinterpret_cast<RECT*>(m.LParam);
        *r = CalcClientRect(*r);
      }
      m.Result = 0;
      return;
    case WM_NCHITTEST:
      if (!FActive || !HasBorder()) break;
      // The message's screen point becomes window-relative before the hit test.
      m.Result = HitTestAt(WindowPoint({GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)}));
      return;
    case WM_NCPAINT:
      if (!FActive) break;
      // The region is rebuilt before the frame is drawn; answering without passing on keeps the
      // system frame from being painted.
      CreateNewRegion();
      DrawNCRect();
      m.Result = 1;
      return;
    case WM_NCACTIVATE:
      if (!FActive) break;
      // Answering 1 without passing on lets the activation change while the system draws no active
      // or inactive frame.
      m.Result = 1;
      return;
    case WM_NCMOUSEMOVE: {
      PassOn(m);
      const TPoint p{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
      // A copy is walked and each entry checked against the live list, since a control's handler
      // can attach, detach or free things.
      const std::vector<TQxSkinNCCtrlBase*> list = FNCCtrlList;
      TObject* self = this;
      for (TQxSkinNCCtrlBase* c : list) {
        // NCMouseMove can free the skin form; the loop stops then.
        if (!IsLiveObject(self)) return;
        if (std::find(FNCCtrlList.begin(), FNCCtrlList.end(), c) == FNCCtrlList.end()) continue;
        if (c->FForm != FDestForm) continue;  // shown on a layered border's window, which feeds it
        c->NCMouseMove(p);
      }
      return;
    }
    case WM_NCLBUTTONDOWN: WMNCLButton(m, true); return;
    case WM_NCLBUTTONUP: WMNCLButton(m, false); return;
    case WM_NCLBUTTONDBLCLK: WMNCLButtonDblClk(m); return;
    case WM_SYSCOMMAND: WMSysCommand(m); return;
    case WM_TIMER: WMTimer(m); return;
    case CM_DIALOGKEY:
    case CM_DIALOGCHAR: CMDialogKey(m); return;
    case CM_SHOWINGCHANGED: CMShowingChanged(m); return;
    case CM_VISIBLECHANGED:
      PassOn(m);
      if (FImageBorder) {
        if (FDestForm->Visible()) FImageBorder->Restoring();
        else FImageBorder->Minimizing();
      }
      return;
    case QX_WM_REDRAWNC:
      // A minimised or inactive form is not redrawn.
      if (!IsMinimized() && FActive) {
        CreateNewRegion();
        DrawNCRect();
        BorderRedrawNC();
      }
      return;
    case QX_WM_REFRESHSKIN:
      // The caches are rebuilt before the repaint, so it uses the current settings.
      ResetCurrentCache();
      DoChanged();
      return;
    case QX_WM_THEMECHANGED: UseMainSkin(); return;
    case QX_WM_ATTACHNCCTRL: AttachNCCtrl(m); return;
    case QX_WM_DETACHNCCTRL: DetachNCCtrl(m); return;
    case QX_WM_MENUCLOSED: MenuClosed(); return;
    default: break;
  }
  PassOn(m);
}

void TQxSkinForm::WMSize(TMessage& m) {
  PassOn(m);
  // The region is rebuilt on the next non-client paint.
  FRgnChanged = true;
  if (RunTime())
    if (HWND h = FormHandle()) SetTimer(h, QX_TIMER_SIZEPAUSE, 50, nullptr);
  if (FImageBorder) FImageBorder->SetBoundsWithForm();
  // Stretched and nine-grid pictures depend on the size, so they are repainted; tiled or plain
  // ones are not.
  if (FStyle == ssPicture && (FFillStyle == mfsStretch || FFillStyle == mfs9Block)) DoChanged();
}

void TQxSkinForm::WMPaint(TMessage& m) {
  // The skin background first, then the form's own painting (OnPaint) and
  // its graphic children into the same device context.
  if (m.WParam) {
    // With a device context in WParam there is no BeginPaint; the skin and the form paint into
    // that context.
    DrawClient(HDC(m.WParam));
    PassOn(m);
    m.Result = 1;
    return;
  }
  HWND h = FormHandle();
  if (!h) {
    PassOn(m);
    return;
  }
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  // If BeginPaint fails, the message is dropped unanswered.
  if (!dc) return;
  try {
    DrawClient(dc);
    // The form gets WM_PAINT with the device context, so it paints into it instead of calling
    // BeginPaint again.
    TMessage inner{WM_PAINT, WPARAM(dc), 0, 0};
    PassOn(inner);
  } catch (...) {
    // EndPaint also runs when painting throws, so the update region is always validated.
    EndPaint(h, &ps);
    throw;
  }
  EndPaint(h, &ps);
  m.Result = 1;
}

void TQxSkinForm::WMSetCursor(TMessage& m) {
  // When QxNCButtonCursorRaised reports true for this window, answering 1 keeps the default
  // handler from setting the cursor.
  if (HWND(m.WParam) == FormHandle() && QxNCButtonCursorRaised()) {
    m.Result = 1;
    return;
  }
  PassOn(m);
}

void TQxSkinForm::WMNCLButton(TMessage& m, bool down) {
  // Full-window dragging as the options ask, for the move or size the press starts.
  bool restoreDrag = false;
  BOOL oldDrag = FALSE;
  if (down && FOptions->DragFullWindows() != wkSystem &&
      (m.WParam == HTCAPTION || (m.WParam >= HTLEFT && m.WParam <= HTBOTTOMRIGHT))) {
    // The system-wide setting is changed only for this press and restored at the end, and only
    // when it could be read and written.
    if (SystemParametersInfo(SPI_GETDRAGFULLWINDOWS, 0, &oldDrag, 0)) {
      restoreDrag = SystemParametersInfo(SPI_SETDRAGFULLWINDOWS, FOptions->DragFullWindows() == wkActive ? 1 : 0,
                                         nullptr, 0) != FALSE;
    }
  }
  TObject* self = this;
  bool consumed = false;
  // A press that starts a resize, as the last hit test found, never goes to a title-bar control.
  if (FActive && !FIgnoreNCHit) {
    const std::vector<TQxSkinNCCtrlBase*> list = FNCCtrlList;
    for (TQxSkinNCCtrlBase* c : list) {
      if (!IsLiveObject(c) || std::find(FNCCtrlList.begin(), FNCCtrlList.end(), c) == FNCCtrlList.end()) continue;
      // Only a visible control under the cursor, on this form's own title bar and taking title
      // clicks, receives the press.
      if (!c->Visible() || !c->CursorEnter() || !c->TakesTitleClicks() || c->FForm != FDestForm) continue;
      // The form is taken before the click because the control's handler may free the skin form.
      TCustomForm* form = FDestForm;
      if (down) c->LMouseDown();
      else c->LMouseUp();
      if (IsLiveObject(form)) form->SetActiveControl(nullptr);
      consumed = true;
      break;
    }
  }
  // A press that a control took is not passed on, so it cannot start a system move.
  if (!consumed && IsLiveObject(self)) PassOn(m);
  // After the press is passed on, any move loop has ended, so the border follows the form's new
  // place.
  if (down && IsLiveObject(self)) BorderMoveWithForm();
  if (restoreDrag) SystemParametersInfo(SPI_SETDRAGFULLWINDOWS, UINT(oldDrag), nullptr, 0);
}

void TQxSkinForm::WMNCLButtonDblClk(TMessage& m) {
  for (TQxSkinNCCtrlBase* c : FNCCtrlList) {
    // A double-click over any visible control that is not a title decoration does nothing.
    if (IsLiveObject(c) && !c->IsTitleDecoration() && c->Visible() && c->CursorEnter()) return;
  }
  // Only a form that had the maximise icon at creation toggles on a title double-click.
  if (!FOldBorderIcons.Contains(biMaximize)) return;
  if (FDestForm->BorderStyle() != bsSingle && FDestForm->BorderStyle() != bsSizeable) return;
  HWND h = FormHandle();
  if (!h) return;
  const TPoint p = WindowPoint({GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)});
  // Only the title band counts, measured from the window's corner.
  if (!TRect{0, 0, FDestForm->Width(), TitleHeightScaled()}.Contains(p)) return;
  const bool maximized = (GetWindowLong(h, GWL_STYLE) & WS_MAXIMIZE) != 0;
  SendMessage(h, WM_SYSCOMMAND, maximized ? SC_RESTORE : SC_MAXIMIZE, 0);
}

void TQxSkinForm::WMSysCommand(TMessage& m) {
  TObject* self = this;
  // The low four bits of the command belong to the system, so they are masked off before
  // comparing.
  switch (m.WParam & 0xFFF0) {
    case SC_MINIMIZE:
      PassOn(m);
      if (IsLiveObject(self)) StartMinimizing();
      return;
    case SC_MAXIMIZE:
      // The frame width is cleared before the maximise runs, so the maximised client area is
      // computed without a frame.
      FFramWidth = 0;
      PassOn(m);
      if (IsLiveObject(self) && FImageBorder) FImageBorder->ReAlign();
      return;
    case SC_RESTORE:
      PassOn(m);
      if (!IsLiveObject(self)) return;
      // The configured width returns unless it is zero or the window is still minimised.
      if (FOldFramWidth != 0 && !IsMinimized()) FFramWidth = FOldFramWidth;
      StartRestoring();
      if (!IsLiveObject(self) || !FImageBorder) return;
      FImageBorder->ReAlign();
      BorderMoveWithForm();
      return;
    default: PassOn(m); return;
  }
}

void TQxSkinForm::WMTimer(TMessage& m) {
  HWND h = FormHandle();
  switch (m.WParam) {
    case QX_TIMER_SIZEPAUSE:
      // Killed first, so each pause in sizing gives one repaint.
      KillTimer(h, QX_TIMER_SIZEPAUSE);
      // WParam 1 asks for the whole non-client area, which goes through CreateNewRegion and
      // DrawNCRect.
      SendMessage(h, WM_NCPAINT, 1, 0);
      return;
    case QX_TIMER_SHOWN:
      KillTimer(h, QX_TIMER_SHOWN);
      if (FImageBorder) {
        // Thirty milliseconds after the first visible show the border appears with the title-bar
        // controls.
        FImageBorder->CheckFormAlpha(false);
        FImageBorder->ShowWithForm(&FNCCtrlList);
      }
      // The form made transparent on its first show becomes visible again.
      if (FFixedStartFlash) RestoreAlpha();
      if (IsMaximized()) FDestForm->SetHeight(FDestForm->Height() + 1);
      return;
    case QX_TIMER_BORDERWATCH:
      // Runs for the form's life: a minimise that came past the skin form still hides the border.
      if (FImageBorder && IsMinimized()) FImageBorder->Minimizing();
      return;
    case QX_TIMER_MENUNEXT:
      // The title-bar menu hand-over: the item marked next opens its menu.
      KillTimer(h, m.WParam);
      // The timer is one-shot; OpenNext opens the menu of the item marked next.
      if (FMainMenu) FMainMenu->OpenNext();
      return;
    default: PassOn(m); return;
  }
}

void TQxSkinForm::WMWindowPosChanging(TMessage& m) {
  const auto* pos = reinterpret_cast<const WINDOWPOS*>(m.LParam);
  if (pos) {
    const UINT F = pos->flags;
    const bool mainForm = Application->MainForm() == FDestForm;
    // Certain flag combinations, the second only for the main form, start the minimise of a
    // visible form; every other change goes to the border.
    if ((F & 0x170) == 0x170 || ((F & 0x97) == 0x97 && mainForm)) {
      if (FDestForm->Visible()) StartMinimizing();
    } else {
      BorderWindowPosChanging(F);
    }
  }
  PassOn(m);
}

void TQxSkinForm::WMWindowPosChanged(TMessage& m) {
  const int before = FFramWidth;
  // The width in use follows the state: 0 when maximised, the configured width when normal,
  // unchanged when minimised.
  if (IsMaximized()) FFramWidth = 0;
  else if (!IsMinimized()) FFramWidth = FOldFramWidth;
  TObject* self = this;
  PassOn(m);
  if (!IsLiveObject(self)) return;
  // The client area was computed with the old width (a restore changes the
  // width only now): have it computed again.
  if (FFramWidth != before && FActive && HasBorder()) RecalcFrame();
  // The border follows the form's new position after the base handler ran.
  if (IsLiveObject(self)) BorderWindowPosChanged();
}

void TQxSkinForm::CMShowingChanged(TMessage& m) {
  HWND h = FormHandle();
  // A form that hides, or has no window, passes the message on and then hides its border.
  if (!FDestForm->Showing() || !h) {
    TObject* self = this;
    PassOn(m);
    if (IsLiveObject(self) && FImageBorder) FImageBorder->Hide();
    return;
  }
  TCustomForm* mainForm = Application->MainForm();
  LONG ex = GetWindowLong(h, GWL_EXSTYLE);
  // A form other than the main form gets its own taskbar button and no owner window.
  if (FOptions->MinimizeToTaskbar() && mainForm && mainForm != FDestForm) {
    SetWindowLong(h, GWL_EXSTYLE, ex | LONG(WS_EX_APPWINDOW));
    SetWindowLongPtr(h, GWLP_HWNDPARENT, 0);
  }
  // The extended style is read again because the step above may have changed it.
  ex = GetWindowLong(h, GWL_EXSTYLE);
  // A tool window without the app-window flag has no taskbar button.
  if (FOptions->HideInTaskbar() && mainForm)
    SetWindowLong(h, GWL_EXSTYLE, (ex & ~LONG(WS_EX_APPWINDOW)) | LONG(WS_EX_TOOLWINDOW));
  const LONG style = GetWindowLong(h, GWL_STYLE);
  if (style & WS_SYSMENU) SetWindowLong(h, GWL_STYLE, style & ~LONG(WS_SYSMENU));
  // Without a theme component the caches are rebuilt from the form's own settings.
  if (!FSkinRes) ResetCurrentCache();
  if (FImageBorder) {
    FImageBorder->InitFrame(FDestForm);
    FImageBorder->Show();
  }
  // Only the first show hides the form with alpha 0; the QX_TIMER_SHOWN tick restores the alpha.
  if (!FFixedStartFlash) {
    FFixedStartFlash = true;
    SaveAlpha();
    SetFormAlpha(true, 0);
    // The border watch runs every 500 ms for the form's life.
    if (FImageBorder) SetTimer(h, QX_TIMER_BORDERWATCH, 500, nullptr);
  }
  // The frame the window was made with is the system's; take the drawn one.
  if (FActive && HasBorder()) RecalcFrame();
  TObject* self = this;
  PassOn(m);
  // The handle is read again because the base handler may have recreated the window.
  if (!IsLiveObject(self) || !(h = FormHandle())) return;
  if (IsWindowVisible(h)) {
    SetTimer(h, QX_TIMER_SHOWN, 30, nullptr);
    // After the first maximised show, FOldWS becomes wsNormal so AdjustMinMaxInfo uses the full
    // work-area height from then on.
    if (FOldWS == wsMaximized && IsMaximized()) {
      FOldWS = wsNormal;
      FFramWidth = 0;
    }
  }
}

void TQxSkinForm::CMDialogKey(TMessage& m) {
  if (m.WParam == 18) {
    m.Result = 1;
    return;
  }
  // A title-bar menu item's accelerator opens its menu.
  if (FMainMenu && FMainMenu->MainMenu() && FMainMenu->OpenAccelerator(char16_t(m.WParam))) {
    m.Result = 1;
    return;
  }
  PassOn(m);
}

void TQxSkinForm::MenuClosed() {
  // A popup menu closed: the title-bar item whose menu it was lets go, and a
  // neighbour the pointer or a key moved to opens shortly.
  if (!FMainMenu || !FMainMenu->MenuClosed()) return;
  // The 20 ms delay lets the closing popup finish before the next item opens its menu from
  // WMTimer.
  if (HWND h = FormHandle()) SetTimer(h, QX_TIMER_MENUNEXT, 20, nullptr);
}

void TQxSkinForm::AttachNCCtrl(TMessage& m) {
  // The message carries an object pointer: take it only when it is a live
  // title-bar control of this form that is not in the list yet.
  auto* obj = reinterpret_cast<TObject*>(m.WParam);
  // The pointer is checked for liveness before the cast because it may refer to a freed object.
  if (!obj || !IsLiveObject(obj)) return;
  auto* c = dynamic_cast<TQxSkinNCCtrlBase*>(obj);
  if (!c || c->FForm != FDestForm || c->IsDestroying()) return;
  // A control already in the list is not added twice.
  if (std::find(FNCCtrlList.begin(), FNCCtrlList.end(), c) != FNCCtrlList.end()) return;
  FNCCtrlList.push_back(c);
  c->SetParentObject(this);
  c->SetHooked(true);
  // The frame is redrawn at once so the new control shows, unless the form is minimised or
  // inactive.
  if (FActive && !IsMinimized()) {
    CreateNewRegion();
    DrawNCRect();
    BorderRedrawNC();
  }
}

void TQxSkinForm::DetachNCCtrl(TMessage& m) {
  // Compared by address only: the control may be half destroyed already.
  auto* obj = reinterpret_cast<TObject*>(m.WParam);
  // The search runs from the end, comparing addresses only.
  auto it = std::find_if(FNCCtrlList.rbegin(), FNCCtrlList.rend(),
                         [obj](TQxSkinNCCtrlBase* c) { return static_cast<TObject*>(c) == obj; });
  if (it == FNCCtrlList.rend()) {
    // A control that is not listed here is no business of this skin form.
    return;
  }
  TQxSkinNCCtrlBase* c = *it;
  // std::next(it).base() turns the reverse iterator into a forward one to the same element.
  FNCCtrlList.erase(std::next(it).base());
  // The control is deleted only when it is still live and not already in its destructor, so it is
  // never deleted twice.
  if (m.LParam == QX_NCCTRL_DESTROY && IsLiveObject(obj) && !c->IsDestroying()) {
    c->SetParentObject(nullptr);
    c->SetHooked(false);
    delete c;
  }
  // No frame is redrawn while the skin form itself is being destroyed.
  if (FActive && !IsMinimized() && !IsDestroying()) {
    CreateNewRegion();
    DrawNCRect();
  }
}

bool TQxSkinForm::MainWindowHook(TMessage& m) {
  // Returning false leaves the message to the application's normal handling.
  if (!FDestForm || !IsLiveObject(FDestForm)) return false;
  if (m.Msg == WM_WINDOWPOSCHANGING) {
    const auto* pos = reinterpret_cast<const WINDOWPOS*>(m.LParam);
    // A position change with exactly these flags starts the restore; the message still goes on.
    if (pos && pos->flags == 0x13) StartRestoring();
    return false;
  }
  // Only matters when the application window, not the main form, carries the taskbar button.
  if (m.Msg != WM_SYSCOMMAND || !FActive || Application->MainFormOnTaskbar()) return false;
  TCustomForm* mainForm = Application->MainForm();
  switch (m.WParam & 0xFFF0) {
    case SC_MINIMIZE:
      // An application already minimised does nothing more.
      if (IsIconic(Application->Handle())) return false;
      if (mainForm && mainForm->Visible()) {
        Application->Minimize();
        StartMinimizing();
      }
      return false;
    case SC_RESTORE:
      if (!mainForm) return false;
      Application->Restore();
      StartRestoring();
      if (FImageBorder && IsLiveObject(FDestForm)) {
        FImageBorder->ReAlign();
        BorderMoveWithForm();
      }
      // Returning true marks the restore as handled, so no default handling follows.
      return true;
    default: return false;
  }
}

}  // namespace qx
