// Window classes, creating and destroying windows, window data, text, named
// properties and the relations between windows (parent, owner, children).
#include <algorithm>

#include "platform/win/WindowSystem.h"
#include "platform/win/detail/MenuHooks.h"
#include "platform/win/detail/ScrollBars.h"

namespace qx {

using namespace detail;

namespace {

// Called lazily from GetClassInfo and CreateWindowEx, so lookups by name can find the built-in
// classes before any caller registers them. The scroll-bar class is handed to
// RegisterScrollBarClass on every call. The popup-menu class is added only when the class table
// does not already hold its name.
void RegisterSystemClasses() {
  RegisterScrollBarClass();
  if (ClassTable().Contains(kPopupMenuClassName)) return;
  WNDCLASS menu;
  menu.style = CS_DBLCLKS | CS_SAVEBITS | CS_DROPSHADOW;
  menu.lpfnWndProc = PopupMenuClassProc;
  menu.lpszClassName = kPopupMenuClassName;
  RegisterClass(menu);
}

// Checks run in priority order, and the first match wins. The popup-menu class beats the
// tool-window ex-style, which beats a popup without a full caption, which beats having an owner.
// For example, an owned WS_POPUP | WS_BORDER window is reported as Popup, not Dialog, because only
// part of the WS_CAPTION bits is set.
TNativeWindowKind KindOf(const TWnd* w) {
  if (w->Class && TClassTable::SameName(w->Class->Name, kPopupMenuClassName)) return TNativeWindowKind::PopupMenu;
  if (w->ExStyle & WS_EX_TOOLWINDOW) return TNativeWindowKind::Utility;
  if ((w->Style & WS_POPUP) && (w->Style & WS_CAPTION) != WS_CAPTION) return TNativeWindowKind::Popup;
  if (w->Owner) return TNativeWindowKind::Dialog;
  return TNativeWindowKind::Normal;
}

// Destroys the subtree's windows: WM_DESTROY parent first.
void SendDestroy(TWndPtr w) {
  // WM_DESTROY reaches a window before its children, so a handler still finds its children alive.
  SendTo(w.get(), WM_DESTROY, 0, 0);
  // Iterates a copy, because a handler may destroy or reorder children while the loop runs.
  auto children = w->Children;
  for (TWnd* c : children) {
    // Each child is looked up again by handle, so a child already torn down by an earlier handler
    // is skipped. The shared pointer keeps the TWnd alive through the recursive call.
    if (TWndPtr child = WindowTable().FindShared(c->Handle)) {
      // Marking the child makes a DestroyWindow call on it from inside a handler return FALSE
      // instead of starting a second teardown.
      child->Destroying = true;
      SendDestroy(child);
    }
  }
}

// Runs after SendDestroy and goes the opposite way: children first, then the window itself. By the
// time a parent clears its lists, each child has already erased itself from the parent's Children.
void SendNcDestroy(TWndPtr w) {
  auto children = w->Children;
  for (TWnd* c : children) {
    if (TWndPtr child = WindowTable().FindShared(c->Handle)) SendNcDestroy(child);
  }
  SendTo(w.get(), WM_NCDESTROY, 0, 0);
  // Take the window out of every list.
  RemoveTimersOf(w->Handle);
  CancelTrackingOf(w->Handle);
  ReleaseWindowDCs(w->Handle);
  OnWindowGone(w.get());
  // A child only leaves its parent's list. A top-level window leaves the z-order and loses its
  // native window.
  if (w->Parent) {
    auto& siblings = w->Parent->Children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), w.get()), siblings.end());
  } else {
    WindowTable().RemoveTopLevel(w.get());
    // A native window exists only if SyncNative created one. The flag is cleared so nothing later
    // tries to destroy it twice.
    if (w->NativeCreated) Backend().DestroyNativeWindow(w->Handle);
    w->NativeCreated = false;
  }
  if (w->ShapeHandle) DeleteObject(w->ShapeHandle);
  w->ShapeHandle = nullptr;
  w->Shape.reset();
  w->Chain.reset();
  w->Props.clear();
  w->Children.clear();
  // Dead is set before the table entry goes, so anyone still holding a shared pointer, such as
  // DestroyWindow, sees a finished window. Erasing last keeps the handle resolvable during all the
  // messages above.
  w->Dead = true;
  WindowTable().Erase(w->Handle);
}

}  // namespace

// --- classes

ATOM RegisterClass(const WNDCLASS& windowClass) { return ClassTable().Add(windowClass); }

// The HINSTANCE is ignored. The result is TRUE only when the name was present in the class table.
BOOL UnregisterClass(const String& className, HINSTANCE) {
  // Windows of the class keep their reference to it.
  return ClassTable().Remove(className) ? TRUE : FALSE;
}

// Registers the built-in classes first, so a query for them works before any window exists.
// windowClass may be null, in which case the call only tests whether the class exists.
BOOL GetClassInfo(HINSTANCE, const String& className, WNDCLASS* windowClass) {
  RegisterSystemClasses();
  auto rec = ClassTable().Find(className);
  if (!rec) return FALSE;
  if (windowClass) *windowClass = rec->Info;
  return TRUE;
}

// Returns an empty string for an unknown handle or for a window without a class record.
String GetClassName(HWND window) {
  TWnd* w = Wnd(window);
  return w && w->Class ? w->Class->Name : String();
}

// Copies at most maxCount - 1 characters plus a terminator and returns the number copied, not
// counting the terminator. For example, "Button" with maxCount 4 gives "But" and returns 3. A null
// buffer, a non-positive count or an unknown window returns 0 and leaves the buffer untouched.
int GetClassName(HWND window, char16_t* buffer, int maxCount) {
  if (!buffer || maxCount <= 0 || !Wnd(window)) return 0;
  String name = GetClassName(window);
  int n = std::min<int>(int(name.size()), maxCount - 1);
  std::copy_n(name.data(), n, buffer);
  buffer[n] = 0;
  return n;
}

// Only the style, cursor and background brush are answered; every other index gives 0. Handles are
// returned as ids through IdFromHandle so they fit the integer result.
uintptr_t GetClassLongPtr(HWND window, int index) {
  TWnd* w = Wnd(window);
  if (!w || !w->Class) return 0;
  switch (index) {
    case GCL_STYLE: return w->Class->Info.style;
    case GCLP_HCURSOR: return IdFromHandle(w->Class->Info.hCursor);
    case GCLP_HBRBACKGROUND: return IdFromHandle(w->Class->Info.hbrBackground);
    default: return 0;
  }
}

// The old value is read before the change so it can be returned. The change lands in the shared
// class record, so every window of that class sees it. An unsupported index changes nothing and
// returns 0.
uintptr_t SetClassLongPtr(HWND window, int index, uintptr_t value) {
  TWnd* w = Wnd(window);
  if (!w || !w->Class) return 0;
  uintptr_t old = GetClassLongPtr(window, index);
  switch (index) {
    case GCL_STYLE: w->Class->Info.style = UINT(value); break;
    case GCLP_HCURSOR: w->Class->Info.hCursor = HandleFromId<HCURSOR>(value); break;
    case GCLP_HBRBACKGROUND: w->Class->Info.hbrBackground = HandleFromId<HBRUSH>(value); break;
    default: return 0;
  }
  return old;
}

// --- creating and destroying

HWND CreateWindow(const String& className, const String& windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
  return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu, instance, param);
}

// Each SendTo below can run window-procedure code that destroys the window. That is why the handle
// is looked up again after every message, and the call returns null as soon as the lookup fails.
HWND CreateWindowEx(DWORD exStyle, const String& className, const String& windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
  RegisterSystemClasses();
  auto cls = ClassTable().Find(className);
  if (!cls) return nullptr;
  TWnd* parentWnd = nullptr;
  HWND owner = nullptr;
  // A real parent becomes the parent only for WS_CHILD. Otherwise the parent's top-level window
  // becomes the owner. For example, a popup created with a button inside a dialog as its parent is
  // owned by the dialog.
  if (parent && parent != GetDesktopWindow()) {
    TWnd* p = Wnd(parent);
    if (!p) return nullptr;
    if (style & WS_CHILD) {
      parentWnd = p;
    } else {
      owner = TopLevelOf(p)->Handle;
    }
  } else if (style & WS_CHILD) {
    if (!parent) return nullptr;  // a child window needs a parent
    style &= ~WS_CHILD;           // a child of the desktop is a top-level window
  }
  // Top-level windows that are not popups always clip their siblings. Those with a full caption
  // also get WS_EX_WINDOWEDGE.
  if (!parentWnd && !(style & WS_POPUP)) style |= WS_CLIPSIBLINGS;
  if (!parentWnd && (style & WS_CAPTION) == WS_CAPTION && !(style & WS_POPUP)) exStyle |= WS_EX_WINDOWEDGE;

  // The counter is shared by every creation in the process, and the y argument is ignored when x
  // is CW_USEDEFAULT. The offset cycles through 40, 64, … 208 and wraps after eight windows. For
  // example, the third default-placed window (counter 2) lands at (88, 88).
  static int cascade = 0;
  if (x == CW_USEDEFAULT) {
    x = y = 40 + 24 * (cascade++ % 8);
  }
  // A default width also forces the height, giving 640×480. Negative sizes are clamped to 0.
  if (width == CW_USEDEFAULT) {
    width = 640;
    height = 480;
  }
  width = std::max(0, width);
  height = std::max(0, height);

  auto w = std::make_shared<TWnd>();
  auto& windows = WindowTable();
  w->Handle = windows.NewHandle();
  w->Class = cls;
  // The stored style drops the show and state bits. They are applied afterwards through ShowWindow
  // from the local style, so the stored bits match what has actually happened.
  w->Style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
  w->ExStyle = exStyle;
  w->Parent = parentWnd;
  w->Owner = owner;
  // Rect is in the parent's client coordinates for a child and in screen coordinates for a
  // top-level window. NormalRect starts equal to it, so a restore before any move returns here.
  w->Rect = Bounds(x, y, width, height);
  w->NormalRect = w->Rect;
  w->Client = Bounds(0, 0, width, height);
  // The HMENU argument becomes the control id only for children. Top-level windows keep id 0.
  w->Id = parentWnd ? intptr_t(IdFromHandle(menu)) : 0;
  windows.Insert(w);
  if (parentWnd) {
    // The front of Children is the top of the sibling z-order, so a new child starts above its
    // siblings.
    parentWnd->Children.insert(parentWnd->Children.begin(), w.get());
  } else {
    windows.AddTopLevel(w.get());
    // The surface is at least 1×1, even for a zero-sized window.
    w->Surface = std::make_unique<TBitmap32>(std::max(1, width), std::max(1, height));
  }
  HWND handle = w->Handle;

  // Only top-level windows that are not popups, or that have a thick frame, get WM_GETMINMAXINFO
  // here.
  if (!parentWnd && (!(style & WS_POPUP) || (style & WS_THICKFRAME))) {
    MINMAXINFO info = DefaultMinMaxInfo(w.get());
    SendTo(w.get(), WM_GETMINMAXINFO, 0, LPARAM(&info));
    if (!Wnd(handle)) return nullptr;
  }
  CREATESTRUCT cs;
  cs.lpCreateParams = param;
  cs.hInstance = instance;
  cs.hMenu = menu;
  // An owned top-level window reports its owner as the parent.
  cs.hwndParent = parentWnd ? parentWnd->Handle : owner;
  cs.x = x;
  cs.y = y;
  cs.cx = width;
  cs.cy = height;
  cs.style = LONG(style);
  cs.dwExStyle = exStyle;
  cs.lpszName = windowName.c_str();
  cs.lpszClass = className.c_str();
  // A zero result from WM_NCCREATE cancels creation: the window, if it still exists, is destroyed,
  // and the call returns null.
  if (!SendTo(w.get(), WM_NCCREATE, 0, LPARAM(&cs))) {
    if (Wnd(handle)) DestroyWindow(handle);
    return nullptr;
  }
  if (!Wnd(handle)) return nullptr;
  w->Created = true;
  // Text set by a handler during WM_NCCREATE is kept. The name argument fills in only an empty
  // text.
  if (w->Text.empty()) w->Text = windowName;
  // The client area is computed after WM_NCCREATE, so the window procedure already answers
  // WM_NCCALCSIZE as a created window.
  RecalcClient(w.get(), true);
  if (!Wnd(handle)) return nullptr;
  // A top-level window's native counterpart is created here, between WM_NCCREATE and WM_CREATE.
  if (!parentWnd) SyncNative(w.get());
  // A WM_CREATE result of -1 cancels creation the same way WM_NCCREATE's zero does.
  if (SendTo(w.get(), WM_CREATE, 0, LPARAM(&cs)) == -1) {
    if (Wnd(handle)) DestroyWindow(handle);
    return nullptr;
  }
  if (!Wnd(handle)) return nullptr;
  // WM_MOVE carries the client origin in the parent's coordinates. For example, Rect at (100,50)
  // with the client at (8,31) inside it gives (108,81).
  SendTo(w.get(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(w->Client.Width(), w->Client.Height()));
  if (!Wnd(handle)) return nullptr;
  SendTo(w.get(), WM_MOVE, 0,
         MAKELPARAM(w->Rect.Left + w->Client.Left, w->Rect.Top + w->Client.Top));
  if (!Wnd(handle)) return nullptr;
  w->SizeMoveSent = true;
  if (parentWnd && !(exStyle & WS_EX_NOPARENTNOTIFY)) {
    // The low word holds WM_CREATE and the high word the child's id. The lParam is the child's
    // handle as an id.
    SendTo(parentWnd, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, int(w->Id)), LPARAM(IdFromHandle(handle)));
    if (!Wnd(handle)) return nullptr;
  }
  if (style & WS_VISIBLE) {
    // A requested WS_VISIBLE is turned into a show command. A top-level WS_EX_NOACTIVATE window
    // uses SW_SHOWNA so it does not take activation.
    int cmd = (style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : (style & WS_MINIMIZE) ? SW_SHOWMINIMIZED : SW_SHOW;
    if (!parentWnd && (exStyle & WS_EX_NOACTIVATE) && cmd == SW_SHOW) cmd = SW_SHOWNA;
    ShowWindow(handle, cmd);
  } else if (style & (WS_MAXIMIZE | WS_MINIMIZE)) {
    ShowWindow(handle, (style & WS_MAXIMIZE) ? SW_MAXIMIZE : SW_MINIMIZE);
    if (TWnd* again = Wnd(handle)) {
      if (again->Style & WS_VISIBLE) ShowWindow(handle, SW_HIDE);
    }
  }
  return Wnd(handle) ? handle : nullptr;
}

BOOL DestroyWindow(HWND window) {
  // Unknown handles, the desktop, finished windows and windows already in teardown all return
  // FALSE, so re-entrant calls from handlers stop here.
  TWndPtr w = SysExists() ? WindowTable().FindShared(window) : nullptr;
  if (!w || w.get() == WindowTable().Desktop() || w->Dead || w->Destroying) return FALSE;
  // Set first: it blocks nested calls and makes ActivateOther skip this window.
  w->Destroying = true;
  // Hiding first lets activation move elsewhere and lets the parent repaint the area while the
  // window still exists.
  if (w->Style & WS_VISIBLE) {
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Windows owned by it go first.
  if (!w->Parent) {
    // The scan restarts after each destroy, because DestroyWindow changes the z-order being
    // iterated. It ends when a full pass finds no owned window that is not already in teardown.
    // Only top-level windows can own others.
    for (bool again = true; again;) {
      again = false;
      for (TWnd* t : WindowTable().ZOrder()) {
        if (t->Owner == window && !t->Destroying) {
          DestroyWindow(t->Handle);
          again = true;
          break;
        }
      }
    }
  }
  // A parent that is itself being destroyed is not notified.
  if (w->Parent && !(w->ExStyle & WS_EX_NOPARENTNOTIFY) && !w->Parent->Destroying) {
    SendTo(w->Parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, int(w->Id)), LPARAM(IdFromHandle(window)));
  }
  OnWindowGone(w.get());
  // All WM_DESTROY messages go out top-down before any WM_NCDESTROY goes out bottom-up, and
  // cleanup follows each WM_NCDESTROY.
  SendDestroy(w);
  SendNcDestroy(w);
  return TRUE;
}

// The desktop counts as a window even though the per-window lookup does not find it.
BOOL IsWindow(HWND window) { return Wnd(window) != nullptr || (window && window == GetDesktopWindow()); }

// --- window data

intptr_t GetWindowLongPtr(HWND window, int index) {
  TWnd* w = Wnd(window);
  if (!w) {
    // For the desktop, only GWL_STYLE is answered.
    if (window && window == GetDesktopWindow() && index == GWL_STYLE) return intptr_t(WindowTable().Desktop()->Style);
    return 0;
  }
  switch (index) {
    case GWL_STYLE: return intptr_t(w->Style);
    case GWL_EXSTYLE: return intptr_t(w->ExStyle);
    case GWLP_USERDATA: return w->UserData;
    case GWLP_ID: return w->Id;
    // Gives the parent for a child and the owner for a top-level window, as an id.
    case GWLP_HWNDPARENT: return intptr_t(IdFromHandle(w->Parent ? w->Parent->Handle : w->Owner));
    // Gives the id of the procedure chain, not a function pointer, or 0 when there is no chain.
    case GWLP_WNDPROC: return w->Chain ? intptr_t(w->Chain->Id) : 0;
    default: return 0;
  }
}

intptr_t SetWindowLongPtr(HWND window, int index, intptr_t value) {
  TWnd* w = Wnd(window);
  if (!w) return 0;
  // Read before any change, so the caller gets the previous value.
  intptr_t old = GetWindowLongPtr(window, index);
  switch (index) {
    case GWL_STYLE:
    case GWL_EXSTYLE: {
      // WM_STYLECHANGING handlers may rewrite styleNew. The rewritten value is what gets applied.
      struct {
        DWORD styleOld, styleNew;
      } ss{DWORD(old), DWORD(value)};
      HWND h = w->Handle;
      SendTo(w, WM_STYLECHANGING, WPARAM(index), LPARAM(&ss));
      if (!(w = Wnd(h))) return 0;
      DWORD newValue = ss.styleNew;
      if (index == GWL_STYLE) {
        // Visibility changes through ShowWindow's path so painting and the back end follow.
        DWORD visibleBefore = w->Style & WS_VISIBLE;
        // The visible bit keeps its old value, and a change of visibility goes through ShowWindow
        // instead. For example, clearing WS_VISIBLE on a visible window stores the other bits,
        // keeps the bit, then SW_HIDE clears it.
        w->Style = (newValue & ~WS_VISIBLE) | visibleBefore;
        if ((newValue & WS_VISIBLE) != visibleBefore) {
          ShowWindow(h, (newValue & WS_VISIBLE) ? SW_SHOWNA : SW_HIDE);
          if (!(w = Wnd(h))) return 0;
        }
      } else {
        DWORD before = w->ExStyle;
        w->ExStyle = newValue;
        // A change to topmost on a top-level window goes through SetWindowPos, so the window also
        // moves between z-order bands.
        if ((before ^ newValue) & WS_EX_TOPMOST && IsTopLevel(w)) {
          SetWindowPos(h, (newValue & WS_EX_TOPMOST) ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
          if (!(w = Wnd(h))) return 0;
        }
        // Turning layering on or off resets the layered attributes to fully opaque with no flags.
        // A top-level window is then repainted whole.
        if ((before ^ newValue) & WS_EX_LAYERED) {
          w->LayeredByUpdate = false;
          w->LayeredFlags = 0;
          w->LayeredAlpha = 255;
          if (IsTopLevel(w)) InvalidateInternal(w, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ALLCHILDREN);
        }
      }
      // Handlers of WM_STYLECHANGED see the value as requested, including its WS_VISIBLE bit.
      ss.styleNew = newValue;
      SendTo(w, WM_STYLECHANGED, WPARAM(index), LPARAM(&ss));
      // The native window takes the new styles only if the window survived and is top-level.
      if ((w = Wnd(h)) && IsTopLevel(w)) SyncNative(w);
      return old;
    }
    case GWLP_USERDATA: w->UserData = value; return old;
    case GWLP_ID: w->Id = value; return old;
    case GWLP_HWNDPARENT: {
      // Setting the owner of a child does nothing and returns 0. Any given window is replaced by
      // its top-level window. Owning itself is refused, and 0 or an unknown handle clears the
      // owner.
      if (w->Parent) return 0;
      HWND owner = HandleFromId<HWND>(uintptr_t(value));
      TWnd* o = Wnd(owner);
      if (o) o = TopLevelOf(o);
      if (o == w) return 0;
      w->Owner = o ? o->Handle : nullptr;
      SyncNative(w);
      return old;
    }
    default: return 0;
  }
}

LONG GetWindowLong(HWND window, int index) { return LONG(GetWindowLongPtr(window, index)); }
LONG SetWindowLong(HWND window, int index, LONG value) {
  // Style values are zero-extended so a high bit does not sign-extend. For example, WS_POPUP
  // passed as a negative LONG becomes 0x80000000, not a 64-bit negative.
  intptr_t v = (index == GWL_STYLE || index == GWL_EXSTYLE) ? intptr_t(uint32_t(value)) : intptr_t(value);
  return LONG(SetWindowLongPtr(window, index, v));
}

BOOL SetProp(HWND window, const String& name, uintptr_t data) {
  TWnd* w = Wnd(window);
  // An empty name is refused. Setting an existing name overwrites its value.
  if (!w || name.empty()) return FALSE;
  w->Props[name] = data;
  return TRUE;
}

uintptr_t GetProp(HWND window, const String& name) {
  TWnd* w = Wnd(window);
  if (!w) return 0;
  auto it = w->Props.find(name);
  // A missing property and a property stored as 0 both give 0.
  return it == w->Props.end() ? 0 : it->second;
}

uintptr_t RemoveProp(HWND window, const String& name) {
  TWnd* w = Wnd(window);
  if (!w) return 0;
  auto it = w->Props.find(name);
  if (it == w->Props.end()) return 0;
  uintptr_t v = it->second;
  w->Props.erase(it);
  return v;
}

// --- text

BOOL SetWindowText(HWND window, const String& text) {
  if (!Wnd(window)) return FALSE;
  // The window procedure decides where the text is stored, and its answer becomes the result.
  return SendMessage(window, WM_SETTEXT, 0, LPARAM(text.c_str())) ? TRUE : FALSE;
}

int GetWindowTextLength(HWND window) {
  if (!Wnd(window)) return 0;
  return int(SendMessage(window, WM_GETTEXTLENGTH, 0, 0));
}

int GetWindowText(HWND window, char16_t* buffer, int maxCount) {
  if (!buffer || maxCount <= 0) return 0;
  // The buffer is terminated first, so an unknown window leaves the caller with an empty string.
  buffer[0] = 0;
  if (!Wnd(window)) return 0;
  return int(SendMessage(window, WM_GETTEXT, WPARAM(maxCount), LPARAM(buffer)));
}

String GetWindowText(HWND window) {
  int n = GetWindowTextLength(window);
  if (n <= 0) return String();
  // One extra character is allocated for the terminator, then the string is cut to what WM_GETTEXT
  // reported. For example, a length of 5 gives a 6-character buffer, resized to 5.
  String text(size_t(n) + 1, u'\0');
  int got = GetWindowText(window, text.data(), n + 1);
  text.resize(size_t(std::max(0, got)));
  return text;
}

// --- relations

HWND GetDesktopWindow() { return WindowTable().Desktop()->Handle; }

HWND GetParent(HWND window) {
  TWnd* w = Wnd(window);
  if (!w) return nullptr;
  if (w->Parent) return w->Parent->Handle;
  // A top-level popup reports its owner. An overlapped top-level window gives null even when it is
  // owned.
  if (w->Style & WS_POPUP) return w->Owner;
  return nullptr;
}

HWND GetAncestor(HWND window, UINT flags) {
  TWnd* w = Wnd(window);
  if (!w) return nullptr;
  switch (flags) {
    case GA_PARENT: return w->Parent ? w->Parent->Handle : GetDesktopWindow();
    case GA_ROOT: return TopLevelOf(w)->Handle;
    case GA_ROOTOWNER: {
      TWnd* r = TopLevelOf(w);
      // The walk follows owners from the root window and is capped at 1000 steps, so a looping
      // owner chain still ends.
      for (int guard = 0; guard < 1000; ++guard) {
        TWnd* o = Wnd(r->Owner);
        if (!o) break;
        r = o;
      }
      return r->Handle;
    }
    default: return nullptr;
  }
}

BOOL IsChild(HWND parent, HWND window) {
  TWnd* p = Wnd(parent);
  TWnd* w = Wnd(window);
  if (!p || !w) return FALSE;
  // Only the parent chain counts; owners do not. A window is not its own child.
  for (TWnd* a = w->Parent; a; a = a->Parent) {
    if (a == p) return TRUE;
  }
  return FALSE;
}

HWND SetParent(HWND window, HWND newParent) {
  TWnd* w = Wnd(window);
  if (!w) return nullptr;
  // Null or the desktop makes the window top-level. Any other unknown handle fails.
  TWnd* p = (newParent && newParent != GetDesktopWindow()) ? Wnd(newParent) : nullptr;
  if (newParent && newParent != GetDesktopWindow() && !p) return nullptr;
  // Refused if w is the new parent or any ancestor of it.
  for (TWnd* a = p; a; a = a->Parent) {
    if (a == w) return nullptr;  // no cycles
  }
  HWND oldParent = w->Parent ? w->Parent->Handle : GetDesktopWindow();
  bool visible = w->Style & WS_VISIBLE;
  if (visible) ShowWindow(window, SW_HIDE);
  if (!(w = Wnd(window))) return nullptr;
  // The screen position is taken before detaching, so the window stays where it is on screen. For
  // example, screen (300,200) under a parent whose client origin is (100,50) gives Rect (200,150).
  TPoint screen = WindowOrigin(w);
  if (w->Parent) {
    auto& s = w->Parent->Children;
    s.erase(std::remove(s.begin(), s.end(), w), s.end());
  } else {
    // A window that becomes a child loses its native window, surface and dirty region.
    WindowTable().RemoveTopLevel(w);
    if (w->NativeCreated) Backend().DestroyNativeWindow(w->Handle);
    w->NativeCreated = false;
    w->Surface.reset();
    w->Dirty.Clear();
  }
  w->Parent = p;
  if (p) {
    TPoint origin = ClientOrigin(p);
    w->Rect = Bounds(screen.X - origin.X, screen.Y - origin.Y, w->Rect.Width(), w->Rect.Height());
    p->Children.insert(p->Children.begin(), w);
    // Children have no owner.
    w->Owner = nullptr;
  } else {
    w->Rect = Bounds(screen.X, screen.Y, w->Rect.Width(), w->Rect.Height());
    WindowTable().AddTopLevel(w);
    // A window that becomes top-level gets a fresh surface and a native window.
    w->Surface = std::make_unique<TBitmap32>(std::max(1, w->Rect.Width()), std::max(1, w->Rect.Height()));
    SyncNative(w);
  }
  if (visible) ShowWindow(window, SW_SHOWNA);
  return oldParent;
}

HWND GetWindow(HWND window, UINT command) {
  TWnd* w = Wnd(window);
  bool desktop = window && window == GetDesktopWindow();
  if (!w && !desktop) return nullptr;
  const auto& z = WindowTable().ZOrder();
  // A child's siblings are its parent's Children. A top-level window's siblings are the global
  // z-order. In both lists the front is the top.
  auto siblingsOf = [&](TWnd* x) -> const std::vector<TWnd*>& { return x->Parent ? x->Parent->Children : z; };
  switch (command) {
    case GW_CHILD: {
      // The desktop's first child is the topmost top-level window.
      const auto& c = desktop ? z : w->Children;
      return c.empty() ? nullptr : c.front()->Handle;
    }
    case GW_OWNER: return w && !w->Parent ? w->Owner : nullptr;
    case GW_HWNDFIRST:
    case GW_HWNDLAST: {
      if (desktop) return nullptr;
      const auto& s = siblingsOf(w);
      if (s.empty()) return nullptr;
      return command == GW_HWNDFIRST ? s.front()->Handle : s.back()->Handle;
    }
    case GW_HWNDNEXT:
    case GW_HWNDPREV: {
      if (desktop) return nullptr;
      const auto& s = siblingsOf(w);
      auto it = std::find(s.begin(), s.end(), w);
      if (it == s.end()) return nullptr;
      if (command == GW_HWNDNEXT) return (it + 1) == s.end() ? nullptr : (*(it + 1))->Handle;
      return it == s.begin() ? nullptr : (*(it - 1))->Handle;
    }
    case GW_ENABLEDPOPUP: {
      if (!w) return nullptr;
      for (TWnd* t : z) {
        // Returns the topmost visible, enabled window owned by this one.
        if (t->Owner == window && (t->Style & WS_VISIBLE) && !(t->Style & WS_DISABLED)) return t->Handle;
      }
      return nullptr;
    }
    default: return nullptr;
  }
}

HWND GetTopWindow(HWND window) {
  // Null means the desktop, so the result is the topmost top-level window.
  if (!window) window = GetDesktopWindow();
  return GetWindow(window, GW_CHILD);
}

HWND GetNextWindow(HWND window, UINT command) { return GetWindow(window, command); }

BOOL EnumWindows(const WNDENUMPROC& callback, LPARAM data) {
  if (!callback) return FALSE;
  std::vector<HWND> handles;
  // Handles are collected first so the callback may create or destroy windows. Each handle is
  // checked again before it is passed on.
  for (TWnd* t : WindowTable().ZOrder()) handles.push_back(t->Handle);
  for (HWND h : handles) {
    if (Wnd(h) && !callback(h, data)) return FALSE;
  }
  return TRUE;
}

namespace {
// Depth-first, each child followed by its whole subtree, top sibling first.
void CollectDescendants(TWnd* w, std::vector<HWND>& out) {
  for (TWnd* c : w->Children) {
    out.push_back(c->Handle);
    CollectDescendants(c, out);
  }
}
}  // namespace

BOOL EnumChildWindows(HWND parent, const WNDENUMPROC& callback, LPARAM data) {
  TWnd* p = Wnd(parent);
  if (!callback) return FALSE;
  std::vector<HWND> handles;
  if (p) {
    CollectDescendants(p, handles);
  } else if (!parent || parent == GetDesktopWindow()) {
    for (TWnd* t : WindowTable().ZOrder()) handles.push_back(t->Handle);
  } else {
    return FALSE;
  }
  for (HWND h : handles) {
    if (Wnd(h) && !callback(h, data)) return FALSE;
  }
  return TRUE;
}

// Returns the first match from the top of the z-order. An empty class name or empty text matches
// anything. Class names are compared by SameName, text exactly. Only top-level windows are
// searched.
HWND FindWindow(const String& className, const String& windowName) {
  for (TWnd* t : WindowTable().ZOrder()) {
    if (!className.empty() && (!t->Class || !TClassTable::SameName(t->Class->Name, className))) continue;
    if (!windowName.empty() && t->Text != windowName) continue;
    return t->Handle;
  }
  return nullptr;
}

// --- small queries

DWORD GetWindowThreadProcessId(HWND window, DWORD* processId) {
  if (!Wnd(window)) return 0;
  // The process id is always 1, and the thread is the calling thread.
  if (processId) *processId = 1;
  return GetCurrentThreadId();
}

BOOL IsHungAppWindow(HWND) { return FALSE; }

BOOL IsWindowUnicode(HWND window) { return Wnd(window) ? TRUE : FALSE; }

BOOL FlashWindow(HWND window, BOOL) { return Wnd(window) ? TRUE : FALSE; }

HWND GetLastActivePopup(HWND window) {
  TWnd* w = Wnd(window);
  if (!w) return nullptr;
  for (TWnd* t : WindowTable().ZOrder()) {
    // Same test as GW_ENABLEDPOPUP. Without a match, the window itself is returned.
    if (t->Owner == window && (t->Style & WS_VISIBLE) && !(t->Style & WS_DISABLED)) return t->Handle;
  }
  return window;
}


namespace detail {

void SyncNative(TWnd* w) {
  // Children and finished windows never get a native window. The first call creates one, and later
  // calls send the full description again.
  if (!w || w->Parent || w->Dead) return;
  auto& backend = Backend();
  TNativeWindowDesc desc;
  desc.Handle = w->Handle;
  desc.Owner = w->Owner;
  desc.Bounds = w->Rect;
  desc.Style = w->Style;
  desc.ExStyle = w->ExStyle;
  desc.Title = w->Text;
  desc.ClassName = w->Class ? w->Class->Name : String();
  desc.Kind = KindOf(w);
  if (!w->NativeCreated) {
    backend.CreateNativeWindow(desc);
    w->NativeCreated = true;
  } else {
    backend.UpdateNativeWindow(desc);
  }
  // Click-through needs both layered and transparent.
  backend.SetNativeClickThrough(w->Handle, (w->ExStyle & WS_EX_LAYERED) && (w->ExStyle & WS_EX_TRANSPARENT));
}

}  // namespace detail

}  // namespace qx
