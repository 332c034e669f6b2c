/*
 * Date and time helpers built on the SysUtils encode and decode routines, where a TDateTime holds
 * whole days in its integer part and the time of day in its fraction. Calendar work (parts, month
 * steps, start and end of day or month) decodes a value, adjusts the fields and encodes again.
 * Clock steps, comparisons and spans go through whole milliseconds, rounded, so floating-point
 * error in the fraction does not drift. For negative dates the time fraction is counted away from
 * zero, matching how the time is combined with the date.
 */
#include "platform/vcl/DateUtils.h"

#include <cmath>

namespace qx {

namespace {
// Rounds to the nearest millisecond rather than truncating, so a fraction stored a hair below its
// true value still yields the intended count; 1.5 days gives 129600000.
int64_t ToMs(TDateTime v) { return int64_t(std::llround(v * MSecsPerDay)); }
TDateTime FromMs(int64_t ms) { return double(ms) / MSecsPerDay; }
}  // namespace

bool TryEncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec, TDateTime& result) {
  TDateTime d = 0, t = 0;
  if (!TryEncodeDate(year, month, day, d) || !TryEncodeTime(hour, min, sec, msec, t)) return false;
  // Below zero the time is subtracted, so the magnitude still grows with the time: date -1 with
  // 06:00 (0.25) becomes -1.25.
  result = d < 0 ? d - t : d + t;
  return true;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec) {
  TDateTime r = 0;
  if (!TryEncodeDateTime(year, month, day, hour, min, sec, msec, r))
    throw EConvertError(u"Invalid argument to date encode");
  return r;
}

void DecodeDateTime(TDateTime value, int& year, int& month, int& day, int& hour, int& min, int& sec, int& msec) {
  DecodeDate(value, year, month, day);
  DecodeTime(value, hour, min, sec, msec);
}

int YearOf(TDateTime v) { int y, m, d; DecodeDate(v, y, m, d); return y; }
int MonthOf(TDateTime v) { int y, m, d; DecodeDate(v, y, m, d); return m; }
int DayOf(TDateTime v) { int y, m, d; DecodeDate(v, y, m, d); return d; }
int HourOf(TDateTime v) { int h, n, s, z; DecodeTime(v, h, n, s, z); return h; }
int MinuteOf(TDateTime v) { int h, n, s, z; DecodeTime(v, h, n, s, z); return n; }
int SecondOf(TDateTime v) { int h, n, s, z; DecodeTime(v, h, n, s, z); return s; }
int MilliSecondOf(TDateTime v) { int h, n, s, z; DecodeTime(v, h, n, s, z); return z; }

int DayOfTheWeek(TDateTime v) {
  // DayOfWeek counts 1 = Sunday to 7 = Saturday, so after subtracting one Monday is 1 and only
  // Sunday, at 0, needs moving to 7.
  int d = DayOfWeek(v) - 1;  // 0 = Sunday
  return d == 0 ? 7 : d;
}

int DaysInMonth(TDateTime v) {
  int y, m, d;
  DecodeDate(v, y, m, d);
  return DaysInAMonth(y, m);
}

int DaysInYear(TDateTime v) { return IsLeapYear(YearOf(v)) ? 366 : 365; }

TDateTime DateOf(TDateTime v) {
  int y, m, d;
  DecodeDate(v, y, m, d);
  return EncodeDate(y, m, d);
}

TDateTime TimeOf(TDateTime v) {
  int h, n, s, z;
  DecodeTime(v, h, n, s, z);
  return EncodeTime(h, n, s, z);
}

TDateTime StartOfTheDay(TDateTime v) { return DateOf(v); }
TDateTime EndOfTheDay(TDateTime v) { return DateOf(v) + EncodeTime(23, 59, 59, 999); }

TDateTime StartOfTheMonth(TDateTime v) {
  int y, m, d;
  DecodeDate(v, y, m, d);
  return EncodeDate(y, m, 1);
}

TDateTime EndOfTheMonth(TDateTime v) {
  int y, m, d;
  DecodeDate(v, y, m, d);
  return EncodeDate(y, m, DaysInAMonth(y, m)) + EncodeTime(23, 59, 59, 999);
}

TDateTime IncDay(TDateTime v, int days) { return v + days; }

TDateTime IncMonth(TDateTime v, int months) {
  int y, m, d;
  DecodeDate(v, y, m, d);
  // Folds year and month into one month count so carrying across years is plain division;
  // 2024-01-31 plus one month gives total 24289, year 2024, month 2.
  int total = y * 12 + (m - 1) + months;
  y = total / 12;
  m = total % 12 + 1;
  // Clips to the target month's length: in that example the day 31 becomes 29.
  d = std::min(d, DaysInAMonth(y, m));
  TDateTime date = EncodeDate(y, m, d);
  // The time of day is read as a positive fraction and reattached by the same sign rule as
  // TryEncodeDateTime.
  TDateTime time = std::fabs(v - std::trunc(v));
  return date < 0 ? date - time : date + time;
}

TDateTime IncYear(TDateTime v, int years) { return IncMonth(v, years * 12); }
// Stepping through whole milliseconds keeps repeated steps from accumulating floating-point error.
TDateTime IncHour(TDateTime v, int64_t hours) { return FromMs(ToMs(v) + hours * 3600000); }
TDateTime IncMinute(TDateTime v, int64_t minutes) { return FromMs(ToMs(v) + minutes * 60000); }
TDateTime IncSecond(TDateTime v, int64_t seconds) { return FromMs(ToMs(v) + seconds * 1000); }
TDateTime IncMilliSecond(TDateTime v, int64_t msecs) { return FromMs(ToMs(v) + msecs); }

int64_t MilliSecondsBetween(TDateTime a, TDateTime b) {
  int64_t d = ToMs(a) - ToMs(b);
  return d < 0 ? -d : d;
}

// Integer division truncates, so 1 day and 23 hours counts as 1.
int DaysBetween(TDateTime a, TDateTime b) { return int(MilliSecondsBetween(a, b) / int64_t(MSecsPerDay)); }

int MonthsBetween(TDateTime a, TDateTime b) {
  if (a > b) std::swap(a, b);
  int months = 0;
  while (IncMonth(a, months + 1) <= b) ++months;
  return months;
}

bool SameDate(TDateTime a, TDateTime b) { return DateOf(a) == DateOf(b); }
bool IsToday(TDateTime v) { return SameDate(v, Date()); }

int CompareDateTime(TDateTime a, TDateTime b) {
  int64_t x = ToMs(a), y = ToMs(b);
  // Values less than half a millisecond apart compare equal.
  return x < y ? -1 : x > y ? 1 : 0;
}

// 25569 is the TDateTime day number of 1970-01-01; the result is rounded to the nearest second.
int64_t DateTimeToUnix(TDateTime v) { return int64_t(std::llround((v - 25569.0) * SecsPerDay)); }
TDateTime UnixToDateTime(int64_t seconds) { return 25569.0 + double(seconds) / SecsPerDay; }

}  // namespace qx
