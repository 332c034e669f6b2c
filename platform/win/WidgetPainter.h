// The look of the standard widgets. Every plain platform widget (buttons, edits,
// panels, window scroll bars, lists, tabs, headers, trees) draws its frame, face,
// focus rectangle, marks and arrows through one replaceable painter, so a skin can
// restyle them all without subclassing each widget. The default painter gives the
// classic look.
#pragma once

#include <cstdint>

#include "platform/win/WinDef.h"

namespace qx {

// What is drawn. Parts that have a frame return the area inside it from DrawPart.
enum class TWidgetPart : uint8_t {
  PushButton,      // the frame of a push button over the face the caller filled (Pressed, Default, Hot, Disabled)
  EditFrame,       // the sunken two-pixel frame of edits, memos and lists
  BevelRaised,     // a raised bevel `Size` pixels wide (panels)
  BevelLowered,    // a lowered bevel `Size` pixels wide
  FocusRect,       // the dotted focus rectangle
  CheckBox,        // a check box square with its mark (Checked, Mixed, Pressed, Disabled)
  RadioButton,     // a radio circle with its dot (Checked, Pressed, Disabled)
  ArrowUp,         // a scroll-bar or spin arrow button (Pressed, Disabled)
  ArrowDown,
  ArrowLeft,
  ArrowRight,
  ScrollTrackHorz, // the track between the arrows (Pressed: the part the pointer holds)
  ScrollTrackVert,
  ScrollThumbHorz, // the thumb (Pressed while dragged)
  ScrollThumbVert,
  SizeBox,         // the corner square between a horizontal and a vertical bar
  Tab,             // one tab of a tab control (Selected, Hot, Disabled); Size = TTabPosition
  TabPane,         // the frame around the pages of a tab control
  HeaderSection,   // one column header (Pressed, Hot)
  TreeExpander,    // the plus/minus box of a tree (Checked = expanded)
  MenuCheck,       // the check mark of a menu item (Checked; Mixed = radio dot)
  TreeLine,        // a dotted tree line along the rectangle (vertical when one pixel wide); Size = its COLORREF
};

// State bits passed with a part.
enum TWidgetState : unsigned {
  wstNormal = 0,
  wstPressed = 1u << 0,
  wstHot = 1u << 1,
  wstFocused = 1u << 2,
  wstDisabled = 1u << 3,
  wstChecked = 1u << 4,
  wstMixed = 1u << 5,
  wstDefault = 1u << 6,
  wstSelected = 1u << 7,
};

class TWidgetPainter {
 public:
  virtual ~TWidgetPainter() = default;
  // Draws `part` into `rect` on `dc` and returns the area inside the part's frame
  // (the rectangle itself for parts without one). `size` is the bevel width for
  // bevels, the tab position for tabs and the colour of a tree line; other parts ignore it.
  virtual RECT DrawPart(HDC dc, TWidgetPart part, const RECT& rect, unsigned state, int size = 1);
  // Width of a vertical scroll bar / height of a horizontal one, and the least thumb length.
  virtual int ScrollBarSize() const { return 16; }
  virtual int MinThumbSize() const { return 8; }
};

// The painter the standard widgets use now (the default one unless replaced).
TWidgetPainter& WidgetPainter();
// Makes `painter` the current one and returns the previous; nullptr restores the
// default. The painter is not owned and must outlive its use. Windows are not
// repainted: the caller invalidates what should show the new look.
TWidgetPainter* SetWidgetPainter(TWidgetPainter* painter);

// A classic 3-D frame: `width` rings, top and left in `top`, bottom and right in
// `bottom`; shrinks `rect` by the frame. The default painter's bevel primitive.
void DrawFrame3D(HDC dc, RECT& rect, COLORREF top, COLORREF bottom, int width);

}  // namespace qx
