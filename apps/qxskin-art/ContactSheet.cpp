/*
 * Renders every image of the set once and composes them into one PNG for checking by eye. The top
 * part is a catalogue: each image enlarged three times on a light and on a dark ground, labelled
 * with its index, ID tail, size and opaque flag. The lower part mimics the controls. Frame, Thirds
 * and ThreeSlice cut and stretch the rendered images into buttons, edits, menus, bars and tabs on
 * a 700 x 740 bitmap, which is then doubled and placed under the catalogue. TSet holds the
 * rendered bitmaps by ID and is read by both parts.
 */
#include "apps/qxskin-art/ContactSheet.h"

#include <algorithm>
#include <map>
#include <memory>

#include "apps/qxskin-art/ArtCanvas.h"
#include "apps/qxskin-art/ArtImages.h"
#include "apps/qxskin-art/ArtStyle.h"
#include "platform/gfx/PngCodec.h"
#include "platform/gfx/Text.h"

namespace qx::art {

namespace {

using Image = std::shared_ptr<TBitmap32>;

constexpr TColor32 LightGround = Rgb(236, 240, 244);
constexpr TColor32 DarkGround = Rgb(43, 47, 54);
constexpr TColor32 SheetGround = Rgb(255, 255, 255);

// --- the set, rendered once
class TSet {
 public:
  TSet() {
    for (const auto& a : ArtImages()) {
      auto b = std::make_shared<TBitmap32>();
      RenderArtImage(a, *b);
      FImages[a.ID] = b;
    }
  }
  // map::at throws std::out_of_range for an unknown ID, so a misspelt name in the drawings below
  // stops the whole sheet.
  const TBitmap32& operator[](const std::string& id) const { return *FImages.at(id); }

 private:
  std::map<std::string, Image> FImages;
};

// --- cutting, as the controls cut (simplified copies of the rules they follow)
Image Frame(const TBitmap32& strip, int count, int index, bool vertical = false) {
  // Slices frame `index` out of a strip of `count` equal frames. For the 340-wide button strip cut
  // in 5, frames are 68 wide and frame 2 starts at column 136. Pixels are copied raw and the
  // strip's draw mode is carried over, so a cut frame composes like its strip.
  auto f = std::make_shared<TBitmap32>();
  const int w = vertical ? strip.Width() : strip.Width() / count;
  const int h = vertical ? strip.Height() / count : strip.Height();
  f->SetSize(w, h);
  const int x0 = vertical ? 0 : index * w, y0 = vertical ? index * h : 0;
  for (int y = 0; y < h; ++y) std::copy_n(strip.ScanLine(y0 + y) + x0, w, f->ScanLine(y));
  f->SetDrawMode(strip.DrawMode());
  return f;
}

void Put(TBitmap32& dst, const TBitmap32& src, const TRect& d, const TRect& s) {
  if (d.IsEmpty() || s.IsEmpty()) return;
  src.DrawTo(dst, d, s);
}

// The nine-grid with the centre at the middle third: with `directCopy` every
// piece stretches; without, the top and bottom edges repeat along the strip.
void Thirds(TBitmap32& dst, const TRect& at, const TBitmap32& src, bool directCopy = false) {
  // Columns and rows are cut at a third of the source, at least 1, and the right column and bottom
  // row take the remainder. Take a 68 x 27 button frame stretched to 120 x 40: cw = 22 and ch = 9,
  // giving a 22-pixel left column, a 24-pixel right column, and a 74 x 22 centre stretched from a
  // 22 x 9 source.
  const int W = at.Width(), H = at.Height(), sw = src.Width(), sh = src.Height();
  int cw = std::max(1, sw / 3), ch = std::max(1, sh / 3);
  int L = cw, T = ch, R = 2 * cw, B = 2 * ch;
  // When the target is exactly the source's width, the left and middle columns vanish. The
  // right-hand pieces then span every column at their own width, so nothing is stretched across.
  if (sw == W) L = 0, R = 0;
  // At the source's height, the top and middle rows vanish and the bottom pieces carry the full
  // height, as for a 75 x 27 button from a 27-tall frame. This line also restores L and R, so when
  // both sizes match, the columns are still cut in thirds.
  if (sh == H) L = cw, R = 2 * cw, T = 0, B = 0;
  const int rm = sw - R, bm = sh - B, x = at.Left, y = at.Top;
  auto piece = [&](TRect d, TRect s, bool tile) {
    if (d.IsEmpty() || s.IsEmpty()) return;
    if (!tile || directCopy) return Put(dst, src, d, s);
    // Tiling repeats the source slice at its own width and cuts the last copy short: a 22-wide
    // slice over 74 pixels is drawn as 22, 22, 22 and 8 columns.
    for (int px = d.Left; px < d.Right; px += s.Width()) {
      const int n = std::min(s.Width(), d.Right - px);
      Put(dst, src, {px, d.Top, px + n, d.Bottom}, {s.Left, s.Top, s.Left + n, s.Bottom});
    }
  };
  // Centre, side and corner pieces are drawn without tiling, the corners at their own size. Only
  // the top and bottom edges pass true, and they tile unless directCopy is set.
  piece({x + L, y + T, x + W - rm, y + H - bm}, {L, T, R, B}, false);
  piece({x, y + T, x + L, y + H - bm}, {0, T, L, B}, false);
  piece({x + L, y, x + W - rm, y + T}, {L, 0, R, T}, true);
  piece({x + W - rm, y + T, x + W, y + H - bm}, {R, T, sw, B}, false);
  piece({x + L, y + H - bm, x + W - rm, y + H}, {L, B, R, sh}, true);
  piece({x, y, x + L, y + T}, {0, 0, L, T}, false);
  piece({x + W - rm, y, x + W, y + T}, {R, 0, sw, T}, false);
  piece({x, y + H - bm, x + L, y + H}, {0, B, L, sh}, false);
  piece({x + W - rm, y + H - bm, x + W, y + H}, {R, B, sw, sh}, false);
}

// Three pieces along one axis, the middle stretched: `side` pixels kept at
// each end (thirds when 0).
void ThreeSlice(TBitmap32& dst, int x, int y, int length, const TBitmap32& src, bool vertical, int side = 0) {
  // With side 0 the ends are n / 3 long and the middle source runs from n / 3 to 2 (n / 3). For
  // the 62-tall track, the ends take rows 0 to 19 and 40 to 59, rows 20 to 39 stretch, and rows
  // past b + e are not drawn. The cross size is the source's own.
  const int n = vertical ? src.Height() : src.Width();
  const int a = side > 0 ? side : n / 3, b = side > 0 ? n - side : 2 * (n / 3), e = side > 0 ? side : n / 3;
  const int cross = vertical ? src.Width() : src.Height();
  auto rect = [&](int p0, int p1) { return vertical ? TRect{x, y + p0, x + cross, y + p1} : TRect{x + p0, y, x + p1, y + cross}; };
  auto srect = [&](int p0, int p1) { return vertical ? TRect{0, p0, cross, p1} : TRect{p0, 0, p1, cross}; };
  // When the length is too short for both ends, the first half comes from the start of the source
  // and the second half from the tail of the end piece. The 42-tall thumb at length 21 takes rows
  // 0 to 9 for its top 10 pixels and rows 31 to 41 for its bottom 11.
  if (length < a + e) {
    Put(dst, src, rect(0, length / 2), srect(0, length / 2));
    Put(dst, src, rect(length / 2, length), srect(b + e - (length - length / 2), b + e));
    return;
  }
  Put(dst, src, rect(a, length - e), srect(a, b));
  Put(dst, src, rect(0, a), srect(0, a));
  Put(dst, src, rect(length - e, length), srect(b, b + e));
}

void At(TBitmap32& dst, const TBitmap32& src, int x, int y) { src.DrawTo(dst, x, y); }

// The 2-pixel ring of a border frame stretched over (x, y, w, h), over a white field.
void EditBox(TBitmap32& dst, const TSet& set, int x, int y, int w, int h, bool hot) {
  // The field is filled first, and the border frame is stretched by thirds into a scratch bitmap.
  // Only the scratch bitmap's outer two rows and columns are then set pixel by pixel over the
  // field.
  dst.FillRectS(x, y, x + w, y + h, palette::Field);
  TBitmap32 full;
  full.SetSize(w, h);
  Thirds(full, {0, 0, w, h}, set[hot ? "QxSkinBorderHot" : "QxSkinBorderNormal"]);
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c)
      if (r < 2 || c < 2 || r >= h - 2 || c >= w - 2) dst.SetPixel(x + c, y + r, full.Pixel(c, r));
}

void Label(TBitmap32& dst, int x, int y, const std::string& text, TColor color = clBlack, int size = 8) {
  TFontDesc font;
  font.Name = u"DejaVu Sans";
  font.SetSize(size);
  font.Color = color;
  dst.SetFont(font);
  dst.Textout(x, y, FromUtf8(text));
}

void CaptionIn(TBitmap32& dst, const TRect& r, const std::string& text, TColor color = clBlack) {
  TFontDesc font;
  font.Name = u"DejaVu Sans";
  font.SetSize(9);
  font.Color = color;
  dst.SetFont(font);
  TRect rr = r;
  dst.Textout(rr, DT_CENTER | DT_VCENTER | DT_SINGLELINE, FromUtf8(text));
}

// Nearest-neighbour enlargement of `src` into dst at (x, y).
void Enlarged(TBitmap32& dst, const TBitmap32& src, int x, int y, int scale) {
  src.DrawTo(dst, {x, y, x + src.Width() * scale, y + src.Height() * scale}, src.BoundsRect());
}

// --- first half: every image at 3x on a light and a dark ground
int DrawCatalogue(TBitmap32& sheet, const TSet& set, int width) {
  constexpr int scale = 3, pad = 14;
  int x = pad, y = pad, rowH = 0;
  int index = 0;
  for (const auto& a : ArtImages()) {
    const TBitmap32& img = set[a.ID];
    const int w = a.Width * scale, h = a.Height * scale;
    // substr(6) drops the six-character QxSkin prefix, so entry 0 is labelled "0 CheckBox 68x17";
    // opaque images get a trailing " opaque".
    const std::string label = std::to_string(index) + " " + a.ID.substr(6) + " " + std::to_string(a.Width) + "x" +
                              std::to_string(a.Height) + (a.Opaque ? " opaque" : "");
    Label(sheet, 0, 0, "");  // sets the label font for measuring
    // A cell is as wide as the 3x image plus 8 pixels of margin, or the label if that is wider. It
    // is as tall as 14 label rows, plus two grounds of h + 8, plus 6: the 340 x 27 button gives h
    // = 81 and a 198-pixel cell.
    const int cellW = std::max(w + 8, sheet.TextWidth(FromUtf8(label))), cellH = 14 + 2 * (h + 8) + 6;
    // A new row starts when the cell would pass the right margin; a cell wider than a whole row
    // still starts at pad.
    if (x + cellW > width - pad) x = pad, y += rowH + pad, rowH = 0;
    Label(sheet, x, y, label);
    sheet.FillRectS(x, y + 14, x + w + 8, y + 14 + h + 8, LightGround);
    sheet.FillRectS(x, y + 14 + h + 8, x + w + 8, y + 14 + 2 * (h + 8), DarkGround);
    Enlarged(sheet, img, x + 4, y + 18, scale);
    Enlarged(sheet, img, x + 4, y + 18 + h + 8, scale);
    x += cellW + pad;
    rowH = std::max(rowH, cellH);
    ++index;
  }
  return y + rowH + pad;
}

// --- second half: the images in use, drawn at 1x then enlarged
void DrawInUse(TBitmap32& s, const TSet& set) {
  using namespace palette;
  s.Clear(LightGround);
  // Push buttons: every frame stretched by thirds to 120 x 40 and at 75 x 27.
  const char* names[] = {"normal", "hot", "pressed", "disabled", "spare"};
  for (int i = 0; i < 5; ++i) {
    auto f = Frame(set["QxSkinButton"], 5, i);
    // Here the top and bottom edges tile. The 27-tall copy below matches the source height, so it
    // takes the whole-height path in Thirds.
    Thirds(s, {10 + i * 130, 10, 130 + i * 130, 50}, *f);
    CaptionIn(s, {10 + i * 130, 10, 130 + i * 130, 50}, names[i], i == 3 ? TColor(0xB2B2B2) : clBlack);
    Thirds(s, {10 + i * 130, 58, 85 + i * 130, 85}, *f);
    CaptionIn(s, {10 + i * 130, 58, 85 + i * 130, 85}, "OK", i == 3 ? TColor(0xB2B2B2) : clBlack);
  }
  // Flat and tool buttons, stretched to 120 x 40 and at their own size.
  for (int i = 0; i < 3; ++i) {
    auto f = Frame(set["QxSkinFlatBtn"], 3, i);
    Thirds(s, {10 + i * 130, 95, 130 + i * 130, 135}, *f, true);
    CaptionIn(s, {10 + i * 130, 95, 130 + i * 130, 135}, names[i]);
    At(s, *f, 400 + i * 30, 100);
    auto t = Frame(set["QxSkinToolbtn"], 3, i);
    At(s, *t, 400 + i * 36, 130);
  }
  // A button with a drop-down arrow (the middle of the strip's frame).
  for (int i = 0; i < 3; ++i) {
    auto f = Frame(set["QxSkinButton"], 5, i);
    const int bx = 520 + i * 110, by = 100, bw = 100, bh = 27;
    Thirds(s, {bx, by, bx + bw, by + bh}, *f);
    auto d = Frame(set["QxSkinDropdownMenu"], 4, i);
    // The drop-down strip's 15 x 32 frames are cropped to their middle ph = 23 rows, starting at
    // top = 4, and placed 2 pixels inside the button's right edge. The caption rectangle leaves
    // those 17 pixels out.
    const int ph = bh - 4, top = (d->Height() - ph) / 2;
    Put(s, *d, {bx + bw - 15 - 2, by + 2, bx + bw - 2, by + 2 + ph}, {0, top, 15, top + ph});
    CaptionIn(s, {bx, by, bx + bw - 17, by + bh}, "Menu");
  }
  // Edits: the border ring, a spin edit and a combo, normal and hot.
  for (int hot = 0; hot < 2; ++hot) {
    const int ex = 10 + hot * 160, ey = 150;
    EditBox(s, set, ex, ey, 140, 26, hot);
    Label(s, ex + 8, ey + 7, "Text");
    EditBox(s, set, ex, ey + 34, 140, 26, hot);
    At(s, set[hot ? "QxSkinSpin_highlight_up" : "QxSkinSpin_normal_up"], ex + 140 - 24, ey + 35);
    At(s, set[hot ? "QxSkinSpin_pushed_down" : "QxSkinSpin_normal_down"], ex + 140 - 24, ey + 47);
    Label(s, ex + 8, ey + 41, "42");
    EditBox(s, set, ex, ey + 68, 140, 26, hot);
    At(s, set[hot ? "QxSkinDrop_arrow_hot" : "QxSkinDrop_arrow_normal"], ex + 140 - 24, ey + 69);
    Label(s, ex + 8, ey + 75, "Choice");
    EditBox(s, set, ex, ey + 102, 140, 26, hot);
    At(s, set["QxSkinSearch_icon"], ex + 6, ey + 108);
    Label(s, ex + 28, ey + 109, "Search", TColor(0xB2B2B2));
    EditBox(s, set, ex, ey + 136, 140, 26, hot);
    At(s, set["QxSkinKeyboard"], ex + 4, ey + 139);
    for (int k = 0; k < 5; ++k) At(s, set["QxSkinPasswordchar"], ex + 30 + k * 8, ey + 146);
    EditBox(s, set, ex, ey + 170, 140, 26, hot);
    At(s, set[hot ? "QxSkinCalendar_18_H" : "QxSkinCalendar_18_N"], ex + 140 - 28, ey + 175);
    At(s, set[hot ? "QxSkinCheckedCheckbox_h_18" : "QxSkinCheckedCheckbox_18"], ex + 6, ey + 175);
    At(s, set[hot ? "QxSkinUncheckedCheckbox_h_18" : "QxSkinUncheckedCheckbox_18"], ex + 24, ey + 175);
  }
  // Title strip with the system buttons in each state, and a dialog close.
  for (int st = 0; st < 3; ++st) {
    const int tx = 340, ty = 150 + st * 34, tw = 300;
    s.FillRectS(tx, ty, tx + tw, ty + 27, Title);
    Label(s, tx + 8, ty + 7, "Window", clWhite, 9);
    // Frames are 39 wide for close and 28 for the others, so offsets of 40, 68 and 96 from the
    // right place the buttons edge to edge. The pressed row shows restore in place of maximise.
    auto c = Frame(set["QxSkinBtn_close"], 3, st);
    auto m = Frame(set[st == 2 ? "QxSkinBtn_restore" : "QxSkinBtn_max"], 3, st);
    auto n = Frame(set["QxSkinBtn_mini"], 3, st);
    TBitmap32 strip;
    strip.SetSize(tw, 27);
    strip.Clear(Title);
    At(strip, *c, tw - 40, -1);
    At(strip, *m, tw - 68, -1);
    At(strip, *n, tw - 96, -1);
    auto tc = Frame(set["QxSkinTips_close"], 3, st);
    At(strip, *tc, 150, 4);
    strip.DrawTo(s, tx, ty);
  }
  // A window with the layered shadow around it, and the floating panel.
  {
    const int fx = 340, fy = 260, fw = 160, fh = 90, sp = metrics::ShadowSpread;
    // The shadow image is stretched by thirds over a rectangle ShadowSpread larger on every side.
    // The window face is then drawn over its middle, leaving only the spread visible.
    Thirds(s, {fx - sp, fy - sp, fx + fw + sp, fy + fh + sp}, set["QxSkinSlider_Aio_light_bkg"]);
    s.FillRectS(fx, fy, fx + fw, fy + fh, Rgb(225, 235, 242));
    s.FillRectS(fx, fy, fx + fw, fy + 27, Title);
    Thirds(s, {530, 250, 650, 350}, set["QxSkinPreview_bkg"]);
    auto c = Frame(set["QxSkinBtn_close"], 3, 0);
    At(s, *c, 650 - 40, 249);
  }
  // Menu: the background, a selected item, checks, a separator, a sub-menu.
  {
    const int mx = 10, my = 360, mw = 170, mh = 128;
    Thirds(s, {mx, my, mx + mw, my + mh}, set["QxSkinMenu_bk"], true);
    const char* items[] = {"Open", "Save", "Check", "-", "Radio", "More"};
    int iy = my + 6;
    for (int i = 0; i < 6; ++i) {
      // A "-" item is a 3-pixel separator and the others are 22 tall; item 1 is drawn selected,
      // with the highlight, white text and check frame 1.
      const bool sep = items[i][0] == '-';
      const int ih = sep ? 3 : 22;
      const TRect r{mx + 3, iy, mx + mw - 3, iy + ih};
      const bool sel = i == 1;
      if (sel) Thirds(s, {r.Left + 4, r.Top + 1, r.Right - 4, r.Bottom - 1}, set["QxSkinMenu_hilight"], true);
      if (sep) s.FillRectS(r.Left + 4, r.Top + 1, r.Right - 5, r.Top + 2, Rgb(196, 196, 196));
      if (i == 2 || i == 1) At(s, *Frame(set["QxSkinMenu_icon_check"], 3, sel ? 1 : 0), r.Left + 4, r.Top + 1);
      if (i == 4) At(s, *Frame(set["QxSkinMenu_icon_radio"], 3, 0), r.Left + 4, r.Top + 1);
      if (i == 5) At(s, *Frame(set["QxSkinMenu_sub_arrow"], 3, 0), r.Right - 7 - 4 - 6, r.Top + 5);
      if (!sep) Label(s, r.Left + 28, r.Top + 4, items[i], sel ? clWhite : clBlack, 9);
      iy += ih;
    }
  }
  // Scroll bars: vertical and horizontal, arrows shown (pointer over the bar).
  {
    const int vx = 200, vy = 360, vh = 128;
    // Three vertical bars 16 pixels apart share one layout: a track between the 9-pixel arrows,
    // with thumbs of 40, 21 and 60 pixels. The 21-pixel thumb is shorter than its two 14-pixel
    // ends together and takes the short path in ThreeSlice.
    ThreeSlice(s, vx, vy + 9, vh - 18, set["QxSkinScrollbar_bkg"], true);
    At(s, set["QxSkinScrollbar_arrowup_normal"], vx, vy);
    At(s, set["QxSkinScrollbar_arrowdown_highlight"], vx, vy + vh - 9);
    ThreeSlice(s, vx, vy + 30, 40, set["QxSkinScrollbar_bar_normal"], true);
    ThreeSlice(s, vx + 16, vy + 9, vh - 18, set["QxSkinScrollbar_bkg"], true);
    ThreeSlice(s, vx + 16, vy + 50, 21, set["QxSkinScrollbar_bar_highlight"], true);
    ThreeSlice(s, vx + 32, vy + 9, vh - 18, set["QxSkinScrollbar_bkg"], true);
    ThreeSlice(s, vx + 32, vy + 60, 60, set["QxSkinScrollbar_bar_down"], true);
    At(s, set["QxSkinScrollbar_arrowup_down"], vx + 32, vy);
    const int hx = 260, hy = 360, hw = 200;
    for (int k = 0; k < 3; ++k) {
      const char* bar[] = {"QxSkinScrollbar_horzbar_normal", "QxSkinScrollbar_horzbar_highlight",
                           "QxSkinScrollbar_horzbar_down"};
      const char* left[] = {"QxSkinScrollbar_arrowleft_normal", "QxSkinScrollbar_arrowleft_highlight",
                            "QxSkinScrollbar_arrowleft_down"};
      const char* right[] = {"QxSkinScrollbar_arrowright_normal", "QxSkinScrollbar_arrowright_highlight",
                             "QxSkinScrollbar_arrowright_down"};
      const int y = hy + k * 16;
      ThreeSlice(s, hx + 9, y, hw - 18, set["QxSkinScrollbar_horz_bkg"], false);
      At(s, set[left[k]], hx, y);
      At(s, set[right[k]], hx + hw - 9, y);
      ThreeSlice(s, hx + 20 + k * 50, y, 21 + k * 20, set[bar[k]], false);
    }
  }
  // Progress bars and the colour slider.
  {
    const int px = 260, py = 420;
    for (int k = 0; k < 3; ++k) {
      // Fill lengths of 4, 90 and 200 show the empty, partial and full bar. With 6-pixel ends, the
      // 4-pixel fill is shorter than both ends together and is cut into two halves.
      const int w = 200, y = py + k * 22, fill = k == 0 ? 4 : k == 1 ? 90 : 200;
      Thirds(s, {px, y + 2, px + w, y + 15}, set["QxSkinBar_base"], true);
      ThreeSlice(s, px, y + 2, fill, set["QxSkinBar_cur"], false, 6);
    }
    for (int x = 0; x < 200; ++x) s.FillRectS(px + x, py + 70, px + x + 1, py + 78, HSLtoRGB(uint8_t(x * 255 / 200), 220, 128));
    At(s, set["QxSkinSlider_dragBackground"], px + 120, py + 70 - 4 + 4);
  }
  // Check, radio, switch, with captions.
  {
    const int cx = 480, cy = 360;
    for (int i = 0; i < 4; ++i) {
      At(s, *Frame(set["QxSkinCheckBox"], 4, i), cx, cy + i * 20);
      Label(s, cx + 20, cy + i * 20 + 2, i >= 2 ? "Checked" : "Check", clBlack, 9);
      At(s, *Frame(set["QxSkinRadiobtn"], 4, i), cx + 90, cy + i * 20);
      Label(s, cx + 110, cy + i * 20 + 2, i == 1 || i == 2 ? "On" : "Off", clBlack, 9);
    }
    for (int i = 0; i < 3; ++i) {
      At(s, *Frame(set["QxSkinSwitch_off"], 3, i), cx + 150, cy + i * 22);
      At(s, *Frame(set["QxSkinSwitch_on"], 3, i), cx + 190, cy + i * 22);
    }
  }
  // Page tabs over a page, colour tabs, browse buttons, slider arrows.
  {
    const int tx = 10, ty = 510;
    s.FillRectS(tx, ty + 26, tx + 330, ty + 90, Rgb(255, 255, 255, 255));
    s.FrameRectS(tx, ty + 26, tx + 330, ty + 90, Rgb(182, 197, 203));
    const char* tabs[] = {"QxSkinTab_button_normal", "QxSkinTab_button_hot", "QxSkinTab_button_down"};
    const char* caps[] = {"Normal", "Hot", "Selected"};
    for (int i = 0; i < 3; ++i) {
      Thirds(s, {tx + 2 + i * 80, ty + 1, tx + 80 + i * 80, ty + 27}, set[tabs[i]]);
      CaptionIn(s, {tx + 2 + i * 80, ty + 1, tx + 80 + i * 80, ty + 27}, caps[i]);
    }
    const int cx = 350, cy = 510;
    s.FillRectS(cx, cy, cx + 330, cy + 38, Rgb(255, 255, 255));
    for (int i = 0; i < 3; ++i) {
      // Colour tab frames are 120 x 40, drawn into 110 x 38 with every piece stretched. The
      // caption leaves 16 pixels for the mini close button, whose strip has two 12-pixel frames;
      // the second is used on the hot tab.
      Thirds(s, {cx + i * 110, cy, cx + 110 + i * 110, cy + 38}, *Frame(set["QxSkinColor_tabs"], 3, i), true);
      CaptionIn(s, {cx + i * 110, cy, cx + 110 + i * 110 - 16, cy + 38}, caps[i],
                i == 2 ? clWhite : i == 1 ? TColor(0x5146E3) : TColor(0x181818));
      At(s, *Frame(set["QxSkinMini_close_btn"], 2, i == 1 ? 1 : 0), cx + 110 + i * 110 - 12 - 4, cy + 3);
    }
    for (int i = 0; i < 4; ++i) {
      At(s, *Frame(set["QxSkinBrower_back"], 4, i), 350 + i * 34, 560);
      At(s, *Frame(set["QxSkinBrower_front"], 4, i), 350 + i * 34, 592);
      At(s, *Frame(set["QxSkinBrower_up"], 4, i, true), 500 + i * 34, 560);
      At(s, *Frame(set["QxSkinBrower_down"], 4, i, true), 500 + i * 34, 592);
    }
    // A "picture" with the slider arrows and the expand box title.
    for (int y = 0; y < 80; ++y)
      s.FillRectS(10, 610 + y, 330, 611 + y, Rgb(uint8_t(90 + y), uint8_t(140 + y / 2), uint8_t(190 - y / 3)));
    At(s, *Frame(set["QxSkinSlides"], 4, 2), 10, 615);
    At(s, *Frame(set["QxSkinSlides"], 4, 1), 330 - 40, 615);
    s.FillRectS(10, 700, 330, 725, Rgb(88, 207, 170));
    Label(s, 15, 705, "Expand box", clWhite, 9);
    At(s, set["QxSkinExpand_2"], 330 - 17 - 5, 704);
    At(s, set["QxSkinExpand_1"], 330 - 40, 704);
    At(s, set["QxSkinCancel_18_Normal"], 350, 640);
    At(s, set["QxSkinCancel_18_Hot"], 372, 640);
    At(s, set["QxSkinDrag_flag"], 400, 650);
    const char* icons[] = {"Error", "Warn", "Info", "OK", "Question"};
    for (int i = 0; i < 5; ++i) At(s, set[std::string("QxSkinMsgIcon_") + icons[i]], 350 + i * 46, 670);
    At(s, set["QxSkinTabDown"], 620, 640);
    At(s, set["QxSkinTabHover"], 634, 640);
  }
}

}  // namespace

// The catalogue is drawn first, on a 1800 x 6000 scratch sheet, because its used height sizes the
// final sheet: that height, plus the in-use part at 2x (1480 rows), plus 20. Only the catalogue's
// used rows are copied, and the 700-wide in-use part becomes 1400 wide at x 10.
void WriteContactSheet(const std::string& fileName) {
  TSet set;
  constexpr int width = 1800;
  TBitmap32 catalogue(width, 6000);
  catalogue.Clear(SheetGround);
  const int used = DrawCatalogue(catalogue, set, width);
  TBitmap32 inUse(700, 740);
  DrawInUse(inUse, set);
  constexpr int zoom = 2;
  TBitmap32 sheet(width, used + inUse.Height() * zoom + 20);
  sheet.Clear(SheetGround);
  catalogue.DrawTo(sheet, {0, 0, width, used}, {0, 0, width, used});
  Enlarged(sheet, inUse, 10, used, zoom);
  SavePngToFile(sheet, FromUtf8(fileName));
}

}  // namespace qx::art
