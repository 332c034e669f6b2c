// Names of colours and cursors as object text and designers write them:
// "clRed", "clBtnFace", "crHandPoint", with the conversions both ways and
// the named-colour list in its classic order.
#pragma once

#include <functional>
#include <vector>

#include "platform/gfx/Color.h"
#include "platform/gfx/Types.h"

namespace qx {

struct TIdentMapEntry {
  int32_t Value;
  const char16_t* Name;
};

// "clRed" for a named colour, else "$00BBGGRR".
String ColorToString(TColor color);
// A colour name or a number ("$FF", "255"); EConvertError for anything else.
TColor StringToColor(const String& s);
bool ColorToIdent(TColor color, String& ident);
bool IdentToColor(const String& ident, TColor& color);  // without regard to ASCII case
// Calls `proc` with every colour name in the classic order: the sixteen
// standard colours, clMoneyGreen, clSkyBlue, clCream, clMedGray, the system
// colours from clActiveBorder on, clNone, clDefault.
void GetColorValues(const std::function<void(const String& name)>& proc);
const std::vector<TIdentMapEntry>& ColorIdents();

// --- Cursors: TCursor values with their identifiers.
using TCursor = int16_t;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crNone = -1;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crSizeNESW = -6;
inline constexpr TCursor crSizeNS = -7;
inline constexpr TCursor crSizeNWSE = -8;
inline constexpr TCursor crSizeWE = -9;
inline constexpr TCursor crUpArrow = -10;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crDrag = -12;
inline constexpr TCursor crNoDrop = -13;
inline constexpr TCursor crHSplit = -14;
inline constexpr TCursor crVSplit = -15;
inline constexpr TCursor crMultiDrag = -16;
inline constexpr TCursor crSQLWait = -17;
inline constexpr TCursor crNo = -18;
inline constexpr TCursor crAppStart = -19;
inline constexpr TCursor crHelp = -20;
inline constexpr TCursor crHandPoint = -21;
inline constexpr TCursor crSizeAll = -22;
inline constexpr TCursor crSize = crSizeAll;

String CursorToString(int cursor);  // "crHandPoint", else the number
int StringToCursor(const String& s);  // EConvertError for anything else
bool CursorToIdent(int cursor, String& ident);
bool IdentToCursor(const String& ident, int& cursor);
void GetCursorValues(const std::function<void(const String& name)>& proc);

}  // namespace qx
