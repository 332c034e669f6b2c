// TCustomForm: window styles, showing and placing, the close protocol, the
// modal loop, focus bookkeeping and dialog keys.
#include "platform/vcl/Forms.h"

#include "platform/vcl/Menus.h"

namespace qx {

// The new form registers with Screen, which lists it until the destructor removes it. It starts
// hidden, sizeable and 320 by 240.
TCustomForm::TCustomForm(TComponent* AOwner) : TScrollingWinControl(AOwner), FCanvas(std::make_unique<TCanvas>()) {
  FBorderStyle = bsSizeable;
  FVisible = false;
  FParentFont = false;
  FParentColor = false;
  FParentShowHint = false;
  FColor = clBtnFace;
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  FLeft = 0;
  FTop = 0;
  FWidth = 320;
  FHeight = 240;
  Screen->AddForm(this);
}

TCustomForm::~TCustomForm() {
  // OnDestroy runs before anything is torn down. Its std::exception is reported through
  // HandleException rather than thrown from the destructor.
  if (OnDestroy) {
    try {
      OnDestroy(this);
    } catch (const std::exception& e) {
      Application->HandleException(e);
    }
  }
  // A ShowModal still running holds the same shared state. It sees Alive false and returns Result,
  // which is FModalResult, or mrCancel when neither was set.
  FModalState->Alive = false;
  if (FModalState->Result == mrNone) FModalState->Result = FModalResult ? FModalResult : mrCancel;
  Destroying();
  DestroyComponents();
  FActiveControl = nullptr;
  FFocusedControl = nullptr;
  Screen->RemoveForm(this);
  if (Application->FMainForm == this) Application->FMainForm = nullptr;
}

// --- styles

void TCustomForm::CreateParams(TCreateParams& p) {
  TWinControl::CreateParams(p);
  // A form with a parent control (or window) is a child window inside it, as
  // in the classic streaming of a form read as a child; otherwise it is a
  // top-level window.
  const bool child = IsChildForm();
  // The style and extended style are rebuilt from scratch rather than added to the values the base
  // class set.
  p.Style = WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  p.ExStyle = 0;
  if (child) {
    p.Style |= WS_CHILD;
    if (FVisible) p.Style |= WS_VISIBLE;
  } else {
    p.WndParent = nullptr;
  }
  switch (FBorderStyle) {
    case bsNone: p.Style |= WS_POPUP; break;
    case bsSingle: p.Style |= WS_CAPTION; break;
    case bsSizeable: p.Style |= WS_CAPTION | WS_THICKFRAME; break;
    case bsDialog:
      p.Style |= WS_POPUP | WS_CAPTION;
      p.ExStyle |= WS_EX_DLGMODALFRAME;
      break;
    case bsToolWindow:
      p.Style |= WS_CAPTION;
      p.ExStyle |= WS_EX_TOOLWINDOW;
      break;
    case bsSizeToolWin:
      p.Style |= WS_CAPTION | WS_THICKFRAME;
      p.ExStyle |= WS_EX_TOOLWINDOW;
      break;
  }
  // The system menu needs a border and biSystemMenu. The minimise and maximise boxes are added
  // only for bsSingle and bsSizeable, so a bsDialog form with all icons gets WS_SYSMENU alone.
  if (FBorderStyle != bsNone && FBorderIcons.Contains(biSystemMenu)) {
    p.Style |= WS_SYSMENU;
    if (FBorderStyle == bsSingle || FBorderStyle == bsSizeable) {
      if (FBorderIcons.Contains(biMinimize)) p.Style |= WS_MINIMIZEBOX;
      if (FBorderIcons.Contains(biMaximize)) p.Style |= WS_MAXIMIZEBOX;
    }
  }
  if (!FEnabled) p.Style |= WS_DISABLED;
  if (child) {
    // Stay-on-top, layering and popup frames belong to top-level windows.
    p.Style &= ~DWORD(WS_POPUP);
    return;
  }
  if (FFormStyle == fsStayOnTop) p.ExStyle |= WS_EX_TOPMOST;
  if (FAlphaBlend) p.ExStyle |= WS_EX_LAYERED;
}

bool TCustomForm::IsChildForm() const { return FParent || FParentWindow; }

void TCustomForm::CreateWnd() {
  TScrollingWinControl::CreateWnd();
  // The layered alpha needs an existing window, so it is applied once the handle is made.
  if (FAlphaBlend && !IsChildForm()) SetLayeredWindowAttributes(FHandle, 0, FAlphaBlendValue, LWA_ALPHA);
  UpdateFormMenuBar(this);
}

// Applies a changed style to the live window without recreating it.
void TCustomForm::UpdateWindowStyle() {
  if (!FHandle) return;
  TCreateParams p;
  CreateParams(p);
  // What the window system keeps on the window (shown, minimised or maximised,
  // its scroll bars, disabled by a modal loop) survives a style change.
  const DWORD kept = WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE | WS_VSCROLL | WS_HSCROLL | WS_DISABLED;
  // For example, a maximised form keeps WS_MAXIMIZE, which CreateParams never sets.
  DWORD state = GetWindowLong(FHandle, GWL_STYLE) & kept;
  SetWindowLong(FHandle, GWL_STYLE, LONG((p.Style & ~kept) | state));
  SetWindowLong(FHandle, GWL_EXSTYLE, LONG(p.ExStyle));
  if (IsChildForm()) {
    // SWP_FRAMECHANGED makes the new frame take effect. A child form keeps its z-order.
    SetWindowPos(FHandle, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return;
  }
  if (FAlphaBlend) SetLayeredWindowAttributes(FHandle, 0, FAlphaBlendValue, LWA_ALPHA);
  // Top-level forms are moved into or out of the topmost band to match the form style.
  SetWindowPos(FHandle, FFormStyle == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void TCustomForm::SetBorderStyle(TBorderStyle value) {
  if (value == FBorderStyle) return;
  FBorderStyle = value;
  // A form the user can size scrolls to its content; a fixed one does not,
  // unless a form file says otherwise.
  if (!AutoScrollRead()) SetAutoScroll(IsSizeableBorder(value));
  UpdateWindowStyle();
}

void TCustomForm::SetBorderIcons(TBorderIcons value) {
  if (value == FBorderIcons) return;
  FBorderIcons = value;
  UpdateWindowStyle();
}

void TCustomForm::SetFormStyle(TFormStyle value) {
  if (value == FFormStyle) return;
  FFormStyle = value;
  UpdateWindowStyle();
}

void TCustomForm::SetAlphaBlend(bool value) {
  if (value == FAlphaBlend) return;
  FAlphaBlend = value;
  UpdateWindowStyle();
}

void TCustomForm::SetAlphaBlendValue(uint8_t value) {
  if (value == FAlphaBlendValue) return;
  FAlphaBlendValue = value;
  if (FHandle && FAlphaBlend && !IsChildForm()) SetLayeredWindowAttributes(FHandle, 0, value, LWA_ALPHA);
}

void TCustomForm::SetWindowState(TWindowState value) {
  if (value == FWindowState) return;
  FWindowState = value;
  if (FHandle && Showing()) {
    // Indexed by TWindowState (wsNormal, wsMinimized, wsMaximized). A form that is not showing
    // only stores the state; SetVisibleState applies it later.
    static const int cmd[] = {SW_RESTORE, SW_MINIMIZE, SW_MAXIMIZE};
    ShowWindow(FHandle, cmd[value]);
  }
}

void TCustomForm::SetModalResult(TModalResult value) {
  FModalResult = value;
  // Also written to the shared state, so ShowModal still gets the result if the form is freed.
  FModalState->Result = value;
}

void TCustomForm::SetMenu(TMainMenu* value) {
  if (value == FMenu) return;
  if (FMenu) FMenu->RemoveFreeNotification(this);
  FMenu = value;
  if (value) value->FreeNotification(this);
  UpdateFormMenuBar(this);
}

TMonitor* TCustomForm::Monitor() { return Screen->MonitorFromWindow(Handle()); }

TRect TCustomForm::ClientRect() const {
  // Without a handle, the client size is worked out as FWidth and FHeight less the frame that
  // AdjustWindowRectEx adds for the current styles, and never goes below 0. With a frame adding 16
  // by 39 to a 320 by 240 form, the result is 304 by 201.
  if (FHandle) return TWinControl::ClientRect();
  TCreateParams p;
  const_cast<TCustomForm*>(this)->CreateParams(p);
  TRect frame;
  AdjustWindowRectEx(&frame, p.Style, FALSE, p.ExStyle);
  return Rect(0, 0, std::max(0, FWidth - frame.Width()), std::max(0, FHeight - frame.Height()));
}

bool TCustomForm::Showing() const {
  if (IsChildForm()) return TWinControl::Showing();
  return FHandle && IsWindowVisible(FHandle);
}

// --- showing

void TCustomForm::PlaceForm() {
  // The form is centred from its own size. In a 1920 by 1040 work area at (0,0), a 320 by 240 form
  // goes to (800, 400). For poOwnerFormCenter, an owner that is not a form gives null and the
  // position stays as it is.
  int l = FLeft, t = FTop;
  TRect area;
  TCustomForm* center = nullptr;
  switch (FPosition) {
    case poScreenCenter:
    case poDesktopCenter:
      area = FPosition == poScreenCenter ? Screen->WorkAreaRect() : Screen->DesktopRect();
      l = area.Left + (area.Width() - FWidth) / 2;
      t = area.Top + (area.Height() - FHeight) / 2;
      break;
    case poMainFormCenter: center = Application->MainForm(); break;
    case poOwnerFormCenter: center = dynamic_cast<TCustomForm*>(Owner()); break;
    default: break;
  }
  // A form is never centred on itself, for example when it is the main form.
  if (center && center != this) {
    l = center->Left() + (center->Width() - FWidth) / 2;
    t = center->Top() + (center->Height() - FHeight) / 2;
  }
  // SetBounds is called only when the place actually changes.
  if (l != FLeft || t != FTop) SetBounds(l, t, FWidth, FHeight);
}

void TCustomForm::DoShow() {
  if (OnShow) OnShow(this);
}

void TCustomForm::DoHide() {
  if (OnHide) OnHide(this);
}

void TCustomForm::SetVisibleState(bool value) {
  TObject* self = this;
  if (value) {
    HandleNeeded();
    // Placement happens only on the first showing, so later shows keep where the user moved the
    // form.
    if (!FShown) {
      FShown = true;
      PlaceForm();
    }
    FFormState += fsShowing;
    DoShow();
    // OnShow may free the form; after that, nothing here may touch it.
    if (!IsLiveObject(self)) return;
    FFormState -= fsShowing;
    // Indexed by FWindowState, in the same enum order as the table in SetWindowState.
    static const int cmd[] = {SW_SHOWNORMAL, SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED};
    ShowWindow(FHandle, cmd[FWindowState]);
    FFormState += fsVisible;
  } else {
    DoHide();
    if (!IsLiveObject(self)) return;
    if (FHandle) ShowWindow(FHandle, SW_HIDE);
    FFormState -= fsVisible;
  }
  UpdateShowing();
}

void TCustomForm::Show() {
  SetVisible(true);
  if (IsChildForm()) {
    BringToFront();
    return;
  }
  // A top-level form is raised and made the foreground window. A child form is only brought to the
  // front among its siblings.
  if (FHandle) {
    BringWindowToTop(FHandle);
    SetForegroundWindow(FHandle);
  }
}

void TCustomForm::Hide() { SetVisible(false); }

void TCustomForm::DoCreate() {
  if (OnCreate) OnCreate(this);
}

void TCustomForm::Loaded() {
  TScrollingWinControl::Loaded();
  Realign();
  DoCreate();
}

// --- painting

void TCustomForm::PaintWindow(HDC dc) {
  PaintThroughCanvas(*FCanvas, dc, FFont.get(), FColor, [this] { Paint(); });
}

void TCustomForm::Paint() {
  if (OnPaint) OnPaint(this);
}

// --- closing

bool TCustomForm::CloseQuery() {
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  return canClose;
}

void TCustomForm::DoClose(TCloseAction& action) {
  if (OnClose) OnClose(this, action);
}

void TCustomForm::Close() {
  // Inside a modal loop, Close only sets mrCancel. The loop then runs CloseModal, which asks
  // OnCloseQuery.
  if (FFormState.Contains(fsModal)) {
    SetModalResult(mrCancel);
    return;
  }
  if (!CloseQuery()) return;
  TObject* self = this;
  TCloseAction action = caHide;
  DoClose(action);
  if (!IsLiveObject(self) || action == caNone) return;
  // Closing the main form ends the application whatever action OnClose chose, unless it chose
  // caNone.
  if (Application->MainForm() == this) {
    Application->Terminate();
    return;
  }
  switch (action) {
    case caHide: Hide(); break;
    case caMinimize: SetWindowState(wsMinimized); break;
    case caFree: Release(); break;
    default: break;
  }
}

void TCustomForm::Release() {
  // The posted CM_RELEASE reaches Dispatch after the messages already queued, and the form is
  // deleted there. A form without a handle is deleted at once.
  if (FHandle) PostMessage(FHandle, CM_RELEASE, 0, 0);
  else delete this;
}

// A refused OnCloseQuery or caNone resets the result to mrNone, so the modal loop keeps running.
// Any other action leaves the result set, and the loop exits.
void TCustomForm::CloseModal() {
  TObject* self = this;
  TCloseAction action = caNone;
  if (CloseQuery()) {
    action = caHide;
    DoClose(action);
  }
  if (!IsLiveObject(self)) return;
  switch (action) {
    case caNone: SetModalResult(mrNone); break;
    case caFree: Release(); break;
    default: break;
  }
}

TModalResult TCustomForm::ShowModal() {
  // Refuses a form that is already visible, disabled or modal.
  if (Visible() || !Enabled() || FFormState.Contains(fsModal))
    throw EInvalidOperation("Cannot make a visible window modal");
  if (GetCapture()) SendMessage(GetCapture(), WM_CANCELMODE, 0, 0);
  ReleaseCapture();
  // A local copy of the shared state keeps it alive if the form is deleted during the loop.
  std::shared_ptr<TModalState> state = FModalState;
  state->Result = mrNone;
  FFormState += fsModal;
  HWND activeBefore = GetActiveWindow();
  HWND own = Handle();
  // Every other enabled, visible top-level window of the process is disabled meanwhile.
  std::vector<HWND> disabled;
  // The windows are collected first and disabled only after the enumeration has finished.
  EnumWindows(
      [&](HWND h, LPARAM) {
        if (h != own && IsWindowVisible(h) && IsWindowEnabled(h)) disabled.push_back(h);
        return TRUE;
      },
      0);
  for (HWND h : disabled) EnableWindow(h, FALSE);
  ++Application->FModalLevel;
  FModalResult = mrNone;
  TModalResult result = mrNone;
  // Re-enables only the windows that still exist, then gives activation back to the window that
  // had it before.
  auto restore = [&]() {
    --Application->FModalLevel;
    for (HWND h : disabled)
      if (IsWindow(h)) EnableWindow(h, TRUE);
    if (activeBefore && IsWindow(activeBefore)) SetActiveWindow(activeBefore);
  };
  try {
    Show();
    // Handles one message at a time. After each one, termination forces mrCancel; otherwise a
    // result that has been set starts CloseModal, which may clear it again.
    while (state->Alive) {
      Application->HandleMessage();
      if (!state->Alive) break;
      if (Application->Terminated()) SetModalResult(mrCancel);
      else if (FModalResult != mrNone) CloseModal();
      if (!state->Alive) break;
      if (FModalResult != mrNone) break;
    }
    // If the form died, the destructor already stored the result. A live form gives FModalResult
    // and is hidden.
    result = state->Result;
    if (state->Alive) {
      result = FModalResult;
      FFormState -= fsModal;
      Hide();
    }
  } catch (...) {
    if (state->Alive) FFormState -= fsModal;
    restore();
    throw;
  }
  restore();
  // A loop that ended without a result reports mrCancel.
  return result == mrNone ? mrCancel : result;
}

// --- focus

void TCustomForm::SetActiveControl(TWinControl* value) {
  if (value == FActiveControl) return;
  // Throws for a control that cannot take the focus or that belongs to another form. The focus
  // moves only while the form is active and has a handle.
  if (value && (!value->CanFocus() || GetParentForm(value) != this))
    throw EInvalidOperation("Cannot focus a disabled or invisible window");
  FActiveControl = value;
  if (value && FActive && FHandle) FocusControl(value);
}

void TCustomForm::FocusControl(TWinControl* control) {
  if (!control) return;
  if (!control->CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  FActiveControl = control;
  if (FHandle && IsWindowVisible(FHandle)) ::qx::SetFocus(control->Handle());
}

void TCustomForm::SetFocusedControl(TWinControl* control) {
  // Runs when a child window gets the focus. CM_EXIT goes to the old control, then CM_ENTER to the
  // new one. The FFocusedControl check skips CM_ENTER if the exit handler already moved the focus
  // elsewhere.
  FActiveControl = control;
  if (control == FFocusedControl) return;
  TWinControl* old = FFocusedControl;
  FFocusedControl = control;
  if (old && IsLiveObject(static_cast<TObject*>(old))) old->Perform(CM_EXIT);
  if (control && FFocusedControl == control && IsLiveObject(static_cast<TObject*>(control))) control->Perform(CM_ENTER);
  Perform(CM_FOCUSCHANGED, 0, LPARAM(control));
}

void TCustomForm::ControlRemoved(TWinControl* control) {
  // Both pointers are cleared when they lie within the control that leaves, so neither is left
  // pointing at it.
  if (FActiveControl && control->ContainsControl(FActiveControl)) FActiveControl = nullptr;
  if (FFocusedControl && control->ContainsControl(FFocusedControl)) FFocusedControl = nullptr;
}

void TCustomForm::WMActivate(TMessage& m) {
  TObject* self = this;
  // The default handling runs first. A repeated state is ignored, so OnActivate and OnDeactivate
  // fire only on a real change.
  DefaultHandler(m);
  if (!IsLiveObject(self)) return;
  bool active = LOWORD(m.WParam) != WA_INACTIVE;
  if (active == FActive) return;
  FActive = active;
  if (active) {
    Screen->SetActiveForm(this);
    if (!IsLiveObject(self)) return;
    // Activation restores the focus to the remembered control, or else to the first control in tab
    // order.
    if (FActiveControl && FActiveControl->CanFocus()) ::qx::SetFocus(FActiveControl->Handle());
    else if (TWinControl* first = FindNextControl(nullptr, true, true, false)) first->SetFocus();
    if (OnActivate && IsLiveObject(self)) OnActivate(this);
  } else {
    if (OnDeactivate) OnDeactivate(this);
  }
}

void TCustomForm::CMDialogKeyForm(TMessage& m) {
  WORD key = WORD(m.WParam);
  TShiftState shift = KeyDataToShiftState(m.LParam);
  // Only keys without Alt or Ctrl are handled here. Tab moves forward and Shift+Tab backward
  // through the whole form.
  if (!shift.Contains(ssAlt) && !shift.Contains(ssCtrl)) {
    switch (key) {
      case VK_TAB:
        SelectNext(FActiveControl, !shift.Contains(ssShift), true);
        m.Result = 1;
        return;
      case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN:
        // Arrow keys move among the active control's siblings: Right and Down go forward, Left and
        // Up go back. Without an active control with a parent, the key is not passed on.
        if (FActiveControl && FActiveControl->Parent()) {
          FActiveControl->Parent()->SelectNext(FActiveControl, key == VK_RIGHT || key == VK_DOWN, false);
          m.Result = 1;
        }
        return;
      default: break;
    }
  }
  TScrollingWinControl::Dispatch(m);
}

void TCustomForm::Dispatch(TMessage& m) {
  switch (m.Msg) {
    // WM_CLOSE goes through the close protocol instead of the default, which would destroy the
    // window.
    case WM_CLOSE: Close(); return;
    // After this delete, nothing may touch the form.
    case CM_RELEASE: delete this; return;
    case WM_ACTIVATE: WMActivate(m); return;
    case WM_SETFOCUS:
      DefaultHandler(m);
      if (FActiveControl && FActiveControl->CanFocus() && FActiveControl->HandleAllocated())
        ::qx::SetFocus(FActiveControl->Handle());
      return;
    case WM_SIZE:
      TScrollingWinControl::Dispatch(m);
      // Keeps FWindowState in step with minimising, maximising and restoring done by the user.
      if (m.WParam == SIZE_MINIMIZED) FWindowState = wsMinimized;
      else if (m.WParam == SIZE_MAXIMIZED) FWindowState = wsMaximized;
      else if (m.WParam == SIZE_RESTORED) FWindowState = wsNormal;
      return;
    case CM_DIALOGKEY: CMDialogKeyForm(m); return;
    case CM_VISIBLECHANGED:
      // A child form shows and hides like any other child control.
      if (IsChildForm()) break;
      // A top-level form shows and hides through SetVisibleState, which runs OnShow or OnHide and
      // places the form.
      SetVisibleState(FVisible);
      return;
    case CM_SHOWINGCHANGED:
      if (IsChildForm()) {
        if (Showing()) DoShow();
        else DoHide();
        return;
      }
      break;
    default: break;
  }
  TScrollingWinControl::Dispatch(m);
}

}  // namespace qx
