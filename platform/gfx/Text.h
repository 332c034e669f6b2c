// Text layout and drawing: the classic DT_* format flags, font metrics, the
// one DrawText that lays out and draws text into a TBitmap32, the measuring
// entries (DT_CALCRECT, TextExtent) that need no bitmap and go through the
// same layout, and TTextRuler, the caret positions of a line for edit
// controls. The window system includes this header for the flag values.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/gfx/Color.h"
#include "platform/gfx/FontDesc.h"
#include "platform/gfx/Shaper.h"
#include "platform/gfx/Types.h"

namespace qx {

class TBitmap32;

// --- format flags (classic values)
inline constexpr unsigned DT_TOP = 0x00000000;
inline constexpr unsigned DT_LEFT = 0x00000000;
inline constexpr unsigned DT_CENTER = 0x00000001;
inline constexpr unsigned DT_RIGHT = 0x00000002;
inline constexpr unsigned DT_VCENTER = 0x00000004;  // with DT_SINGLELINE only
inline constexpr unsigned DT_BOTTOM = 0x00000008;   // with DT_SINGLELINE only
inline constexpr unsigned DT_WORDBREAK = 0x00000010;
inline constexpr unsigned DT_SINGLELINE = 0x00000020;
inline constexpr unsigned DT_EXPANDTABS = 0x00000040;
// Bits 8..15 give the characters per tab stop (default 8); those bits then
// mean nothing else.
inline constexpr unsigned DT_TABSTOP = 0x00000080;
inline constexpr unsigned DT_NOCLIP = 0x00000100;
inline constexpr unsigned DT_EXTERNALLEADING = 0x00000200;
inline constexpr unsigned DT_CALCRECT = 0x00000400;
inline constexpr unsigned DT_NOPREFIX = 0x00000800;
inline constexpr unsigned DT_INTERNAL = 0x00001000;
// Word-broken text: a word wider than the rectangle is broken between
// characters, and a last line that would only partly show is left out.
inline constexpr unsigned DT_EDITCONTROL = 0x00002000;
inline constexpr unsigned DT_PATH_ELLIPSIS = 0x00004000;
inline constexpr unsigned DT_END_ELLIPSIS = 0x00008000;
inline constexpr unsigned DT_MODIFYSTRING = 0x00010000;
inline constexpr unsigned DT_RTLREADING = 0x00020000;
inline constexpr unsigned DT_WORD_ELLIPSIS = 0x00040000;
inline constexpr unsigned DT_NOFULLWIDTHCHARBREAK = 0x00080000;
inline constexpr unsigned DT_HIDEPREFIX = 0x00100000;
inline constexpr unsigned DT_PREFIXONLY = 0x00200000;

// Whole-pixel metrics of a font (the matched face at its size).
struct TTextMetrics {
  int Height = 0;  // Ascent + Descent: the line height
  int Ascent = 0;
  int Descent = 0;
  int InternalLeading = 0;
  int ExternalLeading = 0;
  int AveCharWidth = 0;
  int MaxCharWidth = 0;
};
TTextMetrics GetFontMetrics(const TFontDesc& font);

// A glyph of a laid-out line; positions in 26.6 fixed point from the line's
// left edge and baseline (64 bits: a long line passes 2^31 in 26.6).
struct TLineGlyph {
  detail::TFontFace* Face = nullptr;
  uint32_t Glyph = 0;
  int64_t X = 0;
  int32_t Y = 0;
};

// Coordinates and sizes a layout gives back are kept within ±kTextCoordLimit
// (a 10-million-character line is about 2^26 pixels wide), so sums of two of
// them never overflow.
inline constexpr int kTextCoordLimit = 1 << 30;

// One line as it is drawn.
struct TTextLine {
  String Text;       // prefixes resolved, ellipsis applied
  int X = 0;         // left edge of the line, after alignment
  int Y = 0;         // top of the line box
  // In a layout for painting (LayoutVisibleText) a left-aligned line that runs
  // past the visible area may be measured only that far.
  int Width = 0;
  int PrefixX = -1;  // the '&'-marked character: offset from X and width; -1: none
  int PrefixWidth = 0;
  std::vector<TLineGlyph> Glyphs;
};

// A laid-out text: what DrawText draws and what DT_CALCRECT measures.
struct TDrawTextLayout {
  std::vector<TTextLine> Lines;  // for painting: only the lines that can show
  TRect Bounds;      // the rectangle DT_CALCRECT gives back (not for painting layouts)
  TRect ClipRect;    // the rectangle drawing is clipped to (unless DT_NOCLIP)
  unsigned Flags = 0;  // the effective flags (EffectiveTextFlags)
  int LineHeight = 0;
  int Ascent = 0;
  int Result = 0;    // DrawText's return value
  // With DT_MODIFYSTRING: the first line as drawn when an ellipsis shortened it.
  String ModifiedText;
};

// The flags as they act: with DT_TABSTOP, bits 8..15 hold the tab size, so
// DT_NOCLIP, DT_CALCRECT, DT_NOPREFIX, DT_EDITCONTROL, DT_PATH_ELLIPSIS and
// DT_END_ELLIPSIS cannot be given and are cleared here.
unsigned EffectiveTextFlags(unsigned flags);

// Lays `text` out in `rect` by `flags`: every line with all its glyphs.
// Never draws. Measuring (DT_CALCRECT, or `measure` where DT_TABSTOP leaves
// no room for that bit) only changes how much is kept: every line is
// measured, none is dropped for height.
TDrawTextLayout LayoutText(const TFontDesc& font, const String& text, const TRect& rect, unsigned flags,
                           bool measure = false);

// The layout for painting where only `visible` (layout coordinates; the
// drawing is clipped to it and, without DT_NOCLIP, to `rect`) will be drawn:
// lines that cannot reach into it are left out and a long line gets the
// glyphs near the area only, so the cost follows what shows. Result is the
// same as LayoutText's; Bounds is not filled in. With DT_CALCRECT it measures
// as CalcTextRect does.
TDrawTextLayout LayoutVisibleText(const TFontDesc& font, const String& text, const TRect& rect, unsigned flags,
                                  const TRect& visible);

// How much of `text` (UTF-16 units from its start) the lines that can show in
// `visible` come from: drawing just that much draws the same pixels there,
// only DrawText's result may differ. Lets a control that does not need the
// height draw a long text at the cost of what shows. The whole length for
// DT_SINGLELINE, DT_CALCRECT, and word-broken edit-control text (whose last
// line shown depends on the lines after it).
size_t VisibleTextLength(const TFontDesc& font, const String& text, const TRect& rect, unsigned flags,
                         const TRect& visible);

namespace detail {
// The sizes of a layout only (Bounds, Result, ModifiedText; no lines):
// what DT_CALCRECT and the measuring entries use.
TDrawTextLayout MeasureText(const TFontDesc& font, const String& text, const TRect& rect, unsigned flags);
}  // namespace detail

// Draws a layout in `color` (alpha honoured), clipped to the bitmap's
// ClipRect and, without DT_NOCLIP, to the layout's rectangle. Glyph coverage
// is blended by the bitmap's CombineMode.
void PaintTextLayout(TBitmap32& bitmap, const TFontDesc& font, const TDrawTextLayout& layout, TColor32 color,
                     bool antialiased = true);

// The classic DrawText. With DT_CALCRECT nothing is drawn and `rect` gets the
// measured size (right and bottom move). Returns the height of the text, or
// with DT_VCENTER / DT_BOTTOM the offset from rect.Top to its bottom.
int DrawText(TBitmap32& bitmap, const TFontDesc& font, const String& text, TRect& rect, unsigned flags,
             TColor32 color);

// DT_CALCRECT without a bitmap (for the window system and the components).
int CalcTextRect(const TFontDesc& font, const String& text, TRect& rect, unsigned flags);
// Size of `text` as one line without prefix processing.
TSize TextExtent(const TFontDesc& font, const String& text);
inline int TextWidth(const TFontDesc& font, const String& text) { return TextExtent(font, text).cx; }
inline int TextHeight(const TFontDesc& font, const String& text) { return TextExtent(font, text).cy; }

// Caret positions along one line of text (tabs shown as blanks, no
// prefixes), for edit controls. The text is shaped once, piece by piece, and
// the x offset before every UTF-16 unit is kept (in blocks with 64-bit
// bases), so an offset is a lookup and a hit test a binary search. Units
// inside a cluster (a surrogate pair, a base with its combining marks, a
// ligature) share the cluster's start, and offsets never decrease.
class TTextRuler {
 public:
  TTextRuler() = default;
  // Measures `text`; with maxWidth it stops at the first piece that ends past
  // that many pixels, so Length() may be shorter than the text.
  TTextRuler(const TFontDesc& font, std::u16string_view text, int64_t maxWidth = INT64_MAX);

  // The units measured.
  size_t Length() const { return FLength; }
  // The x offset in pixels before unit `index` (0 <= index <= Length()).
  int64_t OffsetOf(size_t index) const {
    return FBase[index / kBlock] + FRelative[index];
  }
  int64_t Width() const { return OffsetOf(FLength); }
  // The caret index nearest to `x`: the smallest index with the nearest
  // offset, so always the start of a cluster (or Length()).
  size_t IndexAt(int64_t x) const;
  // The smallest index whose offset is at least `x`.
  size_t FirstAtOrAfter(int64_t x) const;

 private:
  static constexpr size_t kBlock = 1024;
  size_t FLength = 0;
  std::vector<int64_t> FBase{0};       // offset at every kBlock-th unit
  std::vector<int32_t> FRelative{0};   // Length() + 1 offsets from their block's base
};

// The x offset (pixels, from the text's start) before every UTF-16 unit of
// `text` drawn as one line, and its width at the end: size() + 1 entries,
// never decreasing (saturated at INT_MAX). Units inside a cluster share the
// cluster's start. The values of a TTextRuler of the whole text.
std::vector<int> TextCaretOffsets(const TFontDesc& font, const String& text);

// One line of text with its cell's top-left at (x, y), without prefixes or
// tab expansion, clipped to the bitmap's ClipRect.
void TextOut(TBitmap32& bitmap, const TFontDesc& font, int x, int y, const String& text, TColor32 color,
             bool antialiased = true);

}  // namespace qx
