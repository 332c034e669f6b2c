// The image families of the built-in skin set: one painter per family, each
// drawing a whole image (every frame of a strip) into a prepared transparent
// bitmap of the image's size. Frame orders and the parts that survive the
// controls' cutting (thirds, centre cuts, rings) are noted at each painter.
#pragma once

#include "apps/qxskin-art/ArtCanvas.h"

namespace qx::art {

enum class TState { Normal, Hot, Pressed, Disabled };

// Faces.cpp: push and flat buttons, borders, tabs.
void PushButtonStrip(TBitmap32& b);
void FlatButtonStrip(TBitmap32& b);
void DropdownMenuStrip(TBitmap32& b);
void BorderFrame(TBitmap32& b, bool hot);
void PageTab(TBitmap32& b, TState state);  // Normal, Hot, or Pressed = the selected tab
void SelectedTabOpaque(TBitmap32& b);
void ColorTabsStrip(TBitmap32& b);

// Toggles.cpp: check box, radio box, switch and the edit's check box.
void CheckBoxStrip(TBitmap32& b);
void RadioStrip(TBitmap32& b);
void SwitchStrip(TBitmap32& b, bool on);
void EditCheckBox(TBitmap32& b, bool checked, bool hot);

// TitleButtons.cpp: the title-strip buttons and the small close buttons.
enum class TSysGlyph { Close, Maximize, Minimize, Restore };
void SystemButtonStrip(TBitmap32& b, TSysGlyph glyph);
void TipsCloseStrip(TBitmap32& b);
void MiniCloseStrip(TBitmap32& b);

// ScrollBars.cpp: scroll bar pieces, toolbar scroll buttons, slider arrows.
void ScrollThumb(TBitmap32& b, bool vertical, TState state);
void ScrollTrack(TBitmap32& b, bool vertical);
void ScrollArrow(TBitmap32& b, TDir dir, TState state);
// Four frames: normal, hot, pressed, disabled; `reversed` stores them last to first.
void BrowseButtonStrip(TBitmap32& b, TDir dir, bool reversed);
void SlideArrowStrip(TBitmap32& b);

// Popups.cpp: menus, message icons, the floating panel and the form shadow.
void MenuBackground(TBitmap32& b);
void MenuHighlight(TBitmap32& b);
void MenuSubArrowStrip(TBitmap32& b);
void MenuMarkStrip(TBitmap32& b, bool radio);
enum class TMsgIcon { Error, Warning, Info, OK, Question };
void MessageIcon(TBitmap32& b, TMsgIcon icon);
void FloatingPanel(TBitmap32& b);
void FormShadow(TBitmap32& b);

// Inputs.cpp: edit buttons, bars, small icons.
void SpinButton(TBitmap32& b, TDir dir, TState state);
void DropArrow(TBitmap32& b, bool hot);
void ProgressTrack(TBitmap32& b);
void ProgressFill(TBitmap32& b);
void SliderThumb(TBitmap32& b);
void PasswordBullet(TBitmap32& b);
void KeyboardIcon(TBitmap32& b);
void SearchIcon(TBitmap32& b);
void CalendarIcon(TBitmap32& b, bool hot);
void CancelBadge(TBitmap32& b, bool hot);
void ExpandIcon(TBitmap32& b, bool expanded);
void SizeGripDots(TBitmap32& b);

}  // namespace qx::art
