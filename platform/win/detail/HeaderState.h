// The state of one header window (class u"SysHeader32"): its sections in
// index order, the display order, the font and what the pointer is doing.
// Invariant: Order is a permutation of 0..Items.size()-1 (Order[position] = index).
#pragma once

#include <vector>

#include "platform/win/CommCtrlListView.h"
#include "platform/win/WinDef.h"

namespace qx::detail {

struct THeaderItem {
  int Width = 0;
  String Text;
  int Format = HDF_LEFT | HDF_STRING;
  LPARAM Param = 0;
  int Image = -1;
};

enum class THeaderMode : uint8_t { None, Pressing, Dragging, Tracking };

struct THeaderState {
  std::vector<THeaderItem> Items;
  std::vector<int> Order;
  HFONT Font = nullptr;
  int Hot = -1;                   // index under the pointer (HDS_HOTTRACK)
  THeaderMode Mode = THeaderMode::None;
  int Active = -1;                // the pressed, dragged or resized index
  bool PressedIn = false;         // the pointer is still over the pressed section
  POINT PressPoint;
  int DragX = 0;                  // the pointer while a section is dragged
  int TrackOffset = 0;            // pointer x minus the divider x when tracking began
  int TrackStartWidth = 0;
  bool MouseTracked = false;
  bool DragRefused = false;       // HDN_BEGINDRAG said no for this press

  int Count() const { return int(Items.size()); }
  bool ValidIndex(int i) const { return i >= 0 && i < Count(); }
  int PositionOf(int index) const;
  // The section rectangle of an index in client coordinates (height `height`).
  RECT ItemRect(int index, int height) const;
  // The section and whether the point is on a divider (the section left of it).
  int HitTest(POINT pt, int height, UINT& flags) const;
  // The display position a section dragged to x lands on.
  int DropPosition(int x) const;
};

}  // namespace qx::detail
