// The default painter's tabs, tab pane and header sections in the classic look.
//
// A tab is a raised cell open on the side that touches the pane: a highlight on
// its outer and leading edges, shadow and dark shadow on the trailing one, the two
// outer corners cut by one pixel. `size` names the side the tabs sit on (0 top,
// 1 bottom, 2 left, 3 right, the order of TTabPosition). The tab control raises
// the selected tab itself (its rectangle grows by two pixels outwards and
// sideways, and by one into the pane, so its face covers the pane's edge); the
// painter draws whatever rectangle it is given. Tabs, the pane and header
// sections fill their face and return the area inside their frame.
#include "platform/win/Gdi.h"
#include "platform/win/Messages.h"
#include "platform/win/detail/WidgetPainterParts.h"

namespace qx::detail {

namespace {

COLORREF Sys(int index) { return COLORREF(GetSysColor(index)); }

// Half-open pixel runs; empty runs draw nothing.
void HLine(HDC dc, int x0, int x1, int y, int colorIndex) {
  if (x1 > x0) FillSysColor(dc, Rect(x0, y, x1, y + 1), colorIndex);
}
void VLine(HDC dc, int x, int y0, int y1, int colorIndex) {
  if (y1 > y0) FillSysColor(dc, Rect(x, y0, x + 1, y1), colorIndex);
}
void Dot(HDC dc, int x, int y, int colorIndex) { FillSysColor(dc, Rect(x, y, x + 1, y + 1), colorIndex); }

enum : int { kTop = 0, kBottom = 1, kLeft = 2, kRight = 3 };

RECT DrawTab(HDC dc, const RECT& r, int side, int faceColor) {
  const int L = r.Left, T = r.Top, R = r.Right, B = r.Bottom;
  if (r.Width() < 4 || r.Height() < 4) {
    // Too small for a frame: the face alone.
    if (r.Width() > 0 && r.Height() > 0) FillSysColor(dc, r, faceColor);
    return r;
  }
  RECT face = r;
  switch (side) {
    case kBottom:  // open at the top
      face = Rect(L + 1, T, R - 2, B - 2);
      FillSysColor(dc, face, faceColor);
      VLine(dc, L, T, B - 2, COLOR_BTNHIGHLIGHT);
      HLine(dc, L + 2, R - 2, B - 2, COLOR_BTNSHADOW);
      HLine(dc, L + 2, R - 2, B - 1, COLOR_3DDKSHADOW);
      Dot(dc, L + 1, B - 2, COLOR_3DDKSHADOW);
      Dot(dc, R - 2, B - 2, COLOR_3DDKSHADOW);
      VLine(dc, R - 2, T, B - 2, COLOR_BTNSHADOW);
      VLine(dc, R - 1, T, B - 2, COLOR_3DDKSHADOW);
      return face;
    case kLeft:  // open at the right
      face = Rect(L + 1, T + 1, R, B - 2);
      FillSysColor(dc, face, faceColor);
      HLine(dc, L + 2, R, T, COLOR_BTNHIGHLIGHT);
      Dot(dc, L + 1, T + 1, COLOR_BTNHIGHLIGHT);
      VLine(dc, L, T + 2, B - 2, COLOR_BTNHIGHLIGHT);
      HLine(dc, L + 2, R, B - 2, COLOR_BTNSHADOW);
      HLine(dc, L + 2, R, B - 1, COLOR_3DDKSHADOW);
      Dot(dc, L + 1, B - 2, COLOR_3DDKSHADOW);
      return face;
    case kRight:  // open at the left
      face = Rect(L, T + 1, R - 2, B - 2);
      FillSysColor(dc, face, faceColor);
      HLine(dc, L, R - 2, T, COLOR_BTNHIGHLIGHT);
      Dot(dc, R - 2, T + 1, COLOR_3DDKSHADOW);
      VLine(dc, R - 2, T + 2, B - 2, COLOR_BTNSHADOW);
      VLine(dc, R - 1, T + 2, B - 2, COLOR_3DDKSHADOW);
      HLine(dc, L, R - 2, B - 2, COLOR_BTNSHADOW);
      HLine(dc, L, R - 2, B - 1, COLOR_3DDKSHADOW);
      Dot(dc, R - 2, B - 2, COLOR_3DDKSHADOW);
      return face;
    default:  // on top, open at the bottom
      face = Rect(L + 1, T + 1, R - 2, B);
      FillSysColor(dc, face, faceColor);
      VLine(dc, L, T + 2, B, COLOR_BTNHIGHLIGHT);
      Dot(dc, L + 1, T + 1, COLOR_BTNHIGHLIGHT);
      HLine(dc, L + 2, R - 2, T, COLOR_BTNHIGHLIGHT);
      Dot(dc, R - 2, T + 1, COLOR_3DDKSHADOW);
      VLine(dc, R - 2, T + 2, B, COLOR_BTNSHADOW);
      VLine(dc, R - 1, T + 2, B, COLOR_3DDKSHADOW);
      return face;
  }
}

// The raised two-ring frame of the pane and of a header section.
RECT RaisedCell(HDC dc, const RECT& rect) {
  RECT r = rect;
  if (r.Width() <= 0 || r.Height() <= 0) return r;
  DrawFrame3D(dc, r, Sys(COLOR_BTNHIGHLIGHT), Sys(COLOR_3DDKSHADOW), 1);
  DrawFrame3D(dc, r, Sys(COLOR_3DLIGHT), Sys(COLOR_BTNSHADOW), 1);
  if (r.Width() > 0 && r.Height() > 0) FillSysColor(dc, r, COLOR_BTNFACE);
  return r;
}

// A pressed header section: one shadow ring, the face, and the inner area one
// pixel right and down of the raised one so its text moves as if pushed in.
RECT SunkenCell(HDC dc, const RECT& rect) {
  RECT r = rect;
  if (r.Width() <= 0 || r.Height() <= 0) return r;
  DrawFrame3D(dc, r, Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNSHADOW), 1);
  if (r.Width() > 0 && r.Height() > 0) FillSysColor(dc, r, COLOR_BTNFACE);
  RECT inner = rect;
  inner.Left += 3;
  inner.Top += 3;
  inner.Right -= 1;
  inner.Bottom -= 1;
  if (inner.Right < inner.Left) inner.Right = inner.Left;
  if (inner.Bottom < inner.Top) inner.Bottom = inner.Top;
  return inner;
}

}  // namespace

RECT DrawClassicTabs(HDC dc, TWidgetPart part, const RECT& rect, unsigned state, int size) {
  switch (part) {
    case TWidgetPart::Tab:
      // A highlighted tab (Checked) shows its face in the highlight colour.
      return DrawTab(dc, rect, size, (state & wstChecked) ? COLOR_BTNHIGHLIGHT : COLOR_BTNFACE);
    case TWidgetPart::TabPane:
      return RaisedCell(dc, rect);
    case TWidgetPart::HeaderSection:
      return (state & wstPressed) ? SunkenCell(dc, rect) : RaisedCell(dc, rect);
    default:
      return rect;
  }
}

}  // namespace qx::detail
