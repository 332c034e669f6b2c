// The default painter's parts, one group per source file, so each group can be
// read (and restyled) on its own.
#pragma once

#include "platform/win/WidgetPainter.h"

namespace qx::detail {

// WidgetPainter.cpp: frames, bevels, push buttons, the focus rectangle.
RECT DrawClassicFrames(HDC dc, TWidgetPart part, const RECT& rect, unsigned state, int size);
// WidgetPainterMarks.cpp: check boxes, radio buttons, arrows, menu checks, tree expanders.
RECT DrawClassicMarks(HDC dc, TWidgetPart part, const RECT& rect, unsigned state);
// WidgetPainterScroll.cpp: scroll-bar tracks, thumbs and the size box.
RECT DrawClassicScrollParts(HDC dc, TWidgetPart part, const RECT& rect, unsigned state);
// WidgetPainterTabs.cpp: tabs, the tab pane and header sections.
RECT DrawClassicTabs(HDC dc, TWidgetPart part, const RECT& rect, unsigned state, int size);
// WidgetPainterTree.cpp: the dotted lines of trees.
RECT DrawClassicTreeLine(HDC dc, const RECT& rect, COLORREF color);

// Fills `rect` with a system colour (COLOR_*).
void FillSysColor(HDC dc, const RECT& rect, int colorIndex);

}  // namespace qx::detail
