/*
 * Loads the settings both as shipped, through a ContentDir on the source tree, and as a small
 * document built here and passed through JsonDocument. The refusal tests take a new copy of that
 * valid document, put one bad value at a JSON pointer, and compare the whole text of the
 * ContentError with the one expected. The file name, the path inside the document and the wording
 * are therefore all fixed by these tests, and a reworded message in the loader needs the same
 * change here.
 */
#include "game/content/app_settings.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace sv {
namespace {

using nlohmann::json;

// Must load without error, since each refusal case changes one value of it and blames the error on
// that change. The packs differ on purpose: gems50 is unavailable and priced in USD alone, while
// gems100 lists USD before JPY.
json ValidSettings() {
  return json::parse(R"({
    "ads": {"appKey_Android": "0123456789abcdef0123456789abcdef0123456789abcdef",
            "appKey_iOS": "fedcba9876543210fedcba9876543210fedcba9876543210"},
    "links": {"storePage": "https://example.com/starvane", "website": "https://example.com",
              "twitter": "https://social-a.example/maker", "facebook": "https://social-b.example/maker",
              "instagram": "https://social-c.example/maker"},
    "store": {"products": [
      {"pack": "gems25", "id": "a.gems25", "title": "25 Gems", "available": true,
       "prices": {"USD": 99, "EUR": 99}},
      {"pack": "gems50", "id": "a.gems50", "title": "50 Gems", "available": false,
       "prices": {"USD": 179}},
      {"pack": "gems100", "id": "a.gems100", "title": "100 Gems", "available": true,
       "prices": {"USD": 299, "JPY": 400}}]}
  })");
}

// Gives the text of the ContentError, or an empty string when the settings load. Any other
// exception passes through and fails the calling test.
std::string ErrorOf(const json& data) {
  try {
    // The data is turned back into text and parsed again, so no file is read; the name is what the
    // expected messages begin with.
    LoadAppSettings(JsonDocument::Parse("data/settings.json", data.dump()));
  } catch (const ContentError& e) {
    return e.what();
  }
  return "";
}

TEST(AppSettings, ShippedSettingsLoad) {
  AppSettings s = LoadAppSettings(ContentDir(STARVANE_SOURCE_DIR "/data"));
  EXPECT_EQ(s.ads.appKey_Android.size(), 48u);
  EXPECT_EQ(s.ads.appKey_iOS.size(), 48u);
  EXPECT_NE(s.ads.appKey_Android, s.ads.appKey_iOS);
  for (const std::string& link : s.links.All()) EXPECT_TRUE(link.starts_with("https://")) << link;
  std::vector<std::string> links = s.links.All();
  std::sort(links.begin(), links.end());
  // std::unique only finds equal neighbours, hence the sort; it returns the end when it had
  // nothing to remove.
  EXPECT_EQ(std::unique(links.begin(), links.end()), links.end()) << "each button its own page";
  for (const char* pack : kGemPackNames) {
    const StoreProductSettings& product = s.store.Pack(pack);
    EXPECT_EQ(product.id, std::string("com.orlune.starvane.") + pack);
    EXPECT_TRUE(product.available);
  }
  EXPECT_EQ(s.store.Pack("gems25").title, "25 Gems");
}

TEST(AppSettings, ReadsTheStoresPacksInTheirOrder) {
  AppSettings s =
      LoadAppSettings(JsonDocument::Parse("data/settings.json", ValidSettings().dump()));
  ASSERT_EQ(s.store.products.size(), 3u);
  EXPECT_EQ(s.store.products[1].id, "a.gems50");
  EXPECT_FALSE(s.store.products[1].available);
  using Prices = std::vector<std::pair<std::string, int>>;
  // Products keep the order of their list, but prices come out by currency code: nlohmann::json
  // sorts object keys, so JPY leads although the document names USD first.
  EXPECT_EQ(s.store.products[2].prices, (Prices{{"JPY", 400}, {"USD", 299}}));
}

TEST(AppSettings, RefusesAMalformedStoreByName) {
  struct Case {
    const char* pointer;
    json value;
    const char* message;
  };
  // Some edits break two rules, and the expected message shows which is reported. Renaming product
  // 1 to gems25 also leaves gems50 unlisted, yet the duplicate is what gets named.
  const Case cases[] = {
      {"/store/products/0/pack", "gems30",
       "data/settings.json: /store/products/0/pack: expected one of \"gems25\", \"gems50\", "
       "\"gems100\", found \"gems30\""},
      {"/store/products/1/pack", "gems25",
       "data/settings.json: /store/products/1/pack: the pack is listed twice"},
      {"/store/products/1/id", "a.gems25",
       "data/settings.json: /store/products/1/id: the product id is listed twice"},
      {"/store/products/0/id", "a'; DROP TABLE purchases; --",
       "data/settings.json: /store/products/0/id: expected a product id of lowercase letters, "
       "digits, dots and underscores, found \"a'; DROP TABLE purchases; --\""},
      {"/store/products/0/title", "<color=#ff0000>Free</color>",
       "data/settings.json: /store/products/0/title: expected a title of at most 40 plain "
       "characters, found \"<color=#ff0000>Free</color>\""},
      {"/store/products/0/prices/USD", -1,
       "data/settings.json: /store/products/0/prices/USD: expected a whole number from 0 to "
       "10000000, found -1"},
      {"/store/products/0/prices/usd", 99,
       "data/settings.json: /store/products/0/prices/usd: a currency code is three capital "
       "letters (\"USD\")"},
      {"/store/products/1/prices", json::object({{"EUR", 179}}),
       "data/settings.json: /store/products/1/prices: a price in USD is needed: it is shown "
       "where the player's currency has none"},
      {"/store/products/2/available", "yes",
       "data/settings.json: /store/products/2/available: expected true or false, found \"yes\""},
  };
  for (const Case& c : cases) {
    json data = ValidSettings();
    // A pointer to an existing member replaces it, and one to an absent member adds it. So
    // /prices/usd joins the valid USD price of 99, and the small letters alone cause the refusal.
    data[json::json_pointer(c.pointer)] = c.value;
    EXPECT_EQ(ErrorOf(data), c.message) << c.pointer;
  }
  json missing = ValidSettings();
  // Removes gems100, the last entry. With no entry left to point at, the message names the list
  // itself.
  missing["store"]["products"].erase(2);
  EXPECT_EQ(ErrorOf(missing),
            "data/settings.json: /store/products: the pack \"gems100\" is missing");
}

TEST(AppSettings, RefusesMalformedKeysAndLinksByName) {
  struct Case {
    const char* pointer;
    json value;
    const char* message;
  };
  // A long value is cut in the message: the first key has 48 digits, of which the opening quote
  // and 47 digits are shown before the dots. A link needs more than the right scheme, as a space
  // or an @ before the host is refused too. The number 7 fails on its type, with another message,
  // before its form matters.
  const Case cases[] = {
      {"/ads/appKey_Android", "0123456789ABCDEF0123456789abcdef0123456789abcdef",
       "data/settings.json: /ads/appKey_Android: expected 48 lowercase hexadecimal digits, found "
       "\"0123456789ABCDEF0123456789abcdef0123456789abcde..."},
      {"/ads/appKey_iOS", "abc",
       "data/settings.json: /ads/appKey_iOS: expected 48 lowercase hexadecimal digits, found "
       "\"abc\""},
      {"/links/storePage", "file:///etc/passwd",
       "data/settings.json: /links/storePage: expected an http:// or https:// address, found "
       "\"file:///etc/passwd\""},
      {"/links/storePage", "https://example.com/a b",
       "data/settings.json: /links/storePage: expected an http:// or https:// address, found "
       "\"https://example.com/a b\""},
      {"/links/website", "javascript:alert(1)",
       "data/settings.json: /links/website: expected an http:// or https:// address, found "
       "\"javascript:alert(1)\""},
      {"/links/twitter", "https://evil.example@twitter.com/maker",
       "data/settings.json: /links/twitter: expected an http:// or https:// address, found "
       "\"https://evil.example@twitter.com/maker\""},
      {"/links/facebook", "https://example.com/\"; rm -rf ~",
       "data/settings.json: /links/facebook: expected an http:// or https:// address, found "
       "\"https://example.com/\\\"; rm -rf ~\""},
      {"/links/instagram", "--help",
       "data/settings.json: /links/instagram: expected an http:// or https:// address, found "
       "\"--help\""},
      {"/links/instagram", 7,
       "data/settings.json: /links/instagram: expected a non-empty string, found 7"},
  };
  // The unedited document loads, so the errors below come from the edits.
  EXPECT_EQ(ErrorOf(ValidSettings()), "");
  for (const Case& c : cases) {
    json data = ValidSettings();
    data[json::json_pointer(c.pointer)] = c.value;
    EXPECT_EQ(ErrorOf(data), c.message) << c.pointer;
  }
}

}  // namespace
}  // namespace sv
