// A font description as the component model knows it: family, size in points
// at 96 DPI or height in pixels, style, colour and charset. Matching it to a
// real face is the text engine's work (Text.h).
#pragma once

#include <cstdint>

#include "platform/gfx/Color.h"
#include "platform/gfx/Types.h"

namespace qx {

enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = uint8_t;  // a set of TFontStyle bits

inline constexpr int DEFAULT_CHARSET = 1;
inline constexpr int ANSI_CHARSET = 0;
inline constexpr int GB2312_CHARSET = 134;

struct TFontDesc {
  String Name = u"Tahoma";
  // Height in pixels: negative = character height (the classic form of Size),
  // positive = cell height. Size and Height are two views of one value.
  int Height = -11;
  TFontStyles Style = 0;
  TColor Color = clWindowText;
  int Charset = DEFAULT_CHARSET;

  int Size() const { return Height < 0 ? (-Height * 72 + 48) / 96 : (Height * 72 + 48) / 96; }
  void SetSize(int points) { Height = -((points * 96 + 36) / 72); }
  // The pixel size the rasteriser uses (em height).
  int PixelSize() const { return Height < 0 ? -Height : Height; }
  bool Bold() const { return Style & fsBold; }
  bool Italic() const { return Style & fsItalic; }
  bool Underline() const { return Style & fsUnderline; }
  bool StrikeOut() const { return Style & fsStrikeOut; }
  friend bool operator==(const TFontDesc&, const TFontDesc&) = default;
};

}  // namespace qx
