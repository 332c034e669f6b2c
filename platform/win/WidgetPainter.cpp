// The painter seam and the default painter's frames: bevels, push buttons, the
// sunken edit frame and the focus rectangle.
#include "platform/win/WidgetPainter.h"

#include <algorithm>

#include "platform/win/Gdi.h"
#include "platform/win/Messages.h"
#include "platform/win/detail/WidgetPainterParts.h"

namespace qx {

namespace {

TWidgetPainter& DefaultPainter() {
  static TWidgetPainter painter;
  return painter;
}

// Null means the default painter is current.
TWidgetPainter* gCurrent = nullptr;

COLORREF Sys(int index) { return COLORREF(GetSysColor(index)); }

}  // namespace

TWidgetPainter& WidgetPainter() { return gCurrent ? *gCurrent : DefaultPainter(); }

TWidgetPainter* SetWidgetPainter(TWidgetPainter* painter) {
  // Never returns null: with no painter set it returns the default painter's address, which can be
  // passed back to restore it.
  TWidgetPainter* previous = gCurrent ? gCurrent : &DefaultPainter();
  // Storing the default painter as null makes passing it and passing nullptr restore the same
  // state.
  gCurrent = painter == &DefaultPainter() ? nullptr : painter;
  return previous;
}

void DrawFrame3D(HDC dc, RECT& r, COLORREF topColor, COLORREF bottomColor, int width) {
  // Past half the smaller side every ring is empty: a huge width costs no more.
  width = std::clamp(width, 0, std::max(0, (std::min(r.Width(), r.Height()) + 1) / 2));
  HPEN top = CreatePen(PS_SOLID, 1, topColor);
  HPEN bottom = CreatePen(PS_SOLID, 1, bottomColor);
  // RestoreDC puts back the pen selected before the loop, so neither new pen is selected when it
  // is deleted.
  int saved = SaveDC(dc);
  // Each ring first pulls right and bottom in by one because they are exclusive. It draws left and
  // top with the top pen, then right and bottom with the bottom pen, ending at Left - 1 because
  // LineTo leaves out its end point. Finally it pulls left and top in. After width rings the
  // rectangle is width smaller on every side.
  for (int i = 0; i < width; ++i) {
    --r.Bottom;
    --r.Right;
    SelectObject(dc, top);
    MoveToEx(dc, r.Left, r.Bottom, nullptr);
    LineTo(dc, r.Left, r.Top);
    LineTo(dc, r.Right, r.Top);
    SelectObject(dc, bottom);
    LineTo(dc, r.Right, r.Bottom);
    LineTo(dc, r.Left - 1, r.Bottom);
    ++r.Left;
    ++r.Top;
  }
  RestoreDC(dc, saved);
  DeleteObject(top);
  DeleteObject(bottom);
}

RECT TWidgetPainter::DrawPart(HDC dc, TWidgetPart part, const RECT& rect, unsigned state, int size) {
  switch (part) {
    case TWidgetPart::PushButton:
    case TWidgetPart::EditFrame:
    case TWidgetPart::BevelRaised:
    case TWidgetPart::BevelLowered:
    case TWidgetPart::FocusRect:
      return detail::DrawClassicFrames(dc, part, rect, state, size);
    case TWidgetPart::CheckBox:
    case TWidgetPart::RadioButton:
    case TWidgetPart::ArrowUp:
    case TWidgetPart::ArrowDown:
    case TWidgetPart::ArrowLeft:
    case TWidgetPart::ArrowRight:
    case TWidgetPart::TreeExpander:
    case TWidgetPart::MenuCheck:
      return detail::DrawClassicMarks(dc, part, rect, state);
    case TWidgetPart::ScrollTrackHorz:
    case TWidgetPart::ScrollTrackVert:
    case TWidgetPart::ScrollThumbHorz:
    case TWidgetPart::ScrollThumbVert:
    case TWidgetPart::SizeBox:
      return detail::DrawClassicScrollParts(dc, part, rect, state);
    case TWidgetPart::Tab:
    case TWidgetPart::TabPane:
    case TWidgetPart::HeaderSection:
      return detail::DrawClassicTabs(dc, part, rect, state, size);
    case TWidgetPart::TreeLine:
      // A tree line takes its colour from size rather than from a system colour.
      return detail::DrawClassicTreeLine(dc, rect, COLORREF(size));
  }
  // Reached only for a value outside the enumeration; the rectangle comes back unchanged.
  return rect;
}

namespace detail {

void FillSysColor(HDC dc, const RECT& rect, int colorIndex) { FillRect(dc, &rect, GetSysColorBrush(colorIndex)); }

RECT DrawClassicFrames(HDC dc, TWidgetPart part, const RECT& rect, unsigned state, int size) {
  RECT r = rect;
  switch (part) {
    case TWidgetPart::PushButton:
      // A default button gets an extra dark ring outside the bevel. Unpressed, a 75 by 23 default
      // button returns 69 by 17, and a plain one returns 71 by 19.
      if (state & wstDefault) DrawFrame3D(dc, r, Sys(COLOR_WINDOWFRAME), Sys(COLOR_WINDOWFRAME), 1);
      if (state & wstPressed) {
        // Pressed, the bevel is a single flat shadow ring instead of two.
        DrawFrame3D(dc, r, Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNSHADOW), 1);
      } else {
        DrawFrame3D(dc, r, Sys(COLOR_BTNHIGHLIGHT), Sys(COLOR_3DDKSHADOW), 1);
        DrawFrame3D(dc, r, Sys(COLOR_3DLIGHT), Sys(COLOR_BTNSHADOW), 1);
      }
      return r;
    case TWidgetPart::EditFrame:
      // Two lowered rings, so an edit frame returns a rectangle two pixels smaller on each side.
      DrawFrame3D(dc, r, Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNHIGHLIGHT), 1);
      DrawFrame3D(dc, r, Sys(COLOR_3DDKSHADOW), Sys(COLOR_3DLIGHT), 1);
      return r;
    case TWidgetPart::BevelRaised:
      DrawFrame3D(dc, r, Sys(COLOR_BTNHIGHLIGHT), Sys(COLOR_BTNSHADOW), size);
      return r;
    case TWidgetPart::BevelLowered:
      DrawFrame3D(dc, r, Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNHIGHLIGHT), size);
      return r;
    case TWidgetPart::FocusRect:
      // The focus rectangle has no frame to subtract, so r comes back as given.
      DrawFocusRect(dc, &r);
      return r;
    default:
      return r;
  }
}

}  // namespace detail
}  // namespace qx
