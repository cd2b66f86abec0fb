/*
 * Checks calendar arithmetic and the two text forms of a date: the fixed ISO form and a short
 * pattern with configurable order, separator and leading zeros. Parsing yields an empty optional
 * for anything that is not a real date in the exact form, and dates that do parse are written out
 * again to check the opposite direction.
 */
#include "engine/services/calendar.h"

#include <gtest/gtest.h>

namespace sv {
namespace {

TEST(CalendarDate, ReadsOnlyRealDatesAsYearMonthDay) {
  struct Case {
    const char* text;
    std::optional<CalendarDate> date;
  };
  // The refused texts each break one rule. "+026-12-24" has the right length but a sign where a
  // digit belongs, and "2026-12-24 " has a valid date followed by one character too many.
  const Case cases[] = {
      {"2026-12-24", CalendarDate{2026, 12, 24}},
      {"2024-02-29", CalendarDate{2024, 2, 29}},  // a leap year
      {"2000-02-29", CalendarDate{2000, 2, 29}},  // a leap century
      {"0001-01-01", CalendarDate{1, 1, 1}},
      {"2023-02-29", std::nullopt},
      {"1900-02-29", std::nullopt},  // not a leap century
      {"2026-04-31", std::nullopt},
      {"2026-13-01", std::nullopt},
      {"2026-00-10", std::nullopt},
      {"0000-01-01", std::nullopt},
      {"2026-1-05", std::nullopt},  // exactly two digits for month and day
      {"2026-12-24 ", std::nullopt},
      {"+026-12-24", std::nullopt},
      {"2026/12/24", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseIsoDate(c.text), c.date) << c.text;
    // Only accepted texts are written back; they must come out character for character, which also
    // checks the zero padding of year 1 as "0001".
    if (c.date) {
      EXPECT_EQ(IsoDateText(*c.date), c.text);
    }
  }
}

TEST(CalendarDate, CountsDaysAcrossMonthsYearsAndLeapDays) {
  EXPECT_EQ(AddDays({2026, 12, 24}, -1), (CalendarDate{2026, 12, 23}));
  EXPECT_EQ(AddDays({2026, 1, 1}, -1), (CalendarDate{2025, 12, 31}));
  EXPECT_EQ(AddDays({2024, 2, 28}, 1), (CalendarDate{2024, 2, 29}));
  EXPECT_EQ(AddDays({2023, 2, 28}, 1), (CalendarDate{2023, 3, 1}));
  // No 29 February lies between these two dates, so 365 days land on the same day a year later.
  EXPECT_EQ(AddDays({2026, 12, 24}, 365), (CalendarDate{2027, 12, 24}));
  // Crosses 1 January 1970, where a day count based on that date turns negative.
  EXPECT_EQ(AddDays({1970, 1, 1}, -1), (CalendarDate{1969, 12, 31}));
}

TEST(ShortDatePattern, WritesAndReadsBackInItsOrderWithOrWithoutLeadingZeros) {
  using Order = ShortDatePattern::Order;
  // The last value asks for leading zeros, and it affects writing only: both patterns read a day
  // or month with one digit or two.
  const ShortDatePattern us{Order::MonthDayYear, '/', false};
  const ShortDatePattern german{Order::DayMonthYear, '.', true};
  EXPECT_EQ(us.Format({2023, 12, 8}), "12/8/2023");
  EXPECT_EQ(german.Format({2023, 12, 8}), "08.12.2023");
  EXPECT_EQ(us.Parse("12/8/2023"), (CalendarDate{2023, 12, 8}));
  EXPECT_EQ(us.Parse("12/08/2023"), (CalendarDate{2023, 12, 8}));
  EXPECT_EQ(german.Parse("8.12.2023"), (CalendarDate{2023, 12, 8}));
  // The order is strict, so 18 is taken as a month and refused instead of being swapped with the
  // day. "2/30/2024" fits the pattern but is no real date.
  for (const char* text : {"18/12/2023", "12.8.2023", "12/8/23", "12/8/2023/1", "a/b/2023",
                           "2/30/2024", "12//2023", " 12/8/2023"}) {
    EXPECT_EQ(us.Parse(text), std::nullopt) << text;
  }
}

}  // namespace
}  // namespace sv
