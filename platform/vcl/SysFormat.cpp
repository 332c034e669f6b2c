// Format and the floating-point conversions of the run-time library.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/vcl/SysUtils.h"

namespace qx {

// Converts doubles to and from text and implements a printf-style Format over TVarRec arguments.
// Decompose turns a double into rounded decimal digits and the exponent of the first digit.
// FloatToStrF lays those digits out in general, exponent, fixed, number or currency form.
// FormatFloat reads a picture string and fills it from a printf fixed rendering, and Format hands
// each specifier to these routines. Each public routine has an overload taking TFormatSettings and
// one that reads this global, which supplies the decimal and thousand separators, the currency
// string and the currency decimals.
TFormatSettings FormatSettings;

// Returns a value-initialised TFormatSettings; it does not copy the global FormatSettings.
TFormatSettings DefaultFormatSettings() { return TFormatSettings(); }

namespace {

// The decimal digits of |value| rounded to `precision` significant digits,
// with the exponent of the first digit (value = 0.d1d2... * 10^(exp+1)).
struct TDecimal {
  // Holds at most `precision` ASCII digits, and may keep trailing zeros; for example 1234.5 gives
  // "12345" with Exponent 3.
  std::string Digits;  // no leading zeros; "0" for zero
  int Exponent = 0;    // of the first digit
  // False for -0.0, since negative zero compares equal to 0.
  bool Negative = false;
};

// Rounds half away from zero on the decimal digits (the classic rule), from
// the 17 significant digits that identify a double.
TDecimal Decompose(double value, int precision) {
  // "%.16e" yields 17 significant digits, so a precision of 18 keeps all 17 and rounds nothing;
  // the carry loop below rounds half up on the digit string.
  TDecimal d;
  d.Negative = std::signbit(value) && value != 0;
  precision = std::clamp(precision, 1, 18);
  if (value == 0) {
    d.Digits = "0";
    return d;
  }
  char buffer[64];
  // For example 1234.5 prints as "1.2345000000000000e+03": one digit, the point, 16 digits, then
  // the exponent.
  std::snprintf(buffer, sizeof buffer, "%.16e", std::fabs(value));
  std::string s = buffer;
  size_t e = s.find('e');
  std::string all;
  // Copies the 17 mantissa digits without the point; atoi then reads the signed exponent after
  // 'e', so "+03" gives 3.
  for (size_t i = 0; i < e; ++i)
    if (s[i] != '.') all += s[i];
  d.Exponent = std::atoi(s.c_str() + e + 1);
  if (int(all.size()) > precision) {
    // The first dropped digit decides the rounding; with precision 3, "12345..." looks at '4' and
    // truncates to "123".
    bool up = all[size_t(precision)] >= '5';
    all.resize(size_t(precision));
    if (up) {
      // A carry turns trailing 9s into 0s, so "9996" at precision 3 becomes "000" with i below
      // zero.
      int i = precision - 1;
      while (i >= 0 && all[size_t(i)] == '9') all[size_t(i--)] = '0';
      // All digits carried over: a leading '1' is added, the last digit dropped to keep
      // `precision` digits, and the exponent rises, so 9.996 becomes "100" with Exponent 1 (10.0).
      if (i < 0) {
        all.insert(all.begin(), '1');
        all.pop_back();
        ++d.Exponent;
      } else {
        ++all[size_t(i)];
      }
    }
  }
  d.Digits = all;
  return d;
}

// Builds 'E', a sign and the zero-padded magnitude; (-5, 3, true) gives "E-005" and (7, 0, false)
// gives "E7".
String ExponentText(int exponent, int minDigits, bool forceSign) {
  String digits = IntToStr(exponent < 0 ? -exponent : exponent);
  if (int(digits.size()) < minDigits) digits.insert(0, size_t(minDigits) - digits.size(), u'0');
  String sign = exponent < 0 ? u"-" : forceSign ? u"+" : u"";
  return u"E" + sign + digits;
}

// The sign of a NaN is ignored; infinities keep theirs.
String SpecialText(double value) {
  if (std::isnan(value)) return u"NAN";
  return value < 0 ? u"-INF" : u"INF";
}

// Puts the separator before each digit whose distance from the end is a multiple of three;
// "1234567" becomes "1,234,567". A zero separator turns grouping off.
String GroupThousands(const String& intPart, char16_t separator) {
  if (!separator) return intPart;
  String r;
  int n = int(intPart.size());
  for (int i = 0; i < n; ++i) {
    // The i > 0 test stops a leading separator when the length is a multiple of three, as in
    // "123456".
    if (i > 0 && (n - i) % 3 == 0) r += separator;
    r += intPart[size_t(i)];
  }
  return r;
}

// Fixed notation of a decimal with `decimals` places (digits beyond the
// decimal's own are zeros); returns integer and fraction parts.
void FixedParts(const TDecimal& d, int decimals, String& intPart, String& fracPart) {
  // digitAt yields '0' for positions before the first digit or past the last, which supplies the
  // leading and trailing zeros. For 0.00123 (Digits "123", Exponent -3, so intDigits -2) and 4
  // decimals, positions -2..1 give "0012".
  intPart.clear();
  fracPart.clear();
  int intDigits = d.Exponent + 1;
  auto digitAt = [&](int pos) -> char16_t {  // pos 0 = first significant digit
    return pos >= 0 && pos < int(d.Digits.size()) ? char16_t(d.Digits[size_t(pos)]) : u'0';
  };
  if (intDigits <= 0)
    intPart = u"0";
  else
    for (int i = 0; i < intDigits; ++i) intPart += digitAt(i);
  for (int i = 0; i < decimals; ++i) fracPart += digitAt(intDigits + i);
}

}  // namespace

String FloatToStrF(double value, TFloatFormat format, int precision, int digits, const TFormatSettings& fs) {
  // Infinities and NaN ignore the format and print through SpecialText.
  if (!std::isfinite(value)) return SpecialText(value);
  precision = std::clamp(precision, 1, 18);
  digits = std::clamp(digits, 0, 18);
  switch (format) {
    case ffGeneral: {
      // Trailing zeros are stripped next, leaving at least one digit, so general form prints the
      // fewest digits.
      TDecimal d = Decompose(value, precision);
      while (d.Digits.size() > 1 && d.Digits.back() == '0') d.Digits.pop_back();
      String sign = d.Negative ? u"-" : u"";
      // Zero prints as "0" without sign or exponent.
      if (d.Digits == "0") return u"0";
      // With precision 15, 1e15 (Exponent 15) prints "1E15"; 0.00001 (Exponent -5) stays fixed;
      // 1e-6 prints "1E-6". The exponent is padded to `digits` and has no '+'.
      bool scientific = d.Exponent >= precision || d.Exponent < -5;
      if (scientific) {
        String mant(1, char16_t(d.Digits[0]));
        if (d.Digits.size() > 1) mant += fs.DecimalSeparator + FromUtf8(d.Digits.substr(1));
        return sign + mant + ExponentText(d.Exponent, digits, false);
      }
      String intPart, fracPart;
      // The digits past the units place; Digits "12345" with Exponent 1 (12.345) gives 3.
      int decimals = std::max(0, int(d.Digits.size()) - d.Exponent - 1);
      FixedParts(d, decimals, intPart, fracPart);
      return sign + intPart + (fracPart.empty() ? String() : String(1, fs.DecimalSeparator) + fracPart);
    }
    case ffExponent: {
      TDecimal d = Decompose(value, precision);
      String mant(1, char16_t(d.Digits[0]));
      String rest = FromUtf8(d.Digits.substr(1));
      // Pads the mantissa fraction with zeros to precision-1 digits: zero gives Digits "0", and
      // precision 18 yields only 17 digits. 1234.5 at precision 3 with 3 exponent digits gives
      // "1.23E+003".
      rest.resize(size_t(precision - 1), u'0');
      if (!rest.empty()) mant += fs.DecimalSeparator + rest;
      return (d.Negative ? u"-" : u"") + mant + ExponentText(d.Exponent, digits, true);
    }
    case ffFixed:
    case ffNumber:
    case ffCurrency: {
      TDecimal d = Decompose(value, precision);
      // Numbers with more integer digits than the precision switch to exponent form with three
      // exponent digits.
      if (d.Exponent >= precision) return FloatToStrF(value, ffExponent, precision, 3, fs);
      // Round to `digits` places too, when that is coarser than the precision.
      if (d.Exponent + 1 + digits < precision) {
        // sig is the count of significant digits that ends exactly at the last kept place; 0.0456
        // with 2 places has Exponent -2, so sig is 1 and Decompose rounds it to "5", which is
        // 0.05.
        int sig = d.Exponent + 1 + digits;
        // When sig is not positive the first digit lies past the last place, which Decompose
        // cannot round to, since it clamps precision to 1. The value is rounded on a scaled double
        // instead: 0.006 at 2 places becomes round(0.6) = 1, giving 0.01, and 0.004 becomes 0.
        if (sig <= 0) {
          double scaled = std::round(std::fabs(value) * std::pow(10.0, digits));
          d = Decompose(std::copysign(scaled / std::pow(10.0, digits), value), precision);
        } else {
          d = Decompose(value, sig);
        }
      }
      String intPart, fracPart;
      FixedParts(d, digits, intPart, fracPart);
      // Lets a value that rounds to all zeros print without a minus sign, so -0.001 with 2 places
      // gives "0.00".
      bool zero = intPart.find_first_not_of(u'0') == String::npos && fracPart.find_first_not_of(u'0') == String::npos;
      // Only ffNumber and ffCurrency group thousands.
      if (format != ffFixed) intPart = GroupThousands(intPart, fs.ThousandSeparator);
      String number = intPart + (digits > 0 ? String(1, fs.DecimalSeparator) + fracPart : String());
      String sign = d.Negative && !zero ? u"-" : u"";
      // The currency string sits between the sign and the number, with no space added.
      if (format == ffCurrency) return sign + fs.CurrencyString + number;
      return sign + number;
    }
  }
  // Reached only for a format value that no case handles; the result is then empty.
  return String();
}

String FloatToStrF(double value, TFloatFormat format, int precision, int digits) {
  return FloatToStrF(value, format, precision, digits, FormatSettings);
}

// General form with 15 significant digits and no exponent padding.
String FloatToStr(double value, const TFormatSettings& fs) { return FloatToStrF(value, ffGeneral, 15, 0, fs); }

String FloatToStr(double value) { return FloatToStr(value, FormatSettings); }

bool TryStrToFloat(const String& text, double& value, const TFormatSettings& fs) {
  // After trimming, the accepted text is an optional sign, then INF or NAN in any ASCII case, or
  // digits with at most one decimal separator, then an optional exponent. The text is rebuilt in
  // ASCII with '.' for strtod.
  String s = Trim(text);
  std::string ascii;
  size_t i = 0, n = s.size();
  if (i < n && (s[i] == u'+' || s[i] == u'-')) ascii += char(s[i++]);
  String rest = UpperCase(s.substr(i));
  // "-NAN" is accepted and gives a plain NaN.
  if (rest == u"INF" || rest == u"NAN") {
    value = rest == u"NAN" ? std::nan("") : (ascii == "-" ? -HUGE_VAL : HUGE_VAL);
    return true;
  }
  bool digits = false, point = false;
  for (; i < n; ++i) {
    char16_t c = s[i];
    if (c >= u'0' && c <= u'9') {
      ascii += char(c);
      digits = true;
    } else if (c == fs.DecimalSeparator && !point) {
      ascii += '.';
      point = true;
    } else {
      break;
    }
  }
  // At least one mantissa digit is needed: "." and "-" fail while ".5" passes.
  if (!digits) return false;
  // An exponent needs a digit after its optional sign, so "1e" fails.
  if (i < n && (s[i] == u'e' || s[i] == u'E')) {
    ascii += 'e';
    ++i;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) ascii += char(s[i++]);
    bool expDigits = false;
    for (; i < n && s[i] >= u'0' && s[i] <= u'9'; ++i) {
      ascii += char(s[i]);
      expDigits = true;
    }
    if (!expDigits) return false;
  }
  if (i != n) return false;
  char* end = nullptr;
  double v = std::strtod(ascii.c_str(), &end);
  // strtod must consume the whole buffer. Its errno is not consulted, so an overflowing "1e999"
  // succeeds and yields infinity.
  if (!end || *end) return false;
  value = v;
  return true;
}

bool TryStrToFloat(const String& s, double& value) { return TryStrToFloat(s, value, FormatSettings); }

double StrToFloat(const String& s, const TFormatSettings& fs) {
  double v = 0;
  // The message quotes the original, untrimmed text.
  if (!TryStrToFloat(s, v, fs)) throw EConvertError(u"'" + s + u"' is not a valid floating point value");
  return v;
}

double StrToFloat(const String& s) { return StrToFloat(s, FormatSettings); }

double StrToFloatDef(const String& s, double def) {
  double v = 0;
  // Parses with the global FormatSettings and returns `def` on any failure.
  return TryStrToFloat(s, v) ? v : def;
}

// --- FormatFloat: sections "pos;neg;zero", 0 and # digit places, '.', ',',
// E+/E- exponents, quoted literals.
String FormatFloat(const String& format, double value, const TFormatSettings& fs) {
  // Infinities and NaN ignore the picture, and an empty picture falls back to FloatToStr.
  if (!std::isfinite(value)) return SpecialText(value);
  if (format.empty()) return FloatToStr(value, fs);
  // Split into sections outside quotes.
  std::vector<String> sections(1);
  // Tracks an open quote so that ';' inside quoted text stays in the section. The quote marks are
  // kept in the section for the later passes, while a ';' outside quotes starts a new section and
  // is dropped; "0.00;(0.00);zero" yields three sections.
  char16_t quote = 0;
  for (char16_t c : format) {
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == u'"' || c == u'\'') {
      quote = c;
    } else if (c == u';') {
      sections.emplace_back();
      continue;
    }
    sections.back() += c;
  }
  String section = sections[0];
  bool negativeSection = false;
  // The negative section is used only when it is non-empty. negativeSection then stops the
  // automatic minus sign, since that section writes its own.
  if (value < 0 && sections.size() > 1 && !sections[1].empty()) {
    section = sections[1];
    negativeSection = true;
  }
  // Analyse the chosen section.
  int intZeros = 0, intPlaces = 0, fracZeros = 0, fracPlaces = 0, expDigits = 0;
  // A first pass counts placeholders: intZeros is the minimum count of integer digits, fracZeros
  // the count of fraction digits that are never trimmed, and expDigits the minimum exponent width.
  bool point = false, thousands = false, exponent = false, expPlus = false;
  quote = 0;
  for (size_t i = 0; i < section.size(); ++i) {
    char16_t c = section[i];
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == u'"' || c == u'\'') {
      quote = c;
    } else if (exponent) {
      // After E+ or E-, only '0' widens the exponent; '#' there adds nothing.
      if (c == u'0') ++expDigits;
    } else if (c == u'0' || c == u'#') {
      if (point) {
        ++fracPlaces;
        // fracZeros becomes the position of the last '0', so "0.0#0#" gives fracPlaces 4 and
        // fracZeros 3.
        if (c == u'0') fracZeros = fracPlaces;
      } else {
        ++intPlaces;
        // Counts from the first '0' onward, so "#0#" requires two integer digits.
        if (c == u'0' || intZeros) ++intZeros;
      }
    } else if (c == u'.') {
      point = true;
    } else if (c == u',') {
      // A ',' anywhere before the exponent turns grouping on; its position is not used.
      thousands = true;
    } else if ((c == u'E' || c == u'e') && i + 1 < section.size() && (section[i + 1] == u'+' || section[i + 1] == u'-')) {
      exponent = true;
      expPlus = section[i + 1] == u'+';
      ++i;
    }
  }
  double v = std::fabs(value);
  int exp10 = 0;
  if (exponent && v != 0) {
    // Scales so the mantissa has max(intPlaces, 1) integer digits: 12345 with "00.0E+0" gives
    // exp10 = 4 - 2 + 1 = 3 and v = 12.345.
    exp10 = int(std::floor(std::log10(v))) - std::max(intPlaces, 1) + 1;
    v /= std::pow(10.0, exp10);
  }
  char buffer[512];
  // printf rounds the magnitude to fracPlaces decimals; the sign is added at the end.
  std::snprintf(buffer, sizeof buffer, "%.*f", fracPlaces, v);
  std::string fixed = buffer;
  // When rounding adds an integer digit the scale moves up one: 99.96 with "0.0E+0" gives 9.996,
  // which prints "10.0", so exp10 becomes 2 and 0.9996 prints "1.0". This test needs a '.' in the
  // output, so it applies only when fracPlaces is above 0.
  if (exponent && v != 0 && fixed.find('.') != std::string::npos &&
      fixed.find('.') > size_t(std::max(intPlaces, 1))) {  // rounding carried a digit
    ++exp10;
    v /= 10;
    std::snprintf(buffer, sizeof buffer, "%.*f", fracPlaces, v);
    fixed = buffer;
  }
  size_t dot = fixed.find('.');
  String intDigits = FromUtf8(fixed.substr(0, dot));
  String fracDigits = dot == std::string::npos ? String() : FromUtf8(fixed.substr(dot + 1));
  while (int(fracDigits.size()) > fracZeros && !fracDigits.empty() && fracDigits.back() == u'0') fracDigits.pop_back();
  // A lone "0" integer part is dropped when the picture has no '0' before the point, so "#.00"
  // formats 0.5 as ".50".
  if (intDigits == u"0" && intZeros == 0) intDigits.clear();
  if (int(intDigits.size()) < intZeros) intDigits.insert(0, size_t(intZeros) - intDigits.size(), u'0');
  if (thousands) intDigits = GroupThousands(intDigits, fs.ThousandSeparator);
  // True when everything printed is zero; the zero section and the minus sign depend on it.
  bool isZero = intDigits.find_first_not_of(u"0,") == String::npos && fracDigits.find_first_not_of(u'0') == String::npos;
  // The zero section applies only to an exact 0, not to values that round to zero. It is formatted
  // as a picture of its own.
  if (isZero && sections.size() > 2 && !sections[2].empty() && value == 0) {
    return FormatFloat(sections[2], 0.0, fs);
  }
  // Emit: literals in order, the number at the first digit placeholder.
  String result;
  // The whole number is written at the first '0', '#', '.' or ','. Later placeholders write
  // nothing, while literals keep their places, so "Total: 0.00 units" keeps both words around the
  // number.
  bool numberDone = false;
  quote = 0;
  for (size_t i = 0; i < section.size(); ++i) {
    char16_t c = section[i];
    if (quote) {
      // Quoted text is copied without its quote marks.
      if (c == quote)
        quote = 0;
      else
        result += c;
      continue;
    }
    if (c == u'"' || c == u'\'') {
      quote = c;
    } else if (c == u'0' || c == u'#' || c == u'.' || c == u',') {
      if (!numberDone) {
        numberDone = true;
        result += intDigits;
        // No decimal separator is written when no fraction digits are left, so "0.##" formats 2 as
        // "2".
        if (!fracDigits.empty()) result += fs.DecimalSeparator + fracDigits;
      }
    } else if ((c == u'E' || c == u'e') && i + 1 < section.size() && (section[i + 1] == u'+' || section[i + 1] == u'-')) {
      String e = IntToStr(exp10 < 0 ? -exp10 : exp10);
      if (int(e.size()) < expDigits) e.insert(0, size_t(expDigits) - e.size(), u'0');
      result += c;
      // A negative exponent always gets '-', a positive one '+' only under "E+".
      result += exp10 < 0 ? u"-" : expPlus ? u"+" : u"";
      result += e;
      // Skips the sign and the '0's after it, which the exponent digits already cover.
      ++i;
      while (i + 1 < section.size() && section[i + 1] == u'0') ++i;
    } else {
      result += c;
    }
  }
  // The minus sign goes in front of all literals, and only when no negative section was used and
  // the result is not zero; -0.004 with "0.00" gives "0.00".
  if (value < 0 && !negativeSection && !isZero) result = u"-" + result;
  return result;
}

String FormatFloat(const String& format, double value) { return FormatFloat(format, value, FormatSettings); }

// --- Format

namespace {

[[noreturn]] void FormatError(const String& fmt) {
  // [[noreturn]] lets callers use it as the last step of a failed check.
  throw EConvertError(u"Format '" + fmt + u"' invalid or incompatible with argument");
}

}  // namespace

// Each specifier is %[index:][-][width][.precision]type, where index, width and precision are
// digits or '*'. Arguments are taken in order from argIndex, which an index resets.
String Format(const String& fmt, const std::vector<TVarRec>& args, const TFormatSettings& fs) {
  String out;
  size_t argIndex = 0;
  size_t i = 0, n = fmt.size();
  auto nextArg = [&]() -> const TVarRec& {
    // Too few arguments throw, naming the format.
    if (argIndex >= args.size()) throw EConvertError(u"No argument for format '" + fmt + u"'");
    return args[argIndex++];
  };
  // A '*' takes the next argument, which must be an integer kind; int64 values are truncated to
  // int. Digits are capped at 100000, and false means neither was present.
  auto readNumber = [&](int& value) -> bool {  // digits or '*'
    if (i < n && fmt[i] == u'*') {
      ++i;
      const TVarRec& a = nextArg();
      if (a.Kind != TVarRec::vtInteger && a.Kind != TVarRec::vtInt64) FormatError(fmt);
      value = int(a.Int);
      return true;
    }
    bool any = false;
    value = 0;
    while (i < n && fmt[i] >= u'0' && fmt[i] <= u'9') {
      value = std::min(value * 10 + (fmt[i] - u'0'), 100000);
      ++i;
      any = true;
    }
    return any;
  };
  while (i < n) {
    char16_t c = fmt[i++];
    if (c != u'%') {
      out += c;
      continue;
    }
    // A '%' at the end of the format is an error.
    if (i >= n) FormatError(fmt);
    if (fmt[i] == u'%') {
      out += u'%';
      ++i;
      continue;
    }
    // [index:]
    int number = 0;
    size_t save = i;
    bool haveNumber = readNumber(number);
    // A number followed by ':' is an argument index: "%1:s" takes argument 1, and the arguments
    // after it follow in order.
    if (haveNumber && i < n && fmt[i] == u':') {
      if (number < 0) FormatError(fmt);
      argIndex = size_t(number);
      ++i;
      haveNumber = false;
    } else if (haveNumber && fmt[save] == u'*') {
      // '*' was the width
    }
    bool left = false;
    // '-' is recognised only when no number came first, so "%5-d" makes '-' the type and fails.
    if (!haveNumber && i < n && fmt[i] == u'-') {
      left = true;
      ++i;
    }
    int width = -1;
    // Without a ':', the number already read is the width, as in "%5d"; "%0:5d" reads the width
    // after the index.
    if (haveNumber)
      width = number;
    else if (readNumber(number))
      width = number;
    // A negative '*' width read before any flag becomes 0. A negative width never pads, since the
    // test below fails.
    if (width < 0 && haveNumber) width = 0;
    int precision = -1;
    if (i < n && fmt[i] == u'.') {
      ++i;
      int p = 0;
      readNumber(p);
      // A bare '.' means precision 0, and a negative '*' precision also becomes 0.
      precision = std::max(p, 0);
    }
    if (i >= n) FormatError(fmt);
    // OR-ing in 0x20 maps ASCII capitals to lower case, so "%D" and "%d" match.
    char16_t type = char16_t(fmt[i++] | 0x20);  // lower case
    const TVarRec& a = nextArg();
    String text;
    bool isInt = a.Kind == TVarRec::vtInteger || a.Kind == TVarRec::vtInt64 || a.Kind == TVarRec::vtUInt64;
    bool isFloat = a.Kind == TVarRec::vtExtended;
    switch (type) {
      case u'd':
      case u'u': {
        if (!isInt) FormatError(fmt);
        bool neg = false;
        uint64_t mag;
        if (a.Kind == TVarRec::vtUInt64)
          mag = a.UInt;
        else if (type == u'u')
          mag = a.Kind == TVarRec::vtInteger ? uint64_t(uint32_t(int32_t(a.Int))) : uint64_t(a.Int);
        else {
          neg = a.Int < 0;
          // Unsigned subtraction forms the magnitude, so INT64_MIN is negated without signed
          // overflow.
          mag = neg ? 0 - uint64_t(a.Int) : uint64_t(a.Int);
        }
        text = UIntToStr(mag);
        // Precision is a minimum count of digits, padded before the sign: "%.3d" with -5 gives
        // "-005".
        if (precision > int(text.size())) text.insert(0, size_t(precision) - text.size(), u'0');
        if (neg) text = u"-" + text;
        break;
      }
      case u'x': {
        if (!isInt) FormatError(fmt);
        // 32-bit arguments are read as 32 bits, so -1 prints "FFFFFFFF"; precision is the minimum
        // digit count.
        uint64_t bits = a.Kind == TVarRec::vtInteger ? uint64_t(uint32_t(int32_t(a.Int))) : uint64_t(a.Int);
        text = IntToHex(bits, std::max(precision, 0));
        break;
      }
      case u'e':
        if (!isFloat) FormatError(fmt);
        // 'e' uses 15 significant digits unless a precision is given, with a signed exponent of at
        // least three digits.
        text = FloatToStrF(a.Float, ffExponent, precision < 0 ? 15 : precision, 3, fs);
        break;
      case u'f':
        if (!isFloat) FormatError(fmt);
        // 'f' and 'n' use up to 18 significant digits, and the precision, 2 by default, sets the
        // decimal places.
        text = FloatToStrF(a.Float, ffFixed, 18, precision < 0 ? 2 : precision, fs);
        break;
      case u'g':
        if (!isFloat) FormatError(fmt);
        text = FloatToStrF(a.Float, ffGeneral, precision < 0 ? 15 : precision, 0, fs);
        break;
      case u'n':
        if (!isFloat) FormatError(fmt);
        text = FloatToStrF(a.Float, ffNumber, 18, precision < 0 ? 2 : precision, fs);
        break;
      case u'm':
        if (!isFloat) FormatError(fmt);
        // Currency decimals default to the settings' CurrencyDecimals.
        text = FloatToStrF(a.Float, ffCurrency, 18, precision < 0 ? fs.CurrencyDecimals : precision, fs);
        break;
      case u'p':
        if (a.Kind != TVarRec::vtPointer) FormatError(fmt);
        // Pads to two hex digits per pointer byte.
        text = IntToHex(uint64_t(reinterpret_cast<uintptr_t>(a.Ptr)), int(sizeof(void*) * 2));
        break;
      case u's':
        if (a.Kind != TVarRec::vtString && a.Kind != TVarRec::vtChar) FormatError(fmt);
        text = a.Str;
        // For 's', the precision is the maximum count of UTF-16 units kept.
        if (precision >= 0 && size_t(precision) < text.size()) text.resize(size_t(precision));
        break;
      default:
        FormatError(fmt);
    }
    // Pads with spaces to the width, on the right when '-' was given; width counts UTF-16 units.
    if (width > int(text.size())) {
      String pad(size_t(width) - text.size(), u' ');
      text = left ? text + pad : pad + text;
    }
    out += text;
  }
  return out;
}

String Format(const String& fmt, std::initializer_list<TVarRec> args, const TFormatSettings& fs) {
  return Format(fmt, std::vector<TVarRec>(args), fs);
}

String Format(const String& fmt, std::initializer_list<TVarRec> args) {
  return Format(fmt, std::vector<TVarRec>(args), FormatSettings);
}

}  // namespace qx
