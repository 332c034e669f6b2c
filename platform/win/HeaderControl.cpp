// The header control, class u"SysHeader32": a row of column sections above a
// list. It keeps its sections (HDM_INSERTITEM, HDM_DELETEITEM, HDM_GETITEM,
// HDM_SETITEM), their display order (HDM_GETORDERARRAY, HDM_SETORDERARRAY),
// answers its place in its parent (HDM_LAYOUT), rectangles and hit tests, and
// paints the sections through the widget painter. The pointer side (clicks,
// divider tracking, reordering) is in HeaderControlInput.cpp.
#include <algorithm>
#include <cstring>

#include "platform/win/CommCtrlListView.h"
#include "platform/win/DeviceContext.h"
#include "platform/win/Gdi.h"
#include "platform/win/GdiObjects.h"
#include "platform/win/WidgetPainter.h"
#include "platform/win/WinUser.h"
#include "platform/win/detail/HeaderControl.h"
#include "platform/win/detail/HeaderState.h"

namespace qx::detail {

namespace {

// Name of the window property that holds each header's heap-allocated THeaderState between
// WM_NCCREATE and WM_NCDESTROY.
inline constexpr const char16_t* kStateProp = u"QxHeaderState";
inline constexpr int kDividerSlop = 4;  // pixels either side of a divider that grab it
inline constexpr int kTextMargin = 6;   // text inset inside a section
inline constexpr int kMaxWidth = 1 << 28; // widths and positions stay within the coordinate range

// Positions add up in 64 bits and stay within the range.
int Sum(int a, int b) { return int(std::min<int64_t>(int64_t(a) + b, kMaxWidth)); }

}  // namespace

// --- THeaderState

int THeaderState::PositionOf(int index) const {
  // Linear search of the display order. It gives the display position of section index, or -1 when
  // index is not in Order.
  for (int p = 0; p < int(Order.size()); ++p)
    if (Order[size_t(p)] == index) return p;
  return -1;
}

// Walks the sections in display order, adding widths, until it reaches index. With widths 50, 60,
// 70 for indexes 0, 1, 2 and Order {2, 0, 1}, ItemRect(0) is {70, 0, 120, height}. An index not in
// Order gives an empty rectangle.
RECT THeaderState::ItemRect(int index, int height) const {
  int x = 0;
  for (int idx : Order) {
    int w = Items[size_t(idx)].Width;
    if (idx == index) return RECT{x, 0, Sum(x, w), height};
    x = Sum(x, w);
  }
  return RECT{};
}

// Returns the section index, or -1 with flags saying where the point lies. The order of checks is:
// outside the client area first, then dividers, then section bodies.
int THeaderState::HitTest(POINT pt, int height, UINT& flags) const {
  flags = 0;
  if (pt.Y < 0) flags |= HHT_ABOVE;
  if (pt.Y >= height) flags |= HHT_BELOW;
  if (pt.X < 0) flags |= HHT_TOLEFT;
  // Dividers first: the nearest right edge within the slop; on a tie the later
  // section wins, so a section dragged to width 0 can be opened again.
  int x = 0, best = -1, bestDist = kDividerSlop + 1;
  // With widths 100 and 0 in order {0, 1}, both right edges sit at 100. For pt.X 101 both are 1
  // away, and the `<=` lets section 1 replace section 0.
  for (int idx : Order) {
    x = Sum(x, Items[size_t(idx)].Width);
    int64_t d = std::abs(int64_t(pt.X) - x);
    if (d <= bestDist && d <= kDividerSlop) {
      best = idx;
      bestDist = int(d);
    }
  }
  // Any outside flag wins over a divider near the point. After the loop x is the total width, so
  // HHT_TORIGHT is set only past the last edge.
  if (flags) {
    if (x <= pt.X) flags |= HHT_TORIGHT;
    return -1;
  }
  if (best >= 0) {
    flags = HHT_ONDIVIDER;
    return best;
  }
  x = 0;
  for (int idx : Order) {
    int w = Items[size_t(idx)].Width;
    if (pt.X >= x && pt.X < Sum(x, w)) {
      flags = HHT_ONHEADER;
      return idx;
    }
    x = Sum(x, w);
  }
  // A point in the empty area right of the last section, or inside a zero-width header, is
  // NOWHERE; only the former also gets TORIGHT.
  flags = pt.X >= x ? (HHT_NOWHERE | HHT_TORIGHT) : HHT_NOWHERE;
  return -1;
}

// A drop lands before the first section whose midpoint lies right of xPos. With widths 100 and 80:
// xPos 40 gives 0, 120 gives 1, and 170 (past every midpoint) also gives 1, the last position. An
// empty order gives 0.
int THeaderState::DropPosition(int xPos) const {
  int x = 0;
  for (int p = 0; p < int(Order.size()); ++p) {
    int w = Items[size_t(Order[size_t(p)])].Width;
    if (xPos < Sum(x, w / 2)) return p;
    x = Sum(x, w);
  }
  return std::max(0, int(Order.size()) - 1);
}

// --- state access

THeaderState* HeaderState(HWND h) { return reinterpret_cast<THeaderState*>(GetProp(h, kStateProp)); }

int HeaderHeight(HWND h) {
  RECT r;
  GetClientRect(h, &r);
  return r.Height();
}

LRESULT NotifyHeaderParent(HWND h, UINT code, int item, HDITEM* pitem, int button) {
  HWND parent = GetParent(h);
  if (!parent) return 0;
  NMHEADER nm;
  nm.hdr.hwndFrom = h;
  nm.hdr.idFrom = UINT_PTR(GetWindowLongPtr(h, GWLP_ID));
  nm.hdr.code = code;
  nm.iItem = item;
  nm.iButton = button;
  nm.pitem = pitem;
  return SendMessage(parent, WM_NOTIFY, nm.hdr.idFrom, LPARAM(&nm));
}

namespace {

// Fills only the fields the caller asked for in out.mask. HDI_ORDER reports the display position,
// not the index.
void FillItem(const THeaderState& s, int index, HDITEM& out) {
  const THeaderItem& it = s.Items[size_t(index)];
  if (out.mask & HDI_WIDTH) out.cxy = it.Width;
  if (out.mask & HDI_FORMAT) out.fmt = it.Format;
  if (out.mask & HDI_LPARAM) out.lParam = it.Param;
  if (out.mask & HDI_IMAGE) out.iImage = it.Image;
  if (out.mask & HDI_ORDER) out.iOrder = s.PositionOf(index);
  // Text is cut to cchTextMax - 1 characters and always terminated. A buffer of size 1 receives an
  // empty string, and a null buffer or size 0 is left untouched.
  if ((out.mask & HDI_TEXT) && out.pszText && out.cchTextMax > 0) {
    size_t n = std::min(it.Text.size(), size_t(out.cchTextMax - 1));
    std::memcpy(out.pszText, it.Text.data(), n * sizeof(char16_t));
    out.pszText[n] = 0;
  }
}

// Removes index from the order and reinserts it at position. The clamp keeps position within
// 0..Count()-1, which after the removal is at most one past the end.
void MoveToPosition(THeaderState& s, int index, int position) {
  position = std::clamp(position, 0, s.Count() - 1);
  auto& o = s.Order;
  o.erase(std::remove(o.begin(), o.end(), index), o.end());
  o.insert(o.begin() + position, index);
}

// HDI_ORDER is applied last, after the other fields, and moves the section within the existing
// order. The index must already be in Order.
void ApplyItem(THeaderState& s, int index, const HDITEM& in) {
  THeaderItem& it = s.Items[size_t(index)];
  if (in.mask & HDI_WIDTH) it.Width = std::clamp(in.cxy, 0, kMaxWidth);
  if (in.mask & HDI_FORMAT) it.Format = in.fmt;
  if (in.mask & HDI_LPARAM) it.Param = in.lParam;
  if (in.mask & HDI_IMAGE) it.Image = in.iImage;
  if ((in.mask & HDI_TEXT) && in.pszText) it.Text = String(in.pszText);
  if (in.mask & HDI_ORDER) MoveToPosition(s, index, in.iOrder);
}

// Indexes at or above the new one shift up by one in Order. The new section then takes the display
// position equal to its index, unless HDI_ORDER says otherwise. With Order {1, 0}, inserting at
// index 1 gives {2, 0}, then {2, 1, 0}. Returns the index actually used, after clamping to
// 0..Count().
int InsertItem(HWND h, int index, const HDITEM* in) {
  THeaderState* s = HeaderState(h);
  if (!s || !in) return -1;
  index = std::clamp(index, 0, s->Count());
  s->Items.insert(s->Items.begin() + index, THeaderItem{});
  for (int& o : s->Order)
    if (o >= index) ++o;
  s->Order.insert(s->Order.begin() + std::min(index, int(s->Order.size())), index);
  HDITEM copy = *in;
  ApplyItem(*s, index, copy);
  InvalidateRect(h, nullptr, TRUE);
  return index;
}

// Higher indexes shift down to stay dense. Hot is cleared because the indexes have moved. A drag
// or resize of the deleted section stops.
BOOL DeleteItem(HWND h, int index) {
  THeaderState* s = HeaderState(h);
  if (!s || !s->ValidIndex(index)) return FALSE;
  s->Items.erase(s->Items.begin() + index);
  auto& o = s->Order;
  o.erase(std::remove(o.begin(), o.end(), index), o.end());
  for (int& v : o)
    if (v > index) --v;
  s->Hot = -1;
  if (s->Active == index) s->Mode = THeaderMode::None;
  InvalidateRect(h, nullptr, TRUE);
  return TRUE;
}

BOOL SetOrderArray(HWND h, int count, const int* order) {
  THeaderState* s = HeaderState(h);
  if (!s || !order || count != s->Count()) return FALSE;
  // Only a permutation of the indexes is taken: anything else would leave
  // sections that show twice or never.
  std::vector<char> seen(size_t(count), 0);
  // For count 2, {1, 0} passes, while {1, 1} fails on the repeat and {0, 2} fails on the range.
  for (int i = 0; i < count; ++i) {
    if (order[i] < 0 || order[i] >= count || seen[size_t(order[i])]) return FALSE;
    seen[size_t(order[i])] = 1;
  }
  s->Order.assign(order, order + count);
  InvalidateRect(h, nullptr, TRUE);
  return TRUE;
}

// The header's height is the font's text height plus 6 pixels, or 0 with HDS_HIDDEN. The header is
// placed at the top of prc, and prc's top moves down by that height. The top never passes its
// bottom, so the list below gets what remains.
BOOL Layout(HWND h, HDLAYOUT* layout) {
  if (!layout || !layout->prc || !layout->pwpos) return FALSE;
  RECT& r = *layout->prc;
  int height = 0;
  if (!(GetWindowLong(h, GWL_STYLE) & HDS_HIDDEN)) {
    HDC dc = GetDC(h);
    THeaderState* s = HeaderState(h);
    HGDIOBJ old = SelectObject(dc, s && s->Font ? HGDIOBJ(s->Font) : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    height = tm.tmHeight + 6;
  }
  WINDOWPOS& wp = *layout->pwpos;
  wp.hwnd = h;
  wp.hwndInsertAfter = nullptr;
  wp.x = r.Left;
  wp.y = r.Top;
  wp.cx = r.Width();
  wp.cy = height;
  wp.flags = SWP_NOZORDER | SWP_NOACTIVATE;
  r.Top = std::min(r.Bottom, r.Top + height);
  return TRUE;
}

// Sections are drawn left to right in display order, then the space right of the last one, then
// the drop marker during a drag. The font is restored at the end.
void Paint(HWND h, HDC dc) {
  THeaderState* s = HeaderState(h);
  if (!s) return;
  RECT client;
  GetClientRect(h, &client);
  const DWORD style = DWORD(GetWindowLong(h, GWL_STYLE));
  HGDIOBJ oldFont = SelectObject(dc, s->Font ? HGDIOBJ(s->Font) : GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, COLORREF(ColorToRGB(GetSysColor(IsWindowEnabled(h) ? COLOR_BTNTEXT : COLOR_GRAYTEXT))));
  int x = 0;
  for (int idx : s->Order) {
    const THeaderItem& it = s->Items[size_t(idx)];
    RECT r{x, 0, Sum(x, it.Width), client.Bottom};
    // x advances before the zero-width check, so a hidden section still keeps the later sections
    // in place.
    x = Sum(x, it.Width);
    if (it.Width <= 0) continue;
    unsigned state = wstNormal;
    // A section shows pressed only while the pointer is still inside it, as tracked by PressedIn.
    // Hover highlighting is shown only when no press, drag or resize is under way.
    bool pressed = s->Active == idx && s->PressedIn &&
                   (s->Mode == THeaderMode::Pressing || s->Mode == THeaderMode::Dragging);
    if (pressed && (style & HDS_BUTTONS)) state |= wstPressed;
    if (s->Hot == idx && (style & HDS_HOTTRACK) && s->Mode == THeaderMode::None) state |= wstHot;
    if (!IsWindowEnabled(h)) state |= wstDisabled;
    RECT inner = WidgetPainter().DrawPart(dc, TWidgetPart::HeaderSection, r, state);
    inner.Left += kTextMargin;
    inner.Right -= kTextMargin;
    // The text moves one pixel right and down while pressed.
    if (state & wstPressed) {
      ++inner.Left;
      ++inner.Top;
      ++inner.Right;
      ++inner.Bottom;
    }
    if (inner.Right > inner.Left && !it.Text.empty()) {
      UINT align = (it.Format & HDF_JUSTIFYMASK) == HDF_RIGHT    ? DT_RIGHT
                   : (it.Format & HDF_JUSTIFYMASK) == HDF_CENTER ? DT_CENTER
                                                                 : DT_LEFT;
      DrawText(dc, it.Text, &inner, align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
  }
  // The rest of the row is drawn as an empty section, so together with the sections it covers the
  // full width. This is why WM_ERASEBKGND can skip erasing.
  if (x < client.Right) {
    RECT rest{x, 0, client.Right, client.Bottom};
    WidgetPainter().DrawPart(dc, TWidgetPart::HeaderSection, rest, IsWindowEnabled(h) ? wstNormal : wstDisabled);
  }
  // Where a dragged section would land.
  if (s->Mode == THeaderMode::Dragging && s->ValidIndex(s->Active)) {
    // The marker goes on the left edge of the drop position. When the drop is after the dragged
    // section's own place, the section is removed before reinserting, so the mark moves past the
    // section at pos. With three 100-wide sections in order {0, 1, 2}, dragging 0 to position 2
    // marks x 300, where 0 will end up after 2.
    int pos = s->DropPosition(s->DragX), mx = 0;
    for (int p = 0; p < pos; ++p) mx = Sum(mx, s->Items[size_t(s->Order[size_t(p)])].Width);
    if (pos > s->PositionOf(s->Active)) mx = Sum(mx, s->Items[size_t(s->Order[size_t(pos)])].Width);
    RECT mark{mx - 1, 0, mx + 1, client.Bottom};
    FillRect(dc, &mark, GetSysColorBrush(COLOR_HIGHLIGHT));
  }
  SelectObject(dc, oldFont);
}

LRESULT HeaderClassProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE:
      SetProp(h, kStateProp, reinterpret_cast<uintptr_t>(new THeaderState));
      return DefWindowProc(h, message, wParam, lParam);
    case WM_NCDESTROY:
      delete HeaderState(h);
      RemoveProp(h, kStateProp);
      return DefWindowProc(h, message, wParam, lParam);
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // A DC passed in wParam is painted directly, with no BeginPaint/EndPaint pair.
      HDC dc = wParam ? HDC(wParam) : BeginPaint(h, &ps);
      if (dc) Paint(h, dc);
      if (!wParam) EndPaint(h, &ps);
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    // The font handle is only stored; the caller keeps ownership. lParam asks for a redraw.
    case WM_SETFONT:
      if (THeaderState* s = HeaderState(h)) s->Font = HFONT(wParam);
      if (lParam) InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_GETFONT: {
      THeaderState* s = HeaderState(h);
      return s ? LRESULT(s->Font) : 0;
    }
    case HDM_GETITEMCOUNT: {
      THeaderState* s = HeaderState(h);
      return s ? s->Count() : -1;
    }
    case HDM_INSERTITEM: return InsertItem(h, int(wParam), reinterpret_cast<const HDITEM*>(lParam));
    case HDM_DELETEITEM: return DeleteItem(h, int(wParam));
    case HDM_GETITEM: {
      THeaderState* s = HeaderState(h);
      auto* item = reinterpret_cast<HDITEM*>(lParam);
      if (!s || !item || !s->ValidIndex(int(wParam))) return FALSE;
      FillItem(*s, int(wParam), *item);
      return TRUE;
    }
    case HDM_SETITEM: return SetHeaderItem(h, int(wParam), reinterpret_cast<const HDITEM*>(lParam));
    case HDM_GETITEMRECT: {
      THeaderState* s = HeaderState(h);
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (!s || !r || !s->ValidIndex(int(wParam))) return FALSE;
      *r = s->ItemRect(int(wParam), HeaderHeight(h));
      return TRUE;
    }
    case HDM_HITTEST: {
      THeaderState* s = HeaderState(h);
      auto* info = reinterpret_cast<HDHITTESTINFO*>(lParam);
      if (!s || !info) return -1;
      info->iItem = s->HitTest(info->pt, HeaderHeight(h), info->flags);
      return info->iItem;
    }
    case HDM_ORDERTOINDEX: {
      THeaderState* s = HeaderState(h);
      int pos = int(wParam);
      if (!s || pos < 0 || pos >= s->Count()) return -1;
      return s->Order[size_t(pos)];
    }
    case HDM_GETORDERARRAY: {
      THeaderState* s = HeaderState(h);
      auto* out = reinterpret_cast<int*>(lParam);
      // wParam is the capacity of the caller's array and must hold at least Count() entries.
      if (!s || !out || int(wParam) < s->Count()) return FALSE;
      std::copy(s->Order.begin(), s->Order.end(), out);
      return TRUE;
    }
    case HDM_SETORDERARRAY: return SetOrderArray(h, int(wParam), reinterpret_cast<const int*>(lParam));
    case HDM_LAYOUT: return Layout(h, reinterpret_cast<HDLAYOUT*>(lParam));
    default: {
      LRESULT result = 0;
      // Pointer and cursor messages go to HeaderInput. Anything it does not claim falls to
      // DefWindowProc.
      if (HeaderInput(h, message, wParam, lParam, result)) return result;
      return DefWindowProc(h, message, wParam, lParam);
    }
  }
}

}  // namespace

// The parent sees HDN_ITEMCHANGING with a copy it may edit, and a nonzero answer cancels the
// change. HDN_ITEMCHANGED follows once the change is applied.
BOOL SetHeaderItem(HWND h, int index, const HDITEM* in) {
  THeaderState* s = HeaderState(h);
  if (!s || !in || !s->ValidIndex(index)) return FALSE;
  HDITEM proposed = *in;
  if (NotifyHeaderParent(h, HDN_ITEMCHANGING, index, &proposed, 0)) return FALSE;
  s = HeaderState(h);  // the parent may have deleted sections or the window
  if (!s || !s->ValidIndex(index)) return FALSE;
  // The parent may have adjusted the proposal (a width kept within limits).
  proposed.mask = in->mask;
  ApplyItem(*s, index, proposed);
  InvalidateRect(h, nullptr, TRUE);
  HDITEM done = proposed;
  NotifyHeaderParent(h, HDN_ITEMCHANGED, index, &done, 0);
  return TRUE;
}

}  // namespace qx::detail

namespace qx {

void RegisterHeaderClass() {
  WNDCLASS probe;
  // Registration happens once; a class already registered under WC_HEADER is left as it is.
  if (GetClassInfo(nullptr, WC_HEADER, &probe)) return;
  WNDCLASS cls;
  // CS_DBLCLKS is needed for WM_LBUTTONDBLCLK, which drives the divider and section double-click
  // notifications.
  cls.style = CS_DBLCLKS;
  cls.lpfnWndProc = detail::HeaderClassProc;
  cls.hCursor = LoadCursor(nullptr, IDC_ARROW);
  cls.lpszClassName = WC_HEADER;
  RegisterClass(cls);
}

}  // namespace qx
