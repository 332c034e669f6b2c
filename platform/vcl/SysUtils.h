// The run-time library: the framework's exception classes, the format
// settings, Format and the number conversions, string helpers, file-name and
// file-system helpers, and the date-time type with its conversions.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/Exception.h"
#include "platform/gfx/Types.h"

namespace qx {

// --- Exceptions. Each carries the fixed message text of its failure.
#define QX_DECLARE_EXCEPTION(name, base) \
  class name : public base {             \
   public:                               \
    using base::base;                    \
  }
QX_DECLARE_EXCEPTION(EConvertError, Exception);
QX_DECLARE_EXCEPTION(EListError, Exception);
QX_DECLARE_EXCEPTION(EStringListError, Exception);
QX_DECLARE_EXCEPTION(EClassNotFound, Exception);
QX_DECLARE_EXCEPTION(EFilerError, Exception);
QX_DECLARE_EXCEPTION(EReadError, EFilerError);
QX_DECLARE_EXCEPTION(EWriteError, EFilerError);
QX_DECLARE_EXCEPTION(EParserError, Exception);
QX_DECLARE_EXCEPTION(EComponentError, Exception);
QX_DECLARE_EXCEPTION(EInvalidOperation, Exception);
QX_DECLARE_EXCEPTION(EOutOfResources, Exception);
QX_DECLARE_EXCEPTION(EStreamError, Exception);
QX_DECLARE_EXCEPTION(EFOpenError, EStreamError);
QX_DECLARE_EXCEPTION(EFCreateError, EStreamError);
QX_DECLARE_EXCEPTION(EPropertyError, Exception);
QX_DECLARE_EXCEPTION(EInvalidArgument, Exception);
QX_DECLARE_EXCEPTION(EInOutError, Exception);
QX_DECLARE_EXCEPTION(EAbort, Exception);
#undef QX_DECLARE_EXCEPTION

// Raises the silent exception (EAbort, "Operation aborted").
[[noreturn]] void Abort();

// --- Format settings. The global default mirrors a neutral locale:
// dates yyyy/m/d (separator '/'), times h:nn:ss (separator ':'), decimal '.',
// thousands ',', English month and day names.
struct TFormatSettings {
  char16_t DecimalSeparator = u'.';
  char16_t ThousandSeparator = u',';
  char16_t DateSeparator = u'/';
  char16_t TimeSeparator = u':';
  char16_t ListSeparator = u',';
  String ShortDateFormat = u"yyyy/m/d";
  String LongDateFormat = u"dddd, mmmm d, yyyy";
  String ShortTimeFormat = u"h:nn";
  String LongTimeFormat = u"h:nn:ss";
  String TimeAMString = u"AM";
  String TimePMString = u"PM";
  String CurrencyString = u"$";
  int CurrencyDecimals = 2;
  String ShortMonthNames[12] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
  String LongMonthNames[12] = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                               u"July",    u"August",   u"September", u"October", u"November", u"December"};
  String ShortDayNames[7] = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
  String LongDayNames[7] = {u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"};
  int TwoDigitYearCenturyWindow = 50;
};

// The process-wide settings every conversion without explicit settings uses.
// Tests may change it; DefaultFormatSettings() gives the neutral original.
extern TFormatSettings FormatSettings;
TFormatSettings DefaultFormatSettings();

// --- Format arguments: a small tagged value (the classic TVarRec).
struct TVarRec {
  enum TKind { vtInteger, vtInt64, vtUInt64, vtExtended, vtString, vtChar, vtBoolean, vtPointer };
  TKind Kind = vtInteger;
  int64_t Int = 0;
  uint64_t UInt = 0;
  double Float = 0;
  String Str;
  const void* Ptr = nullptr;

  TVarRec(int v) : Kind(vtInteger), Int(v) {}
  TVarRec(long v) : Kind(vtInt64), Int(v) {}
  TVarRec(long long v) : Kind(vtInt64), Int(v) {}
  TVarRec(unsigned v) : Kind(vtInt64), Int(v) {}
  TVarRec(unsigned long v) : Kind(vtUInt64), Int(int64_t(v)), UInt(v) {}
  TVarRec(unsigned long long v) : Kind(vtUInt64), Int(int64_t(v)), UInt(v) {}
  TVarRec(double v) : Kind(vtExtended), Float(v) {}
  TVarRec(float v) : Kind(vtExtended), Float(v) {}
  TVarRec(bool v) : Kind(vtBoolean), Int(v) {}
  TVarRec(char16_t c) : Kind(vtChar), Str(1, c) {}
  TVarRec(const String& s) : Kind(vtString), Str(s) {}
  TVarRec(std::u16string_view s) : Kind(vtString), Str(s) {}
  TVarRec(const char16_t* s) : Kind(vtString), Str(s ? s : u"") {}
  TVarRec(const char* utf8) : Kind(vtString), Str(FromUtf8(utf8 ? utf8 : "")) {}
  TVarRec(const std::string& utf8) : Kind(vtString), Str(FromUtf8(utf8)) {}
  TVarRec(const void* p) : Kind(vtPointer), Ptr(p) {}
};

// Format with %[index:][-][width][.precision]type, type one of d u x e f g n m p s
// (and %% for a percent sign); '*' takes width or precision from the arguments.
// A mismatch raises EConvertError "Format 'X' invalid or incompatible with argument".
String Format(const String& fmt, std::initializer_list<TVarRec> args);
String Format(const String& fmt, std::initializer_list<TVarRec> args, const TFormatSettings& settings);
String Format(const String& fmt, const std::vector<TVarRec>& args, const TFormatSettings& settings);

// --- Integers.
String IntToStr(int64_t value);
String UIntToStr(uint64_t value);
String IntToHex(uint64_t value, int digits);
// Decimal with an optional sign, or hexadecimal written $FF, 0xFF or xFF
// (blanks around are allowed). Raises EConvertError "'x' is not a valid integer value".
int StrToInt(const String& s);
int64_t StrToInt64(const String& s);
int StrToIntDef(const String& s, int def);
int64_t StrToInt64Def(const String& s, int64_t def);
[[nodiscard]] bool TryStrToInt(const String& s, int& value);
[[nodiscard]] bool TryStrToInt64(const String& s, int64_t& value);
bool StrToBool(const String& s);
[[nodiscard]] bool TryStrToBool(const String& s, bool& value);
String BoolToStr(bool value, bool useBoolStrs = false);

// --- Floating point. FloatToStr gives up to 15 significant digits, exponent
// form from 1E15 and below 1E-5; StrToFloat takes the settings' decimal
// separator and an optional exponent ("'x' is not a valid floating point value").
enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };
String FloatToStr(double value);
String FloatToStr(double value, const TFormatSettings& settings);
String FloatToStrF(double value, TFloatFormat format, int precision, int digits);
String FloatToStrF(double value, TFloatFormat format, int precision, int digits, const TFormatSettings& settings);
double StrToFloat(const String& s);
double StrToFloat(const String& s, const TFormatSettings& settings);
double StrToFloatDef(const String& s, double def);
[[nodiscard]] bool TryStrToFloat(const String& s, double& value);
[[nodiscard]] bool TryStrToFloat(const String& s, double& value, const TFormatSettings& settings);
String FormatFloat(const String& format, double value);
String FormatFloat(const String& format, double value, const TFormatSettings& settings);

// --- Strings. UpperCase/LowerCase/CompareText/SameText change ASCII letters
// only; the Ansi* forms change every letter the Unicode tables know.
String UpperCase(const String& s);
String LowerCase(const String& s);
String AnsiUpperCase(const String& s);
String AnsiLowerCase(const String& s);
int CompareStr(const String& a, const String& b);
int CompareText(const String& a, const String& b);
bool SameText(const String& a, const String& b);
bool SameStr(const String& a, const String& b);
int AnsiCompareStr(const String& a, const String& b);
int AnsiCompareText(const String& a, const String& b);
bool AnsiSameText(const String& a, const String& b);
// Remove blanks and control characters (<= ' ') at the ends.
String Trim(const String& s);
String TrimLeft(const String& s);
String TrimRight(const String& s);
String QuotedStr(const String& s);
String AnsiQuotedStr(const String& s, char16_t quote);
// Removes the quotes of a quoted string (doubled quotes inside become one);
// an unquoted string comes back unchanged.
String AnsiDequotedStr(const String& s, char16_t quote);
enum TReplaceFlag : uint8_t { rfReplaceAll = 1, rfIgnoreCase = 2 };
using TReplaceFlags = uint8_t;
String StringReplace(const String& s, const String& oldPattern, const String& newPattern, TReplaceFlags flags);
// 1-based position of `sub` in `s`, 0 when absent (the classic Pos).
int Pos(const String& sub, const String& s, int offset = 1);
// 1-based Copy: `count` characters from `index`, clipped to the string.
String Copy(const String& s, int index, int count);
String StringOfChar(char16_t c, int count);
bool IsValidIdent(const String& ident, bool allowDots = false);
String IntToStrPadded(int64_t value, int width);
bool StartsText(const String& prefix, const String& s);
bool EndsText(const String& suffix, const String& s);
bool StartsStr(const String& prefix, const String& s);
bool EndsStr(const String& suffix, const String& s);
bool ContainsText(const String& s, const String& sub);
String ReverseString(const String& s);
String DupeString(const String& s, int count);
String LeftStr(const String& s, int count);
String RightStr(const String& s, int count);
String MidStr(const String& s, int start, int count);
String AdjustLineBreaks(const String& s);
std::vector<String> SplitString(const String& s, const String& delimiters);

// --- Files. Paths use '/' as the delimiter.
inline constexpr char16_t PathDelim = u'/';
String ExtractFileName(const String& path);
String ExtractFilePath(const String& path);   // with the trailing delimiter
String ExtractFileDir(const String& path);    // without it (root stays "/")
String ExtractFileExt(const String& path);    // with the dot, "" when none
String ChangeFileExt(const String& path, const String& ext);
String IncludeTrailingPathDelimiter(const String& path);
String ExcludeTrailingPathDelimiter(const String& path);
String ExpandFileName(const String& path);
bool FileExists(const String& path);
bool DirectoryExists(const String& path);
bool ForceDirectories(const String& path);
bool CreateDir(const String& path);
bool RemoveDir(const String& path);
bool DeleteFile(const String& path);
bool RenameFile(const String& oldName, const String& newName);
int64_t FileSize(const String& path);  // -1 when it cannot be read
String GetCurrentDir();
String ParamStr(int index);  // 0 = the program file (/proc/self/exe)
int ParamCount();
// Remembers the command line for ParamStr/ParamCount (the application calls it from main).
void SetCommandLine(int argc, const char* const* argv);
String ProgramFolder();  // ExtractFilePath(ParamStr(0))
String GetEnvironmentVariable(const String& name);
// Whole-file helpers in UTF-8 / raw bytes; raise EFOpenError / EFCreateError.
std::vector<uint8_t> ReadFileBytes(const String& path);
void WriteFileBytes(const String& path, const std::vector<uint8_t>& data);

// --- Arithmetic. MulDiv rounds half away from zero and gives -1 on a zero divisor.
int MulDiv(int number, int numerator, int denominator);

// --- Date and time. TDateTime counts days since 1899-12-30; the fraction is the time of day.
using TDateTime = double;
inline constexpr double HoursPerDay = 24, MinsPerDay = 1440, SecsPerDay = 86400, MSecsPerDay = 86400000;
inline constexpr int DateDelta = 693594;  // days from 0001-01-01 to 1899-12-31

TDateTime EncodeDate(int year, int month, int day);  // EConvertError "Invalid argument to date encode"
TDateTime EncodeTime(int hour, int min, int sec, int msec);  // EConvertError "Invalid argument to time encode"
[[nodiscard]] bool TryEncodeDate(int year, int month, int day, TDateTime& result);
[[nodiscard]] bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& result);
void DecodeDate(TDateTime date, int& year, int& month, int& day);
void DecodeTime(TDateTime time, int& hour, int& min, int& sec, int& msec);
bool IsLeapYear(int year);
bool IsValidDate(int year, int month, int day);
int DaysInAMonth(int year, int month);
int DayOfWeek(TDateTime date);  // 1 = Sunday .. 7 = Saturday

// The clock behind Now/Date/Time: a function returning the local date and time.
// The window layer may point it at its own clock; nullptr restores the system clock.
using TDateTimeClock = std::function<TDateTime()>;
void SetDateTimeClock(TDateTimeClock clock);
TDateTime Now();
TDateTime Date();
TDateTime Time();

// Patterns: yyyy yy m mm mmm mmmm d dd ddd dddd ddddd(short date) dddddd(long date)
// h hh n nn s ss z zzz t(short time) tt(long time) c(short date + long time)
// am/pm AM/PM a/p ampm, / and : (the settings' separators), 'literal' "literal".
String FormatDateTime(const String& format, TDateTime value);
String FormatDateTime(const String& format, TDateTime value, const TFormatSettings& settings);
String DateToStr(TDateTime date);
String DateToStr(TDateTime date, const TFormatSettings& settings);
String TimeToStr(TDateTime time);
String TimeToStr(TDateTime time, const TFormatSettings& settings);
String DateTimeToStr(TDateTime value);
String DateTimeToStr(TDateTime value, const TFormatSettings& settings);
// Parsing follows the order of ShortDateFormat (y m d); month names are accepted.
// Failures raise EConvertError "'x' is not a valid date" / "time" / "date and time".
TDateTime StrToDate(const String& s);
TDateTime StrToDate(const String& s, const TFormatSettings& settings);
TDateTime StrToTime(const String& s);
TDateTime StrToTime(const String& s, const TFormatSettings& settings);
TDateTime StrToDateTime(const String& s);
TDateTime StrToDateTime(const String& s, const TFormatSettings& settings);
[[nodiscard]] bool TryStrToDate(const String& s, TDateTime& value);
[[nodiscard]] bool TryStrToDate(const String& s, TDateTime& value, const TFormatSettings& settings);
[[nodiscard]] bool TryStrToTime(const String& s, TDateTime& value);
[[nodiscard]] bool TryStrToTime(const String& s, TDateTime& value, const TFormatSettings& settings);
[[nodiscard]] bool TryStrToDateTime(const String& s, TDateTime& value);
[[nodiscard]] bool TryStrToDateTime(const String& s, TDateTime& value, const TFormatSettings& settings);

}  // namespace qx
