// Painting of TCustomTabControl through the widget painter: the pane, the tabs
// (the selected one raised two pixels outwards and sideways and one into the
// pane, over its edge), buttons for the button styles, image and caption,
// owner drawing through WM_DRAWITEM, the focus rectangle and the scroll arrows.
// Tabs on the sides carry their caption turned a quarter: upwards on the left,
// downwards on the right.
#include <algorithm>

#include "platform/gfx/Bitmap32.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ImgList.h"
#include "platform/win/WidgetPainter.h"

namespace qx {

namespace {

// The rectangle the selected tab is drawn in: raised off the pane.
TRect Raised(const TRect& r, TTabPosition position) {
  switch (position) {
    case tpBottom: return Rect(r.Left - 2, r.Top - 1, r.Right + 2, r.Bottom + 2);
    case tpLeft: return Rect(r.Left - 2, r.Top - 2, r.Right + 1, r.Bottom + 2);
    case tpRight: return Rect(r.Left - 1, r.Top - 2, r.Right + 2, r.Bottom + 2);
    default: return Rect(r.Left - 2, r.Top - 2, r.Right + 2, r.Bottom + 1);
  }
}

// A caption turned a quarter: the tab's standing area `content` of the DC and
// its flat picture (content.Height() wide, content.Width() high; upwards reads
// bottom to top). Only the part `shown` of the area is turned, so a huge tab
// costs what shows. Flat point of a standing pixel (x, y):
//   upwards:   (content.Bottom - 1 - y, x - content.Left)
//   downwards: (y - content.Top, content.Right - 1 - x)
TPoint FlatOf(const TRect& content, bool upwards, int x, int y) {
  return upwards ? TPoint{content.Bottom - 1 - y, x - content.Left} : TPoint{y - content.Top, content.Right - 1 - x};
}

}  // namespace

void TCustomTabControl::Paint() {
  HDC dc = Canvas()->Handle();
  if (!dc) return;
  const TRect client = ClientRect();
  FillColor(dc, client, FColor);
  const detail::TTabLayout& layout = Layout();
  TWidgetPainter& painter = WidgetPainter();
  if (FStyle == tsTabs && layout.Pane.Width() > 0 && layout.Pane.Height() > 0)
    painter.DrawPart(dc, TWidgetPart::TabPane, layout.Pane, FEnabled ? wstNormal : wstDisabled);

  const int saved = SaveDC(dc);
  IntersectClipRect(dc, layout.TabArea.Left, layout.TabArea.Top, layout.TabArea.Right, layout.TabArea.Bottom);
  TObject* self = this;
  // Unselected tabs first, the selected one over its neighbours.
  for (int i = 0; i < int(FItems.size()) && IsLiveObject(self); ++i) {
    if (i == FCurSel) continue;
    const TRect r = Layout().Rects[size_t(i)];
    if (r.Width() > 0 && r.Height() > 0) DrawOneTab(dc, i, r, false);
  }
  if (!IsLiveObject(self)) return;
  if (FCurSel >= 0 && FCurSel < int(FItems.size())) {
    const TRect r = Layout().Rects[size_t(FCurSel)];
    DrawOneTab(dc, FCurSel, r, true);
  }
  if (!IsLiveObject(self)) return;
  RestoreDC(dc, saved);

  if (Layout().Arrows) {
    const detail::TTabLayout& l = Layout();
    const bool rtl = FBiDiMode == bdRightToLeft;
    const bool canBack = l.FirstVisible > 0;
    const TRect& last = l.Rects.back();
    const bool canNext = rtl ? last.Left < l.TabArea.Left : last.Right > l.TabArea.Right;
    painter.DrawPart(dc, rtl ? TWidgetPart::ArrowRight : TWidgetPart::ArrowLeft, l.BackArrow,
                     canBack && FEnabled ? wstNormal : wstDisabled);
    painter.DrawPart(dc, rtl ? TWidgetPart::ArrowLeft : TWidgetPart::ArrowRight, l.NextArrow,
                     canNext && FEnabled ? wstNormal : wstDisabled);
  }
}

void TCustomTabControl::DrawOneTab(HDC dc, int index, const TRect& rect, bool selected) {
  const detail::TTabItem& item = FItems[size_t(index)];
  unsigned state = selected ? wstSelected : wstNormal;
  if (index == FHotIndex && FHotTrack) state |= wstHot;
  if (item.State & TCIS_HIGHLIGHTED) state |= wstChecked;
  if (!FEnabled) state |= wstDisabled;
  TWidgetPainter& painter = WidgetPainter();
  TRect content;
  switch (FStyle) {
    case tsTabs:
      content = painter.DrawPart(dc, TWidgetPart::Tab, selected ? Raised(rect, FTabPosition) : rect, state,
                                 int(FTabPosition));
      break;
    case tsButtons:
      FillColor(dc, rect, (state & wstChecked) ? clBtnHighlight : clBtnFace);
      content = painter.DrawPart(dc, TWidgetPart::PushButton, rect, selected ? (state | wstPressed) : state);
      break;
    case tsFlatButtons:
      FillColor(dc, rect, (state & wstChecked) ? clBtnHighlight : clBtnFace);
      content = rect;
      if (selected) content = painter.DrawPart(dc, TWidgetPart::BevelLowered, rect, state, 1);
      break;
  }
  if (FOwnerDraw) {
    // The parent hears of it and reflects it back as CN_DRAWITEM (OnDrawTab).
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_TAB;
    dis.CtlID = HandleAllocated() ? UINT(GetWindowLongPtr(FHandle, GWLP_ID)) : 0;
    dis.itemID = UINT(index);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = (selected ? ODS_SELECTED : 0) | (FEnabled ? 0 : ODS_DISABLED);
    dis.hwndItem = HandleAllocated() ? FHandle : nullptr;
    dis.hDC = dc;
    dis.rcItem = content;
    dis.itemData = UINT_PTR(item.Data);
    HWND parent = dis.hwndItem ? GetParent(FHandle) : nullptr;
    if (parent && FindControl(parent)) SendMessage(parent, WM_DRAWITEM, dis.CtlID, LPARAM(&dis));
    else Perform(CN_DRAWITEM, dis.CtlID, LPARAM(&dis));
    return;
  }
  DrawTabContent(dc, index, content, selected);
  if (selected && Focused() && !FControlState.Contains(csPaintCopy)) {
    TRect focus = content;
    focus.Inflate(-1, -1);
    if (focus.Width() > 0 && focus.Height() > 0) painter.DrawPart(dc, TWidgetPart::FocusRect, focus, wstFocused);
  }
}

void TCustomTabControl::DrawTabContent(HDC dc, int index, TRect content, bool selected) {
  if (content.Width() <= 0 || content.Height() <= 0) return;
  const bool vertical = FTabPosition == tpLeft || FTabPosition == tpRight;
  const detail::TTabItem& item = FItems[size_t(index)];
  TColor color = FFont->Color();
  if (!FEnabled) color = clGrayText;
  else if (FHotTrack && index == FHotIndex && !selected) color = clHotLight;
  const bool hasImage = FImages && item.Image >= 0 && item.Image < FImages->Count();

  // Draws image and caption centred in a horizontal area of `target`.
  auto drawFlat = [&](HDC target, const TRect& area) {
    const int saved = SaveDC(target);
    SelectObject(target, FFont->Handle());
    RECT textRect = Rect(0, 0, 0, 0);
    if (!item.Text.empty()) DrawText(target, item.Text, &textRect, DT_CALCRECT | DT_SINGLELINE);
    const int imageWidth = hasImage ? FImages->Width() + (item.Text.empty() ? 0 : 3) : 0;
    int x = area.Left + std::max((area.Width() - imageWidth - textRect.Width()) / 2, 0);
    if (hasImage) {
      TCanvas canvas;
      canvas.SetHandle(target);
      FImages->Draw(&canvas, x, area.Top + (area.Height() - FImages->Height()) / 2, item.Image, FEnabled);
      canvas.SetHandle(nullptr);
      x += imageWidth;
    }
    if (!item.Text.empty()) {
      SetBkMode(target, TRANSPARENT);
      SetTextColor(target, ColorRefOf(color));
      RECT r = Rect(x, area.Top, area.Right, area.Bottom);
      DrawText(target, item.Text, &r, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    }
    RestoreDC(target, saved);
  };

  const int saved = SaveDC(dc);
  IntersectClipRect(dc, content.Left, content.Top, content.Right, content.Bottom);
  if (!vertical) {
    drawFlat(dc, content);
  } else {
    // Through a flat picture of the shown part of the tab's face: what lies
    // there already, turned, the caption drawn on it, turned back.
    const bool upwards = FTabPosition == tpLeft;
    TRect clip, shown;
    GetClipBox(dc, &clip);
    if (IntersectRect(shown, content, clip)) {
      TBitmap32 standing(shown.Width(), shown.Height());
      BitBlt(BitmapDC(standing), 0, 0, shown.Width(), shown.Height(), dc, shown.Left, shown.Top, SRCCOPY);
      // The flat picture of `shown` and where its corner lies in the whole flat area.
      const TPoint a = FlatOf(content, upwards, shown.Left, shown.Top);
      const TPoint b = FlatOf(content, upwards, shown.Right - 1, shown.Bottom - 1);
      const TPoint origin{std::min(a.X, b.X), std::min(a.Y, b.Y)};
      TBitmap32 flat(shown.Height(), shown.Width());
      for (int y = 0; y < shown.Height(); ++y)
        for (int x = 0; x < shown.Width(); ++x) {
          const TPoint f = FlatOf(content, upwards, shown.Left + x, shown.Top + y);
          flat.SetPixel(f.X - origin.X, f.Y - origin.Y, standing.Pixel(x, y));
        }
      drawFlat(BitmapDC(flat), Rect(-origin.X, -origin.Y, content.Height() - origin.X, content.Width() - origin.Y));
      for (int y = 0; y < shown.Height(); ++y)
        for (int x = 0; x < shown.Width(); ++x) {
          const TPoint f = FlatOf(content, upwards, shown.Left + x, shown.Top + y);
          standing.SetPixel(x, y, flat.Pixel(f.X - origin.X, f.Y - origin.Y));
        }
      BitBlt(dc, shown.Left, shown.Top, shown.Width(), shown.Height(), BitmapDC(standing), 0, 0, SRCCOPY);
    }
  }
  RestoreDC(dc, saved);
}

}  // namespace qx
