#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/services/calendar.h"

namespace sv {

// The desktop's calendar: the local date from the system clock (or a date fixed by the
// command line, for tests and scripted runs), written the way the player's language writes a
// short date. The pattern comes from a table of our own, so no system locale needs installing.
class DesktopCalendar final : public Calendar {
 public:
  // The locale whose dates the player reads: the first of LC_ALL, LC_TIME and LANG that is set
  // and not empty; empty when none is.
  static std::string LocaleFromEnvironment();
  // The short date pattern of a locale name such as "de_DE.UTF-8" or "en_GB@euro": by language
  // and territory, else by language, else ISO (YYYY-MM-DD), also for "C" and "POSIX".
  static ShortDatePattern PatternForLocale(std::string_view locale);

  // `fixedToday`: the date Today() always gives; nothing for the system's local date.
  explicit DesktopCalendar(std::optional<CalendarDate> fixedToday = std::nullopt,
                           ShortDatePattern pattern = PatternForLocale(LocaleFromEnvironment()));

  CalendarDate Today() override;
  std::string ShortDateText(const CalendarDate& date) override;
  std::optional<CalendarDate> ParseShortDate(std::string_view text) override;

 private:
  std::optional<CalendarDate> fixedToday_;
  ShortDatePattern pattern_;
};

}  // namespace sv
