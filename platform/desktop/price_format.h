#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sv {

// The locale whose money format the player reads, from the POSIX variables in their order of
// precedence (LC_ALL, then LC_MONETARY, then LANG; null or empty is unset), as "ll_CC" without
// encoding or modifier: "de_DE.UTF-8@euro" gives "de_DE". Empty when none says.
std::string MonetaryLocale(const char* lcAll, const char* lcMonetary, const char* lang);
// The same from this process's environment.
std::string MonetaryLocaleFromEnvironment();

// A product's price text for `locale`, from its prices in minor units by currency code. The
// locale's own currency is written its way ("0,99 €" in Germany, "¥120" in Japan); where the
// product has no price in it, the USD price is written with its currency code ("USD 0,99",
// with the locale's decimal mark). A locale the store does not know reads the USD price as in
// the United States ("$0.99"). Empty without a USD price. The store's own table: no system
// locale needs to be installed.
std::string FormatPrice(const std::vector<std::pair<std::string, int>>& prices,
                        std::string_view locale);

// One amount in minor units of `currency`, written for `locale` (as above, for one price).
std::string FormatAmount(int minorUnits, std::string_view currency, std::string_view locale);

}  // namespace sv
