// Files dropped on a window: a window that accepts files (DragAcceptFiles, the
// WS_EX_ACCEPTFILES style) receives WM_DROPFILES with an HDROP when files are
// dropped on it or its children; the shell's query calls read the list and
// DragFinish frees it. The window system makes the HDROP from the back end's
// drop event (headless: THeadlessDriver::DropFiles; X11: XDND).
#pragma once

#include <vector>

#include "platform/win/WinDef.h"

namespace qx {

void DragAcceptFiles(HWND window, BOOL accept);
// index 0xFFFFFFFF: the number of files. Otherwise copies file `index` into
// buffer (at most size - 1 characters and a NUL) and returns its length in
// characters; with buffer null, the length needed without the NUL. 0 for a
// stale handle or a bad index.
UINT DragQueryFile(HDROP drop, UINT index, char16_t* buffer, UINT size);
inline UINT DragQueryFileW(HDROP drop, UINT index, char16_t* buffer, UINT size) {
  return DragQueryFile(drop, index, buffer, size);
}
// The drop point in the client coordinates of the receiving window; TRUE when
// it lies in the client area.
BOOL DragQueryPoint(HDROP drop, POINT* point);
void DragFinish(HDROP drop);

// The file names of a live HDROP (empty for a stale one).
std::vector<String> DroppedFiles(HDROP drop);

}  // namespace qx
