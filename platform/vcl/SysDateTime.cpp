// TDateTime: encoding, decoding, the clock, formatting and parsing.
#include <sys/time.h>

#include <cmath>
#include <ctime>

#include "platform/vcl/SysUtils.h"

namespace qx {

namespace {

// Month lengths for a common year (row 0) and a leap year (row 1).
const int kMonthDays[2][12] = {{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
                               {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};

// Whole milliseconds: days since 0001-01-01 (day 1) and the time of day.
struct TTimeStamp {
  // Day number counted from 0001-01-01 as day 1.
  int64_t Date = 0;
  // Milliseconds into the day, from 0 to 86399999.
  int64_t Time = 0;
};

TTimeStamp ToTimeStamp(TDateTime value) {
  TTimeStamp ts;
  // A non-finite value or one beyond 3e6 days returns the all-zero stamp, which decodes as date
  // 0/0/0 at midnight.
  if (!std::isfinite(value) || std::fabs(value) > 3.0e6) return ts;  // outside 0001..9999
  int64_t ms = int64_t(std::llround(value * MSecsPerDay));
  ts.Date = DateDelta + ms / int64_t(MSecsPerDay);
  // Integer division truncates toward zero and the time uses the absolute value. So -1.25 gives
  // the date DateDelta-1 and a time of 108000000 % 86400000 = 21600000 ms, which is 06:00.
  ts.Time = (ms < 0 ? -ms : ms) % int64_t(MSecsPerDay);
  return ts;
}

// Civil date from days since 0001-01-01 (day 1 = 0001-01-01).
void CivilFromDays(int64_t dayNumber, int& year, int& month, int& day) {
  if (dayNumber <= 0) {
    year = month = day = 0;
    return;
  }
  int64_t t = dayNumber - 1;
  const int64_t d400 = 146097, d100 = 36524, d4 = 1461;
  int64_t y = 1;
  y += (t / d400) * 400;
  t %= d400;
  int64_t c = t / d100;
  // The clamps catch the last day of a cycle. Day 1461 gives i=4, which is clamped to 3, leaving
  // t=365 in year 4, a leap year, so the result is 0004-12-31.
  if (c == 4) c = 3;
  y += c * 100;
  t -= c * d100;
  y += (t / d4) * 4;
  t %= d4;
  int64_t i = t / 365;
  if (i == 4) i = 3;
  y += i;
  t -= i * 365;
  const int* md = kMonthDays[IsLeapYear(int(y)) ? 1 : 0];
  int m = 0;
  while (m < 11 && t >= md[m]) t -= md[m++];
  year = int(y);
  month = m + 1;
  day = int(t) + 1;
}

}  // namespace

// Gregorian rule: years divisible by 4 are leap years, except centuries not divisible by 400.
bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInAMonth(int year, int month) {
  // An out-of-range month gives 0 days, so IsValidDate rejects every day for it.
  if (month < 1 || month > 12) return 0;
  return kMonthDays[IsLeapYear(year) ? 1 : 0][month - 1];
}

bool IsValidDate(int year, int month, int day) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInAMonth(year, month);
}

bool TryEncodeDate(int year, int month, int day, TDateTime& result) {
  if (!IsValidDate(year, month, day)) return false;
  const int* md = kMonthDays[IsLeapYear(year) ? 1 : 0];
  int64_t days = day;
  for (int m = 0; m < month - 1; ++m) days += md[m];
  int64_t y = year - 1;
  // Adds the days of all earlier years plus their leap days; 0001-01-01 gives days=1, and
  // subtracting DateDelta turns the day number into a TDateTime.
  days += y * 365 + y / 4 - y / 100 + y / 400;
  result = double(days - DateDelta);
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime r = 0;
  if (!TryEncodeDate(year, month, day, r)) throw EConvertError(u"Invalid argument to date encode");
  return r;
}

bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& result) {
  if (hour < 0 || hour >= 24 || min < 0 || min >= 60 || sec < 0 || sec >= 60 || msec < 0 || msec >= 1000) return false;
  // The time is a fraction of a day, e.g. 06:00 is 21600000/86400000 = 0.25.
  result = (hour * 3600000.0 + min * 60000.0 + sec * 1000.0 + msec) / MSecsPerDay;
  return true;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec) {
  TDateTime r = 0;
  if (!TryEncodeTime(hour, min, sec, msec, r)) throw EConvertError(u"Invalid argument to time encode");
  return r;
}

void DecodeDate(TDateTime date, int& year, int& month, int& day) {
  CivilFromDays(ToTimeStamp(date).Date, year, month, day);
}

void DecodeTime(TDateTime time, int& hour, int& min, int& sec, int& msec) {
  int64_t t = ToTimeStamp(time).Time;
  hour = int(t / 3600000);
  min = int(t / 60000 % 60);
  sec = int(t / 1000 % 60);
  msec = int(t % 1000);
}

// Day 1 (0001-01-01) is a Monday and gives 2, so 1 stands for Sunday. The zero stamp of an
// out-of-range value also gives 1.
int DayOfWeek(TDateTime date) { return int(ToTimeStamp(date).Date % 7) + 1; }

// --- clock

namespace {

TDateTimeClock& ClockFunction() {
  // The clock is allocated once and never deleted, so it stays usable while other statics are
  // being destroyed.
  static auto* clock = new TDateTimeClock();
  return *clock;
}

TDateTime SystemNow() {
  timeval tv{};
  ::gettimeofday(&tv, nullptr);
  time_t seconds = tv.tv_sec;
  tm local{};
  ::localtime_r(&seconds, &local);
  return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
         EncodeTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59), int(tv.tv_usec / 1000));
}

}  // namespace

// Installing an empty clock makes Now fall back to the system time.
void SetDateTimeClock(TDateTimeClock clock) { ClockFunction() = std::move(clock); }

TDateTime Now() { return ClockFunction() ? ClockFunction()() : SystemNow(); }

// The whole-day part is taken by truncation, and Time returns the signed fractional remainder.
TDateTime Date() { return std::trunc(Now()); }

TDateTime Time() {
  TDateTime now = Now();
  return now - std::trunc(now);
}

// --- formatting

namespace {

// Case-insensitive only for ASCII letters; it returns false if the word would run past the end of
// s.
bool StartsWithNoCase(const String& s, size_t pos, const char16_t* word) {
  for (size_t k = 0; word[k]; ++k) {
    if (pos + k >= s.size()) return false;
    char16_t a = s[pos + k], b = word[k];
    if (a >= u'a' && a <= u'z') a = char16_t(a - 32);
    if (b >= u'a' && b <= u'z') b = char16_t(b - 32);
    if (a != b) return false;
  }
  return true;
}

class TDateFormatter {
 public:
  // The value is decoded once, and every specifier reads the decoded fields.
  TDateFormatter(TDateTime value, const TFormatSettings& fs) : FValue(value), FS(fs) {
    DecodeDate(value, FYear, FMonth, FDay);
    DecodeTime(value, FHour, FMin, FSec, FMSec);
  }

  String Run(const String& format) {
    FDepth = 0;
    // An empty format means "c", the short date plus the long time.
    Append(format.empty() ? String(u"c") : format);
    return FOut;
  }

 private:
  void Append(const String& f) {
    if (++FDepth > 4) return;  // nested c/ddddd/t expansions never recurse further
    size_t i = 0, n = f.size();
    char16_t lastToken = 0;
    while (i < n) {
      char16_t c = f[i];
      char16_t u = (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
      // Consumes a run of one letter in either case, moves i past it, and returns its length, e.g.
      // "mmmm" gives 4.
      auto count = [&](char16_t letter) {
        size_t k = i;
        while (k < n && ((f[k] | 0x20) == (letter | 0x20))) ++k;
        size_t r = k - i;
        i = k;
        return int(r);
      };
      switch (u) {
        case u'\'':
        case u'"': {
          // Quoted text is copied without its quotes; a missing closing quote runs to the end of
          // the format.
          size_t end = f.find(c, i + 1);
          if (end == String::npos) end = n;
          FOut += f.substr(i + 1, end - i - 1);
          i = end < n ? end + 1 : n;
          break;
        }
        case u'Y': {
          int k = count(u'Y');
          // One or two Y letters give a two-digit year; three or more give four digits.
          FOut += k <= 2 ? IntToStrPadded(FYear % 100, 2) : IntToStrPadded(FYear, 4);
          lastToken = u;
          break;
        }
        case u'M': {
          int k = count(u'M');
          // An m run of up to two letters right after an hour specifier means minutes, as in
          // "hh:mm". Literals do not reset lastToken. Three m letters give the short month name
          // and four or more the long one.
          if (lastToken == u'H' && k <= 2) {
            FOut += k == 1 ? IntToStr(FMin) : IntToStrPadded(FMin, 2);
          } else if (k == 1) {
            FOut += IntToStr(FMonth);
          } else if (k == 2) {
            FOut += IntToStrPadded(FMonth, 2);
          } else if (FMonth >= 1) {
            // A month of 0 from an out-of-range value outputs no name, so the names arrays are
            // never indexed at -1.
            FOut += k == 3 ? FS.ShortMonthNames[FMonth - 1] : FS.LongMonthNames[FMonth - 1];
          }
          lastToken = u;
          break;
        }
        case u'D': {
          int k = count(u'D');
          int dow = DayOfWeek(FValue) - 1;
          // d gives the day, dd the padded day, ddd and dddd the day names, ddddd the short date
          // format, and six or more the long date format.
          if (k == 1) FOut += IntToStr(FDay);
          else if (k == 2) FOut += IntToStrPadded(FDay, 2);
          else if (k == 3) FOut += FS.ShortDayNames[dow];
          else if (k == 4) FOut += FS.LongDayNames[dow];
          else if (k == 5) Append(FS.ShortDateFormat);
          else Append(FS.LongDateFormat);
          lastToken = u;
          break;
        }
        case u'H': {
          int k = count(u'H');
          int h = FHour;
          // The search starts after the hour run, so only an am/pm specifier that follows can
          // switch it to the 12-hour clock, where 0 and 12 both show as 12.
          if (Uses12Hour(f, i)) {
            h %= 12;
            if (h == 0) h = 12;
          }
          FOut += k == 1 ? IntToStr(h) : IntToStrPadded(h, 2);
          lastToken = u;
          break;
        }
        case u'N': {
          int k = count(u'N');
          FOut += k == 1 ? IntToStr(FMin) : IntToStrPadded(FMin, 2);
          lastToken = u;
          break;
        }
        case u'S': {
          int k = count(u'S');
          FOut += k == 1 ? IntToStr(FSec) : IntToStrPadded(FSec, 2);
          lastToken = u;
          break;
        }
        case u'Z': {
          int k = count(u'Z');
          FOut += k == 1 ? IntToStr(FMSec) : IntToStrPadded(FMSec, 3);
          lastToken = u;
          break;
        }
        case u'T': {
          int k = count(u'T');
          Append(k == 1 ? FS.ShortTimeFormat : FS.LongTimeFormat);
          lastToken = u;
          break;
        }
        case u'C': {
          // The run is only consumed; any length of c gives the short date, plus the long time
          // only when the time of day is non-zero.
          count(u'C');
          Append(FS.ShortDateFormat);
          if (FHour || FMin || FSec || FMSec) {
            FOut += u' ';
            Append(FS.LongTimeFormat);
          }
          lastToken = u;
          break;
        }
        case u'A': {
          bool pm = FHour >= 12;
          if (StartsWithNoCase(f, i, u"AM/PM")) {
            // The case of the output follows the matching letter in the format, so "am/pm" gives
            // "pm" and "AM/PM" gives "PM"; an 'a' that starts no specifier is copied literally.
            bool lower = f[i + (pm ? 3 : 0)] >= u'a';
            FOut += pm ? (lower ? u"pm" : u"PM") : (lower ? u"am" : u"AM");
            i += 5;
          } else if (StartsWithNoCase(f, i, u"A/P")) {
            bool lower = f[i + (pm ? 2 : 0)] >= u'a';
            FOut += pm ? (lower ? u"p" : u"P") : (lower ? u"a" : u"A");
            i += 3;
          } else if (StartsWithNoCase(f, i, u"AMPM")) {
            FOut += pm ? FS.TimePMString : FS.TimeAMString;
            i += 4;
          } else {
            FOut += c;
            ++i;
          }
          break;
        }
        case u'/':
          // The separators come from the settings, and a zero separator drops the character.
          if (FS.DateSeparator) FOut += FS.DateSeparator;
          ++i;
          break;
        case u':':
          if (FS.TimeSeparator) FOut += FS.TimeSeparator;
          ++i;
          break;
        default:
          FOut += c;
          ++i;
      }
    }
    --FDepth;
  }

  // The hour is on the 12-hour clock when an am/pm specifier follows before
  // the next hour specifier (the first unquoted 'a' decides).
  static bool Uses12Hour(const String& f, size_t from) {
    char16_t quote = 0;
    for (size_t k = from; k < f.size(); ++k) {
      char16_t c = f[k];
      if (quote) {
        // Quoted sections are skipped, so letters inside literals never decide the clock.
        if (c == quote) quote = 0;
        continue;
      }
      if (c == u'\'' || c == u'"') {
        quote = c;
      } else if (c == u'a' || c == u'A') {
        return StartsWithNoCase(f, k, u"AM/PM") || StartsWithNoCase(f, k, u"A/P") || StartsWithNoCase(f, k, u"AMPM");
      } else if (c == u'h' || c == u'H') {
        return false;
      }
    }
    return false;
  }

  TDateTime FValue;
  // Only a reference is held, so the formatter must not outlive the settings it was given.
  const TFormatSettings& FS;
  int FYear = 0, FMonth = 0, FDay = 0, FHour = 0, FMin = 0, FSec = 0, FMSec = 0;
  int FDepth = 0;
  String FOut;
};

}  // namespace

String FormatDateTime(const String& format, TDateTime value, const TFormatSettings& fs) {
  return TDateFormatter(value, fs).Run(format);
}
String FormatDateTime(const String& format, TDateTime value) { return FormatDateTime(format, value, FormatSettings); }
// The short forms go through specifiers: "ddddd" is the short date, "tt" the long time, and "c"
// the date plus a non-zero time.
String DateToStr(TDateTime date, const TFormatSettings& fs) { return FormatDateTime(u"ddddd", date, fs); }
String DateToStr(TDateTime date) { return DateToStr(date, FormatSettings); }
String TimeToStr(TDateTime time, const TFormatSettings& fs) { return FormatDateTime(u"tt", time, fs); }
String TimeToStr(TDateTime time) { return TimeToStr(time, FormatSettings); }
String DateTimeToStr(TDateTime value, const TFormatSettings& fs) { return FormatDateTime(u"c", value, fs); }
String DateTimeToStr(TDateTime value) { return DateTimeToStr(value, FormatSettings); }

// --- parsing

namespace {

// FPos persists across calls, which lets TryStrToDateTime scan a time right where the date ended.
// The scanner holds references to the text and the settings, so it must not outlive either.
class TDateScanner {
 public:
  TDateScanner(const String& s, const TFormatSettings& fs) : FText(s), FS(fs) {}

  // Only the space character counts as a blank.
  void SkipBlanks() {
    while (FPos < FText.size() && FText[FPos] == u' ') ++FPos;
  }
  bool AtEnd() {
    SkipBlanks();
    return FPos >= FText.size();
  }
  bool Number(int& value, int& digits) {
    SkipBlanks();
    size_t start = FPos;
    int64_t v = 0;
    // At most nine digits are read so that the int cannot overflow. A tenth digit is left unread
    // and makes the end check fail: "1234567890" reads 123456789 and leaves "0".
    while (FPos < FText.size() && FText[FPos] >= u'0' && FText[FPos] <= u'9' && FPos - start < 9)
      v = v * 10 + (FText[FPos++] - u'0');
    digits = int(FPos - start);
    value = int(v);
    return digits > 0;
  }
  bool Char(char16_t c) {
    SkipBlanks();
    if (FPos < FText.size() && FText[FPos] == c) {
      ++FPos;
      return true;
    }
    return false;
  }
  // A month name (long or short) in place of the month number.
  bool MonthName(int& month) {
    SkipBlanks();
    // Long names are tried before short ones, so a short name that is a prefix of its long name
    // cannot match and leave the rest of the word behind.
    for (int pass = 0; pass < 2; ++pass) {
      for (int m = 0; m < 12; ++m) {
        const String& name = pass == 0 ? FS.LongMonthNames[m] : FS.ShortMonthNames[m];
        if (!name.empty() && FPos + name.size() <= FText.size() &&
            AnsiSameText(FText.substr(FPos, name.size()), name)) {
          FPos += name.size();
          month = m + 1;
          return true;
        }
      }
    }
    return false;
  }

  bool ScanDate(TDateTime& result) {
    // The order of year, month and day follows the short date format.
    String order;
    for (char16_t c : FS.ShortDateFormat) {
      // Clearing bit 0x20 upper-cases ASCII letters. The first Y, M and D found give the order,
      // e.g. "dd/mm/yyyy" gives "DMY"; otherwise "YMD" is used.
      char16_t u = char16_t(c & ~0x20);
      if ((u == u'Y' || u == u'M' || u == u'D') && order.find(u) == String::npos) order += u;
    }
    if (order.size() != 3) order = u"YMD";
    int values[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    bool isName[3] = {false, false, false};
    int count = 0;
    for (; count < 3; ++count) {
      if (count > 0) {
        // Char skips blanks even when it fails, so the position is restored; a missing separator
        // after two fields leaves a two-part date.
        size_t save = FPos;
        if (!Char(FS.DateSeparator)) {
          FPos = save;
          break;
        }
      }
      if (order[size_t(count)] == u'M' && MonthName(values[count])) {
        isName[count] = true;
        // A month name counts as two digits and is accepted only in the month slot.
        digits[count] = 2;
        continue;
      }
      if (!Number(values[count], digits[count])) return false;
    }
    int year = 0, month = 0, day = 0;
    if (count == 3) {
      for (int k = 0; k < 3; ++k) {
        if (order[size_t(k)] == u'Y') year = values[k];
        if (order[size_t(k)] == u'M') month = values[k];
        if (order[size_t(k)] == u'D') day = values[k];
      }
      int yearIndex = int(order.find(u'Y'));
      // A year of one or two digits is moved into the century window; three or more digits are
      // taken literally.
      if (digits[yearIndex] <= 2) year = ExpandYear(year);
    } else if (count == 2) {
      // No year: the current one; month and day keep their order.
      String md = order;
      md.erase(md.find(u'Y'), 1);
      month = md[0] == u'M' ? values[0] : values[1];
      day = md[0] == u'M' ? values[1] : values[0];
      int y, m, d;
      // A date without a year uses the current one.
      DecodeDate(Date(), y, m, d);
      year = y;
    } else {
      return false;
    }
    (void)isName;
    return TryEncodeDate(year, month, day, result);
  }

  bool ScanTime(TDateTime& result) {
    int hour = 0, min = 0, sec = 0, msec = 0, digits = 0;
    // A bare hour is accepted only with an am/pm word, so "3 PM" parses but "3" fails.
    if (!Number(hour, digits)) return false;
    bool haveMinutes = false;
    if (Char(FS.TimeSeparator)) {
      if (!Number(min, digits)) return false;
      haveMinutes = true;
      if (Char(FS.TimeSeparator)) {
        if (!Number(sec, digits)) return false;
        if (Char(FS.DecimalSeparator)) {
          if (!Number(msec, digits) || digits > 3) return false;
          while (digits++ < 3) msec *= 10;
        }
      }
    }
    SkipBlanks();
    int ampm = -1;
    auto tryWord = [&](const String& word, int value) {
      if (!word.empty() && FPos + word.size() <= FText.size() && AnsiSameText(FText.substr(FPos, word.size()), word)) {
        FPos += word.size();
        ampm = value;
        return true;
      }
      return false;
    };
    // The locale strings are tried first, then "AM" and "PM" before the single letters, because
    // the case-insensitive match of "A" would otherwise stop short on "AM".
    tryWord(FS.TimeAMString, 0) || tryWord(FS.TimePMString, 1) || tryWord(u"AM", 0) || tryWord(u"PM", 1) ||
        tryWord(u"A", 0) || tryWord(u"P", 1);
    if (!haveMinutes && ampm < 0) return false;
    if (ampm >= 0) {
      if (hour < 1 || hour > 12) return false;
      // 12 AM becomes 0, 12 PM stays 12, and 1 PM becomes 13.
      hour = hour % 12 + (ampm == 1 ? 12 : 0);
    }
    return TryEncodeTime(hour, min, sec, msec, result);
  }

 private:
  // With the current year 2040 and a window of 50, the pivot is 1990 and the century 1900, so "95"
  // gives 1995 and "30" gives 1930, which is at or below the pivot and becomes 2030. A window of 0
  // just uses the current century.
  int ExpandYear(int year) const {
    int cy, cm, cd;
    DecodeDate(Date(), cy, cm, cd);
    int pivot = cy - FS.TwoDigitYearCenturyWindow;
    int century = pivot - pivot % 100;
    year += century;
    if (FS.TwoDigitYearCenturyWindow > 0 && year <= pivot) year += 100;
    return year;
  }

  const String& FText;
  const TFormatSettings& FS;
  size_t FPos = 0;
};

}  // namespace

bool TryStrToDate(const String& s, TDateTime& value, const TFormatSettings& fs) {
  TDateScanner scan(s, fs);
  TDateTime d = 0;
  // The whole input must be consumed, apart from trailing spaces. On failure, value is left
  // unchanged.
  if (!scan.ScanDate(d) || !scan.AtEnd()) return false;
  value = d;
  return true;
}

bool TryStrToTime(const String& s, TDateTime& value, const TFormatSettings& fs) {
  TDateScanner scan(s, fs);
  TDateTime t = 0;
  if (!scan.ScanTime(t) || !scan.AtEnd()) return false;
  value = t;
  return true;
}

bool TryStrToDateTime(const String& s, TDateTime& value, const TFormatSettings& fs) {
  TDateScanner dateScan(s, fs);
  TDateTime d = 0, t = 0;
  if (dateScan.ScanDate(d)) {
    if (dateScan.AtEnd()) {
      value = d;
      return true;
    }
    if (dateScan.ScanTime(t) && dateScan.AtEnd()) {
      // For negative dates the time is subtracted, matching ToTimeStamp's absolute time: d=-1 with
      // 06:00 gives -1.25.
      value = d + (d < 0 ? -t : t);
      return true;
    }
  }
  // If no date (or no date followed by a time) matches, the text is parsed again from its start as
  // a time only.
  return TryStrToTime(s, value, fs);
}

bool TryStrToDate(const String& s, TDateTime& value) { return TryStrToDate(s, value, FormatSettings); }
bool TryStrToTime(const String& s, TDateTime& value) { return TryStrToTime(s, value, FormatSettings); }
bool TryStrToDateTime(const String& s, TDateTime& value) { return TryStrToDateTime(s, value, FormatSettings); }

TDateTime StrToDate(const String& s, const TFormatSettings& fs) {
  TDateTime v = 0;
  // The exception message quotes the rejected text; the Try variant is used so that no partial
  // result is returned.
  if (!TryStrToDate(s, v, fs)) throw EConvertError(u"'" + s + u"' is not a valid date");
  return v;
}
TDateTime StrToTime(const String& s, const TFormatSettings& fs) {
  TDateTime v = 0;
  if (!TryStrToTime(s, v, fs)) throw EConvertError(u"'" + s + u"' is not a valid time");
  return v;
}
TDateTime StrToDateTime(const String& s, const TFormatSettings& fs) {
  TDateTime v = 0;
  if (!TryStrToDateTime(s, v, fs)) throw EConvertError(u"'" + s + u"' is not a valid date and time");
  return v;
}
TDateTime StrToDate(const String& s) { return StrToDate(s, FormatSettings); }
TDateTime StrToTime(const String& s) { return StrToTime(s, FormatSettings); }
TDateTime StrToDateTime(const String& s) { return StrToDateTime(s, FormatSettings); }

}  // namespace qx
