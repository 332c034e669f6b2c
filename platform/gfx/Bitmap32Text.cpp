// TBitmap32's text methods: thin forms of the text engine (Text.h) that draw
// in the bitmap's Font().
#include <climits>

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/Text.h"

namespace qx {

namespace {

// The font colour, opaque (a TColor has no alpha).
TColor32 FontColor(const TFontDesc& font) { return SetAlpha(Color32(font.Color), 0xFF); }

}  // namespace

void TBitmap32::Textout(int X, int Y, const String& Text) { qx::TextOut(*this, FFont, X, Y, Text, FontColor(FFont)); }

void TBitmap32::Textout(int X, int Y, const TRect& ClipRect, const String& Text) {
  TRect visible;
  if (!IntersectRect(visible, ClipRect, this->ClipRect())) return;
  TDrawTextLayout layout =
      LayoutVisibleText(FFont, Text, TRect{X, Y, INT_MAX / 2, INT_MAX / 2}, DT_SINGLELINE | DT_NOPREFIX, visible);
  layout.ClipRect = ClipRect;
  PaintTextLayout(*this, FFont, layout, FontColor(FFont));
}

void TBitmap32::Textout(TRect& DstRect, unsigned Flags, const String& Text) {
  DrawText(*this, FFont, Text, DstRect, Flags, FontColor(FFont));
}

// AALevel below 0 draws aliased glyphs; 0 and above antialiased ones.
void TBitmap32::RenderText(int X, int Y, const String& Text, int AALevel, TColor32 Color) {
  qx::TextOut(*this, FFont, X, Y, Text, Color, AALevel >= 0);
}

int TBitmap32::TextWidth(const String& Text) { return qx::TextExtent(FFont, Text).cx; }

int TBitmap32::TextHeight(const String& Text) { return qx::TextExtent(FFont, Text).cy; }

TSize TBitmap32::TextExtent(const String& Text) { return qx::TextExtent(FFont, Text); }

}  // namespace qx
