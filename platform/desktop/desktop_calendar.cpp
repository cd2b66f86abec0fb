/*
 * Maps a locale name to a short date pattern through a fixed table, and answers the calendar's
 * calls with that pattern. Today's date is either the fixed one given at construction or the
 * system's local date. The pattern is stored once, and both writing and parsing a date go through
 * it, so the two follow the same order and separator.
 */
#include "platform/desktop/desktop_calendar.h"

#include <cstdlib>
#include <ctime>

#include "platform/desktop/locale_environment.h"

namespace sv {

namespace {

using Order = ShortDatePattern::Order;

struct LocaleDate {
  std::string_view name;  // "en_US" (language and territory) or "de" (any territory)
  ShortDatePattern pattern;
};

// How the languages players are most likely to run the game in write a short date.
constexpr LocaleDate kLocaleDates[] = {
    {"en_US", {Order::MonthDayYear, '/', false}},  // 12/8/2023
    {"en_PH", {Order::MonthDayYear, '/', false}},
    {"en_CA", {Order::YearMonthDay, '-', true}},  // 2023-12-08
    {"en", {Order::DayMonthYear, '/', true}},     // 08/12/2023 (en_GB, en_AU, en_IE...)
    {"fr_CA", {Order::YearMonthDay, '-', true}},
    {"fr", {Order::DayMonthYear, '/', true}},
    {"es", {Order::DayMonthYear, '/', true}},
    {"it", {Order::DayMonthYear, '/', true}},
    {"pt", {Order::DayMonthYear, '/', true}},
    {"de", {Order::DayMonthYear, '.', true}},  // 08.12.2023
    {"ru", {Order::DayMonthYear, '.', true}},
    {"pl", {Order::DayMonthYear, '.', true}},
    {"tr", {Order::DayMonthYear, '.', true}},
    {"nl", {Order::DayMonthYear, '-', true}},  // 08-12-2023
    {"ja", {Order::YearMonthDay, '/', true}},  // 2023/12/08
    {"zh", {Order::YearMonthDay, '/', true}},
    {"sv", {Order::YearMonthDay, '-', true}},
};

}  // namespace

std::string DesktopCalendar::LocaleFromEnvironment() {
  return sv::LocaleFromEnvironment("LC_TIME");
}

// Reduces the name in two steps: "de_DE.UTF-8@euro" becomes "de_DE", then "de". No row is named
// "de_DE", so the second pass picks the "de" row and dates read 08.12.2023.
ShortDatePattern DesktopCalendar::PatternForLocale(std::string_view locale) {
  // "de_DE.UTF-8@euro": the encoding and modifier say nothing about how dates are written.
  locale = locale.substr(0, locale.find_first_of(".@"));
  std::string_view language = locale.substr(0, locale.find('_'));
  // The full name is tried against the whole table before the language alone, so "fr_CA" gets its
  // own row wherever it stands relative to "fr".
  for (const LocaleDate& entry : kLocaleDates) {
    if (entry.name == locale) return entry.pattern;
  }
  for (const LocaleDate& entry : kLocaleDates) {
    if (entry.name == language) return entry.pattern;
  }
  // Reached by "C", "POSIX", an empty name and languages without a row.
  return ShortDatePattern{};
}

DesktopCalendar::DesktopCalendar(std::optional<CalendarDate> fixedToday, ShortDatePattern pattern)
    : fixedToday_(fixedToday), pattern_(pattern) {}

CalendarDate DesktopCalendar::Today() {
  if (fixedToday_) return *fixedToday_;
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0, so 8 December 2023 arrives as 123, 11, 8 and
  // leaves as 2023, 12, 8.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::string DesktopCalendar::ShortDateText(const CalendarDate& date) {
  return pattern_.Format(date);
}

std::optional<CalendarDate> DesktopCalendar::ParseShortDate(std::string_view text) {
  return pattern_.Parse(text);
}

}  // namespace sv
