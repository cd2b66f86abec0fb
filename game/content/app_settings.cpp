/*
 * Reads the settings document into an AppSettings and throws at the first field that breaks a
 * rule, so no partly filled settings reach the caller. The overloads for text and for a content
 * folder both obtain a JsonDocument and end in the overload that takes one, which keeps the rules
 * the same for all three. That one checks the root's field names, then fills the ads, links and
 * store sections in turn.
 */
#include "game/content/app_settings.h"

#include <algorithm>

#include "engine/services/link_opener.h"

namespace sv {

namespace {

constexpr std::size_t kAppKeyLength = 48;

// The length is tested first, so an empty key fails. Capital A to F fail as well.
bool IsAppKey(std::string_view key) {
  return key.size() == kAppKeyLength && std::all_of(key.begin(), key.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

std::string RequireAppKey(const JsonReader& section, std::string_view key) {
  JsonReader field = section.Field(key);
  std::string value = field.AsString();
  // Failing through the field's own reader ties the error to that key instead of the whole
  // section.
  if (!IsAppKey(value)) field.FailExpected("48 lowercase hexadecimal digits");
  return value;
}

std::string RequireLink(const JsonReader& section, std::string_view key) {
  JsonReader field = section.Field(key);
  std::string value = field.AsString();
  if (!IsWebAddress(value)) field.FailExpected("an http:// or https:// address");
  return value;
}

AdSettings ReadAds(const JsonReader& section) {
  // A new setting needs its name in this list as well as a read below; with the read alone, a file
  // that holds it is refused.
  section.ExpectOnlyFields({"appKey_Android", "appKey_iOS"});
  AdSettings ads;
  ads.appKey_Android = RequireAppKey(section, "appKey_Android");
  ads.appKey_iOS = RequireAppKey(section, "appKey_iOS");
  return ads;
}

LinkSettings ReadLinks(const JsonReader& section) {
  section.ExpectOnlyFields({"storePage", "website", "twitter", "facebook", "instagram"});
  LinkSettings links;
  links.storePage = RequireLink(section, "storePage");
  links.website = RequireLink(section, "website");
  links.twitter = RequireLink(section, "twitter");
  links.facebook = RequireLink(section, "facebook");
  links.instagram = RequireLink(section, "instagram");
  return links;
}

}  // namespace

AppSettings LoadAppSettings(const JsonDocument& document) {
  JsonReader root = document.Root();
  root.ExpectOnlyFields({"ads", "links", "store"});
  AppSettings settings;
  settings.ads = ReadAds(root.RequireObject("ads"));
  settings.links = ReadLinks(root.RequireObject("links"));
  settings.store = ReadStoreSettings(root.RequireObject("store"));
  return settings;
}

AppSettings LoadAppSettings(std::string_view text, const std::string& fileName) {
  return LoadAppSettings(JsonDocument::Parse(fileName, text));
}

AppSettings LoadAppSettings(const ContentDir& dir) {
  return LoadAppSettings(dir.Load(kSettingsFile));
}

}  // namespace sv
