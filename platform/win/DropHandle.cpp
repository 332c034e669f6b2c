// The table of live dropped-file lists.
#include "platform/win/DropHandle.h"

#include <map>

namespace qx::detail {

namespace {
struct TDropTable {
  std::map<uintptr_t, TDropList> Lists;
  // Next grows by 2 before each use, so the first id is 0x44002, ids stay even, and a freed id is
  // never handed out again.
  uintptr_t Next = 0x44000;
};
TDropTable& Table() {
  static TDropTable table;
  return table;
}
}  // namespace

HDROP CreateDropHandle(TDropList list) {
  auto& t = Table();
  t.Next += 2;
  t.Lists[t.Next] = std::move(list);
  return HandleFromId<HDROP>(t.Next);
}

const TDropList* FindDropHandle(HDROP drop) {
  auto& lists = Table().Lists;
  auto it = lists.find(IdFromHandle(drop));
  return it == lists.end() ? nullptr : &it->second;
}

// False for an unknown or already freed handle, so a second DragFinish does nothing.
bool FreeDropHandle(HDROP drop) { return Table().Lists.erase(IdFromHandle(drop)) > 0; }

}  // namespace qx::detail
