// TApplication: the message loop, the hidden application window, main-window
// hooks, exception reporting and the hint machinery (window-system timers on
// the application window).
#include <cstdio>

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdReg.h"

namespace qx {

namespace {
// One-shot timer ids on the application window. AppWndProc tells them apart by WParam and kills
// each timer when it fires.
constexpr UINT_PTR kHintShowTimer = 1;
constexpr UINT_PTR kHintHideTimer = 2;

TApplication*& ApplicationInstance() {
  static TApplication* instance = nullptr;
  return instance;
}
}  // namespace

// Creates the application with no owner on first use; every later call returns that same instance.
TApplication* TApplicationRef::operator->() const {
  TApplication*& app = ApplicationInstance();
  if (!app) app = new TApplication(nullptr);
  return app;
}

// The hooks capture this. ControlDestroyingHook forgets a dying hint control and stops its pending
// show timer, so ShowHintNow never receives a destroyed control through FHintControl.
TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {
  RegisterVisualClasses();
  FHintWindowClass = [](TComponent* owner) { return new THintWindow(owner); };
  detail::HintMouseMessageHook = [this](TControl* c, TMessage& m) { HintMouseMessage(c, m); };
  detail::HandleExceptionHook = [this](const std::exception& e) { HandleException(e); };
  detail::ControlDestroyingHook = [this](TControl* c) {
    if (c == FHintControl) {
      FHintControl = nullptr;
      if (FHandle && IsWindow(FHandle)) {
        KillTimer(FHandle, kHintShowTimer);
      }
    }
    if (c == FHintWindow) FHintWindow = nullptr;
  };
}

// The hooks are cleared before the owned components are destroyed, so dying controls cannot call
// back into a half-destroyed application.
TApplication::~TApplication() {
  detail::HintMouseMessageHook = nullptr;
  detail::HandleExceptionHook = nullptr;
  detail::ControlDestroyingHook = nullptr;
  Destroying();
  DestroyComponents();
  if (FHandle && IsWindow(FHandle)) DestroyWindow(FHandle);
}

// Clears csDestroying after DestroyComponents so the same instance can be used again. The hint
// pauses return to 500, 2500 and 50 ms.
void TApplication::ResetState() {
  Destroying();
  DestroyComponents();
  SetComponentStateFlag(csDestroying, false);
  FMainForm = nullptr;
  FTerminated = false;
  FHintWindow = nullptr;
  FHintControl = nullptr;
  FHintActive = false;
  FLastHintHide = 0;
  FHooks.clear();
  FModalLevel = 0;
  FHintPause = 500;
  FHintHidePause = 2500;
  FHintShortPause = 50;
  FShowHint = true;
  FHintWindowClass = [](TComponent* owner) { return new THintWindow(owner); };
  OnMessage = nullptr;
  OnIdle = nullptr;
  OnException = nullptr;
  OnShowHint = nullptr;
  if (FHandle && IsWindow(FHandle)) DestroyWindow(FHandle);
  FHandle = nullptr;
}

// Creates the hidden tool window lazily and registers the window class only once. The subclass
// procedure routes each message to AppWndProc and sends exceptions to HandleException, so none
// leaves the window procedure. m.Result becomes the returned value.
HWND TApplication::Handle() {
  if (FHandle && IsWindow(FHandle)) return FHandle;
  WNDCLASS existing;
  if (!GetClassInfo(nullptr, u"TApplication", &existing)) {
    WNDCLASS wc;
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); };
    wc.lpszClassName = u"TApplication";
    RegisterClass(wc);
  }
  FHandle = CreateWindowEx(WS_EX_TOOLWINDOW, u"TApplication", FTitle, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                           nullptr, nullptr);
  if (FHandle) {
    SetWindowSubclass(
        FHandle,
        [this](HWND h, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
          TMessage m{msg, w, l, 0};
          try {
            AppWndProc(m);
          } catch (const std::exception& e) {
            HandleException(e);
          }
          return m.Result;
        },
        UINT_PTR(this));
  }
  return FHandle;
}

void TApplication::SetTitle(const String& value) {
  FTitle = value;
  if (FHandle && IsWindow(FHandle)) SetWindowText(FHandle, value);
}

// Hooks run newest first over a copy, because a hook may unhook itself. The first hook that
// returns true consumes the message.
void TApplication::AppWndProc(TMessage& m) {
  std::vector<std::pair<int, TWindowHook>> hooks = FHooks;
  for (auto it = hooks.rbegin(); it != hooks.rend(); ++it)
    if (it->second && it->second(m)) return;
  if (m.Msg == WM_TIMER) {
    if (m.WParam == kHintShowTimer) {
      KillTimer(FHandle, kHintShowTimer);
      ShowHintNow();
      return;
    }
    if (m.WParam == kHintHideTimer) {
      KillTimer(FHandle, kHintHideTimer);
      HideHint();
      return;
    }
  }
  m.Result = DefSubclassProc(FHandle, m.Msg, m.WParam, m.LParam);
}

// Ids come from a counter, so a removed id is never reused. Unhooking an unknown id does nothing.
int TApplication::HookMainWindow(TWindowHook hook) {
  int id = FNextHookId++;
  FHooks.emplace_back(id, std::move(hook));
  return id;
}

void TApplication::UnhookMainWindow(int id) {
  for (auto it = FHooks.begin(); it != FHooks.end(); ++it) {
    if (it->first == id) {
      FHooks.erase(it);
      return;
    }
  }
}

// EAbort is dropped silently. An OnException handler replaces the stderr report.
void TApplication::HandleException(const std::exception& e) {
  if (dynamic_cast<const EAbort*>(&e)) return;
  if (OnException) {
    OnException(this, e);
    return;
  }
  std::fprintf(stderr, "%s\n", e.what());
}

// --- the loop

bool TApplication::ProcessMessage(MSG& msg) {
  // Returns false only when the queue is empty. WM_QUIT sets FTerminated and is not dispatched. An
  // OnMessage handler that sets handled skips translation and dispatch.
  if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
  if (msg.message == WM_QUIT) {
    FTerminated = true;
    return true;
  }
  bool handled = false;
  if (OnMessage) OnMessage(msg, handled);
  if (!handled) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return true;
}

// Action updates run on a copy of the registry because handlers may create or destroy lists. If
// OnIdle clears done, WaitMessage is skipped and the next HandleMessage reaches Idle again without
// blocking.
void TApplication::Idle() {
  for (TActionList* list : std::vector<TActionList*>(ActionLists())) list->UpdateActions();
  bool done = true;
  if (OnIdle) OnIdle(this, done);
  if (done) WaitMessage();
}

void TApplication::HandleMessage() {
  MSG msg;
  try {
    if (!ProcessMessage(msg)) Idle();
  } catch (const EAbort&) {
  }
}

void TApplication::ProcessMessages() {
  MSG msg;
  while (ProcessMessage(msg)) {
    if (FTerminated) break;
  }
}

// Exceptions other than EAbort are reported, and the loop carries on until Terminate.
void TApplication::Run() {
  FRunning = true;
  if (FMainForm) FMainForm->Show();
  while (!FTerminated) {
    try {
      HandleMessage();
    } catch (const std::exception& e) {
      HandleException(e);
    }
  }
  FRunning = false;
}

// Posting WM_QUIT wakes a loop that is blocked in WaitMessage.
void TApplication::Terminate() {
  FTerminated = true;
  PostQuitMessage(0);
}

void TApplication::Minimize() {
  if (FMainForm && FMainForm->HandleAllocated()) ShowWindow(FMainForm->Handle(), SW_MINIMIZE);
}

void TApplication::Restore() {
  if (FMainForm && FMainForm->HandleAllocated()) ShowWindow(FMainForm->Handle(), SW_RESTORE);
}

// --- hints

void TApplication::SetShowHint(bool value) {
  FShowHint = value;
  if (!value) CancelHint();
}

// Deleting the old window makes the next hint create one of the new class. A null value restores
// THintWindow.
void TApplication::SetHintWindowClass(THintWindowClass value) {
  CancelHint();
  if (FHintWindow) {
    delete FHintWindow;
    FHintWindow = nullptr;
  }
  FHintWindowClass = value ? std::move(value) : [](TComponent* owner) { return new THintWindow(owner); };
}

// Restarts the show timer with at least 10 ms.
void TApplication::StartHintTimer(int ms) {
  HWND h = Handle();
  KillTimer(h, kHintShowTimer);
  SetTimer(h, kHintShowTimer, UINT(std::max(ms, 10)));
}

// Delay example: if a hint is showing and the pointer moves to another control, the delay is
// FHintShortPause (50 ms) instead of FHintPause (500 ms). The same short pause applies if the last
// hint hid less than FHintHidePause (2500 ms) ago.
void TApplication::HintMouseMessage(TControl* control, TMessage& m) {
  if (!FShowHint || m.Msg != WM_MOUSEMOVE) return;
  if (control == FHintControl) {
    // Within one control a shown hint holds while the pointer stays in the
    // rectangle the control named for it (a cell of a grid or tree, say).
    POINT p{};
    GetCursorPos(&p);
    // Before the control has been asked, moves within it leave the running timer alone. After it
    // has been asked, leaving the named rectangle restarts the cycle for the same control.
    if (!FHintAsked || FHintCursorRect.Contains(p)) return;
  }
  FHintAsked = false;
  // Moving elsewhere: a hint shown a moment ago is followed quickly.
  bool wasShowing = FHintActive;
  if (FHintActive) HideHint();
  if (FHandle && IsWindow(FHandle)) KillTimer(FHandle, kHintShowTimer);
  FHintControl = control;
  // A control with an empty Hint is asked too: its CM_HINTSHOW may supply the text.
  if (!control || !control->ShowHint()) return;
  bool quick = wasShowing || (FLastHintHide && GetTickCount64() - FLastHintHide < uint64_t(FHintHidePause));
  StartHintTimer(quick ? FHintShortPause : FHintPause);
}

// Shows the hint at once for the control under the point, without waiting for the timer.
void TApplication::ActivateHint(TPoint cursorPos) {
  TControl* c = FindDragTarget(cursorPos, false);
  FHintControl = c;
  ShowHintNow();
}

// Defaults are set before CM_HINTSHOW lets the control change them: 20 px below the cursor, screen
// width, and the control's screen rectangle. Liveness is checked again because the message may
// destroy the control. The rectangle is recorded even on refusal, so moves inside it do not ask
// again.
void TApplication::ShowHintNow() {
  TControl* c = FHintControl;
  if (!c || !IsLiveObject(static_cast<TObject*>(c)) || !c->ShowHint()) return;
  THintInfo info;
  info.HintControl = c;
  GetCursorPos(&info.CursorPos);
  info.HintPos = {info.CursorPos.X, info.CursorPos.Y + 20};
  info.HintMaxWidth = Screen->Width();
  info.HintColor = FHintColor;
  info.HideTimeout = FHintHidePause;
  info.HintStr = c->Hint();
  TPoint origin = c->ClientToScreen({0, 0});
  info.CursorRect = Bounds(origin.X, origin.Y, c->Width(), c->Height());
  const LRESULT refused = c->Perform(CM_HINTSHOW, 0, LPARAM(&info));
  if (!IsLiveObject(static_cast<TObject*>(c))) return;
  FHintAsked = true;
  FHintCursorRect = info.CursorRect;
  if (refused != 0) return;
  bool canShow = true;
  if (OnShowHint) OnShowHint(info.HintStr, canShow, info);
  if (!canShow || info.HintStr.empty()) return;
  if (!FHintWindow) {
    FHintWindow = FHintWindowClass(this);
    if (!FHintWindow) return;
  }
  FHintWindow->SetColor(info.HintColor);
  TRect r = FHintWindow->CalcHintRect(info.HintMaxWidth, info.HintStr, nullptr);
  r.Offset(info.HintPos.X, info.HintPos.Y);
  FHintWindow->ActivateHint(r, info.HintStr);
  FHintActive = true;
  if (OnHint) OnHint(this);
  // A HideTimeout of 0 or less leaves the hint up until something hides it.
  if (info.HideTimeout > 0) SetTimer(Handle(), kHintHideTimer, UINT(info.HideTimeout));
}

// FLastHintHide is stamped only when a hint was actually showing; it feeds the quick-pause test.
void TApplication::HideHint() {
  if (FHandle && IsWindow(FHandle)) KillTimer(FHandle, kHintHideTimer);
  if (FHintWindow) FHintWindow->ReleaseHandle();
  if (FHintActive) FLastHintHide = GetTickCount64();
  FHintActive = false;
}

// Unlike HideHint, this also stops a pending show and forgets the control.
void TApplication::CancelHint() {
  if (FHandle && IsWindow(FHandle)) KillTimer(FHandle, kHintShowTimer);
  HideHint();
  FHintControl = nullptr;
}

}  // namespace qx
