/*
 * Pins price text down to the exact string: an amount counted in the currency's smallest unit goes
 * in with a locale, and the symbol, separators and digits come out. The last test covers the step
 * before that, picking the locale from three environment-style values.
 */
#include "platform/desktop/price_format.h"

#include <gtest/gtest.h>

namespace sv {
namespace {

TEST(PriceFormat, EachLocaleWritesItsOwnCurrencyItsOwnWay) {
  // Amounts are whole minor units: 99 USD is $0.99, while the yen has no decimals, so 120 stays
  // ¥120.
  const std::vector<std::pair<std::string, int>> prices = {
      {"USD", 99}, {"EUR", 99}, {"GBP", 89}, {"JPY", 120}, {"CAD", 129}};
  struct Case {
    const char* locale;
    const char* text;
  };
  for (Case c : {Case{"en_US", "$0.99"}, Case{"de_DE", "0,99 €"}, Case{"fr_FR", "0,99 €"},
                 Case{"en_GB", "£0.89"}, Case{"ja_JP", "¥120"}, Case{"nl_NL", "€ 0,99"},
                 Case{"en_CA", "$1.29"}, Case{"fr_CA", "1,29 $"},
                 // Known, but no price in its currency: the dollars, by code.
                 Case{"en_AU", "USD 0.99"},
                 // Unknown to the store: American style.
                 Case{"sv_SE", "$0.99"}, Case{"C", "$0.99"}, Case{"", "$0.99"}}) {
    EXPECT_EQ(FormatPrice(prices, c.locale), c.text) << c.locale;
  }
  EXPECT_EQ(FormatPrice({{"EUR", 99}}, "en_US"), "") << "no USD price, nothing to show";
}

TEST(PriceFormat, LargeAmountsAreGroupedAndSmallOnesKeepTheirZeros) {
  EXPECT_EQ(FormatAmount(123456789, "USD", "en_US"), "$1,234,567.89");
  EXPECT_EQ(FormatAmount(123456789, "EUR", "de_DE"), "1.234.567,89 €");
  // 500000 cents are 5000.00: two digits go after the comma, and the remaining 5000 is grouped in
  // threes.
  EXPECT_EQ(FormatAmount(500000, "EUR", "fr_FR"), "5 000,00 €");
  EXPECT_EQ(FormatAmount(5, "USD", "en_US"), "$0.05");
  EXPECT_EQ(FormatAmount(0, "JPY", "ja_JP"), "¥0");
  EXPECT_EQ(FormatAmount(12000, "JPY", "ja_JP"), "¥12,000");
}

TEST(PriceFormat, TheLocaleComesFromTheVariablesInTheirOrder) {
  struct Case {
    const char* all;
    const char* monetary;
    const char* lang;
    const char* locale;
  };
  // The first value neither null nor empty wins, and its ".UTF-8" or "@euro" tail is cut. With
  // none set the result is empty, which the price table above formats the American way.
  for (Case c : {Case{"de_DE.UTF-8", "fr_FR.UTF-8", "en_US.UTF-8", "de_DE"},
                 Case{"", "fr_FR.UTF-8", "en_US.UTF-8", "fr_FR"},
                 Case{nullptr, nullptr, "ja_JP.UTF-8", "ja_JP"},
                 Case{nullptr, nullptr, "de_DE@euro", "de_DE"}, Case{nullptr, "", "", ""},
                 Case{nullptr, nullptr, "C", "C"}}) {
    EXPECT_EQ(MonetaryLocale(c.all, c.monetary, c.lang), c.locale);
  }
}

}  // namespace
}  // namespace sv
