// Keys, pointer, wheel, scroll-bar messages and hints of TBaseVirtualTree.
// Every handler the tree raises may free the tree or its form; the tree looks
// at itself again only while it is still alive.
#include <algorithm>
#include <climits>

#include "platform/vcl/Forms.h"
#include "platform/vcl/VirtualTrees.h"

namespace qx {

namespace {

// How near a header divider the pointer must be to resize the column.
constexpr int kDividerGrip = 3;

}  // namespace

// The four arrow keys are always claimed for the tree; every other key is left to the base class
// to decide.
bool TBaseVirtualTree::WantsKey(WORD key) const {
  if (key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN) return true;
  return TCustomControl::WantsKey(key);
}

// Focus changes how selections are drawn (the colour set has both focused and unfocused selection
// colours), so the control is repainted on entry; DoExit repaints on leaving for the same reason.
void TBaseVirtualTree::DoEnter() {
  TCustomControl::DoEnter();
  Invalidate();
}

void TBaseVirtualTree::DoExit() {
  TCustomControl::DoExit();
  Invalidate();
}

// Selects every visible node between the two ends, skipping disabled ones, and can clear all other
// selections first. DoChange fires once, and only if some selection bit actually changed.
void TBaseVirtualTree::SelectRange(TVirtualNode* from, TVirtualNode* to, bool clearOthers) {
  if (!to) return;
  // An anchor that is missing or hidden under a collapsed parent shrinks the range to the target
  // node alone.
  if (!from || !FullyVisible(from)) from = to;
  // The walk below only moves downward with GetNextVisible, so the upper node must come first. For
  // example, an anchor at top 200 and a target at top 40 are swapped so the walk starts at 40.
  if (NodeTop(from) > NodeTop(to)) std::swap(from, to);
  bool changed = false;
  if (clearOthers && FSelectedCount > 0) {
    // Stops as soon as the selected count reaches zero, so clearing a few selections near the top
    // does not visit the rest of the tree.
    for (TVirtualNode* n = NextMade(nullptr); n && FSelectedCount > 0; n = NextMade(n))
      if (n->Has(vsSelected)) {
        n->Exclude(vsSelected);
        --FSelectedCount;
      }
    changed = true;
  }
  for (TVirtualNode* n = from; n; n = GetNextVisible(n)) {
    if (!n->Has(vsSelected) && !n->Has(vsDisabled)) {
      n->Include(vsSelected);
      ++FSelectedCount;
      changed = true;
    }
    if (n == to) break;
  }
  if (!changed) return;
  Invalidate();
  DoChange(to);
}

// Moves focus for keys and clicks and applies the selection rule of the shift state. Shift extends
// a range from the anchor. Ctrl with multi-select leaves the selection alone. Anything else makes
// the node the only selection and the new anchor.
void TBaseVirtualTree::MoveFocusTo(TVirtualNode* node, TShiftState shift) {
  if (!node) return;
  TObject* self = this;
  const bool multi = FOptions->SelectionOptions().Contains(toMultiSelect);
  if (multi && shift.Contains(ssShift)) {
    // Ctrl+Shift adds the range to the existing selection, while Shift alone replaces it. Without
    // an anchor, the focused node starts the range.
    SelectRange(FRangeAnchor ? FRangeAnchor : FFocusedNode, node, !shift.Contains(ssCtrl));
  } else if (!(multi && shift.Contains(ssCtrl))) {
    // A node that is already the single selection is left as it is, so a repeated click or key
    // raises no selection change.
    if (FSelectedCount > 1 || !node->Has(vsSelected)) {
      if (multi) ClearSelection();
      // ClearSelection and SetSelected can run handlers that delete the node or free the tree, so
      // both are checked before each further step.
      if (!IsLiveObject(self) || !IsValidNode(node)) return;
      SetSelected(node, true);
      if (!IsLiveObject(self) || !IsValidNode(node)) return;
    }
    // Shift ranges keep the old anchor, so repeated Shift moves keep growing from the same start.
    FRangeAnchor = node;
  }
  if (!IsLiveObject(self) || !IsValidNode(node)) return;
  ChangeFocus(node, true);
  if (!IsLiveObject(self) || !IsValidNode(node)) return;
  ScrollIntoView(node, false);
}

// The base handler runs first; it may consume the key by setting it to 0, or free the tree.
// Navigation keys pick a target node for MoveFocusTo, while expand, collapse, check and select-all
// keys act directly and return.
void TBaseVirtualTree::KeyDown(WORD& key, TShiftState shift) {
  TObject* self = this;
  TCustomControl::KeyDown(key, shift);
  if (!IsLiveObject(self) || key == 0) return;
  // A focused node hidden inside a collapsed parent counts as no focus, so Up and Down then
  // restart at the first visible node.
  TVirtualNode* focused = FFocusedNode && FullyVisible(FFocusedNode) ? FFocusedNode : nullptr;
  TVirtualNode* target = nullptr;
  const TRect rows = RowsRect();
  switch (key) {
    case VK_UP:
      target = focused ? GetPreviousVisible(focused) : GetFirstVisible();
      break;
    case VK_DOWN:
      target = focused ? GetNextVisible(focused) : GetFirstVisible();
      break;
    case VK_HOME:
      target = GetFirstVisible();
      break;
    case VK_END:
      target = GetLastVisible();
      break;
    case VK_PRIOR:
    case VK_NEXT: {
      if (!focused) {
        target = GetFirstVisible();
        break;
      }
      // One page is the height of the rows area, at least 1 pixel. For example, a focused node at
      // top 1000 with a 400-pixel area aims at content y 1400 for PageDown and 600 for PageUp. The
      // value is clamped to 0..RangeY()-1 before the node at that height is looked up.
      const int64_t step = std::max(rows.Height(), 1);
      int64_t y = NodeTop(focused) + (key == VK_NEXT ? step : -step);
      y = std::clamp<int64_t>(y, 0, std::max<int64_t>(RangeY() - 1, 0));
      target = GetNodeAtContentY(y);
      // A node found by height may not be initialised yet, so it is initialised before focus moves
      // to it.
      if (target) InitNode(target);
      break;
    }
    case VK_LEFT:
      if (!focused) break;
      InitNode(focused);
      // Left collapses an expanded node first; only a press on a collapsed node moves up to the
      // parent.
      if (focused->Has(vsExpanded) && HasChildren(focused)) {
        SetExpanded(focused, false);
        return;
      }
      target = GetParent(focused);
      break;
    case VK_RIGHT:
      if (!focused) break;
      InitNode(focused);
      // Right does nothing on a node without children. On a collapsed node it expands; on an
      // expanded one it steps into the first visible child.
      if (!HasChildren(focused)) break;
      if (!focused->Has(vsExpanded)) {
        SetExpanded(focused, true);
        return;
      }
      target = GetFirstVisibleChild(focused);
      break;
    case VK_ADD:
      if (focused) SetExpanded(focused, true);
      return;
    case VK_SUBTRACT:
      if (focused) SetExpanded(focused, false);
      return;
    case VK_SPACE:
      if (!focused) return;
      // Space toggles the check box when the node shows one. Otherwise Ctrl+Space with
      // multi-select flips this node's selection without moving focus or anchor.
      if (ShowsCheckBox(focused))
        ToggleCheck(focused);
      else if (shift.Contains(ssCtrl) && FOptions->SelectionOptions().Contains(toMultiSelect))
        SetSelected(focused, !focused->Has(vsSelected));
      return;
    case 'A':
      if (shift.Contains(ssCtrl)) SelectAll(true);
      return;
    default:
      return;
  }
  if (target) MoveFocusTo(target, shift);
}

// Scans visible columns in display order, starting from the horizontal offset, for a right edge
// within kDividerGrip pixels of x. For example, offset 0 with widths 100 and 80 puts dividers at
// 100 and 180, so x = 98 hits the first column. Non-resizable columns are passed over, and header
// resizing being off gives NoColumn.
TColumnIndex TBaseVirtualTree::DividerAt(int x) const {
  if (!FHeader->Options().Contains(hoColumnResize)) return NoColumn;
  TVirtualTreeColumns* cols = FHeader->Columns();
  int64_t right = FOffsetX;
  for (TColumnIndex c : cols->DisplayOrder(true)) {
    right += cols->Items(c)->Width();
    if (std::abs(x - right) <= kDividerGrip && cols->Items(c)->Options().Contains(coResizable)) return c;
  }
  return NoColumn;
}

// A press in the header only arms a column resize. A press in the rows toggles an expand button or
// check box, or selects and focuses the hit node and remembers it so MouseUp can raise
// OnNodeClick.
void TBaseVirtualTree::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TObject* self = this;
  // SetFocus can raise enter and exit handlers, so the tree's liveness is checked before going on.
  if (button == mbLeft && CanFocus() && !Focused()) {
    SetFocus();
    if (!IsLiveObject(self)) return;
  }
  // Cleared on each press, so a release can only report the node pressed this time.
  FClickNode = nullptr;
  if (y < RowsRect().Top) {
    // The header: a press on a divider starts resizing that column.
    const TColumnIndex c = button == mbLeft ? DividerAt(x) : NoColumn;
    if (c != NoColumn) {
      FResizingColumn = c;
      FResizeStartX = x;
      // MouseMove sizes the column from these three values until MouseUp resets FResizingColumn.
      FResizeStartWidth = FHeader->Columns()->Items(c)->Width();
    }
    TCustomControl::MouseDown(button, shift, x, y);
    return;
  }
  THitInfo info;
  GetHitTestInfoAt(x, y, info);
  TVirtualNode* node = info.HitNode;
  // The right button selects only with toRightClickSelect; the middle button never selects.
  const bool selects =
      button == mbLeft || (button == mbRight && FOptions->SelectionOptions().Contains(toRightClickSelect));
  if (button == mbLeft && info.HitPositions.Contains(hiOnItemButton)) {
    ToggleNode(node);
  } else if (button == mbLeft && info.HitPositions.Contains(hiOnItemCheckbox)) {
    ToggleCheck(node);
  } else if (selects && node) {
    // A double click leaves the selection as the first click set it. It may toggle the node, and
    // OnNodeDblClick gets the hit info if the node survived.
    if (shift.Contains(ssDouble)) {
      if (FOptions->MiscOptions().Contains(toToggleOnDblClick) && HasChildren(node)) ToggleNode(node);
      if (IsLiveObject(self) && IsValidNode(node) && OnNodeDblClick) OnNodeDblClick(this, info);
    } else {
      // Ctrl+left click flips only this node's selection and makes it both anchor and focus.
      if (FOptions->SelectionOptions().Contains(toMultiSelect) && shift.Contains(ssCtrl) && button == mbLeft) {
        SetSelected(node, !node->Has(vsSelected));
        if (IsLiveObject(self) && IsValidNode(node)) {
          FRangeAnchor = node;
          ChangeFocus(node, true);
        }
      } else {
        MoveFocusTo(node, shift);
      }
      if (IsLiveObject(self) && IsValidNode(node)) {
        FClickNode = node;
        FClickInfo = info;
      }
    }
  } else if (selects && !node && !shift.Contains(ssCtrl) && !shift.Contains(ssShift)) {
    // A press on empty rows without Ctrl or Shift clears the selection.
    ClearSelection();
  }
  if (!IsLiveObject(self)) return;
  TCustomControl::MouseDown(button, shift, x, y);
}

// Repaints only when hot tracking is drawn; otherwise the hot node is just recorded.
void TBaseVirtualTree::SetHotNode(TVirtualNode* node) {
  if (node == FHotNode) return;
  FHotNode = node;
  if (FOptions->PaintOptions().Contains(toHotTrack)) Invalidate();
}

void TBaseVirtualTree::MouseLeave() {
  SetHotNode(nullptr);
  TCustomControl::MouseLeave();
}

// While a resize is armed, the width follows the pointer as start width plus horizontal travel.
// For example, 100 + (230 - 200) = 130, which SetWidth then clamps to the column's limits. The
// index is checked against the column count in case columns were removed since the press.
void TBaseVirtualTree::MouseMove(TShiftState shift, int x, int y) {
  if (FResizingColumn != NoColumn && FResizingColumn < FHeader->Columns()->Count()) {
    FHeader->Columns()->Items(FResizingColumn)->SetWidth(FResizeStartWidth + x - FResizeStartX);
  }
  SetHotNode(GetNodeAt(x, y));
  TCustomControl::MouseMove(shift, x, y);
}

void TBaseVirtualTree::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TObject* self = this;
  // Any release ends column resizing, whichever button it is.
  FResizingColumn = NoColumn;
  TCustomControl::MouseUp(button, shift, x, y);
  if (!IsLiveObject(self)) return;
  TVirtualNode* clicked = FClickNode;
  FClickNode = nullptr;
  if (!clicked || !IsValidNode(clicked) || !OnNodeClick) return;
  // A click is a press and a release on the same node.
  if (GetNodeAt(x, y) != clicked) return;
  // The hit info is copied into a local before the handler runs, since the handler may free the
  // tree and these fields with it.
  const THitInfo info = FClickInfo;
  OnNodeClick(this, info);
}

// Double clicks are handled in MouseDown through ssDouble; this only forwards to the base class.
void TBaseVirtualTree::DblClick() { TCustomControl::DblClick(); }

// The base class gets the first chance. If it does not take the wheel, the tree scrolls itself and
// reports the wheel as handled.
bool TBaseVirtualTree::DoMouseWheel(TShiftState shift, int delta, TPoint pos) {
  if (TCustomControl::DoMouseWheel(shift, delta, pos)) return true;
  // The classic wheel: WHEEL_DELTA is one notch of (by default) three lines.
  UINT lines = 3;
  SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  const TRect rows = RowsRect();
  int64_t step;
  // UINT(-1) is the system's page-scroll setting: a notch then moves one rows-area height, or one
  // width with Shift. Otherwise a notch moves the line count times the default node height, capped
  // at 1000 lines. For example, 120 × 3 × 18 / 120 = 54 pixels.
  if (lines == UINT(-1))
    step = int64_t(delta) * (shift.Contains(ssShift) ? rows.Width() : rows.Height()) / WHEEL_DELTA;
  else
    step = int64_t(delta) * int64_t(std::min(lines, 1000u)) * FDefaultNodeHeight / WHEEL_DELTA;
  // A fine-resolution wheel can send deltas that round to 0; the step then becomes 1 pixel in the
  // wheel's direction, so no turn is lost.
  if (step == 0) step = delta > 0 ? 1 : -1;
  // Offsets are never positive: 0 shows the top or left edge, and more negative values scroll
  // further in. A positive delta moves back toward 0.
  if (shift.Contains(ssShift))
    SetOffsetX(int(std::clamp<int64_t>(int64_t(FOffsetX) + step, INT_MIN / 2, 0)));
  else
    SetOffsetY(int(std::clamp<int64_t>(int64_t(FOffsetY) + step, INT_MIN / 2, 0)));
  return true;
}

// Fills the hint for the cell under the pointer in the two tooltip modes. A result of 1 suppresses
// the hint. In hmHintAndDefault the result is left untouched when there is nothing to show, so
// Dispatch passes the message on to the base class.
void TBaseVirtualTree::CMHintShow(TMessage& m) {
  auto* info = reinterpret_cast<THintInfo*>(m.LParam);
  if (!info || (FHintMode != hmTooltip && FHintMode != hmHintAndDefault)) return;
  const TPoint p = ScreenToClient(info->CursorPos);
  THitInfo hit;
  GetHitTestInfoAt(p.X, p.Y, hit);
  if (!hit.HitNode) {
    info->CursorRect = TRect{};  // asked again as soon as the pointer moves
    if (FHintMode == hmTooltip) m.Result = 1;
    return;
  }
  // A hit outside every column uses the main column.
  const TColumnIndex column = hit.HitColumn == NoColumn ? FHeader->EffectiveMainColumn() : hit.HitColumn;
  TRect cell = ColumnRect(column);
  const TRect row = GetDisplayRect(hit.HitNode, NoColumn, false);
  cell.Top = row.Top;
  cell.Bottom = row.Bottom;
  // In the main column the text starts where ContentLeft places it; other columns start at the
  // cell edge plus the margin.
  const int left = column == FHeader->EffectiveMainColumn() ? ContentLeft(hit.HitNode, cell) : cell.Left + FMargin;
  // What shows of the cell: a row wider than the view is cut at its edge.
  const int right = std::min(cell.Right, RowsRect().Right);
  // std::max keeps the rectangle from a negative width when the text would start past the visible
  // edge.
  const TRect content = Rect(left, cell.Top, std::max(left, right), cell.Bottom);
  const String text = DoGetCellHint(hit.HitNode, column, content);
  // The answer holds for this cell only, with a hint or without.
  const TPoint origin = ClientToScreen({0, 0});
  // CursorRect is in screen coordinates, so the client cell is shifted by the client origin.
  info->CursorRect = Rect(cell.Left + origin.X, cell.Top + origin.Y, cell.Right + origin.X, cell.Bottom + origin.Y);
  if (text.empty()) {
    if (FHintMode == hmTooltip) m.Result = 1;
    return;
  }
  info->HintStr = text;
  info->HintPos = {content.Left + origin.X, cell.Top + origin.Y};
  m.Result = 0;
}

// Handles scroll-bar, wheel, size, range and hint messages before the base class. Each handled
// case returns; the rest fall through to TCustomControl::Dispatch.
void TBaseVirtualTree::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_VSCROLL:
    case WM_HSCROLL:
      // lParam names a scroll-bar control; the window's own bars send 0.
      if (m.LParam == 0) {
        WMScroll(m, m.Msg == WM_VSCROLL);
        m.Result = 0;
        return;
      }
      break;
    case WM_MOUSEHWHEEL: {
      // Tilt deltas are negated, so tilting right lowers the offset and shows content further
      // right. Each notch moves 16 pixels; for example, a delta of 120 adds -16.
      const int delta = -GET_WHEEL_DELTA_WPARAM(m.WParam);
      SetOffsetX(int(std::clamp<int64_t>(int64_t(FOffsetX) + int64_t(delta) * 16 / WHEEL_DELTA, INT_MIN / 2, 0)));
      m.Result = 0;
      return;
    }
    case WM_SIZE:
      TCustomControl::Dispatch(m);
      // A minimized window reports a zero client size, so the layout is kept as it was.
      if (m.WParam != SIZE_MINIMIZED) ClientResized();
      return;
    case detail::kVtRangeChanged:
      // The offsets are brought back into the new range before the scroll bars are recomputed from
      // them.
      ClampOffsets();
      UpdateScrollBars(true);
      return;
    case CM_HINTSHOW:
      CMHintShow(m);
      // In hmTooltip the base class never sees the message. In hmHintAndDefault it does whenever
      // the result is 0.
      if (m.Result != 0 || FHintMode == hmTooltip) return;
      break;
    default:
      break;
  }
  TCustomControl::Dispatch(m);
}

}  // namespace qx
