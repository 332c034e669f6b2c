// TDateTime: encoding, the clock, FormatDateTime patterns and parsing.
#include <gtest/gtest.h>

#include "platform/vcl/DateUtils.h"

namespace qx {
namespace {

// The fixture pins the clock and the global FormatSettings. Now, Date, Time, two-digit years and
// year-less dates then give fixed results. TearDown puts both back because tests change them.
class DateTime : public ::testing::Test {
 protected:
  void SetUp() override {
    FormatSettings = DefaultFormatSettings();
    // The fraction is the part of the day elapsed, so 0.5 is noon on 2 January 2020.
    SetDateTimeClock([] { return EncodeDate(2020, 1, 2) + 0.5; });
  }
  void TearDown() override {
    SetDateTimeClock(nullptr);
    FormatSettings = DefaultFormatSettings();
  }
};

TEST_F(DateTime, EncodeAndDecodeDates) {
  struct TCase {
    int Y, M, D;
    double Value;
  };
  // Day 0 is 1899-12-30, so 1900-01-01 is day 2 and 1899-12-29 is day -1. The cases also cover
  // both ends of the range, years 1 and 9999.
  const TCase cases[] = {
      {1899, 12, 30, 0},      {1900, 1, 1, 2},         {2000, 1, 1, 36526},
      {2024, 2, 29, 45351},   {1, 1, 1, -693593},      {9999, 12, 31, 2958465},
      {1899, 12, 29, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeDate(c.Y, c.M, c.D), c.Value);
    int y, m, d;
    DecodeDate(c.Value, y, m, d);
    // Packs the three parts into one number so a single check compares them all. For example,
    // 2024-02-29 becomes 20240229.
    EXPECT_EQ(y * 10000 + m * 100 + d, c.Y * 10000 + c.M * 100 + c.D);
  }
  // The invalid cases are 29 February in a non-leap year, year 0, month 13, 31 April and year
  // 10000. Each must throw with the fixed message, and TryEncodeDate must return false.
  for (auto bad : {std::array{2023, 2, 29}, std::array{0, 1, 1}, std::array{2024, 13, 1}, std::array{2024, 4, 31},
                   std::array{10000, 1, 1}}) {
    try {
      EncodeDate(bad[0], bad[1], bad[2]);
      // Reached only when EncodeDate did not throw.
      ADD_FAILURE();
    } catch (const EConvertError& e) {
      EXPECT_STREQ(e.what(), "Invalid argument to date encode");
    }
    TDateTime unused = 0;
    EXPECT_FALSE(TryEncodeDate(bad[0], bad[1], bad[2], unused));
  }
  EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
  int h, n, s, z;
  // Three quarters of a day is 18 hours: 18 * 10000 = 180000.
  DecodeTime(0.75, h, n, s, z);
  EXPECT_EQ(h * 10000 + n * 100 + s, 180000);
  DecodeTime(EncodeTime(12, 30, 15, 500), h, n, s, z);
  // 12:30:15.500 packs to 12*10^7 + 30*10^5 + 15*1000 + 500 = 123015500.
  EXPECT_EQ(h * 10000000 + n * 100000 + s * 1000 + z, 123015500);
  // Before 1899-12-30 the fraction still counts forward from midnight.
  int y, m, d;
  DecodeDate(-1.25, y, m, d);
  DecodeTime(-1.25, h, n, s, z);
  EXPECT_EQ(y * 10000 + m * 100 + d, 18991229);
  // The hour comes from the fraction 0.25, which is 6 hours, not from 1 - 0.25, which would give
  // 18.
  EXPECT_EQ(h, 6);
}

TEST_F(DateTime, CalendarHelpers) {
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_TRUE(IsLeapYear(2024));
  EXPECT_FALSE(IsLeapYear(2023));
  EXPECT_EQ(DaysInAMonth(2024, 2), 29);
  EXPECT_EQ(DaysInAMonth(2023, 2), 28);
  // An out-of-range month gives 0 instead of throwing.
  EXPECT_EQ(DaysInAMonth(2023, 13), 0);
  // DayOfWeek counts from Sunday as 1. DayOfTheWeek counts from Monday as 1, so Sunday 2024-03-10
  // gives 7.
  EXPECT_EQ(DayOfWeek(EncodeDate(2024, 3, 5)), 3);  // Tuesday
  EXPECT_EQ(DayOfWeek(0), 7);                       // 1899-12-30 was a Saturday
  EXPECT_EQ(DayOfTheWeek(EncodeDate(2024, 3, 10)), 7);
  // 31 January plus one month is held to the last day of February, which is the 29th in 2024.
  EXPECT_EQ(IncMonth(EncodeDate(2024, 1, 31), 1), EncodeDate(2024, 2, 29));
  EXPECT_EQ(IncMonth(EncodeDate(2024, 3, 15), -3), EncodeDate(2023, 12, 15));
  // 31 + 29 = 60 whole days. The extra 0.9 does not make another whole day.
  EXPECT_EQ(DaysBetween(EncodeDate(2024, 1, 1), EncodeDate(2024, 3, 1) + 0.9), 60);
  EXPECT_EQ(MonthsBetween(EncodeDate(2024, 1, 31), EncodeDate(2024, 3, 30)), 1);
  // One day after the Unix epoch is 86400 seconds.
  EXPECT_EQ(DateTimeToUnix(EncodeDate(1970, 1, 2)), 86400);
  EXPECT_EQ(StartOfTheMonth(EncodeDate(2024, 3, 5) + 0.3), EncodeDate(2024, 3, 1));
}

TEST_F(DateTime, ClockDrivesNowDateAndTime) {
  // Every value follows from the clock set in SetUp.
  EXPECT_EQ(Now(), EncodeDate(2020, 1, 2) + 0.5);
  EXPECT_EQ(Date(), EncodeDate(2020, 1, 2));
  EXPECT_EQ(Time(), 0.5);
  // Only the date part is compared, so 0.9 of the day still counts as today.
  EXPECT_TRUE(IsToday(EncodeDate(2020, 1, 2) + 0.9));
}

TEST_F(DateTime, FormatPatterns) {
  // v is 2024-03-05 14:07:09.045.
  TDateTime v = EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 45);
  struct TCase {
    const char16_t* Format;
    const char16_t* Result;
  };
  // "mm" right after an hour means minutes. am/pm and AM/PM keep the pattern's case, "ampm" gives
  // "PM", and quoted text is copied literally. "c" and "ddddd" follow the default short date
  // format.
  const TCase cases[] = {
      {u"yyyy-mm-dd hh:nn:ss.zzz", u"2024-03-05 14:07:09.045"},
      {u"d/m/yy", u"5/3/24"},
      {u"mmm mmmm ddd dddd", u"Mar March Tue Tuesday"},
      {u"h:nn am/pm", u"2:07 pm"},
      {u"hh AM/PM", u"02 PM"},
      {u"h a/p", u"2 p"},
      {u"h ampm", u"2 PM"},
      {u"h:mm", u"14:07"},
      {u"c", u"2024/3/5 14:07:09"},
      {u"ddddd", u"2024/3/5"},
      {u"dddddd", u"Tuesday, March 5, 2024"},
      {u"t", u"14:07"},
      {u"tt", u"14:07:09"},
      {u"'yyyy' yyyy", u"yyyy 2024"},
      {u"\"at\" h", u"at 14"},
      {u"s z", u"9 45"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatDateTime(c.Format, v), c.Result) << ToUtf8(c.Format);
  // Half past midnight shows as 12 in 12-hour form, not 0.
  EXPECT_EQ(FormatDateTime(u"h am/pm", EncodeTime(0, 30, 0, 0)), u"12 am");
  EXPECT_EQ(DateTimeToStr(EncodeDate(2024, 3, 5)), u"2024/3/5");  // midnight: no time
  EXPECT_EQ(DateToStr(v), u"2024/3/5");
  EXPECT_EQ(TimeToStr(v), u"14:07:09");
  TFormatSettings fs = DefaultFormatSettings();
  fs.DateSeparator = u'-';
  fs.TimeSeparator = u'.';
  fs.ShortDateFormat = u"dd/mm/yyyy";
  // The separators replace '/' and ':' when the text is written, so dd/mm/yyyy with '-' gives
  // 05-03-2024.
  EXPECT_EQ(DateTimeToStr(v, fs), u"05-03-2024 14.07.09");
}

TEST_F(DateTime, ParsingFollowsTheSettings) {
  struct TCase {
    const char16_t* Text;
    bool Ok;
    TDateTime Value;
  };
  // With the clock in 2020, "24" becomes 2024 and "75" becomes 1975. A missing year takes 2020.
  // Month names are accepted, and '-' is refused because the separator is '/'.
  const TCase dates[] = {
      {u"2024/3/5", true, EncodeDate(2024, 3, 5)},
      {u" 2024 / 03 / 05 ", true, EncodeDate(2024, 3, 5)},
      {u"24/3/5", true, EncodeDate(2024, 3, 5)},
      {u"75/3/5", true, EncodeDate(1975, 3, 5)},
      {u"3/5", true, EncodeDate(2020, 3, 5)},
      {u"2024/Mar/5", true, EncodeDate(2024, 3, 5)},
      {u"2024/2/30", false, 0},
      {u"2024-3-5", false, 0},
      {u"abc", false, 0},
      {u"", false, 0},
  };
  for (const auto& c : dates) {
    // v starts at -1 and is checked only when the call reports success.
    TDateTime v = -1;
    EXPECT_EQ(TryStrToDate(c.Text, v), c.Ok) << ToUtf8(c.Text);
    if (c.Ok) {
      EXPECT_EQ(v, c.Value) << ToUtf8(c.Text);
    }
  }
  // "12:00 am" is midnight, so the value is 0. An hour with no minutes and hour 25 both fail.
  const TCase times[] = {
      {u"14:07", true, EncodeTime(14, 7, 0, 0)},
      {u"14:07:09", true, EncodeTime(14, 7, 9, 0)},
      {u"14:07:09.5", true, EncodeTime(14, 7, 9, 500)},
      {u"2:07 PM", true, EncodeTime(14, 7, 0, 0)},
      {u"12:00 am", true, 0},
      {u"25:00", false, 0},
      {u"14", false, 0},
  };
  for (const auto& c : times) {
    TDateTime v = -1;
    EXPECT_EQ(TryStrToTime(c.Text, v), c.Ok) << ToUtf8(c.Text);
    if (c.Ok) {
      EXPECT_EQ(v, c.Value) << ToUtf8(c.Text);
    }
  }
  EXPECT_EQ(StrToDateTime(u"2024/3/5 14:07:09"), EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 0));
  struct TError {
    std::function<void()> Call;
    const char* Message;
  };
  // Each message quotes the input text that failed.
  for (const auto& e : {TError{[] { StrToDate(u"abc"); }, "'abc' is not a valid date"},
                        TError{[] { StrToTime(u"99:99"); }, "'99:99' is not a valid time"},
                        TError{[] { StrToDateTime(u"x y"); }, "'x y' is not a valid date and time"}}) {
    try {
      e.Call();
      ADD_FAILURE() << e.Message;
    } catch (const EConvertError& ex) {
      EXPECT_STREQ(ex.what(), e.Message);
    }
  }
  TFormatSettings dmy = DefaultFormatSettings();
  dmy.ShortDateFormat = u"dd/mm/yyyy";
  // The field order comes from the explicit settings' dd/mm/yyyy format, not from the global
  // settings.
  EXPECT_EQ(StrToDate(u"05/03/2024", dmy), EncodeDate(2024, 3, 5));
  // The global settings are what the plain forms use.
  FormatSettings.DateSeparator = u'.';
  FormatSettings.ShortDateFormat = u"d/m/yyyy";
  EXPECT_EQ(StrToDate(u"5.3.2024"), EncodeDate(2024, 3, 5));
  EXPECT_EQ(DateToStr(EncodeDate(2024, 3, 5)), u"5.3.2024");
}

}  // namespace
}  // namespace qx
