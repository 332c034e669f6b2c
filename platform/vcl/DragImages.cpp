// TDragImageList: the image that follows the pointer while dragging, shown in a
// click-through, topmost layered popup (per-pixel alpha) that hit testing passes
// through, so the controls under it are still found as drop targets.
#include "platform/vcl/Controls.h"
#include "platform/win/DeviceContext.h"

namespace qx {

namespace {

// Shared by the class registration below and by the CreateWindowEx call in Place, so both name the
// same window class.
const char16_t* const kDragImageClass = u"QxDragImage";

// Registers the popup class only once per process: if GetClassInfo already finds it, the call
// returns at once. MA_NOACTIVATE keeps a click from activating the popup, and HTTRANSPARENT sends
// hit tests on to the window beneath it.
void EnsureDragImageClass() {
  WNDCLASS existing;
  if (GetClassInfo(nullptr, kDragImageClass, &existing)) return;
  WNDCLASS wc;
  wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
    if (m == WM_NCHITTEST) return HTTRANSPARENT;
    return DefWindowProc(h, m, w, l);
  };
  wc.lpszClassName = kDragImageClass;
  RegisterClass(wc);
}

}  // namespace

TDragImageList::TDragImageList(TComponent* AOwner) : TCustomImageList(AOwner) {}

TDragImageList::~TDragImageList() {
  Destroying();
  if (FPopup && IsWindow(FPopup)) DestroyWindow(FPopup);
}

// An index outside 0 ... Count()-1 leaves the state untouched; with Count() == 3, index 3 returns
// false. During a drag, Place redraws the new image and hotspot at once.
bool TDragImageList::SetDragImage(int Index, int HotSpotX, int HotSpotY) {
  if (Index < 0 || Index >= Count()) return false;
  FDragIndex = Index;
  FDragHotspot = {HotSpotX, HotSpotY};
  if (FDragging) Place();
  return true;
}

// Gives null once the window is gone, whoever destroyed it, so callers never use a stale handle.
HWND TDragImageList::DragImageWindow() const { return FPopup && IsWindow(FPopup) ? FPopup : nullptr; }

// With a live lock window, (x, y) are that window's client coordinates. Without one they are used
// as screen coordinates unchanged.
TPoint TDragImageList::ToScreen(int x, int y) const {
  POINT p{x, y};
  if (FLockWindow && IsWindow(FLockWindow)) ClientToScreen(FLockWindow, &p);
  return p;
}

// Refuses to start when the current drag image is missing or has no area. A drag that is already
// running is ended first, which destroys its popup, so Place creates a fresh one.
bool TDragImageList::BeginDrag(HWND Window, int X, int Y) {
  const TBitmap32* image = Image(FDragIndex);
  if (!image || image->Width() <= 0 || image->Height() <= 0) return false;
  if (FDragging) EndDrag();
  FDragging = true;
  return DragLock(Window, X, Y);
}

bool TDragImageList::DragLock(HWND Window, int X, int Y) {
  if (!FDragging) return false;
  FLockWindow = Window;
  FPos = ToScreen(X, Y);
  FVisible = true;
  Place();
  return true;
}

// Hides the image but keeps the drag and the lock window; ShowDragImage shows it again.
void TDragImageList::DragUnlock() { HideDragImage(); }

// Moves the popup without redrawing it. The top-left corner is the pointer less the hotspot:
// pointer (200, 150) with hotspot (8, 8) gives (192, 142).
bool TDragImageList::DragMove(int X, int Y) {
  if (!FDragging) return false;
  FPos = ToScreen(X, Y);
  if (HWND h = DragImageWindow())
    SetWindowPos(h, HWND_TOPMOST, FPos.X - FDragHotspot.X, FPos.Y - FDragHotspot.Y, 0, 0,
                 SWP_NOSIZE | SWP_NOACTIVATE);
  return true;
}

void TDragImageList::ShowDragImage() {
  if (!FDragging || FVisible) return;
  FVisible = true;
  Place();
}

void TDragImageList::HideDragImage() {
  if (!FVisible) return;
  FVisible = false;
  if (HWND h = DragImageWindow()) ShowWindow(h, SW_HIDE);
}

// Resets all drag state and destroys the popup, so the next BeginDrag builds a new window.
bool TDragImageList::EndDrag() {
  if (!FDragging) return false;
  FDragging = false;
  FVisible = false;
  FLockWindow = nullptr;
  if (HWND h = DragImageWindow()) DestroyWindow(h);
  FPopup = nullptr;
  return true;
}

// Makes (or updates) the popup with the drag image and puts it under the pointer.
void TDragImageList::Place() {
  if (!FDragging || !FVisible) return;
  const TBitmap32* image = Image(FDragIndex);
  if (!image) return;
  HWND h = DragImageWindow();
  const TPoint at{FPos.X - FDragHotspot.X, FPos.Y - FDragHotspot.Y};
  // The popup is created lazily, on the first visible placement. If creation fails, FPopup stays
  // null and nothing shows.
  if (!h) {
    EnsureDragImageClass();
    h = CreateWindowEx(WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE,
                       kDragImageClass, u"", WS_POPUP, at.X, at.Y, image->Width(), image->Height(), nullptr,
                       nullptr, nullptr, nullptr);
    FPopup = h;
    if (!h) return;
  }
  TBitmap32 copy;
  copy.Assign(*image);
  POINT position{at.X, at.Y};
  // The size comes from the image on every call, so switching to an image of another size resizes
  // the popup.
  SIZE size{copy.Width(), copy.Height()};
  POINT origin{0, 0};
  // Per-pixel alpha (AC_SRC_ALPHA) with a constant alpha of 255, so only the image's own alpha
  // fades it.
  BLENDFUNCTION blend;
  blend.BlendOp = AC_SRC_OVER;
  blend.AlphaFormat = AC_SRC_ALPHA;
  blend.SourceConstantAlpha = 255;
  UpdateLayeredWindow(h, nullptr, &position, &size, BitmapDC(copy), &origin, 0, &blend, ULW_ALPHA);
  // Shows the popup without taking activation from the window the drag started in.
  ShowWindow(h, SW_SHOWNOACTIVATE);
}

}  // namespace qx
