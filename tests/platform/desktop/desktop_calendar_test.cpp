#include "platform/desktop/desktop_calendar.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <ctime>

namespace sv {
namespace {

TEST(DesktopCalendar, WritesEachLanguagesShortDate) {
  struct Case {
    const char* locale;
    const char* text;   // 2023-12-18
    const char* early;  // 2023-02-05
  };
  const Case cases[] = {
      {"en_US.UTF-8", "12/18/2023", "2/5/2023"},
      {"en_GB.UTF-8", "18/12/2023", "05/02/2023"},
      {"en_AU", "18/12/2023", "05/02/2023"},
      {"en_CA.UTF-8", "2023-12-18", "2023-02-05"},
      {"fr_FR.UTF-8", "18/12/2023", "05/02/2023"},
      {"fr_CA", "2023-12-18", "2023-02-05"},
      {"es_ES.UTF-8", "18/12/2023", "05/02/2023"},
      {"es_MX", "18/12/2023", "05/02/2023"},
      {"de_DE.UTF-8", "18.12.2023", "05.02.2023"},
      {"de_AT@euro", "18.12.2023", "05.02.2023"},
      {"ru_RU.UTF-8", "18.12.2023", "05.02.2023"},
      {"nl_NL", "18-12-2023", "05-02-2023"},
      {"ja_JP.UTF-8", "2023/12/18", "2023/02/05"},
      {"zh_CN.UTF-8", "2023/12/18", "2023/02/05"},
      {"C", "2023-12-18", "2023-02-05"},
      {"POSIX", "2023-12-18", "2023-02-05"},
      {"", "2023-12-18", "2023-02-05"},
      {"xx_YY", "2023-12-18", "2023-02-05"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    DesktopCalendar calendar(std::nullopt, DesktopCalendar::PatternForLocale(c.locale));
    EXPECT_EQ(calendar.ShortDateText({2023, 12, 18}), c.text);
    EXPECT_EQ(calendar.ShortDateText({2023, 2, 5}), c.early);
    EXPECT_EQ(calendar.ParseShortDate(c.text), (CalendarDate{2023, 12, 18}));
    EXPECT_EQ(calendar.ParseShortDate(c.early), (CalendarDate{2023, 2, 5}));
  }
}

// Restores the locale variables a test changes.
class LocaleEnvironment : public ::testing::Test {
 protected:
  void SetUp() override {
    for (size_t i = 0; i < 3; ++i) {
      const char* value = getenv(kNames[i]);
      saved_[i] = value ? std::optional<std::string>(value) : std::nullopt;
    }
  }
  void TearDown() override {
    for (size_t i = 0; i < 3; ++i) Set(kNames[i], saved_[i] ? saved_[i]->c_str() : nullptr);
  }
  static void Set(const char* name, const char* value) {
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  static constexpr const char* kNames[3] = {"LC_ALL", "LC_TIME", "LANG"};
  std::optional<std::string> saved_[3];
};

TEST_F(LocaleEnvironment, TheFirstOfLcAllLcTimeAndLangThatIsSetChoosesTheLocale) {
  struct Case {
    const char* all;
    const char* time;
    const char* lang;
    const char* chosen;
  };
  const Case cases[] = {
      {"de_DE.UTF-8", "en_US.UTF-8", "ja_JP.UTF-8", "de_DE.UTF-8"},
      {"", "en_US.UTF-8", "ja_JP.UTF-8", "en_US.UTF-8"},
      {nullptr, nullptr, "ja_JP.UTF-8", "ja_JP.UTF-8"},
      {nullptr, "", "", ""},
  };
  for (const Case& c : cases) {
    Set("LC_ALL", c.all);
    Set("LC_TIME", c.time);
    Set("LANG", c.lang);
    EXPECT_EQ(DesktopCalendar::LocaleFromEnvironment(), c.chosen);
  }
  Set("LC_ALL", nullptr);
  Set("LC_TIME", "de_CH.UTF-8");
  EXPECT_EQ(DesktopCalendar().ShortDateText({2023, 12, 18}), "18.12.2023");
}

TEST(DesktopCalendar, TodayIsTheFixedDateOrTheLocalOne) {
  EXPECT_EQ(DesktopCalendar(CalendarDate{2026, 12, 24}).Today(), (CalendarDate{2026, 12, 24}));
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  CalendarDate today = DesktopCalendar().Today();
  EXPECT_TRUE(IsRealDate(today));
  EXPECT_EQ(today.year, local.tm_year + 1900);
  EXPECT_EQ(today.month, local.tm_mon + 1);
}

}  // namespace
}  // namespace sv
