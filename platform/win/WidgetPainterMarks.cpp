// The default painter's marks: check boxes, radio buttons, arrow buttons, menu
// checks and tree expanders, in the classic look. Marks are drawn at their
// classic pixel sizes, centred in the rectangle the caller gives; boxes and
// buttons fill that rectangle.
#include <algorithm>

#include "platform/win/Gdi.h"
#include "platform/win/Messages.h"
#include "platform/win/detail/WidgetPainterParts.h"

namespace qx::detail {

namespace {

COLORREF Sys(int index) { return COLORREF(GetSysColor(index)); }

// A one-pixel-high run [x0, x1) in row y.
void Run(HDC dc, int x0, int x1, int y, int colorIndex) {
  if (x1 <= x0) return;
  const RECT r = Rect(x0, y, x1, y + 1);
  FillSysColor(dc, r, colorIndex);
}

// The classic 7 x 7 check mark with its top-left corner at (x, y): seven
// columns three pixels tall, falling for three columns and rising for four.
void CheckGlyph(HDC dc, int x, int y, int colorIndex) {
  static constexpr int kTop[7] = {2, 3, 4, 3, 2, 1, 0};
  for (int k = 0; k < 7; ++k) FillSysColor(dc, Rect(x + k, y + kTop[k], x + k + 1, y + kTop[k] + 3), colorIndex);
}

void CentredCheckGlyph(HDC dc, const RECT& area, int colorIndex) {
  CheckGlyph(dc, area.Left + (area.Width() - 7) / 2, area.Top + (area.Height() - 7) / 2, colorIndex);
}

// A filled disc of `diameter` pixels centred in `area`, drawn as runs.
void Disc(HDC dc, const RECT& area, int diameter, int colorIndex) {
  const int x0 = area.Left + (area.Width() - diameter) / 2;
  const int y0 = area.Top + (area.Height() - diameter) / 2;
  const int twiceR = diameter;  // work in half pixels: centre at (diameter / 2) on a doubled grid
  for (int row = 0; row < diameter; ++row) {
    const int dy = 2 * row + 1 - twiceR;
    int first = -1, last = -1;
    for (int col = 0; col < diameter; ++col) {
      const int dx = 2 * col + 1 - twiceR;
      if (dx * dx + dy * dy <= twiceR * twiceR) {
        if (first < 0) first = col;
        last = col;
      }
    }
    if (first >= 0) Run(dc, x0 + first, x0 + last + 1, y0 + row, colorIndex);
  }
}

// --- check box

RECT DrawCheckBox(HDC dc, const RECT& rect, unsigned state) {
  RECT inner = rect;
  DrawFrame3D(dc, inner, Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNHIGHLIGHT), 1);
  DrawFrame3D(dc, inner, Sys(COLOR_3DDKSHADOW), Sys(COLOR_3DLIGHT), 1);
  const bool greyed = state & (wstDisabled | wstPressed | wstMixed);
  FillSysColor(dc, inner, greyed ? COLOR_BTNFACE : COLOR_WINDOW);
  if (state & wstMixed)
    CentredCheckGlyph(dc, inner, COLOR_BTNSHADOW);
  else if (state & wstChecked)
    CentredCheckGlyph(dc, inner, (state & wstDisabled) ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT);
  return inner;
}

// --- radio button: two rings split along the falling diagonal (shadow above,
// light below), the face inside and the dot when checked. Pixels outside the
// circle keep the caller's background.

RECT DrawRadioButton(HDC dc, const RECT& rect, unsigned state) {
  const int d = std::min(rect.Width(), rect.Height());
  if (d <= 0) return rect;
  const int x0 = rect.Left + (rect.Width() - d) / 2;
  const int y0 = rect.Top + (rect.Height() - d) / 2;
  const bool greyed = state & (wstDisabled | wstPressed);
  // Squared radii on a doubled grid (pixel centres at odd coordinates).
  const int outer = d * d;
  const int middle = (d - 2) * (d - 2);
  const int inner = (d - 4) * (d - 4);
  for (int row = 0; row < d; ++row) {
    for (int col = 0; col < d; ++col) {
      const int dx = 2 * col + 1 - d, dy = 2 * row + 1 - d;
      const int q = dx * dx + dy * dy;
      if (q > outer) continue;
      const bool upperLeft = dx + dy < 0;
      int color;
      if (q > middle)
        color = upperLeft ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT;
      else if (q > inner)
        color = upperLeft ? COLOR_3DDKSHADOW : COLOR_3DLIGHT;
      else
        color = greyed ? COLOR_BTNFACE : COLOR_WINDOW;
      SetPixelV(dc, x0 + col, y0 + row, Sys(color));
    }
  }
  if (state & wstChecked) {
    const RECT box = Rect(x0, y0, x0 + d, y0 + d);
    Disc(dc, box, std::max(2, d / 3), (state & wstDisabled) ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT);
  }
  RECT face = Rect(x0 + 2, y0 + 2, x0 + d - 2, y0 + d - 2);
  return face;
}

// --- arrow buttons

// A solid triangle `depth` rows deep pointing along `part`, its base centred
// on (cx, cy).
void ArrowGlyph(HDC dc, TWidgetPart part, int cx, int cy, int depth, int colorIndex) {
  for (int i = 0; i < depth; ++i) {
    // Row i (from the tip) is 2i + 1 pixels wide.
    const int along = i - depth / 2;
    switch (part) {
      case TWidgetPart::ArrowUp:
        Run(dc, cx - i, cx + i + 1, cy + along, colorIndex);
        break;
      case TWidgetPart::ArrowDown:
        Run(dc, cx - i, cx + i + 1, cy - along, colorIndex);
        break;
      case TWidgetPart::ArrowLeft:
        FillSysColor(dc, Rect(cx + along, cy - i, cx + along + 1, cy + i + 1), colorIndex);
        break;
      default:
        FillSysColor(dc, Rect(cx - along, cy - i, cx - along + 1, cy + i + 1), colorIndex);
        break;
    }
  }
}

RECT DrawArrowButton(HDC dc, TWidgetPart part, const RECT& rect, unsigned state) {
  RECT face = rect;
  const bool pressed = (state & wstPressed) && !(state & wstDisabled);
  if (pressed) {
    DrawFrame3D(dc, face, Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNSHADOW), 1);
  } else {
    DrawFrame3D(dc, face, Sys(COLOR_3DLIGHT), Sys(COLOR_3DDKSHADOW), 1);
    DrawFrame3D(dc, face, Sys(COLOR_BTNHIGHLIGHT), Sys(COLOR_BTNSHADOW), 1);
  }
  FillSysColor(dc, face, COLOR_BTNFACE);
  const int depth = std::max(1, std::min(rect.Width(), rect.Height()) / 4);
  int cx = rect.Left + (rect.Width() - 1) / 2;
  int cy = rect.Top + (rect.Height() - 1) / 2;
  if (pressed) {
    ++cx;
    ++cy;
  }
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, face.Left, face.Top, face.Right, face.Bottom);
  if (state & wstDisabled) {
    ArrowGlyph(dc, part, cx + 1, cy + 1, depth, COLOR_BTNHIGHLIGHT);
    ArrowGlyph(dc, part, cx, cy, depth, COLOR_BTNSHADOW);
  } else {
    ArrowGlyph(dc, part, cx, cy, depth, COLOR_BTNTEXT);
  }
  RestoreDC(dc, saved);
  return face;
}

// --- menu check and radio dot: no background, the mark in the item's text colour.

RECT DrawMenuCheck(HDC dc, const RECT& rect, unsigned state) {
  const int color = (state & wstDisabled)   ? COLOR_GRAYTEXT
                    : (state & wstSelected) ? COLOR_HIGHLIGHTTEXT
                                            : COLOR_MENUTEXT;
  if (state & wstMixed)
    Disc(dc, rect, 6, color);
  else if (state & wstChecked)
    CentredCheckGlyph(dc, rect, color);
  return rect;
}

// --- tree expander: a square with a shadow frame, the window colour inside, a
// minus sign, and a plus sign while collapsed.

RECT DrawTreeExpander(HDC dc, const RECT& rect, unsigned state) {
  int side = std::min(rect.Width(), rect.Height());
  if (side % 2 == 0) --side;  // odd, so the sign has a middle pixel
  if (side < 5) return rect;
  const int x0 = rect.Left + (rect.Width() - side) / 2;
  const int y0 = rect.Top + (rect.Height() - side) / 2;
  const RECT box = Rect(x0, y0, x0 + side, y0 + side);
  FrameRect(dc, &box, GetSysColorBrush(COLOR_BTNSHADOW));
  RECT inside = box;
  inside.Inflate(-1, -1);
  FillSysColor(dc, inside, COLOR_WINDOW);
  const int c = side / 2, arm = side / 2 - 2;
  Run(dc, x0 + c - arm, x0 + c + arm + 1, y0 + c, COLOR_WINDOWTEXT);
  if (!(state & wstChecked))
    FillSysColor(dc, Rect(x0 + c, y0 + c - arm, x0 + c + 1, y0 + c + arm + 1), COLOR_WINDOWTEXT);
  return box;
}

RECT DrawMark(HDC dc, TWidgetPart part, const RECT& rect, unsigned state);

}  // namespace

RECT DrawClassicMarks(HDC dc, TWidgetPart part, const RECT& rect, unsigned state) {
  if (rect.Width() <= 0 || rect.Height() <= 0) return rect;
  // A mark of fixed size in a smaller rectangle is cut, never drawn beside it.
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, rect.Left, rect.Top, rect.Right, rect.Bottom);
  const RECT inner = DrawMark(dc, part, rect, state);
  RestoreDC(dc, saved);
  return inner;
}

namespace {

RECT DrawMark(HDC dc, TWidgetPart part, const RECT& rect, unsigned state) {
  switch (part) {
    case TWidgetPart::CheckBox:
      return DrawCheckBox(dc, rect, state);
    case TWidgetPart::RadioButton:
      return DrawRadioButton(dc, rect, state);
    case TWidgetPart::ArrowUp:
    case TWidgetPart::ArrowDown:
    case TWidgetPart::ArrowLeft:
    case TWidgetPart::ArrowRight:
      return DrawArrowButton(dc, part, rect, state);
    case TWidgetPart::MenuCheck:
      return DrawMenuCheck(dc, rect, state);
    case TWidgetPart::TreeExpander:
      return DrawTreeExpander(dc, rect, state);
    default:
      return rect;
  }
}

}  // namespace
}  // namespace qx::detail
