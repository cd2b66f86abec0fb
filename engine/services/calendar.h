#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace sv {

// A day of the calendar: year, month 1 to 12, day of the month.
struct CalendarDate {
  int year = 0;
  int month = 0;
  int day = 0;
  auto operator<=>(const CalendarDate&) const = default;
};

// Whether the date exists: years 1 to 9999, months 1 to 12, the days the month has.
bool IsRealDate(const CalendarDate& date);
// The date `days` days later (earlier when negative).
CalendarDate AddDays(const CalendarDate& date, int days);
// "2026-12-24": the same text whatever the device's language.
std::string IsoDateText(const CalendarDate& date);
// A real date written exactly as YYYY-MM-DD; nothing otherwise.
std::optional<CalendarDate> ParseIsoDate(std::string_view text);

// How a locale writes a date in short: the order of its parts, the mark between them and
// whether the day and month get a leading zero ("12/8/2023" or "08.12.2023").
struct ShortDatePattern {
  enum class Order { MonthDayYear, DayMonthYear, YearMonthDay };
  Order order = Order::YearMonthDay;
  char separator = '-';
  bool leadingZeros = true;

  std::string Format(const CalendarDate& date) const;
  // A real date in this pattern, with or without leading zeros; nothing for any other text.
  std::optional<CalendarDate> Parse(std::string_view text) const;
};

// The device's calendar: today's local date and how the device's language writes a date.
class Calendar {
 public:
  virtual ~Calendar() = default;
  // The local calendar date now.
  virtual CalendarDate Today() = 0;
  // The short date text of the device's locale.
  virtual std::string ShortDateText(const CalendarDate& date) = 0;
  // Reads a short date text of the device's locale back; nothing when it is not one.
  virtual std::optional<CalendarDate> ParseShortDate(std::string_view text) = 0;

  // The calendar of this device, installed by the program at start-up (not owned); nullptr
  // where there is none, and then nothing that goes by the date is offered.
  static void Install(Calendar* platform);
  static Calendar* Platform();
};

}  // namespace sv
