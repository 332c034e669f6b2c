// TCustomTabControl as its own tab window: the TCM_* answers, the layout they
// come from, and the user's choice of a tab by mouse and keys with the
// TCN_SELCHANGING / TCN_SELCHANGE notifications to the parent.
#include <algorithm>

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ImgList.h"

namespace qx {

namespace {

// The sign test comes first, so -1 never becomes a huge size_t.
bool ValidIndex(int index, size_t count) { return index >= 0 && size_t(index) < count; }

}  // namespace

// --- layout

int TCustomTabControl::ItemHeight() {
  // A height set through TCM_SETITEMSIZE wins over the measured one.
  if (FItemHeight > 0) return FItemHeight;
  // A memory DC with the control's font measures text without the window's own DC.
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, FFont->Handle());
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  DeleteDC(dc);
  int content = int(tm.tmHeight);
  if (FImages) content = std::max(content, FImages->Height());
  // Example: a font 16 high, images 20 high and FPadY 3 give max(16, 20) + 6 + 1 = 27.
  return content + 2 * FPadY + 1;
}

// FLayout is reused while FLayoutValid holds; after any LayoutChanged, a reference taken earlier
// must be read again, as MakeTabVisible does on each pass.
const detail::TTabLayout& TCustomTabControl::Layout() {
  if (FLayoutValid) return FLayout;
  detail::TTabLayoutInput in;
  const TRect client = ClientRect();
  in.Width = client.Width();
  in.Height = client.Height();
  in.Position = FTabPosition;
  in.Style = FStyle;
  in.MultiLine = FMultiLine;
  in.RaggedRight = FRaggedRight;
  in.RightToLeft = FBiDiMode == bdRightToLeft;
  in.Selected = FCurSel;
  // Only a request: LayoutTabs clamps it to how far the row can scroll and reports the value used
  // in FLayout.FirstVisible.
  in.FirstVisible = FFirstVisible;
  in.ItemHeight = ItemHeight();
  in.Lengths.reserve(FItems.size());
  HDC dc = nullptr;
  for (detail::TTabItem& item : FItems) {
    if (FItemWidth > 0) {
      in.Lengths.push_back(FItemWidth);
      continue;
    }
    // Captions are measured once until their text or the font changes.
    if (item.TextWidth < 0) {
      if (!dc) {
        dc = CreateCompatibleDC(nullptr);
        SelectObject(dc, FFont->Handle());
      }
      RECT r = Rect(0, 0, 0, 0);
      if (!item.Text.empty()) DrawText(dc, item.Text, &r, DT_CALCRECT | DT_SINGLELINE);
      // An empty caption stores 0 and is not measured again; setting text through TCM_SETITEM or
      // TCM_INSERTITEM resets it to -1.
      item.TextWidth = r.Width();
    }
    // Example: a 40-pixel caption, FPadX 6 and 16-pixel images give 40 + 12 + 16 + 3 = 71, clamped
    // to a control size.
    int64_t length = int64_t(item.TextWidth) + 2 * FPadX;
    if (FImages && item.Image >= 0 && item.Image < FImages->Count()) length += FImages->Width() + 3;
    in.Lengths.push_back(detail::ClampControlSize(length));
  }
  if (dc) DeleteDC(dc);
  FLayout = detail::LayoutTabs(in);
  FLayoutValid = true;
  return FLayout;
}

void TCustomTabControl::MakeTabVisible(int index) {
  // Only a single row with arrows scrolls; tabs on the sides always wrap and never get arrows.
  if (!ValidIndex(index, FItems.size()) || FMultiLine || !Layout().Arrows) return;
  if (index < FLayout.FirstVisible) {
    FFirstVisible = index;
    LayoutChanged();
    return;
  }
  // Scroll on until the tab ends before the arrows.
  const bool rtl = FBiDiMode == bdRightToLeft;
  // Moves one tab per pass and lays out again, until the tab ends inside the tab area or has
  // become the first visible one.
  for (;;) {
    const detail::TTabLayout& layout = Layout();
    if (layout.FirstVisible >= index) break;
    const TRect& r = layout.Rects[size_t(index)];
    if (rtl ? r.Left >= layout.TabArea.Left : r.Right <= layout.TabArea.Right) break;
    FFirstVisible = layout.FirstVisible + 1;
    LayoutChanged();
  }
}

int TCustomTabControl::TabAtPoint(TPoint p) {
  const detail::TTabLayout& layout = Layout();
  // The tab area excludes the arrows, so the part of a tab lying under them is never hit.
  if (!layout.TabArea.Contains(p)) return -1;
  for (size_t i = 0; i < layout.Rects.size(); ++i)
    if (layout.Rects[i].Contains(p)) return int(i);
  return -1;
}

// --- the TCM_* answers

bool TCustomTabControl::TabWindowMessage(TMessage& m) {
  const size_t count = FItems.size();
  const int index = int(m.WParam);
  switch (m.Msg) {
    case TCM_GETITEMCOUNT:
      m.Result = LRESULT(count);
      return true;
    case TCM_GETITEM: {
      auto* item = reinterpret_cast<TCITEM*>(m.LParam);
      // Failures still return true: the message counts as handled, and only m.Result reports the
      // failure.
      m.Result = FALSE;
      if (!item || !ValidIndex(index, count)) return true;
      const detail::TTabItem& t = FItems[size_t(index)];
      if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0) {
        // Copies at most cchTextMax - 1 characters and always terminates: with cchTextMax 4, a
        // five-character caption yields three characters and a zero.
        const size_t n = std::min(t.Text.size(), size_t(item->cchTextMax - 1));
        std::copy_n(t.Text.data(), n, item->pszText);
        item->pszText[n] = 0;
      }
      if (item->mask & TCIF_IMAGE) item->iImage = t.Image;
      if (item->mask & TCIF_PARAM) item->lParam = t.Data;
      if (item->mask & TCIF_STATE) item->dwState = t.State & item->dwStateMask;
      m.Result = TRUE;
      return true;
    }
    case TCM_SETITEM:
    case TCM_INSERTITEM: {
      auto* item = reinterpret_cast<const TCITEM*>(m.LParam);
      m.Result = m.Msg == TCM_SETITEM ? FALSE : -1;
      if (!item) return true;
      detail::TTabItem fresh;
      // Setting edits the stored item in place; inserting fills a fresh one the same way and moves
      // it in afterwards.
      detail::TTabItem* t = &fresh;
      if (m.Msg == TCM_SETITEM) {
        if (!ValidIndex(index, count)) return true;
        t = &FItems[size_t(index)];
      }
      if (item->mask & TCIF_TEXT) {
        t->Text = item->pszText ? String(item->pszText) : String();
        t->TextWidth = -1;
      }
      if (item->mask & TCIF_IMAGE) t->Image = item->iImage;
      if (item->mask & TCIF_PARAM) t->Data = item->lParam;
      // Only bits in dwStateMask change: State 3, mask 1 and dwState 0 give 2.
      if (item->mask & TCIF_STATE) t->State = (t->State & ~item->dwStateMask) | (item->dwState & item->dwStateMask);
      if (m.Msg == TCM_SETITEM) {
        m.Result = TRUE;
      } else {
        if (index < 0) return true;
        // An index past the end appends: with three tabs, index 10 inserts at 3 and returns 3.
        const int at = std::min(index, int(count));
        FItems.insert(FItems.begin() + at, std::move(fresh));
        // The first tab is selected; later ones keep the selected tab selected.
        if (FCurSel < 0 && count == 0) FCurSel = 0;
        else if (FCurSel >= at) ++FCurSel;
        m.Result = at;
      }
      LayoutChanged();
      Invalidate();
      return true;
    }
    case TCM_DELETEITEM:
      m.Result = FALSE;
      if (!ValidIndex(index, count)) return true;
      FItems.erase(FItems.begin() + index);
      // Deleting the selected tab leaves no selection; a selected tab after it moves down one
      // index.
      if (FCurSel == index) FCurSel = -1;
      else if (FCurSel > index) --FCurSel;
      FHotIndex = -1;
      // Keeps the requested first tab in range: two tabs left cap it at 1, and none leave 0.
      FFirstVisible = std::min(FFirstVisible, std::max(int(FItems.size()) - 1, 0));
      LayoutChanged();
      Invalidate();
      m.Result = TRUE;
      return true;
    case TCM_DELETEALLITEMS:
      FItems.clear();
      FCurSel = -1;
      FHotIndex = -1;
      FFirstVisible = 0;
      LayoutChanged();
      Invalidate();
      m.Result = TRUE;
      return true;
    // The laid out rectangle: for a scrolled row it may lie outside the tab area, and it is
    // mirrored for right-to-left rows.
    case TCM_GETITEMRECT: {
      auto* r = reinterpret_cast<RECT*>(m.LParam);
      m.Result = FALSE;
      if (!r || !ValidIndex(index, count)) return true;
      *r = Layout().Rects[size_t(index)];
      m.Result = TRUE;
      return true;
    }
    case TCM_GETCURSEL:
    case TCM_GETCURFOCUS:
      m.Result = FCurSel;
      return true;
    case TCM_SETCURSEL:
      m.Result = -1;
      // -1 is accepted and clears the selection; the previous selection is returned, and no TCN_*
      // notification is sent.
      if (index < -1 || index >= int(count)) return true;
      m.Result = FCurSel;
      if (index != FCurSel) {
        FCurSel = index;
        // Laid out again before MakeTabVisible, since the selected row moves next to the pane.
        LayoutChanged();
        MakeTabVisible(index);
        Invalidate();
      }
      return true;
    case TCM_HITTEST: {
      auto* info = reinterpret_cast<TCHITTESTINFO*>(m.LParam);
      m.Result = -1;
      if (!info) return true;
      m.Result = TabAtPoint(info->pt);
      info->flags = m.Result >= 0 ? TCHT_ONITEM : TCHT_NOWHERE;
      return true;
    }
    case TCM_ADJUSTRECT: {
      auto* r = reinterpret_cast<RECT*>(m.LParam);
      if (!r) return true;
      const TRect in = detail::PageInsets(FTabPosition, FStyle, Layout().Rows, ItemHeight());
      // Nonzero WParam grows a page rectangle to the window; zero shrinks a window rectangle to
      // its page, so a top inset of 30 moves Top from 0 to 30.
      const int sign = m.WParam ? -1 : 1;
      r->Left += sign * in.Left;
      r->Top += sign * in.Top;
      r->Right -= sign * in.Right;
      r->Bottom -= sign * in.Bottom;
      if (!m.WParam) {
        // A control smaller than its tabs has an empty page area, never an inverted one.
        r->Right = std::max(r->Right, r->Left);
        r->Bottom = std::max(r->Bottom, r->Top);
      }
      return true;
    }
    case TCM_SETITEMSIZE: {
      const int height = ItemHeight();
      // The previous size is returned: the fixed width, else the first tab's laid out width, or 0
      // with no tabs.
      const int width = FItemWidth > 0 ? FItemWidth : (count ? Layout().Rects[0].Width() : 0);
      m.Result = LRESULT(MAKELPARAM(width, height));
      // Read as signed 16-bit values; negatives become 0, which goes back to measured sizes, since
      // only positive ones are used.
      FItemWidth = int16_t(LOWORD(uintptr_t(m.LParam)));
      FItemHeight = int16_t(HIWORD(uintptr_t(m.LParam)));
      FItemWidth = std::max(FItemWidth, 0);
      FItemHeight = std::max(FItemHeight, 0);
      TabsChanged();
      return true;
    }
    case TCM_SETPADDING:
      FPadX = std::max(int(int16_t(LOWORD(uintptr_t(m.LParam)))), 0);
      FPadY = std::max(int(int16_t(HIWORD(uintptr_t(m.LParam)))), 0);
      TabsChanged();
      return true;
    case TCM_GETROWCOUNT:
      // Reports 0 with no tabs, though the layout always counts at least one row.
      m.Result = count ? Layout().Rows : 0;
      return true;
    case TCM_HIGHLIGHTITEM:
      m.Result = FALSE;
      if (!ValidIndex(index, count)) return true;
      // A nonzero low word sets the highlight and zero clears it; the layout does not read the
      // state, so only a repaint follows.
      if (LOWORD(uintptr_t(m.LParam))) FItems[size_t(index)].State |= TCIS_HIGHLIGHTED;
      else FItems[size_t(index)].State &= ~TCIS_HIGHLIGHTED;
      Invalidate();
      m.Result = TRUE;
      return true;
    default:
      return false;
  }
}

// --- the user's choice

LRESULT TCustomTabControl::Notify(UINT code) {
  NMHDR header;
  header.hwndFrom = HandleAllocated() ? FHandle : nullptr;
  header.idFrom = header.hwndFrom ? UINT_PTR(GetWindowLongPtr(FHandle, GWLP_ID)) : 0;
  header.code = code;
  // The parent reflects it back as CN_NOTIFY; without a framework parent it comes here directly.
  HWND parent = header.hwndFrom ? GetParent(FHandle) : nullptr;
  if (parent && FindControl(parent)) return SendMessage(parent, WM_NOTIFY, header.idFrom, LPARAM(&header));
  return Perform(CN_NOTIFY, header.idFrom, LPARAM(&header));
}

// False when the index is invalid or already selected, when the change is refused, or when the
// control is gone afterwards.
bool TCustomTabControl::SelectTabByUser(int index) {
  if (!ValidIndex(index, FItems.size()) || index == FCurSel) return false;
  TObject* self = this;
  const LRESULT refused = Notify(TCN_SELCHANGING);
  // Liveness is checked first, since a handler may have freed the control; a nonzero answer
  // refuses the change.
  if (!IsLiveObject(self) || refused) return false;
  // A handler may have changed the tabs meanwhile.
  if (!ValidIndex(index, FItems.size())) return false;
  FCurSel = index;
  LayoutChanged();
  MakeTabVisible(index);
  Invalidate();
  Notify(TCN_SELCHANGE);
  return IsLiveObject(self);
}

void TCustomTabControl::CNNotify(TMessage& m) {
  auto* header = reinterpret_cast<const NMHDR*>(m.LParam);
  if (!header) return;
  switch (header->code) {
    case TCN_SELCHANGING: {
      TObject* self = this;
      // CanChange decides; 1 refuses, and a control freed while asking also refuses.
      const bool allow = CanChange();
      if (IsLiveObject(self)) m.Result = allow ? 0 : 1;
      else m.Result = 1;
      return;
    }
    case TCN_SELCHANGE:
      Change();
      return;
    default:
      DefaultHandler(m);
      return;
  }
}

void TCustomTabControl::CNDrawItem(TMessage& m) {
  auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(m.LParam);
  if (!item || !ValidIndex(int(item->itemID), FItems.size())) return;
  TObject* self = this;
  TCanvas* canvas = Canvas();
  HDC previous = canvas->Handle();
  // The canvas is locked and lent the owner-draw DC, and gets its previous DC back on both paths,
  // but only while the control exists.
  canvas->Lock();
  const int saved = SaveDC(item->hDC);
  try {
    canvas->SetHandle(item->hDC);
    canvas->SetFont(FFont.get());
    canvas->Brush()->SetColor(FColor);
    DrawTab(int(item->itemID), item->rcItem, (item->itemState & ODS_SELECTED) != 0);
  } catch (...) {
    if (IsLiveObject(self)) {
      canvas->SetHandle(previous);
      canvas->Unlock();
    }
    // The DC belongs to the caller, so its state is restored even when the control is gone.
    RestoreDC(item->hDC, saved);
    throw;
  }
  if (IsLiveObject(self)) {
    canvas->SetHandle(previous);
    canvas->Unlock();
  }
  RestoreDC(item->hDC, saved);
  m.Result = TRUE;
}

// --- mouse and keys

void TCustomTabControl::MouseMove(TShiftState shift, int x, int y) {
  if (FHotTrack) {
    const int hot = TabAtPoint(TPoint{x, y});
    if (hot != FHotIndex) {
      FHotIndex = hot;
      Invalidate();
    }
  }
  TCustomControl::MouseMove(shift, x, y);
}

void TCustomTabControl::MouseLeave() {
  if (FHotIndex >= 0) {
    FHotIndex = -1;
    Invalidate();
  }
  TCustomControl::MouseLeave();
}

bool TCustomTabControl::WantsKey(WORD key) const {
  switch (key) {
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: return true;
    default: return TCustomControl::WantsKey(key);
  }
}

void TCustomTabControl::KeyDown(WORD& key, TShiftState shift) {
  TObject* self = this;
  // The base handler runs first and may clear the key or free the control.
  TCustomControl::KeyDown(key, shift);
  if (!IsLiveObject(self) || key == 0 || FItems.empty()) return;
  const bool rtl = FBiDiMode == bdRightToLeft;
  int target = -1;
  switch (key) {
    // With mirrored rows, Left steps to the next index; Up and Down always step back and forth by
    // index.
    case VK_LEFT: target = FCurSel + (rtl ? 1 : -1); break;
    case VK_UP: target = FCurSel - 1; break;
    case VK_RIGHT: target = FCurSel + (rtl ? -1 : 1); break;
    case VK_DOWN: target = FCurSel + 1; break;
    case VK_HOME: target = 0; break;
    case VK_END: target = int(FItems.size()) - 1; break;
    default: return;
  }
  // Without a selection, any arrow starts at tab 0; a step past either end is ignored.
  if (FCurSel < 0 && key != VK_HOME && key != VK_END) target = 0;
  if (ValidIndex(target, FItems.size())) SelectTabByUser(target);
}

void TCustomTabControl::Dispatch(TMessage& m) {
  if (TabWindowMessage(m)) return;
  switch (m.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // The window acts on the press first (scroll arrows, the tab under the
      // point), then the framework's mouse handling and OnMouseDown follow.
      TObject* self = this;
      const TPoint p{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
      const detail::TTabLayout& layout = Layout();
      if (layout.Arrows && layout.BackArrow.Contains(p)) {
        ScrollTabs(-1);
      } else if (layout.Arrows && layout.NextArrow.Contains(p)) {
        ScrollTabs(1);
      } else {
        const int hit = TabAtPoint(p);
        if (hit >= 0 && hit != FCurSel) SelectTabByUser(hit);
      }
      // If the control was freed, the base handling is skipped; otherwise the break lets
      // TCustomControl::Dispatch run it.
      if (!IsLiveObject(self)) return;
      break;
    }
    case CN_NOTIFY: CNNotify(m); return;
    case CN_DRAWITEM: CNDrawItem(m); return;
    case CM_BIDIMODECHANGED:
      // The direction feeds the layout's mirroring, so the tabs are treated as changed.
      TabsChanged();
      return;
    case WM_ERASEBKGND:
      // Paint covers the whole client area.
      m.Result = 1;
      return;
    default: break;
  }
  TCustomControl::Dispatch(m);
}

}  // namespace qx
