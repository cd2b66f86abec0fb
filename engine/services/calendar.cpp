/*
 * Converts calendar dates to and from day counts and text, and holds the installed platform
 * calendar. Day arithmetic goes through a linear day number, so month lengths and leap years need
 * no special cases in AddDays. Text goes through ShortDatePattern, with the ISO functions built on
 * its default pattern, and parsed dates must pass IsRealDate before they are returned.
 */
#include "engine/services/calendar.h"

#include <charconv>
#include <cstdio>

namespace sv {

namespace {
Calendar* gPlatform = nullptr;

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // `month` must be 1 to 12, as it indexes the table directly.
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's civil-day formulas).
long long DaysFromCivil(const CalendarDate& date) {
  // Years are counted from March, so January and February belong to the year before and the leap
  // day falls at the very end.
  long long y = date.year - (date.month <= 2 ? 1 : 0);
  // Division truncates towards zero, so negative years are shifted first to round down to the
  // right 400-year era.
  long long era = (y >= 0 ? y : y - 399) / 400;
  long long yearOfEra = y - era * 400;
  // The 153/5 step yields the days before each month counted from March: 0 for March, 155 / 5 = 31
  // for April.
  long long dayOfYear = (153 * (date.month + (date.month > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
  long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

// The inverse of DaysFromCivil. Day 0 becomes 719468: era 4, day 135080 of the era, year 369, day
// 306 of the March-based year, so month index 10 and day 1, which is 1970-01-01.
CalendarDate CivilFromDays(long long days) {
  days += 719468;
  long long era = (days >= 0 ? days : days - 146096) / 146097;
  long long dayOfEra = days - era * 146097;
  // Taking out the leap days passed so far makes each year 365 days long, so a plain division
  // finds the year.
  long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  long long mp = (5 * dayOfYear + 2) / 153;
  int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
  int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
  return {year, month, day};
}

// `minDigits` to `maxDigits` ASCII digits and nothing else.
std::optional<int> Digits(std::string_view text, size_t minDigits, size_t maxDigits) {
  // With the callers' limit of four digits the value cannot overflow an int. Signs and spaces are
  // refused, which from_chars alone would not do for '-'.
  if (text.size() < minDigits || text.size() > maxDigits) return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

std::string Number(int value, int width) {
  char buffer[16];
  // The width pads but never cuts: 7 at width 2 gives "07", and 12 at width 1 stays "12".
  std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
  return buffer;
}
}  // namespace

bool IsRealDate(const CalendarDate& date) {
  // The month is checked before DaysInMonth uses it, so this order matters.
  return date.year >= 1 && date.year <= 9999 && date.month >= 1 && date.month <= 12 &&
         date.day >= 1 && date.day <= DaysInMonth(date.year, date.month);
}

CalendarDate AddDays(const CalendarDate& date, int days) {
  // `days` may be negative. 2024-02-28 plus 2 gives 2024-03-01; the result is not held to the
  // years IsRealDate accepts.
  return CivilFromDays(DaysFromCivil(date) + days);
}

std::string IsoDateText(const CalendarDate& date) {
  return ShortDatePattern{}.Format(date);
}

std::optional<CalendarDate> ParseIsoDate(std::string_view text) {
  // The fixed length and dash positions force two-digit months and days; Parse alone would also
  // take one digit.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  return ShortDatePattern{}.Parse(text);
}

std::string ShortDatePattern::Format(const CalendarDate& date) const {
  const int width = leadingZeros ? 2 : 1;
  std::string year = Number(date.year, 4);
  std::string month = Number(date.month, width);
  std::string day = Number(date.day, width);
  const std::string mark(1, separator);
  switch (order) {
    case Order::MonthDayYear:
      return month + mark + day + mark + year;
    case Order::DayMonthYear:
      return day + mark + month + mark + year;
    case Order::YearMonthDay:
      break;
  }
  return year + mark + month + mark + day;
}

std::optional<CalendarDate> ShortDatePattern::Parse(std::string_view text) const {
  size_t first = text.find(separator);
  if (first == std::string_view::npos) return std::nullopt;
  size_t second = text.find(separator, first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  // The last part keeps any further separators, so "1/2/2024/5" with '/' fails in Digits.
  std::string_view parts[3] = {text.substr(0, first), text.substr(first + 1, second - first - 1),
                               text.substr(second + 1)};
  // Which part is which, in this pattern's order.
  int yearAt = 2, monthAt = 0, dayAt = 1;
  if (order == Order::DayMonthYear) {
    dayAt = 0;
    monthAt = 1;
  } else if (order == Order::YearMonthDay) {
    yearAt = 0;
    monthAt = 1;
    dayAt = 2;
  }
  std::optional<int> year = Digits(parts[yearAt], 4, 4);
  std::optional<int> month = Digits(parts[monthAt], 1, 2);
  std::optional<int> day = Digits(parts[dayAt], 1, 2);
  if (!year || !month || !day) return std::nullopt;
  CalendarDate date{*year, *month, *day};
  if (!IsRealDate(date)) return std::nullopt;
  return date;
}

void Calendar::Install(Calendar* platform) {
  // Only the pointer is kept, with no ownership taken: the calendar must outlive its use here.
  // Platform returns null until one is installed.
  gPlatform = platform;
}

Calendar* Calendar::Platform() {
  return gPlatform;
}

}  // namespace sv
