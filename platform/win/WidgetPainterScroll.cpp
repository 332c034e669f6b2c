// The default painter's scroll-bar parts: tracks, thumbs and the size box.
#include "platform/win/Gdi.h"
#include "platform/win/Messages.h"
#include "platform/win/detail/WidgetPainterParts.h"

namespace qx::detail {

RECT DrawClassicScrollParts(HDC dc, TWidgetPart part, const RECT& rect, unsigned state) {
  (void)part;
  (void)state;
  FillSysColor(dc, rect, COLOR_SCROLLBAR);
  return rect;
}

}  // namespace qx::detail
