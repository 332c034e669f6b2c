/*
 * Maps colour and cursor values to their identifier names and back, and formats and parses either
 * as text with a numeric fallback. Each direction scans a static table built on first use.
 * Value-to-name uses the first matching entry; name-to-value compares names without regard to
 * case. The String forms try the name first and fall back to hex for colours, decimal for cursors,
 * and parsing numbers when no name matches.
 */
#include "platform/vcl/ColorNames.h"

#include "platform/vcl/SysUtils.h"

namespace qx {

const std::vector<TIdentMapEntry>& ColorIdents() {
  // The table order is the order GetColorValues reports and the order ColorToIdent searches.
  static const std::vector<TIdentMapEntry> idents = {
      {clBlack, u"clBlack"},
      {clMaroon, u"clMaroon"},
      {clGreen, u"clGreen"},
      {clOlive, u"clOlive"},
      {clNavy, u"clNavy"},
      {clPurple, u"clPurple"},
      {clTeal, u"clTeal"},
      {clGray, u"clGray"},
      {clSilver, u"clSilver"},
      {clRed, u"clRed"},
      {clLime, u"clLime"},
      {clYellow, u"clYellow"},
      {clBlue, u"clBlue"},
      {clFuchsia, u"clFuchsia"},
      {clAqua, u"clAqua"},
      {clWhite, u"clWhite"},
      {clMoneyGreen, u"clMoneyGreen"},
      {clSkyBlue, u"clSkyBlue"},
      {clCream, u"clCream"},
      {clMedGray, u"clMedGray"},
      {clActiveBorder, u"clActiveBorder"},
      {clActiveCaption, u"clActiveCaption"},
      {clAppWorkSpace, u"clAppWorkSpace"},
      {clBackground, u"clBackground"},
      {clBtnFace, u"clBtnFace"},
      {clBtnHighlight, u"clBtnHighlight"},
      {clBtnShadow, u"clBtnShadow"},
      {clBtnText, u"clBtnText"},
      {clCaptionText, u"clCaptionText"},
      {clGradientActiveCaption, u"clGradientActiveCaption"},
      {clGradientInactiveCaption, u"clGradientInactiveCaption"},
      {clGrayText, u"clGrayText"},
      {clHighlight, u"clHighlight"},
      {clHighlightText, u"clHighlightText"},
      {clHotLight, u"clHotLight"},
      {clInactiveBorder, u"clInactiveBorder"},
      {clInactiveCaption, u"clInactiveCaption"},
      {clInactiveCaptionText, u"clInactiveCaptionText"},
      {clInfoBk, u"clInfoBk"},
      {clInfoText, u"clInfoText"},
      {clMenu, u"clMenu"},
      {clMenuBar, u"clMenuBar"},
      {clMenuHighlight, u"clMenuHighlight"},
      {clMenuText, u"clMenuText"},
      {clScrollBar, u"clScrollBar"},
      {cl3DDkShadow, u"cl3DDkShadow"},
      {cl3DLight, u"cl3DLight"},
      {clWindow, u"clWindow"},
      {clWindowFrame, u"clWindowFrame"},
      {clWindowText, u"clWindowText"},
      {clNone, u"clNone"},
      {clDefault, u"clDefault"},
  };
  return idents;
}

// Linear search in table order: a value listed under two names always gets the earlier one.
bool ColorToIdent(TColor color, String& ident) {
  for (const auto& e : ColorIdents()) {
    if (e.Value == color) {
      ident = e.Name;
      return true;
    }
  }
  return false;
}

// The match uses SameText, so "CLRED" finds clRed. ident is expected without surrounding spaces;
// StringToColor trims before calling.
bool IdentToColor(const String& ident, TColor& color) {
  for (const auto& e : ColorIdents()) {
    if (SameText(ident, e.Name)) {
      color = e.Value;
      return true;
    }
  }
  return false;
}

String ColorToString(TColor color) {
  String ident;
  if (ColorToIdent(color, ident)) return ident;
  // Unnamed colours become '$' plus eight hex digits of the 32-bit value, so 0x00123456 gives
  // "$00123456".
  return u"$" + IntToHex(uint32_t(color), 8);
}

TColor StringToColor(const String& s) {
  TColor color = 0;
  if (IdentToColor(Trim(s), color)) return color;
  int value = 0;
  // Text that is neither a name nor a number throws EConvertError quoting the text.
  if (!TryStrToInt(s, value)) throw EConvertError(u"'" + s + u"' is not a valid colour value");
  return value;
}

void GetColorValues(const std::function<void(const String&)>& proc) {
  for (const auto& e : ColorIdents()) proc(e.Name);
}

// --- cursors

namespace {
const std::vector<TIdentMapEntry>& CursorIdents() {
  // crSize is left out because it has the same value as crSizeAll. This keeps "crSizeAll" as the
  // name that CursorToIdent returns and GetCursorValues lists.
  static const std::vector<TIdentMapEntry> idents = {
      {crDefault, u"crDefault"},   {crNone, u"crNone"},           {crArrow, u"crArrow"},
      {crCross, u"crCross"},       {crIBeam, u"crIBeam"},         {crSizeNESW, u"crSizeNESW"},
      {crSizeNS, u"crSizeNS"},     {crSizeNWSE, u"crSizeNWSE"},   {crSizeWE, u"crSizeWE"},
      {crUpArrow, u"crUpArrow"},   {crHourGlass, u"crHourGlass"}, {crDrag, u"crDrag"},
      {crNoDrop, u"crNoDrop"},     {crHSplit, u"crHSplit"},       {crVSplit, u"crVSplit"},
      {crMultiDrag, u"crMultiDrag"}, {crSQLWait, u"crSQLWait"},   {crNo, u"crNo"},
      {crAppStart, u"crAppStart"}, {crHelp, u"crHelp"},           {crHandPoint, u"crHandPoint"},
      {crSizeAll, u"crSizeAll"},
  };
  return idents;
}
}  // namespace

bool CursorToIdent(int cursor, String& ident) {
  for (const auto& e : CursorIdents()) {
    if (e.Value == cursor) {
      ident = e.Name;
      return true;
    }
  }
  return false;
}

bool IdentToCursor(const String& ident, int& cursor) {
  for (const auto& e : CursorIdents()) {
    if (SameText(ident, e.Name)) {
      cursor = e.Value;
      return true;
    }
  }
  // "crSize" is still accepted as input, as an alias checked after the table.
  if (SameText(ident, u"crSize")) {
    cursor = crSize;
    return true;
  }
  return false;
}

String CursorToString(int cursor) {
  String ident;
  // Unnamed cursors fall back to the plain decimal number, for example -30 gives "-30".
  return CursorToIdent(cursor, ident) ? ident : IntToStr(cursor);
}

int StringToCursor(const String& s) {
  int cursor = 0;
  if (IdentToCursor(Trim(s), cursor)) return cursor;
  // Parses the untrimmed text. On failure it throws EConvertError quoting the text.
  if (!TryStrToInt(s, cursor)) throw EConvertError(u"'" + s + u"' is not a valid cursor value");
  return cursor;
}

void GetCursorValues(const std::function<void(const String&)>& proc) {
  // Lists only the table names, so the crSize alias is not reported.
  for (const auto& e : CursorIdents()) proc(e.Name);
}

}  // namespace qx
