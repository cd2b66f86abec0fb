/*
 * Turns the store section into a checked product list. ReadStoreSettings runs ReadProduct on each
 * entry, which checks the fields in turn and leaves the prices to ReadPrices. An entry that passes
 * alone is then compared with the earlier ones, and a last pass over kGemPackNames looks for gaps.
 * The first fault ends the load.
 */
#include "game/content/store_settings.h"

#include <algorithm>
#include <iterator>

namespace sv {

namespace {

constexpr std::size_t kMaxIdLength = 100;
constexpr std::size_t kMaxTitleLength = 40;
// The value is 10,000,000 minor units, so a currency without cents can reach ten million whole
// units.
constexpr int kMaxMinorUnits = 100'000'00;  // a hundred thousand in a currency with cents

// Store product ids are reverse domain names: lowercase letters, digits, dots and underscores.
bool IsProductId(const std::string& id) {
  // The empty test has to come first, since front() and back() are undefined on an empty string.
  return !id.empty() && id.size() <= kMaxIdLength && id.front() != '.' && id.back() != '.' &&
         std::all_of(id.begin(), id.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
         });
}

// Titles go on the store's sheet as they stand: printable ASCII, no markup.
bool IsTitle(const std::string& title) {
  // The bytes of a multi-byte UTF-8 letter fall outside ' '..'~' whether char is signed or not, so
  // accented titles are refused.
  return title.size() <= kMaxTitleLength && std::all_of(title.begin(), title.end(), [](char c) {
           return c >= ' ' && c <= '~' && c != '<' && c != '>';
         });
}

bool IsCurrencyCode(const std::string& code) {
  return code.size() == 3 &&
         std::all_of(code.begin(), code.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

std::vector<std::pair<std::string, int>> ReadPrices(const JsonReader& prices) {
  prices.AsObject();
  std::vector<std::pair<std::string, int>> out;
  for (const std::string& code : prices.Keys()) {
    JsonReader price = prices.Field(code);
    if (!IsCurrencyCode(code)) price.Fail("a currency code is three capital letters (\"USD\")");
    out.emplace_back(code, price.AsInt(IntRange::Between(0, kMaxMinorUnits)));
  }
  // none_of is true for an empty list, so a prices object without entries fails here too.
  if (std::none_of(out.begin(), out.end(), [](const auto& p) { return p.first == "USD"; })) {
    prices.Fail("a price in USD is needed: it is shown where the player's currency has none");
  }
  return out;
}

StoreProductSettings ReadProduct(const JsonReader& entry) {
  entry.ExpectOnlyFields({"pack", "id", "title", "available", "prices"});
  StoreProductSettings product;
  JsonReader pack = entry.Field("pack");
  product.pack = pack.AsString();
  // Comparing a const char* with a std::string compares text, not pointers.
  if (std::find(std::begin(kGemPackNames), std::end(kGemPackNames), product.pack) ==
      std::end(kGemPackNames)) {
    pack.FailExpected("one of \"gems25\", \"gems50\", \"gems100\"");
  }
  JsonReader id = entry.Field("id");
  product.id = id.AsString();
  if (!IsProductId(product.id)) {
    id.FailExpected("a product id of lowercase letters, digits, dots and underscores");
  }
  JsonReader title = entry.Field("title");
  product.title = title.AsString();
  // The 40 in the message is written by hand and has to change along with kMaxTitleLength.
  if (!IsTitle(product.title)) title.FailExpected("a title of at most 40 plain characters");
  product.available = entry.RequireBool("available");
  product.prices = ReadPrices(entry.RequireObject("prices"));
  return product;
}

}  // namespace

// The reference points into products, so changing that vector can leave it dangling. An unknown
// pack gives a shared static product with an empty id.
const StoreProductSettings& StoreSettings::Pack(const std::string& pack) const {
  for (const StoreProductSettings& p : products) {
    if (p.pack == pack) return p;
  }
  static const StoreProductSettings none;
  return none;
}

StoreSettings ReadStoreSettings(const JsonReader& section) {
  section.ExpectOnlyFields({"products"});
  std::vector<JsonReader> entries = section.RequireArray("products", 1);
  StoreSettings store;
  for (const JsonReader& entry : entries) {
    StoreProductSettings product = ReadProduct(entry);
    for (const StoreProductSettings& earlier : store.products) {
      if (earlier.pack == product.pack) entry.Field("pack").Fail("the pack is listed twice");
      if (earlier.id == product.id) entry.Field("id").Fail("the product id is listed twice");
    }
    store.products.push_back(std::move(product));
  }
  for (const char* pack : kGemPackNames) {
    // IsProductId lets no product through with an empty id, so an empty one here means Pack()
    // found nothing.
    if (store.Pack(pack).id.empty()) {
      section.Field("products").Fail(std::string("the pack \"") + pack + "\" is missing");
    }
  }
  return store;
}

}  // namespace sv
