/*
 * Implements the shell's dropped-file calls over the HDROP table. DragAcceptFiles flips
 * WS_EX_ACCEPTFILES, the query calls read the list that FindDropHandle finds, and DragFinish frees
 * it. After that, queries on the handle return 0, FALSE or an empty vector.
 */
#include "platform/win/DragDrop.h"

#include <algorithm>
#include <cstring>

#include "platform/win/DropHandle.h"
#include "platform/win/WinUser.h"

namespace qx {

void DragAcceptFiles(HWND window, BOOL accept) {
  if (!IsWindow(window)) return;
  const LONG style = GetWindowLong(window, GWL_EXSTYLE);
  const LONG wanted = accept ? (style | LONG(WS_EX_ACCEPTFILES)) : (style & ~LONG(WS_EX_ACCEPTFILES));
  // Writes the style only when the bit actually changes.
  if (wanted != style) SetWindowLong(window, GWL_EXSTYLE, wanted);
}

UINT DragQueryFile(HDROP drop, UINT index, char16_t* buffer, UINT size) {
  const detail::TDropList* list = detail::FindDropHandle(drop);
  if (!list) return 0;
  if (index == 0xFFFFFFFFu) return UINT(list->Files.size());
  if (index >= list->Files.size()) return 0;
  const String& name = list->Files[index];
  if (!buffer) return UINT(name.size());
  if (size == 0) return 0;
  // Truncates without signalling it: for a 10-character name and size 4, three characters and a
  // NUL are copied and 3 is returned.
  const size_t n = std::min<size_t>(name.size(), size - 1);
  std::memcpy(buffer, name.data(), n * sizeof(char16_t));
  buffer[n] = u'\0';
  return UINT(n);
}

BOOL DragQueryPoint(HDROP drop, POINT* point) {
  const detail::TDropList* list = detail::FindDropHandle(drop);
  if (!list || !point) return FALSE;
  *point = list->Point;
  // The point is filled in even for a non-client drop; only the result tells the two apart.
  return list->NonClient ? FALSE : TRUE;
}

void DragFinish(HDROP drop) { detail::FreeDropHandle(drop); }

std::vector<String> DroppedFiles(HDROP drop) {
  const detail::TDropList* list = detail::FindDropHandle(drop);
  return list ? list->Files : std::vector<String>();
}

}  // namespace qx
