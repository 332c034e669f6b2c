// The default painter's tree lines: every other pixel, starting with the
// rectangle's first, so a caller that starts each piece on an even content
// coordinate gets lines that join from row to row.
#include "platform/win/Gdi.h"
#include "platform/win/detail/WidgetPainterParts.h"

namespace qx::detail {

RECT DrawClassicTreeLine(HDC dc, const RECT& rect, COLORREF color) {
  if (rect.Width() <= 0 || rect.Height() <= 0) return rect;
  HBRUSH brush = CreateSolidBrush(color);
  const bool vertical = rect.Width() == 1;
  const int length = vertical ? rect.Height() : rect.Width();
  for (int i = 0; i < length; i += 2) {
    const RECT dot = vertical ? Rect(rect.Left, rect.Top + i, rect.Left + 1, rect.Top + i + 1)
                              : Rect(rect.Left + i, rect.Top, rect.Left + i + 1, rect.Top + 1);
    FillRect(dc, &dot, brush);
  }
  DeleteObject(brush);
  return rect;
}

}  // namespace qx::detail
