// Messages: the procedure chain, sending (synchronous and re-entrant), posting,
// the queue with its classic retrieval order (posted, input, paint, timer),
// translation and dispatch, waiting, hooks and registered messages.
#include <algorithm>

#include "platform/win/WindowSystem.h"

namespace qx {

using namespace detail;

namespace {

// Keeps a call frame on the stack for exactly one procedure call. DefSubclassProc reads the
// innermost frame to find which link is running. The pop is skipped when the system no longer
// exists, because the frame stack may already be torn down.
struct TFrameGuard {
  explicit TFrameGuard(TCallFrame frame) { CallFrames().Push(std::move(frame)); }
  ~TFrameGuard() {
    if (SysExists()) CallFrames().Pop();
  }
  TFrameGuard(const TFrameGuard&) = delete;
  TFrameGuard& operator=(const TFrameGuard&) = delete;
};

// Skips links marked Removed, so an unlinked link that a running call still reaches through Next
// is passed over. A link with a null Proc forwards to DefSubclassProc, which continues after it.
// When no link is left, the class procedure runs under a frame with a null link.
LRESULT CallChain(const TWndPtr& w, std::shared_ptr<TProcLink> link, UINT message, WPARAM wParam, LPARAM lParam) {
  while (link && link->Removed) link = link->Next;
  HWND h = w->Handle;
  if (link) {
    auto proc = link->Proc;  // the link may be replaced while it runs
    TFrameGuard guard({h, link});
    return proc ? proc(h, message, wParam, lParam) : DefSubclassProc(h, message, wParam, lParam);
  }
  TFrameGuard guard({h, nullptr});
  if (w->Class && w->Class->Info.lpfnWndProc) {
    auto proc = w->Class->Info.lpfnWndProc;
    return proc(h, message, wParam, lParam);
  }
  return DefWindowProc(h, message, wParam, lParam);
}

// Zero for both lo and hi means no range test. A window filter accepts the window itself and any
// window for which IsChild reports true.
bool InFilter(const MSG& m, HWND filter, UINT lo, UINT hi) {
  if (lo || hi) {
    if (m.message < lo || m.message > hi) return false;
  }
  if (filter) {
    if (m.hwnd != filter && !IsChild(filter, m.hwnd)) return false;
  }
  return true;
}

bool PaintInRange(UINT lo, UINT hi) { return (!lo && !hi) || (WM_PAINT >= lo && WM_PAINT <= hi); }
bool TimerInRange(UINT lo, UINT hi) { return (!lo && !hi) || (WM_TIMER >= lo && WM_TIMER <= hi); }

// Time and pointer position are stamped when the message is made, not when it is retrieved.
MSG MakeMsg(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG m;
  m.hwnd = hwnd;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = DWORD(ClockMs());
  m.pt = PointerState().Position();
  return m;
}

// Messages with a null hwnd are thread messages and never count as gone.
bool WindowGone(const MSG& m) { return m.hwnd && !Wnd(m.hwnd); }

TTimer* DueTimer(HWND filter) {
  return TimerTable().FirstDue(ClockMs(), [&](const TTimer& t) {
    return !filter || t.Window == filter || IsChild(filter, t.Window);
  });
}

// Retrieval order is posted messages, then a pending quit, then input, then a synthesized paint,
// then a due timer. The first source that yields a message wins.
bool TryGetMessage(MSG* out, HWND filter, UINT lo, UINT hi, UINT flags) {
  auto& queue = MessageQueue();
  bool remove = flags & PM_REMOVE;
  auto wanted = [&](const MSG& m) { return InFilter(m, filter, lo, hi); };
  bool found = queue.TakePosted(out, remove, WindowGone, wanted);
  // The quit is only reported with no window filter and a range that includes WM_QUIT. It is
  // cleared only when removing, so a peek without PM_REMOVE sees it again.
  if (!found && queue.QuitPending() && (!filter) && ((!lo && !hi) || (WM_QUIT >= lo && WM_QUIT <= hi))) {
    *out = MakeMsg(nullptr, WM_QUIT, WPARAM(queue.QuitCode()), 0);
    if (remove) queue.ClearQuit();
    found = true;
  }
  if (!found) {
    for (;;) {
      if (queue.TakeInput(out, remove, WindowGone, wanted)) {
        found = true;
        break;
      }
      // Routing raw input can produce new input messages, so input is retried until no raw input
      // remains.
      if (!queue.HasRawInput()) break;
      RouteRawInput();
    }
  }
  if (!found && PaintInRange(lo, hi)) {
    TWnd* w = FindWindowToPaint();
    if (w && (!filter || w->Handle == filter || IsChild(filter, w->Handle))) {
      *out = MakeMsg(w->Handle, WM_PAINT, 0, 0);
      found = true;
    }
  }
  if (!found && TimerInRange(lo, hi)) {
    CheckHover();
    if (TTimer* t = DueTimer(filter)) {
      *out = MakeMsg(t->Window, WM_TIMER, t->Id, t->Proc ? LPARAM(1) : 0);
      // Only removal re-arms the timer, so a peek without PM_REMOVE leaves it due.
      if (remove) TTimerTable::Rearm(*t, ClockMs());
      found = true;
    }
  }
  if (!found) return false;
  if (remove) queue.SetLast(*out);
  // The hook gets a pointer to the caller's MSG, so it sees the message after retrieval and before
  // return.
  CallHooks(WH_GETMESSAGE, HC_ACTION, remove ? PM_REMOVE : PM_NOREMOVE, LPARAM(out));
  return true;
}

}  // namespace

// --- procedure chain

BOOL SetWindowSubclass(HWND window, WNDPROC procedure, UINT_PTR id) {
  TWnd* w = Wnd(window);
  // Id 0 is refused because CallWindowProc treats 0 as the class procedure.
  if (!w || !procedure || id == 0) return FALSE;
  for (auto link = w->Chain; link; link = link->Next) {
    if (link->Id == id && !link->Removed) {
      link->Proc = std::move(procedure);
      return TRUE;
    }
  }
  // New links go at the head, so the most recently installed procedure runs first. An existing
  // live id only has its procedure replaced, keeping its position.
  auto link = std::make_shared<TProcLink>();
  link->Id = id;
  link->Proc = std::move(procedure);
  link->Next = w->Chain;
  w->Chain = link;
  return TRUE;
}

BOOL RemoveWindowSubclass(HWND window, UINT_PTR id) {
  TWnd* w = Wnd(window);
  if (!w) return FALSE;
  std::shared_ptr<TProcLink> prev;
  for (auto link = w->Chain; link; prev = link, link = link->Next) {
    if (link->Id != id) continue;
    if (prev) {
      prev->Next = link->Next;
    } else {
      w->Chain = link->Next;
    }
    // The link is unlinked but keeps its Next. A call already running through it can still
    // continue down the chain, and CallChain skips it by the flag.
    link->Removed = true;
    return TRUE;
  }
  return FALSE;
}

BOOL IsWindowSubclassed(HWND window, UINT_PTR id) {
  TWnd* w = Wnd(window);
  if (!w) return FALSE;
  for (auto link = w->Chain; link; link = link->Next) {
    if (link->Id == id) return TRUE;
  }
  return FALSE;
}

LRESULT DefSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The shared pointer keeps the window alive for the call even if it is destroyed inside it.
  TWndPtr w = SysExists() ? WindowTable().FindShared(window) : nullptr;
  if (!w || w->Dead) return 0;
  // With a frame for this window, a null link means the caller is the class procedure, so only the
  // default remains. Otherwise the chain continues after the running link. Without a frame, the
  // whole chain runs from its head.
  if (const TCallFrame* frame = CallFrames().Innermost(window)) {
    if (!frame->Link) return DefWindowProc(window, message, wParam, lParam);
    return CallChain(w, frame->Link->Next, message, wParam, lParam);
  }
  return CallChain(w, w->Chain, message, wParam, lParam);
}

LRESULT CallWindowProc(UINT_PTR id, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  TWndPtr w = SysExists() ? WindowTable().FindShared(window) : nullptr;
  if (!w || w->Dead) return 0;
  // Id 0 goes straight to the class procedure. An id not in the chain returns 0 without calling
  // anything.
  if (id == 0) return CallChain(w, nullptr, message, wParam, lParam);
  for (auto link = w->Chain; link; link = link->Next) {
    if (link->Id == id) return CallChain(w, link, message, wParam, lParam);
  }
  return 0;
}

// --- sending and posting

namespace detail {

LRESULT SendTo(TWnd* w, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!w || w->Dead) return 0;
  // Holding the shared pointer lets the window be destroyed during the call without freeing it.
  // Dead is rechecked after the hooks for that reason.
  TWndPtr keep = WindowTable().FindShared(w->Handle);
  if (!keep) return 0;
  if (!HookChains().Empty()) {
    CWPSTRUCT cwp;
    cwp.hwnd = w->Handle;
    cwp.message = message;
    cwp.wParam = wParam;
    cwp.lParam = lParam;
    CallHooks(WH_CALLWNDPROC, HC_ACTION, 0, LPARAM(&cwp));
    if (keep->Dead) return 0;
  }
  return CallChain(keep, keep->Chain, message, wParam, lParam);
}

void PostInput(const MSG& msg) { MessageQueue().PostInput(msg); }

int CallHooks(int kind, int code, WPARAM wParam, LPARAM lParam) { return HookChains().Call(kind, code, wParam, lParam); }

bool PumpOnce() {
  MSG msg;
  if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
  if (msg.message == WM_QUIT) {
    // The quit is posted again so an outer GetMessage loop still ends.
    MessageQueue().PostQuit(int(msg.wParam));
    return false;
  }
  TranslateMessage(&msg);
  DispatchMessage(&msg);
  return true;
}

void PumpAll() {
  // The cap stops the pump from looping forever when handlers keep posting messages.
  for (int guard = 0; guard < 1000000; ++guard) {
    if (!PumpOnce()) break;
  }
  IdleWork();
}

bool IdleWork() {
  FlushPresents();
  return false;
}

}  // namespace detail

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window == HWND_BROADCAST) {
    std::vector<HWND> handles;
    // Handles are copied first because a send may destroy windows or reorder the Z order. Wnd may
    // then return null, which SendTo rejects.
    for (TWnd* t : WindowTable().ZOrder()) handles.push_back(t->Handle);
    for (HWND h : handles) SendTo(Wnd(h), message, wParam, lParam);
    return 0;
  }
  return SendTo(Wnd(window), message, wParam, lParam);
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto& queue = MessageQueue();
  if (window == HWND_BROADCAST) {
    for (TWnd* t : WindowTable().ZOrder()) queue.Post(MakeMsg(t->Handle, message, wParam, lParam));
    Backend().Wake();
    return TRUE;
  }
  // A null window is allowed and posts a thread message. A non-null handle must name a live
  // window.
  if (window && !Wnd(window)) return FALSE;
  queue.Post(MakeMsg(window, message, wParam, lParam));
  Backend().Wake();
  return TRUE;
}

BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  // Only thread id 1 exists, so only this thread can receive posts.
  if (threadId != GetCurrentThreadId()) return FALSE;
  return PostMessage(nullptr, message, wParam, lParam);
}

void PostQuitMessage(int exitCode) {
  MessageQueue().PostQuit(exitCode);
  Backend().Wake();
}

DWORD GetCurrentThreadId() { return 1; }

BOOL PeekMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
  if (!msg) return FALSE;
  if (window && !Wnd(window)) return FALSE;
  if (TryGetMessage(msg, window, filterMin, filterMax, removeFlags)) return TRUE;
  // Let a real display hand over what it has without waiting.
  Backend().WaitForEvents(0);
  if (TryGetMessage(msg, window, filterMin, filterMax, removeFlags)) return TRUE;
  IdleWork();
  return FALSE;
}

BOOL GetMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax) {
  // The -1 error return follows the classic convention even though the type is BOOL.
  if (!msg) return -1;
  if (window && !Wnd(window)) return -1;
  for (;;) {
    // Rechecked on each pass because the window may be destroyed while waiting.
    if (window && !Wnd(window)) return -1;
    if (TryGetMessage(msg, window, filterMin, filterMax, PM_REMOVE)) return msg->message == WM_QUIT ? FALSE : TRUE;
    IdleWork();
    Backend().WaitForEvents(NextTimerTimeout());
  }
}

BOOL WaitMessage() {
  MSG msg;
  // Returns as soon as anything is available, without removing it. The wait timeout comes from the
  // next timer.
  if (TryGetMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) return TRUE;
  IdleWork();
  Backend().WaitForEvents(NextTimerTimeout());
  return TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  const auto& keys = KeyboardState();
  bool ctrl = keys.IsDown(VK_CONTROL);
  bool alt = keys.IsDown(VK_MENU);
  char16_t ch = 0;
  switch (msg->wParam) {
    case VK_RETURN: ch = u'\r'; break;
    case VK_BACK: ch = 8; break;
    case VK_TAB: ch = u'\t'; break;
    case VK_ESCAPE: ch = 27; break;
    default:
      // Ctrl with a letter gives its control code. For example, Ctrl+C gives 'C' - 'A' + 1 = 3.
      if (ctrl && !alt && msg->wParam >= 'A' && msg->wParam <= 'Z') ch = char16_t(msg->wParam - 'A' + 1);
      break;
  }
  if (!ch) return FALSE;
  UINT message = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  // PostFirst puts the character ahead of other posted messages, so it arrives right after its key
  // message.
  MessageQueue().PostFirst(MakeMsg(msg->hwnd, message, ch, msg->lParam & 0xFFFFFFFF));
  return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg) return 0;
  // A nonzero lParam marks a timer with a procedure. If no procedure is found, a timer with no
  // window is dropped.
  if (msg->message == WM_TIMER && msg->lParam) {
    if (TIMERPROC proc = TimerTable().ProcOf(msg->hwnd, msg->wParam)) {
      proc(msg->hwnd, WM_TIMER, msg->wParam, DWORD(ClockMs()));
      return 0;
    }
    if (!msg->hwnd) return 0;
  }
  const TWindowTable& windows = WindowTable();
  TWndPtr w = msg->hwnd ? windows.FindShared(msg->hwnd) : nullptr;
  // The desktop window never receives dispatched messages.
  if (!w || w->Dead || w.get() == windows.Desktop()) return 0;
  if (msg->message == WM_PAINT) {
    // A frame-only update sends WM_NCPAINT with wParam 1 instead of running WM_PAINT through the
    // chain.
    if (FrameOnlyUpdate(w.get())) {
      w->FrameNeeded = false;
      return SendTo(w.get(), WM_NCPAINT, 1, 0);
    }
    // Cleared first, so AfterPaintDispatch only sees a value set during this dispatch.
    w->BeganPaint = false;
    LRESULT r = CallChain(w, w->Chain, WM_PAINT, msg->wParam, msg->lParam);
    AfterPaintDispatch(w.get());
    return r;
  }
  return CallChain(w, w->Chain, msg->message, msg->wParam, msg->lParam);
}

DWORD GetMessagePos() {
  const MSG& m = MessageQueue().Last();
  // Reports the pointer position of the last retrieved message. MAKELPARAM keeps 16 bits of each
  // coordinate.
  return DWORD(MAKELPARAM(m.pt.X, m.pt.Y));
}

LONG GetMessageTime() { return LONG(MessageQueue().Last().time); }

BOOL InSendMessage() { return FALSE; }

UINT RegisterWindowMessage(const String& name) {
  return RegisteredMessages().Register(name);
}

// --- hooks

HHOOK SetWindowsHookEx(int hookId, HOOKPROC procedure, HINSTANCE, DWORD threadId) {
  // Thread id 0 or the current id is accepted.
  if (!procedure || (threadId != 0 && threadId != GetCurrentThreadId())) return nullptr;
  // Only the kinds the window system calls are accepted; others would never run.
  if (hookId != WH_CALLWNDPROC && hookId != WH_GETMESSAGE && hookId != WH_MOUSE && hookId != WH_KEYBOARD) return nullptr;
  return HookChains().Add(hookId, std::move(procedure));
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
  // After the system is gone there are no hooks to remove, so this reports failure.
  if (!SysExists()) return FALSE;
  return HookChains().Remove(hook) ? TRUE : FALSE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
  return HookChains().CallNext(hook, code, wParam, lParam);
}

}  // namespace qx
