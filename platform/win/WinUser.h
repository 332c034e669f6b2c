// The window API of the window system: window classes and windows, the
// procedure chain, messages and loops, hooks, timers and the clock, painting
// plumbing, window regions, layered windows, input state (capture, focus,
// activation, cursor, keys), monitors, system metrics and parameters. Every
// call checks its handles: a stale or foreign handle gives the documented
// error result (FALSE, 0, nullptr), never a crash. Coordinates follow the
// classic rules: window rectangles in screen coordinates, client coordinates
// relative to the client area's top-left corner.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/gfx/Types.h"
#include "platform/win/GdiObjects.h"
#include "platform/win/Messages.h"
#include "platform/win/WinDef.h"

namespace qx {

class TBitmap32;
struct BLENDFUNCTION;

// --- procedures and callbacks
// A window procedure. Class procedures and every link of a procedure chain have this shape.
using WNDPROC = std::function<LRESULT(HWND window, UINT message, WPARAM wParam, LPARAM lParam)>;
using TIMERPROC = std::function<void(HWND window, UINT message, UINT_PTR id, DWORD tickCount)>;
using HOOKPROC = std::function<LRESULT(int code, WPARAM wParam, LPARAM lParam)>;
using WNDENUMPROC = std::function<BOOL(HWND window, LPARAM data)>;
using MONITORENUMPROC = std::function<BOOL(HMONITOR monitor, HDC dc, RECT* bounds, LPARAM data)>;

// --- structures carried by messages
struct MSG {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD time = 0;
  POINT pt;
};

// lParam of WM_NCCREATE and WM_CREATE.
struct CREATESTRUCT {
  void* lpCreateParams = nullptr;
  HINSTANCE hInstance = nullptr;
  HMENU hMenu = nullptr;
  HWND hwndParent = nullptr;
  int cy = 0;
  int cx = 0;
  int y = 0;
  int x = 0;
  LONG style = 0;
  const char16_t* lpszName = u"";
  const char16_t* lpszClass = u"";
  DWORD dwExStyle = 0;
};

// lParam of WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED (x, y in parent client coordinates).
struct WINDOWPOS {
  HWND hwnd = nullptr;
  HWND hwndInsertAfter = nullptr;
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
  UINT flags = 0;
};

// lParam of WM_NCCALCSIZE when wParam is TRUE. rgrc[0] is the proposed window
// rectangle on entry and the client rectangle on return (parent client coordinates).
struct NCCALCSIZE_PARAMS {
  RECT rgrc[3];
  WINDOWPOS* lppos = nullptr;
};

struct MINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
};

struct PAINTSTRUCT {
  HDC hdc = nullptr;
  BOOL fErase = FALSE;
  RECT rcPaint;
  BOOL fRestore = FALSE;
  BOOL fIncUpdate = FALSE;
};

struct TRACKMOUSEEVENT {
  DWORD cbSize = sizeof(TRACKMOUSEEVENT);
  DWORD dwFlags = 0;
  HWND hwndTrack = nullptr;
  DWORD dwHoverTime = HOVER_DEFAULT;
};

// lParam of a WH_CALLWNDPROC hook (HC_ACTION).
struct CWPSTRUCT {
  LPARAM lParam = 0;
  WPARAM wParam = 0;
  UINT message = 0;
  HWND hwnd = nullptr;
};

// lParam of a WH_MOUSE hook; wParam is the mouse message.
struct MOUSEHOOKSTRUCT {
  POINT pt;
  HWND hwnd = nullptr;
  UINT wHitTestCode = 0;
  uintptr_t dwExtraInfo = 0;
};

struct MONITORINFO {
  DWORD cbSize = sizeof(MONITORINFO);
  RECT rcMonitor;
  RECT rcWork;
  DWORD dwFlags = 0;
};

struct WINDOWPLACEMENT {
  UINT length = sizeof(WINDOWPLACEMENT);
  UINT flags = 0;
  UINT showCmd = 0;
  POINT ptMinPosition;
  POINT ptMaxPosition;
  RECT rcNormalPosition;
};

// pvParam of SPI_GETNONCLIENTMETRICS.
struct NONCLIENTMETRICS {
  UINT cbSize = sizeof(NONCLIENTMETRICS);
  int iBorderWidth = 0;
  int iScrollWidth = 0;
  int iScrollHeight = 0;
  int iCaptionWidth = 0;
  int iCaptionHeight = 0;
  LOGFONT lfCaptionFont;
  int iSmCaptionWidth = 0;
  int iSmCaptionHeight = 0;
  LOGFONT lfSmCaptionFont;
  int iMenuWidth = 0;
  int iMenuHeight = 0;
  LOGFONT lfMenuFont;
  LOGFONT lfStatusFont;
  LOGFONT lfMessageFont;
  int iPaddedBorderWidth = 0;
};

// A window class. lpfnWndProc is the bottom of the procedure chain of every window of the class.
struct WNDCLASS {
  UINT style = 0;
  WNDPROC lpfnWndProc;
  int cbClsExtra = 0;
  int cbWndExtra = 0;
  HINSTANCE hInstance = nullptr;
  HICON hIcon = nullptr;
  HCURSOR hCursor = nullptr;
  HBRUSH hbrBackground = nullptr;
  String lpszClassName;
};

// --- window classes
// Registers a class; returns its atom, 0 when the name is empty or already registered.
ATOM RegisterClass(const WNDCLASS& windowClass);
BOOL UnregisterClass(const String& className, HINSTANCE instance = nullptr);
BOOL GetClassInfo(HINSTANCE instance, const String& className, WNDCLASS* windowClass);
int GetClassName(HWND window, char16_t* buffer, int maxCount);
String GetClassName(HWND window);
uintptr_t GetClassLongPtr(HWND window, int index);
uintptr_t SetClassLongPtr(HWND window, int index, uintptr_t value);

// --- creating and destroying
// x, y are in the parent's client coordinates for child windows, screen coordinates otherwise.
// CW_USEDEFAULT places a top-level window. Returns nullptr when the class is unknown, the
// parent is stale, or WM_NCCREATE returns FALSE / WM_CREATE returns -1.
HWND CreateWindowEx(DWORD exStyle, const String& className, const String& windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
HWND CreateWindow(const String& className, const String& windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
// Destroys the window, its children and the windows it owns: WM_DESTROY parent first,
// WM_NCDESTROY children first. Safe to call from the window's own procedure.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);

// --- the procedure chain
// Calls the whole chain of the window: WM_* reaches the top link first. DefWindowProc is
// the default behaviour at the bottom, reached when the class procedure calls it.
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Pushes a link on top of the window's procedure chain under a caller-chosen id (an
// object's address, say). A second push with the same id replaces that link in place.
BOOL SetWindowSubclass(HWND window, WNDPROC procedure, UINT_PTR id);
// Splices the link out, wherever it is in the chain; a call running through it
// continues downwards unharmed. FALSE when there is no such link.
BOOL RemoveWindowSubclass(HWND window, UINT_PTR id);
BOOL IsWindowSubclassed(HWND window, UINT_PTR id);
// From inside a link: calls the next live link below the running one (the class
// procedure at the bottom).
LRESULT DefSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Calls the chain starting at the link `id` (0: the class procedure).
LRESULT CallWindowProc(UINT_PTR id, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// --- window data
// GWL_STYLE, GWL_EXSTYLE (sending WM_STYLECHANGING/WM_STYLECHANGED), GWLP_USERDATA, GWLP_ID,
// GWLP_HWNDPARENT (the owner of a top-level window). GWLP_WNDPROC reads the id of the top
// link of the chain (0: the class procedure); writing it is refused: use SetWindowSubclass.
intptr_t GetWindowLongPtr(HWND window, int index);
intptr_t SetWindowLongPtr(HWND window, int index, intptr_t value);
LONG GetWindowLong(HWND window, int index);
LONG SetWindowLong(HWND window, int index, LONG value);
// Named properties of a window.
BOOL SetProp(HWND window, const String& name, uintptr_t data);
uintptr_t GetProp(HWND window, const String& name);
uintptr_t RemoveProp(HWND window, const String& name);

// --- text
BOOL SetWindowText(HWND window, const String& text);
int GetWindowText(HWND window, char16_t* buffer, int maxCount);
String GetWindowText(HWND window);
int GetWindowTextLength(HWND window);

// --- relations
HWND GetParent(HWND window);          // the parent of a child, the owner of a popup
HWND SetParent(HWND window, HWND newParent);
HWND GetAncestor(HWND window, UINT flags);
HWND GetWindow(HWND window, UINT command);
HWND GetTopWindow(HWND window);       // nullptr: the topmost top-level window
HWND GetNextWindow(HWND window, UINT command);
HWND GetDesktopWindow();
BOOL IsChild(HWND parent, HWND window);
BOOL EnumWindows(const WNDENUMPROC& callback, LPARAM data);
BOOL EnumChildWindows(HWND parent, const WNDENUMPROC& callback, LPARAM data);
HWND FindWindow(const String& className, const String& windowName);  // empty string: any

// --- state and placement
BOOL ShowWindow(HWND window, int command);   // returns whether it was visible before
BOOL IsWindowVisible(HWND window);           // it and all its ancestors are WS_VISIBLE
BOOL IsIconic(HWND window);
BOOL IsZoomed(HWND window);
BOOL EnableWindow(HWND window, BOOL enable); // returns whether it was disabled before
BOOL IsWindowEnabled(HWND window);
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL BringWindowToTop(HWND window);
BOOL GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement);
BOOL SetWindowPlacement(HWND window, const WINDOWPLACEMENT* placement);

// --- moving several windows at once: the positions are collected and applied in one
// pass, and the back end hears of them as one batch (borders that follow a form).
// DeferWindowPos returns the batch (or nullptr when a handle is stale: the batch is then
// given up); EndDeferWindowPos applies it, skipping windows that went away meanwhile.
QX_DECLARE_HANDLE(HDWP);
HDWP BeginDeferWindowPos(int expectedCount);
HDWP DeferWindowPos(HDWP batch, HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL EndDeferWindowPos(HDWP batch);

// --- geometry
BOOL GetWindowRect(HWND window, RECT* rect);   // screen coordinates
BOOL GetClientRect(HWND window, RECT* rect);   // (0, 0, width, height) of the client area
BOOL ClientToScreen(HWND window, POINT* point);
BOOL ScreenToClient(HWND window, POINT* point);
// Maps points from one window's client coordinates to another's (nullptr: the screen).
// Returns the offset packed as MAKELONG(dx, dy), 0 on a stale handle.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
int MapWindowPoints(HWND from, HWND to, RECT* rect);
// The deepest visible, enabled-or-not window under a screen point, as the pointer sees it:
// window regions, HTTRANSPARENT and WS_EX_TRANSPARENT layered windows are passed through.
HWND WindowFromPoint(POINT screenPoint);
// The child of parent under a point in parent's client coordinates (parent itself when no child is there).
HWND ChildWindowFromPoint(HWND parent, POINT point);
HWND ChildWindowFromPointEx(HWND parent, POINT point, UINT flags);
// The window rectangle of a client rectangle with the default frame of style.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle);
BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu);

// --- messages
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);  // window nullptr: a thread message
BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// Waits for a message; FALSE on WM_QUIT, -1 on a stale filter window. Messages are
// returned in the classic order: posted, input, WM_PAINT, WM_TIMER.
BOOL GetMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax);
BOOL PeekMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags);
// Generates WM_CHAR / WM_SYSCHAR for keys that type control characters (Return, Backspace,
// Tab, Escape, Ctrl+letter). Printable characters arrive from the back end as their own WM_CHAR.
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
// Waits until a message is available (the headless back end runs the driver's idle
// callbacks and moves its virtual clock instead, see HeadlessScreen.h).
BOOL WaitMessage();
DWORD GetMessagePos();
LONG GetMessageTime();
BOOL InSendMessage();
// A process-wide message number for a name (0xC000..0xFFFF), the same for the same name.
UINT RegisterWindowMessage(const String& name);
DWORD GetCurrentThreadId();

// --- hooks: WH_CALLWNDPROC (every sent message), WH_GETMESSAGE (every retrieved message),
// WH_MOUSE and WH_KEYBOARD (input as it is routed; a non-zero answer discards it).
// Other kinds are refused (nullptr). threadId is 0 or the UI thread.
HHOOK SetWindowsHookEx(int hookId, HOOKPROC procedure, HINSTANCE instance, DWORD threadId);
BOOL UnhookWindowsHookEx(HHOOK hook);
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);

// --- timers and the clock
// Starts or restarts (countdown reset) the timer (window, id). window nullptr: a thread
// timer whose id is chosen here and returned; it calls procedure (or posts WM_TIMER to the
// thread queue). Elapse is at least 10 ms. Returns 0 on a stale window.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC procedure = {});
BOOL KillTimer(HWND window, UINT_PTR id);
DWORD GetTickCount();
uint64_t GetTickCount64();
// Lets time pass on the one clock. Messages are not processed meanwhile.
void Sleep(DWORD ms);

// --- painting
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);   // rect nullptr: the whole client area
BOOL InvalidateRgn(HWND window, HRGN region, BOOL erase);
BOOL ValidateRect(HWND window, const RECT* rect);
BOOL ValidateRgn(HWND window, HRGN region);
BOOL GetUpdateRect(HWND window, RECT* rect, BOOL erase);
int GetUpdateRgn(HWND window, HRGN region, BOOL erase);
BOOL UpdateWindow(HWND window);
BOOL RedrawWindow(HWND window, const RECT* rect, HRGN region, UINT flags);
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
HDC GetDC(HWND window);              // client area; nullptr: the screen
HDC GetDCEx(HWND window, HRGN clip, DWORD flags);
HDC GetWindowDC(HWND window);        // whole window including the frame
int ReleaseDC(HWND window, HDC dc);
// WM_SETREDRAW FALSE stops painting and presenting of a window until it is set TRUE again.
BOOL LockWindowUpdate(HWND window);

// Scrolls the client area (or rect) by dx, dy: the pixels move on the window's
// surface, what is uncovered is returned in updateRegion / updateRect and, with
// SW_INVALIDATE, invalidated (SW_ERASE: with erasing); SW_SCROLLCHILDREN moves the
// children by the same amount. Returns the kind of the uncovered region, ERROR on a stale window.
int ScrollWindowEx(HWND window, int dx, int dy, const RECT* scrollRect, const RECT* clipRect, HRGN updateRegion,
                   RECT* updateRect, UINT flags);
// ScrollWindowEx with SW_INVALIDATE | SW_ERASE, and SW_SCROLLCHILDREN when scrollRect is nullptr.
BOOL ScrollWindow(HWND window, int dx, int dy, const RECT* scrollRect, const RECT* clipRect);

// --- the caret: one per application, drawn by inverting its rectangle, blinking on the clock
BOOL CreateCaret(HWND window, HBITMAP bitmap, int width, int height);  // hidden until ShowCaret
BOOL DestroyCaret();
BOOL ShowCaret(HWND window);   // undoes one HideCaret; nullptr: the caret's window
BOOL HideCaret(HWND window);
BOOL SetCaretPos(int x, int y);  // client coordinates of the caret's window
BOOL GetCaretPos(POINT* point);
UINT GetCaretBlinkTime();
BOOL SetCaretBlinkTime(UINT ms);

// --- the window regions (the window owns the region handle after a successful SetWindowRgn)
int SetWindowRgn(HWND window, HRGN region, BOOL redraw);
int GetWindowRgn(HWND window, HRGN region);   // copies into region; returns its kind or ERROR
int GetWindowRgnBox(HWND window, RECT* box);

// --- layered windows (WS_EX_LAYERED top-level windows)
BOOL UpdateLayeredWindow(HWND window, HDC screenDC, const POINT* position, const SIZE* size, HDC sourceDC,
                         const POINT* sourcePoint, COLORREF colorKey, const BLENDFUNCTION* blend, DWORD flags);
BOOL SetLayeredWindowAttributes(HWND window, COLORREF colorKey, BYTE alpha, DWORD flags);
BOOL GetLayeredWindowAttributes(HWND window, COLORREF* colorKey, BYTE* alpha, DWORD* flags);

// --- pointer
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();
BOOL TrackMouseEvent(TRACKMOUSEEVENT* track);
UINT GetDoubleClickTime();
BOOL SetDoubleClickTime(UINT ms);
HCURSOR LoadCursor(HINSTANCE instance, int cursorId);   // IDC_* with instance nullptr
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
int ShowCursor(BOOL show);
BOOL GetCursorPos(POINT* point);
BOOL SetCursorPos(int x, int y);
BOOL DragDetect(HWND window, POINT screenPoint);

// --- keyboard
// High bit (0x8000 as SHORT, negative) when down; low bit toggled (Caps Lock, Num Lock).
int16_t GetKeyState(int virtualKey);
int16_t GetAsyncKeyState(int virtualKey);
BOOL GetKeyboardState(BYTE* keyState256);

// --- focus and activation
HWND SetFocus(HWND window);
HWND GetFocus();
HWND SetActiveWindow(HWND window);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND window);
HWND GetForegroundWindow();

// --- monitors and system values
HMONITOR MonitorFromWindow(HWND window, DWORD flags);
HMONITOR MonitorFromPoint(POINT point, DWORD flags);
HMONITOR MonitorFromRect(const RECT* rect, DWORD flags);
BOOL GetMonitorInfo(HMONITOR monitor, MONITORINFO* info);
BOOL EnumDisplayMonitors(HDC dc, const RECT* clip, const MONITORENUMPROC& callback, LPARAM data);
int GetSystemMetrics(int index);
BOOL SystemParametersInfo(UINT action, UINT uiParam, void* pvParam, UINT winIni);
// Copies what the screen shows (every visible top-level window composed in z-order
// over the desktop colour) into target, sized to the virtual screen.
BOOL CopyScreen(TBitmap32& target);
BOOL MessageBeep(UINT type);

// --- small queries with one answer in a one-thread, one-process system
DWORD GetWindowThreadProcessId(HWND window, DWORD* processId);  // 0 for a stale window
BOOL IsHungAppWindow(HWND window);                               // always FALSE
BOOL IsWindowUnicode(HWND window);
BOOL FlashWindow(HWND window, BOOL invert);                      // accepted, nothing to show
// The most recently active window owned by window (window itself when none).
HWND GetLastActivePopup(HWND window);

}  // namespace qx
