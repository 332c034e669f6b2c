// The default painter's scroll-bar parts: tracks, thumbs and the size box.
// A track is a checker of the button face and the highlight (a held page area
// turns dark), a thumb a raised button face, the size box plain face.
#include "platform/gfx/Bitmap32.h"
#include "platform/win/Gdi.h"
#include "platform/win/Messages.h"
#include "platform/win/detail/WidgetPainterParts.h"

namespace qx::detail {

namespace {

COLORREF Sys(int index) { return COLORREF(GetSysColor(index)); }

// A one-pixel checker of two colours. The pattern follows the rectangle's
// coordinates, so two pieces of one track (either side of a thumb) line up.
void FillChecker(HDC dc, const RECT& r, COLORREF even, COLORREF odd) {
  if (r.Width() <= 0 || r.Height() <= 0) return;
  TBitmap32 tile(r.Width(), r.Height());
  const TColor32 a = ColorRefToColor32(even), b = ColorRefToColor32(odd);
  for (int y = 0; y < r.Height(); ++y) {
    TColor32* line = tile.ScanLine(y);
    for (int x = 0; x < r.Width(); ++x) line[x] = ((r.Left + x + r.Top + y) & 1) ? b : a;
  }
  DrawBitmap(dc, r.Left, r.Top, tile);
}

}  // namespace

RECT DrawClassicScrollParts(HDC dc, TWidgetPart part, const RECT& rect, unsigned state) {
  switch (part) {
    case TWidgetPart::ScrollTrackHorz:
    case TWidgetPart::ScrollTrackVert:
      if (state & wstPressed) {
        FillSysColor(dc, rect, COLOR_3DDKSHADOW);
      } else {
        FillChecker(dc, rect, Sys(COLOR_BTNFACE), Sys(COLOR_BTNHIGHLIGHT));
      }
      return rect;
    case TWidgetPart::ScrollThumbHorz:
    case TWidgetPart::ScrollThumbVert: {
      RECT r = rect;
      FillSysColor(dc, r, COLOR_BTNFACE);
      DrawFrame3D(dc, r, Sys(COLOR_3DLIGHT), Sys(COLOR_3DDKSHADOW), 1);
      DrawFrame3D(dc, r, Sys(COLOR_BTNHIGHLIGHT), Sys(COLOR_BTNSHADOW), 1);
      return r;
    }
    case TWidgetPart::SizeBox:
    default:
      FillSysColor(dc, rect, COLOR_BTNFACE);
      return rect;
  }
}

}  // namespace qx::detail
