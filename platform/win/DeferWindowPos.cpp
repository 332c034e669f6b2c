// Batches of window positions (BeginDeferWindowPos, DeferWindowPos,
// EndDeferWindowPos) and the native batch they are applied in: every move and
// restack of a top-level window made while a batch is applied reaches the back end
// once, at the end (one SetNativeBoundsBatch, one restack pass).
#include "platform/win/WindowSystem.h"

namespace qx {

using namespace detail;

namespace {

bool IsSpecialInsertAfter(HWND h) {
  return h == HWND_TOP || h == HWND_BOTTOM || h == HWND_TOPMOST || h == HWND_NOTOPMOST;
}

bool ValidInsertAfter(HWND after, UINT flags) {
  return (flags & SWP_NOZORDER) || IsSpecialInsertAfter(after) || Wnd(after);
}

// Gathers native moves and restacks while alive; the outermost one hands them over.
class TNativeBatchScope {
 public:
  TNativeBatchScope() { DeferTable().BeginNative(); }
  ~TNativeBatchScope() {
    std::vector<std::pair<HWND, TRect>> bounds;
    bool restacked = false;
    if (!SysExists() || !DeferTable().EndNative(bounds, restacked)) return;
    std::vector<std::pair<HWND, TRect>> live;
    for (const auto& [window, rect] : bounds) {
      // A window may have gone or been minimised since it moved.
      TWnd* w = Wnd(window);
      if (w && w->NativeCreated && !(w->Style & WS_MINIMIZE)) live.emplace_back(window, w->Rect);
    }
    if (!live.empty()) Backend().SetNativeBoundsBatch(live);
    if (restacked) SyncNativeZOrder();
  }
  TNativeBatchScope(const TNativeBatchScope&) = delete;
  TNativeBatchScope& operator=(const TNativeBatchScope&) = delete;
};

}  // namespace

namespace detail {

void NativeBoundsChanged(TWnd* w) {
  if (w->Style & WS_MINIMIZE) return;  // an iconified window keeps its native place
  if (DeferTable().Collecting()) {
    DeferTable().NoteBounds(w->Handle, w->Rect);
  } else {
    Backend().SetNativeBounds(w->Handle, w->Rect);
  }
}

void NativeZOrderChanged() {
  if (DeferTable().Collecting()) {
    DeferTable().NoteRestack();
  } else {
    SyncNativeZOrder();
  }
}

}  // namespace detail

HDWP BeginDeferWindowPos(int expectedCount) {
  if (expectedCount < 0) return nullptr;
  return HandleFromId<HDWP>(DeferTable().Open(expectedCount));
}

HDWP DeferWindowPos(HDWP batch, HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  auto& table = DeferTable();
  const uintptr_t id = IdFromHandle(batch);
  if (!batch || !table.IsOpen(id)) return nullptr;
  if (!Wnd(window) || !ValidInsertAfter(insertAfter, flags)) {
    table.Take(id);  // a bad entry gives the whole batch up, as the classic call does
    return nullptr;
  }
  WINDOWPOS pos;
  pos.hwnd = window;
  pos.hwndInsertAfter = insertAfter;
  pos.x = x;
  pos.y = y;
  pos.cx = width;
  pos.cy = height;
  pos.flags = flags;
  if (insertAfter == window) pos.flags |= SWP_NOZORDER;
  table.Add(id, pos);
  return batch;
}

BOOL EndDeferWindowPos(HDWP batch) {
  auto& table = DeferTable();
  const uintptr_t id = IdFromHandle(batch);
  if (!batch || !table.IsOpen(id)) return FALSE;
  std::vector<WINDOWPOS> positions = table.Take(id);
  TNativeBatchScope scope;
  for (WINDOWPOS& p : positions) {
    // Any message of an earlier entry may have destroyed a window of a later one.
    TWnd* w = Wnd(p.hwnd);
    if (!w) continue;
    if (!ValidInsertAfter(p.hwndInsertAfter, p.flags)) p.flags |= SWP_NOZORDER;
    SetWindowPosInternal(w, p.hwndInsertAfter, Bounds(p.x, p.y, p.cx, p.cy), p.flags, false);
  }
  return TRUE;
}

}  // namespace qx
