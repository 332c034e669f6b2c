// The popup-menu window class's procedure, the menu input grab and the replay of
// a press that closed a menu.
#include "platform/win/PopupMenuWindow.h"

#include <map>
#include <utility>

#include "platform/win/WindowSystem.h"
#include "platform/win/detail/MenuHooks.h"

namespace qx {

using namespace detail;

namespace {

WNDPROC& NextProcedure() {
  static WNDPROC next;
  return next;
}

// The engine procedure of each window of the class, by handle.
std::map<uintptr_t, WNDPROC>& Procedures() {
  static std::map<uintptr_t, WNDPROC> procedures;
  return procedures;
}

}  // namespace

void SetNextPopupMenuProcedure(WNDPROC procedure) { NextProcedure() = std::move(procedure); }

namespace detail {

LRESULT PopupMenuClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto& procedures = Procedures();
  const uintptr_t key = IdFromHandle(window);
  if (message == WM_NCCREATE) {
    procedures.erase(key);
    if (NextProcedure()) procedures[key] = std::exchange(NextProcedure(), WNDPROC());
  }
  auto it = procedures.find(key);
  if (it == procedures.end()) return DefWindowProc(window, message, wParam, lParam);
  // The procedure may end the window: keep it alive for this call.
  WNDPROC procedure = it->second;
  LRESULT result = procedure(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) procedures.erase(key);
  return result;
}

}  // namespace detail

void GrabMenuInput(HWND window) {
  TWnd* w = Wnd(window);
  if (!w) return;
  Backend().GrabMenuInput(TopLevelOf(w)->Handle);
}

void ReleaseMenuInput() {
  if (SysExists()) Backend().UngrabMenuInput();
}

void ReplayPointerPress(POINT screenPoint, int button) {
  TBackendEvent press;
  press.Type = TBackendEvent::ButtonDown;
  press.Point = screenPoint;
  press.Button = button;
  MessageQueue().AddRawInputFirst(press);
}

}  // namespace qx
