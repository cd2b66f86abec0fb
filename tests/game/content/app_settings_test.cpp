#include "game/content/app_settings.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace sv {
namespace {

using nlohmann::json;

json ValidSettings() {
  return json::parse(R"({
    "ads": {"appKey_Android": "0123456789abcdef0123456789abcdef0123456789abcdef",
            "appKey_iOS": "fedcba9876543210fedcba9876543210fedcba9876543210"},
    "links": {"storePage": "https://example.com/starvane", "website": "https://example.com",
              "twitter": "https://social-a.example/maker", "facebook": "https://social-b.example/maker",
              "instagram": "https://social-c.example/maker"}
  })");
}

std::string ErrorOf(const json& data) {
  try {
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
  EXPECT_EQ(std::unique(links.begin(), links.end()), links.end()) << "each button its own page";
}

TEST(AppSettings, RefusesMalformedKeysAndLinksByName) {
  struct Case {
    const char* pointer;
    json value;
    const char* message;
  };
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
  EXPECT_EQ(ErrorOf(ValidSettings()), "");
  for (const Case& c : cases) {
    json data = ValidSettings();
    data[json::json_pointer(c.pointer)] = c.value;
    EXPECT_EQ(ErrorOf(data), c.message) << c.pointer;
  }
}

}  // namespace
}  // namespace sv
