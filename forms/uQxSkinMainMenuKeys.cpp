// The keyboard watch of the title-bar menus: a message hook of the thread that
// sees the keys of the forms showing one before they are dispatched.
#include <algorithm>

#include "forms/uQxSkinForm.h"
#include "forms/uQxSkinMainMenu.h"
#include "platform/vcl/MenuEngine.h"

namespace qx {

namespace {

// --- the keyboard watch: Alt alone and F10 open the first item's menu; Left and
// Right on an open menu's first level hand over to the neighbouring item.

std::vector<TQxSkinMainMenu*> gWatched;
HHOOK gKeyHook = nullptr;
TQxSkinMainMenu* gAltAlone = nullptr;
// The character of an Alt+letter already turned into a menu character: a
// display that sends the character as well must not open the menu twice.
WPARAM gEatChar = 0;

bool Watched(TQxSkinMainMenu* m) { return std::find(gWatched.begin(), gWatched.end(), m) != gWatched.end(); }

HWND FormWindowOf(TQxSkinMainMenu* m) {
  TCustomForm* form = m->QxSkinForm() ? m->QxSkinForm()->DestForm() : nullptr;
  if (!form || !IsLiveObject(form) || !form->HandleAllocated()) return nullptr;
  return form->Handle();
}

// The watched title-bar menu of the form that holds this window.
TQxSkinMainMenu* MenuOfWindow(HWND window) {
  if (!window) return nullptr;
  HWND root = GetAncestor(window, GA_ROOT);
  for (TQxSkinMainMenu* m : gWatched)
    if (m->MainMenu() && !m->MenuList().empty() && FormWindowOf(m) == root) return m;
  return nullptr;
}

// The watched title-bar menu whose popup is open now.
TQxSkinMainMenu* OpenMenu() {
  if (!ActivePopupMenuWindow()) return nullptr;
  for (TQxSkinMainMenu* m : gWatched)
    if (m->FocusMenu()) return m;
  return nullptr;
}

void StartHandOver(TQxSkinMainMenu* m) {
  if (HWND h = FormWindowOf(m)) SetTimer(h, QX_TIMER_MENUNEXT, 20, nullptr);
}

// Left or Right on the first level of an open title-bar menu; true when handed over.
bool ArrowOnOpenMenu(TQxSkinMainMenu* m, WPARAM key) {
  if (key != VK_LEFT && key != VK_RIGHT) return false;
  if (PopupMenuWindows().size() != 1) return false;  // Left closes a submenu first
  if (key == VK_RIGHT) {
    // Right opens the selected item's submenu when it has one.
    if (auto* tracker = detail::ActiveMenuTracker(); tracker && !tracker->Levels().empty()) {
      TMenuItem* selected = tracker->Levels().back()->SelectedItem();
      if (selected && selected->Enabled()) {
        for (int i = 0; i < selected->Count(); ++i)
          if (selected->Items(i)->Visible()) return false;
      }
    }
  }
  if (!m->MarkNeighbour(key == VK_RIGHT ? 1 : -1)) return false;
  m->SetOpenByKeyboard(true);
  if (HWND w = ActivePopupMenuWindow()) SendMessage(w, WM_CANCELMODE, 0, 0);
  return true;
}

LRESULT KeyWatchProc(int code, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CallNextHookEx(gKeyHook, code, wParam, lParam);
  auto* msg = reinterpret_cast<MSG*>(lParam);
  if (code != HC_ACTION || wParam != PM_REMOVE || !msg) return result;
  const UINT m = msg->message;
  if ((m == WM_CHAR || m == WM_SYSCHAR) && gEatChar) {
    const WPARAM c = msg->wParam >= 'A' && msg->wParam <= 'Z' ? msg->wParam - 'A' + 'a' : msg->wParam;
    if (c == gEatChar) msg->message = WM_NULL;
    gEatChar = 0;
    return result;
  }
  const bool down = m == WM_KEYDOWN || m == WM_SYSKEYDOWN;
  const bool up = m == WM_KEYUP || m == WM_SYSKEYUP;
  if (!down && !up) return result;
  // Alt let go ends the wait for a doubled character.
  if (up && msg->wParam == VK_MENU) gEatChar = 0;
  try {
    if (TQxSkinMainMenu* open = OpenMenu()) {
      gAltAlone = nullptr;
      if (down && ArrowOnOpenMenu(open, msg->wParam)) msg->message = WM_NULL;
      return result;
    }
    if (ActivePopupMenuWindow()) return result;  // another menu's keys
    TQxSkinMainMenu* menu = MenuOfWindow(msg->hwnd);
    if (down) {
      const bool repeat = (uintptr_t(msg->lParam) >> 30) & 1;
      if (msg->wParam == VK_MENU) {
        if (!repeat) gAltAlone = menu;
        return result;
      }
      gAltAlone = nullptr;
      // Alt+letter as a key alone (a display that sends no character for a
      // chord): it becomes the menu character the form's dialog keys look for.
      const WPARAM vk = msg->wParam;
      const bool alnum = (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9');
      if (m == WM_SYSKEYDOWN && alnum && menu && GetKeyState(VK_MENU) < 0 && GetKeyState(VK_CONTROL) >= 0 &&
          menu->HasAccelerator(char16_t(vk))) {
        msg->message = WM_SYSCHAR;
        msg->wParam = vk >= 'A' && vk <= 'Z' ? vk - 'A' + 'a' : vk;
        gEatChar = msg->wParam;
        return result;
      }
      if (msg->wParam == VK_F10 && menu && menu->MarkFirst()) {
        StartHandOver(menu);
        msg->message = WM_NULL;
      }
      return result;
    }
    if (msg->wParam != VK_MENU) return result;
    TQxSkinMainMenu* alone = gAltAlone;
    gAltAlone = nullptr;
    if (alone && alone == menu && menu->MarkFirst()) {
      StartHandOver(menu);
      msg->message = WM_NULL;
    }
  } catch (...) {
    // The watch never disturbs the message loop.
  }
  return result;
}

}  // namespace

namespace detail {

void WatchMainMenuKeys(TQxSkinMainMenu* m) {
  if (Watched(m)) return;
  gWatched.push_back(m);
  if (!gKeyHook) gKeyHook = SetWindowsHookEx(WH_GETMESSAGE, &KeyWatchProc, nullptr, GetCurrentThreadId());
}

void UnwatchMainMenuKeys(TQxSkinMainMenu* m) {
  gWatched.erase(std::remove(gWatched.begin(), gWatched.end(), m), gWatched.end());
  if (gAltAlone == m) gAltAlone = nullptr;
  if (gWatched.empty() && gKeyHook) {
    UnhookWindowsHookEx(gKeyHook);
    gKeyHook = nullptr;
  }
}

}  // namespace detail

}  // namespace qx
