/*
 * Lists every skin image the generator makes as a TArtImage: its ID, pixel size, whether it is
 * stored opaque, and a painter closure built on the family painters. BuildTable fills the list
 * once, on the first call to ArtImages. The order of its entries is the stored order, so an
 * entry's position is the index ManifestLine prints. RenderArtImage takes an entry to pixels: it
 * prepares a transparent canvas of the entry's size, lets the painter draw, then sets the modes
 * the finished picture composes with. Small factories bind a state, direction or glyph into a
 * painter, so one family function serves many entries.
 */
#include "apps/qxskin-art/ArtImages.h"

#include "apps/qxskin-art/ArtFamilies.h"

namespace qx::art {

namespace {

using P = std::function<void(TBitmap32&)>;

// Both helpers fill TArtImage in member order (ID, Width, Height, Opaque, Paint); only the Opaque
// flag differs, and the painter is moved in.
TArtImage Blend(const char* id, int w, int h, P paint) { return {id, w, h, false, std::move(paint)}; }
TArtImage Opaque(const char* id, int w, int h, P paint) { return {id, w, h, true, std::move(paint)}; }

std::vector<TArtImage> BuildTable() {
  using enum TState;
  using enum TDir;
  // Each factory returns a new closure that captures its arguments by value, so every table entry
  // carries its own fixed state or direction. For example, arrow(Down, Hot) yields a painter that
  // calls ScrollArrow(b, Down, Hot).
  auto thumbV = [](TState s) { return [s](TBitmap32& b) { ScrollThumb(b, true, s); }; };
  auto thumbH = [](TState s) { return [s](TBitmap32& b) { ScrollThumb(b, false, s); }; };
  auto arrow = [](TDir d, TState s) { return [d, s](TBitmap32& b) { ScrollArrow(b, d, s); }; };
  auto spin = [](TDir d, TState s) { return [d, s](TBitmap32& b) { SpinButton(b, d, s); }; };
  auto icon = [](TMsgIcon i) { return [i](TBitmap32& b) { MessageIcon(b, i); }; };
  auto sys = [](TSysGlyph g) { return [g](TBitmap32& b) { SystemButtonStrip(b, g); }; };
  // [=] copies both flags into the painter; the four edit check box entries differ only in these
  // two values.
  auto editBox = [](bool checked, bool hot) { return [=](TBitmap32& b) { EditCheckBox(b, checked, hot); }; };
  // Entry order here is the stored order and sets each image's manifest index, so inserting or
  // moving an entry renumbers every later image. A painter draws into whatever size its canvas was
  // prepared with. FlatButtonStrip serves both the 66 x 22 flat button and the 87 x 29 tool
  // button, and PageTab with Hot serves both the 10 x 35 hover tab and the 10 x 25 tab button. The
  // front and down browse strips pass reversed = true; back and up pass false.
  return {
      Blend("QxSkinCheckBox", 68, 17, CheckBoxStrip),
      Blend("QxSkinButton", 340, 27, PushButtonStrip),
      Blend("QxSkinRadiobtn", 68, 17, RadioStrip),
      Blend("QxSkinDropdownMenu", 60, 32, DropdownMenuStrip),
      Blend("QxSkinFlatBtn", 66, 22, FlatButtonStrip),
      Blend("QxSkinMsgIcon_Error", 40, 40, icon(TMsgIcon::Error)),
      Blend("QxSkinMsgIcon_Warn", 40, 40, icon(TMsgIcon::Warning)),
      Blend("QxSkinMsgIcon_Info", 40, 40, icon(TMsgIcon::Info)),
      Blend("QxSkinMsgIcon_OK", 40, 40, icon(TMsgIcon::OK)),
      Blend("QxSkinMsgIcon_Question", 40, 40, icon(TMsgIcon::Question)),
      Opaque("QxSkinBorderHot", 35, 35, [](TBitmap32& b) { BorderFrame(b, true); }),
      Opaque("QxSkinBorderNormal", 35, 35, [](TBitmap32& b) { BorderFrame(b, false); }),
      Blend("QxSkinBtn_close", 117, 19, sys(TSysGlyph::Close)),
      Blend("QxSkinBtn_max", 84, 19, sys(TSysGlyph::Maximize)),
      Blend("QxSkinBtn_mini", 84, 19, sys(TSysGlyph::Minimize)),
      Blend("QxSkinBtn_restore", 84, 19, sys(TSysGlyph::Restore)),
      Blend("QxSkinTips_close", 54, 18, TipsCloseStrip),
      Blend("QxSkinSlider_dragBackground", 12, 21, SliderThumb),
      Blend("QxSkinPreview_bkg", 60, 134, FloatingPanel),
      Blend("QxSkinSlider_Aio_light_bkg", 60, 134, FormShadow),
      Blend("QxSkinPasswordchar", 6, 6, PasswordBullet),
      Blend("QxSkinKeyboard", 20, 20, KeyboardIcon),
      Blend("QxSkinDrop_arrow_hot", 23, 24, [](TBitmap32& b) { DropArrow(b, true); }),
      Blend("QxSkinDrop_arrow_normal", 23, 24, [](TBitmap32& b) { DropArrow(b, false); }),
      Blend("QxSkinExpand_1", 17, 17, [](TBitmap32& b) { ExpandIcon(b, false); }),
      Blend("QxSkinExpand_2", 17, 17, [](TBitmap32& b) { ExpandIcon(b, true); }),
      Blend("QxSkinCancel_18_Normal", 18, 18, [](TBitmap32& b) { CancelBadge(b, false); }),
      Blend("QxSkinCancel_18_Hot", 18, 18, [](TBitmap32& b) { CancelBadge(b, true); }),
      Blend("QxSkinMenu_bk", 182, 59, MenuBackground),
      Blend("QxSkinMenu_hilight", 22, 22, MenuHighlight),
      Blend("QxSkinMenu_sub_arrow", 21, 11, MenuSubArrowStrip),
      Blend("QxSkinMenu_icon_check", 60, 20, [](TBitmap32& b) { MenuMarkStrip(b, false); }),
      Blend("QxSkinMenu_icon_radio", 60, 20, [](TBitmap32& b) { MenuMarkStrip(b, true); }),
      Opaque("QxSkinTabDown", 10, 35, SelectedTabOpaque),
      Blend("QxSkinTabHover", 10, 35, [](TBitmap32& b) { PageTab(b, Hot); }),
      Blend("QxSkinTab_button_normal", 10, 25, [](TBitmap32& b) { PageTab(b, Normal); }),
      Blend("QxSkinTab_button_hot", 10, 25, [](TBitmap32& b) { PageTab(b, Hot); }),
      Blend("QxSkinTab_button_down", 10, 25, [](TBitmap32& b) { PageTab(b, Pressed); }),
      Blend("QxSkinBar_base", 102, 13, ProgressTrack),
      Blend("QxSkinBar_cur", 102, 13, ProgressFill),
      Blend("QxSkinScrollbar_bar_down", 10, 42, thumbV(Pressed)),
      Blend("QxSkinScrollbar_bar_highlight", 10, 42, thumbV(Hot)),
      Blend("QxSkinScrollbar_bar_normal", 10, 42, thumbV(Normal)),
      Blend("QxSkinScrollbar_bkg", 10, 62, [](TBitmap32& b) { ScrollTrack(b, true); }),
      Blend("QxSkinScrollbar_arrowdown_normal", 10, 9, arrow(Down, Normal)),
      Blend("QxSkinScrollbar_arrowup_normal", 10, 9, arrow(Up, Normal)),
      Blend("QxSkinScrollbar_horz_bkg", 34, 10, [](TBitmap32& b) { ScrollTrack(b, false); }),
      Blend("QxSkinScrollbar_horzbar_down", 34, 10, thumbH(Pressed)),
      Blend("QxSkinScrollbar_horzbar_highlight", 34, 10, thumbH(Hot)),
      Blend("QxSkinScrollbar_horzbar_normal", 34, 10, thumbH(Normal)),
      Blend("QxSkinScrollbar_arrowleft_normal", 9, 10, arrow(Left, Normal)),
      Blend("QxSkinScrollbar_arrowright_normal", 9, 10, arrow(Right, Normal)),
      Blend("QxSkinScrollbar_arrowdown_down", 10, 9, arrow(Down, Pressed)),
      Blend("QxSkinScrollbar_arrowdown_highlight", 10, 9, arrow(Down, Hot)),
      Blend("QxSkinScrollbar_arrowleft_down", 9, 10, arrow(Left, Pressed)),
      Blend("QxSkinScrollbar_arrowleft_highlight", 9, 10, arrow(Left, Hot)),
      Blend("QxSkinScrollbar_arrowright_down", 9, 10, arrow(Right, Pressed)),
      Blend("QxSkinScrollbar_arrowright_highlight", 9, 10, arrow(Right, Hot)),
      Blend("QxSkinScrollbar_arrowup_down", 10, 9, arrow(Up, Pressed)),
      Blend("QxSkinScrollbar_arrowup_highlight", 10, 9, arrow(Up, Hot)),
      Blend("QxSkinDrag_flag", 8, 8, SizeGripDots),
      Blend("QxSkinSwitch_on", 102, 17, [](TBitmap32& b) { SwitchStrip(b, true); }),
      Blend("QxSkinSwitch_off", 102, 17, [](TBitmap32& b) { SwitchStrip(b, false); }),
      Blend("QxSkinMini_close_btn", 24, 12, MiniCloseStrip),
      Blend("QxSkinColor_tabs", 360, 40, ColorTabsStrip),
      Blend("QxSkinBrower_back", 120, 29, [](TBitmap32& b) { BrowseButtonStrip(b, Left, false); }),
      Blend("QxSkinBrower_front", 120, 29, [](TBitmap32& b) { BrowseButtonStrip(b, Right, true); }),
      Blend("QxSkinBrower_up", 29, 120, [](TBitmap32& b) { BrowseButtonStrip(b, Up, false); }),
      Blend("QxSkinBrower_down", 29, 120, [](TBitmap32& b) { BrowseButtonStrip(b, Down, true); }),
      Blend("QxSkinSearch_icon", 16, 14, SearchIcon),
      Blend("QxSkinCalendar_18_N", 25, 16, [](TBitmap32& b) { CalendarIcon(b, false); }),
      Blend("QxSkinCalendar_18_H", 25, 16, [](TBitmap32& b) { CalendarIcon(b, true); }),
      Blend("QxSkinSpin_normal_up", 23, 12, spin(Up, Normal)),
      Blend("QxSkinSpin_highlight_up", 23, 12, spin(Up, Hot)),
      Blend("QxSkinSpin_pushed_up", 23, 12, spin(Up, Pressed)),
      Blend("QxSkinSpin_normal_down", 23, 12, spin(Down, Normal)),
      Blend("QxSkinSpin_highlight_down", 23, 12, spin(Down, Hot)),
      Blend("QxSkinSpin_pushed_down", 23, 12, spin(Down, Pressed)),
      Blend("QxSkinToolbtn", 87, 29, FlatButtonStrip),
      Blend("QxSkinCheckedCheckbox_18", 15, 15, editBox(true, false)),
      Blend("QxSkinCheckedCheckbox_h_18", 15, 15, editBox(true, true)),
      Blend("QxSkinUncheckedCheckbox_18", 15, 15, editBox(false, false)),
      Blend("QxSkinUncheckedCheckbox_h_18", 15, 15, editBox(false, true)),
      Blend("QxSkinSlides", 160, 69, SlideArrowStrip),
  };
}

}  // namespace

// This is a function-local static, so the table is built once, on the first call, with
// initialisation that standard C++ makes thread-safe. Every caller gets a reference to the same
// vector, valid until the program ends.
const std::vector<TArtImage>& ArtImages() {
  static const std::vector<TArtImage> table = BuildTable();
  return table;
}

void RenderArtImage(const TArtImage& image, TBitmap32& out) {
  // PrepareCanvas sizes and clears the bitmap and sets the blend draw mode and merge combine mode
  // the painter relies on. The painter must run after it, or it would draw into a bitmap of the
  // wrong size.
  PrepareCanvas(out, image.Width, image.Height);
  image.Paint(out);
  // Once painting is done, the modes are switched to how the finished picture composes elsewhere.
  // The blend combine mode replaces merge, and the draw mode follows the entry's Opaque flag, so
  // later draws of an opaque image cover rather than blend. The contact sheet's Frame carries this
  // draw mode onto the frames it cuts.
  out.SetCombineMode(cmBlend);
  out.SetDrawMode(image.Opaque ? dmOpaque : dmBlend);
}

// Fields are joined by single spaces; entry 3, the 60 x 32 drop-down menu strip, gives "3
// QxSkinDropdownMenu 60 32 blend". The index is whatever the caller passes and is not looked up in
// the table.
std::string ManifestLine(int index, const TArtImage& image) {
  return std::to_string(index) + " " + image.ID + " " + std::to_string(image.Width) + " " +
         std::to_string(image.Height) + (image.Opaque ? " opaque" : " blend");
}

}  // namespace qx::art
