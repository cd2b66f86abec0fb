/*
 * Turns a price in minor units into text written the way the player's locale writes money. The
 * locale comes from the environment with its encoding cut off, so that it can match a row of
 * kStyles exactly. FormatPrice picks which of the offered currencies to show, and FormatAmount
 * lays out the number and places a symbol or a currency code. An unknown locale falls back to the
 * first row of the table.
 */
#include "platform/desktop/price_format.h"

#include "platform/desktop/locale_environment.h"

namespace sv {

namespace {

// How a country writes money in its own currency.
struct MoneyStyle {
  std::string_view locale;    // "ll_CC"
  std::string_view currency;  // its currency code
  std::string_view symbol;
  bool symbolFirst;
  bool spaced;  // a space between symbol and number
  std::string_view decimalMark;
  std::string_view groupMark;
};

// The first row doubles as kDefaultStyle, so en_US has to stay at the top.
constexpr MoneyStyle kStyles[] = {
    {"en_US", "USD", "$", true, false, ".", ","}, {"en_GB", "GBP", "£", true, false, ".", ","},
    {"en_IE", "EUR", "€", true, false, ".", ","}, {"en_CA", "CAD", "$", true, false, ".", ","},
    {"fr_CA", "CAD", "$", false, true, ",", " "}, {"en_AU", "AUD", "$", true, false, ".", ","},
    {"de_DE", "EUR", "€", false, true, ",", "."}, {"de_AT", "EUR", "€", true, true, ",", "."},
    {"fr_FR", "EUR", "€", false, true, ",", " "}, {"fr_BE", "EUR", "€", false, true, ",", " "},
    {"es_ES", "EUR", "€", false, true, ",", "."}, {"it_IT", "EUR", "€", false, true, ",", "."},
    {"nl_NL", "EUR", "€", true, true, ",", "."},  {"pt_PT", "EUR", "€", false, true, ",", " "},
    {"fi_FI", "EUR", "€", false, true, ",", " "}, {"ja_JP", "JPY", "¥", true, false, ".", ","},
};

// Where the store knows nothing of the locale: the USD price, American style.
constexpr MoneyStyle kDefaultStyle = kStyles[0];

// Digits after the decimal mark; the currencies without minor units are listed.
int MinorDigits(std::string_view currency) {
  for (std::string_view whole : {"JPY", "KRW", "ISK", "CLP", "VND"}) {
    if (currency == whole) return 0;
  }
  return 2;
}

// Only an exact "ll_CC" matches: "de" or "de_DE.UTF-8" finds nothing and gives nullptr.
const MoneyStyle* StyleOf(std::string_view locale) {
  for (const MoneyStyle& style : kStyles) {
    if (style.locale == locale) return &style;
  }
  return nullptr;
}

std::string Grouped(long long whole, std::string_view groupMark) {
  std::string digits = std::to_string(whole);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // Puts a mark wherever a multiple of three digits remains: 1234567 gets one before the 2 and
    // one before the 5, giving 1,234,567. The count would include a minus sign, so whole must not
    // be negative.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += groupMark;
    out += digits[i];
  }
  return out;
}

// Expects digits to be 0 or 2. In the de_DE style 123456 becomes "1.234,56" with two digits and
// "123.456" with none. Negative amounts are shown as zero.
std::string Number(int minorUnits, int digits, const MoneyStyle& style) {
  long long units = minorUnits < 0 ? 0 : minorUnits;
  long long scale = digits == 0 ? 1 : 100;
  std::string text = Grouped(units / scale, style.groupMark);
  if (digits > 0) {
    std::string cents = std::to_string(units % scale);
    // Keeps the leading zero: 1205 leaves a remainder of 5, which must read "05" and not "5".
    if (cents.size() < 2) cents.insert(0, "0");
    text.append(style.decimalMark).append(cents);
  }
  return text;
}

std::string WithSymbol(const std::string& number, std::string_view symbol, bool first,
                       bool spaced) {
  std::string space = spaced ? " " : "";
  return first ? std::string(symbol) + space + number : number + space + std::string(symbol);
}

}  // namespace

namespace {
// Cuts at the first dot or at sign, so "de_DE.UTF-8" and "de_DE@euro" both become "de_DE".
std::string WithoutEncoding(std::string locale) {
  if (size_t cut = locale.find_first_of(".@"); cut != std::string::npos) locale.resize(cut);
  return locale;
}
}  // namespace

std::string MonetaryLocale(const char* lcAll, const char* lcMonetary, const char* lang) {
  return WithoutEncoding(ChooseLocale(lcAll, lcMonetary, lang));
}

std::string MonetaryLocaleFromEnvironment() {
  return WithoutEncoding(LocaleFromEnvironment("LC_MONETARY"));
}

// The number follows the locale's marks whatever the currency is. The symbol is used only for the
// locale's own currency, since "$" alone would not tell USD from CAD. Otherwise the code goes in
// front: 499 in USD for de_DE gives "USD 4,99".
std::string FormatAmount(int minorUnits, std::string_view currency, std::string_view locale) {
  const MoneyStyle* style = StyleOf(locale);
  const MoneyStyle& numbers = style ? *style : kDefaultStyle;
  std::string number = Number(minorUnits, MinorDigits(currency), numbers);
  if (style && style->currency == currency) {
    return WithSymbol(number, style->symbol, style->symbolFirst, style->spaced);
  }
  // An unknown locale still gets the plain dollar form, such as "$4.99"; other currencies there
  // fall through to their code.
  if (!style && currency == kDefaultStyle.currency) {
    return WithSymbol(number, kDefaultStyle.symbol, true, false);
  }
  return WithSymbol(number, currency, true, true);
}

// Tries the locale's own currency first, then USD, and returns an empty string when neither is
// offered. For ja_JP with only USD 499 in the list, the result is "USD 4.99".
std::string FormatPrice(const std::vector<std::pair<std::string, int>>& prices,
                        std::string_view locale) {
  const MoneyStyle* style = StyleOf(locale);
  std::string_view wanted = style ? style->currency : kDefaultStyle.currency;
  for (const auto& [currency, amount] : prices) {
    if (currency == wanted) return FormatAmount(amount, currency, locale);
  }
  for (const auto& [currency, amount] : prices) {
    if (currency == "USD") return FormatAmount(amount, currency, locale);
  }
  return {};
}

}  // namespace sv
