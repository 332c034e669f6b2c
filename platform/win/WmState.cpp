// What the window manager does to a top-level window, turned into the classic
// messages: a move or size is applied as it is; a minimise, maximise or restore
// arrives as WM_SYSCOMMAND (SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE), so a window that
// handles system commands sees it, and DefWindowProc applies it without asking the
// window manager again. The track sizes of WM_GETMINMAXINFO become its size hints.
#include "platform/win/WindowSystem.h"

namespace qx::detail {

namespace {

TNativeShowState StateOf(const TWnd* w) {
  if (!(w->Style & WS_VISIBLE)) return TNativeShowState::Hidden;
  if (w->Style & WS_MINIMIZE) return TNativeShowState::Minimized;
  if (w->Style & WS_MAXIMIZE) return TNativeShowState::Maximized;
  return TNativeShowState::Normal;
}

}  // namespace

void NoteTrackSizes(TWnd* w, const MINMAXINFO& info) {
  w->HasTrackSizes = true;
  w->MinTrackSize = info.ptMinTrackSize;
  w->MaxTrackSize = info.ptMaxTrackSize;
}

void RefreshTrackSizes(TWnd* w) {
  if (!IsTopLevel(w) || !w->NativeCreated) return;
  const HWND h = w->Handle;
  MINMAXINFO info = DefaultMinMaxInfo(w);
  SendTo(w, WM_GETMINMAXINFO, 0, LPARAM(&info));
  if (!(w = Wnd(h))) return;
  const bool changed = !w->HasTrackSizes || w->MinTrackSize != info.ptMinTrackSize ||
                       w->MaxTrackSize != info.ptMaxTrackSize;
  NoteTrackSizes(w, info);
  if (changed) Backend().SetNativeSizeHints(h, w->MinTrackSize, w->MaxTrackSize);
}

void ApplyWindowManagerChange(const TBackendEvent& event) {
  TWnd* w = Wnd(event.Window);
  if (!w || !IsTopLevel(w)) return;
  const HWND h = w->Handle;
  if (event.Type == TBackendEvent::Configured) {
    // A minimised window keeps the classic off-screen place until it is restored.
    if (w->Style & WS_MINIMIZE) return;
    if (w->Rect != event.Bounds) SetWindowPosInternal(w, nullptr, event.Bounds, SWP_NOZORDER | SWP_NOACTIVATE, true);
    return;
  }
  const TNativeShowState target = event.ShowState;
  if (target == TNativeShowState::Hidden) return;
  if (StateOf(w) == target) {
    w->NativeState = target;
    return;
  }
  const UINT command = target == TNativeShowState::Minimized   ? SC_MINIMIZE
                       : target == TNativeShowState::Maximized ? SC_MAXIMIZE
                                                               : SC_RESTORE;
  // The window manager is in that state already: what DefWindowProc does with the
  // command is not asked of it again.
  w->NativeState = target;
  SendTo(w, WM_SYSCOMMAND, command, 0);
  if (!(w = Wnd(h))) return;
  // The program may have decided otherwise (kept the window, or hid it): the window
  // manager is told what it decided.
  const TNativeShowState now = StateOf(w);
  if (now != w->NativeState) {
    w->NativeState = now;
    Backend().SetNativeShowState(h, now, false);
  }
}

}  // namespace qx::detail
