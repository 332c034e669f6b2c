// Date-time helpers beyond SysUtils: parts of a TDateTime, stepping by days
// and months, spans between two values, start and end of a day.
#pragma once

#include "platform/vcl/SysUtils.h"

namespace qx {

TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec);
void DecodeDateTime(TDateTime value, int& year, int& month, int& day, int& hour, int& min, int& sec, int& msec);
[[nodiscard]] bool TryEncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec, TDateTime& result);
int YearOf(TDateTime value);
int MonthOf(TDateTime value);
int DayOf(TDateTime value);
int HourOf(TDateTime value);
int MinuteOf(TDateTime value);
int SecondOf(TDateTime value);
int MilliSecondOf(TDateTime value);
// ISO day of the week: 1 = Monday .. 7 = Sunday.
int DayOfTheWeek(TDateTime value);
int DaysInMonth(TDateTime value);
int DaysInYear(TDateTime value);
TDateTime DateOf(TDateTime value);
TDateTime TimeOf(TDateTime value);
TDateTime StartOfTheDay(TDateTime value);
TDateTime EndOfTheDay(TDateTime value);
TDateTime StartOfTheMonth(TDateTime value);
TDateTime EndOfTheMonth(TDateTime value);
TDateTime IncDay(TDateTime value, int days = 1);
// Month steps keep the day, clipped to the target month's last day.
TDateTime IncMonth(TDateTime value, int months = 1);
TDateTime IncYear(TDateTime value, int years = 1);
TDateTime IncHour(TDateTime value, int64_t hours = 1);
TDateTime IncMinute(TDateTime value, int64_t minutes = 1);
TDateTime IncSecond(TDateTime value, int64_t seconds = 1);
TDateTime IncMilliSecond(TDateTime value, int64_t msecs = 1);
// Whole days / months between two values (never negative).
int DaysBetween(TDateTime a, TDateTime b);
int MonthsBetween(TDateTime a, TDateTime b);
int64_t MilliSecondsBetween(TDateTime a, TDateTime b);
bool SameDate(TDateTime a, TDateTime b);
bool IsToday(TDateTime value);
// Comparison: -1, 0, 1 (to the millisecond).
int CompareDateTime(TDateTime a, TDateTime b);
// Seconds since 1970-01-01 (no time zone is applied).
int64_t DateTimeToUnix(TDateTime value);
TDateTime UnixToDateTime(int64_t seconds);

}  // namespace qx
