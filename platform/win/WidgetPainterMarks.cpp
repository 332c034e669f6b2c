// The default painter's marks: check boxes, radio buttons, arrows, menu checks
// and tree expanders.
#include "platform/win/Gdi.h"
#include "platform/win/Messages.h"
#include "platform/win/detail/WidgetPainterParts.h"

namespace qx::detail {

RECT DrawClassicMarks(HDC dc, TWidgetPart part, const RECT& rect, unsigned state) {
  (void)part;
  (void)state;
  FillSysColor(dc, rect, COLOR_BTNFACE);
  return rect;
}

}  // namespace qx::detail
