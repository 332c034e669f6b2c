// The default painter's tabs, tab pane and header sections.
#include "platform/win/Gdi.h"
#include "platform/win/Messages.h"
#include "platform/win/detail/WidgetPainterParts.h"

namespace qx::detail {

RECT DrawClassicTabs(HDC dc, TWidgetPart part, const RECT& rect, unsigned state, int size) {
  (void)part;
  (void)state;
  (void)size;
  FillSysColor(dc, rect, COLOR_BTNFACE);
  return rect;
}

}  // namespace qx::detail
