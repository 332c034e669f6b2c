// The dropped-file lists behind HDROP handles: the window system makes one for
// each WM_DROPFILES (files dropped on a WS_EX_ACCEPTFILES window); the shell's
// query calls (DragQueryFile, DragQueryPoint, DragFinish) read and free it.
#pragma once

#include <vector>

#include "platform/win/WinDef.h"

namespace qx {
struct TBackendEvent;
}

namespace qx::detail {

struct TDropList {
  std::vector<String> Files;
  TPoint Point;            // client coordinates of the window the files were dropped on
  bool NonClient = false;  // dropped on the non-client area
};

HDROP CreateDropHandle(TDropList list);
// nullptr for a stale or freed handle.
const TDropList* FindDropHandle(HDROP drop);
bool FreeDropHandle(HDROP drop);

// Routes a drag of files from another program (DragEnter, DragOver, DragLeave,
// FilesDropped) to the drop targets and accepting windows under it, and gives the
// back end their answers (DropTarget.cpp).
void RouteFileDrag(const TBackendEvent& event);

}  // namespace qx::detail
