// The table of live windows (see WindowTable.h).
#include "platform/win/detail/WindowTable.h"

#include <algorithm>

namespace qx::detail {

// Builds the desktop record and inserts it at once, so the desktop takes the first handle
// NewHandle gives out, id 0x10012 (the start value 0x10010 plus 2), and is findable from
// construction on.
TWindowTable::TWindowTable() {
  FDesktop = std::make_shared<TWnd>();
  FDesktop->Handle = NewHandle();
  FDesktop->Style = WS_VISIBLE | WS_CLIPCHILDREN;
  FDesktop->Created = true;
  Insert(FDesktop);
}

// An unknown or erased handle gives nullptr; the record stays owned by the table, so the pointer
// is good only while the entry remains.
TWnd* TWindowTable::Find(HWND window) const {
  auto it = FTable.find(IdFromHandle(window));
  return it == FTable.end() ? nullptr : it->second.get();
}

// The returned shared pointer keeps the record alive even after Erase drops it from the table.
TWndPtr TWindowTable::FindShared(HWND window) const {
  auto it = FTable.find(IdFromHandle(window));
  return it == FTable.end() ? nullptr : it->second;
}

// The counter only grows, in steps of two, so ids are never reused: 0x10012, then 0x10014, and so
// on.
HWND TWindowTable::NewHandle() {
  FNextId += 2;
  return HandleFromId<HWND>(FNextId);
}

void TWindowTable::Insert(const TWndPtr& wnd) { FTable[IdFromHandle(wnd->Handle)] = wnd; }

void TWindowTable::Erase(HWND window) { FTable.erase(IdFromHandle(window)); }

// A non-topmost window skips the leading WS_EX_TOPMOST run: [T1, T2, N1] plus N2 gives [T1, T2,
// N2, N1]; a topmost window goes to the very front.
void TWindowTable::AddTopLevel(TWnd* w) {
  auto pos = FZOrder.begin();
  if (!(w->ExStyle & WS_EX_TOPMOST)) {
    while (pos != FZOrder.end() && ((*pos)->ExStyle & WS_EX_TOPMOST)) ++pos;
  }
  FZOrder.insert(pos, w);
}

// Removes every occurrence of the window; if it is not listed, nothing changes.
void TWindowTable::RemoveTopLevel(TWnd* w) { FZOrder.erase(std::remove(FZOrder.begin(), FZOrder.end(), w), FZOrder.end()); }

}  // namespace qx::detail
