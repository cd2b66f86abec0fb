#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/json_document.h"
#include "game/content/content_dir.h"
#include "game/content/store_settings.h"

namespace sv {

inline constexpr const char* kSettingsFile = "settings.json";

// The rewarded-video network's app keys, one per platform: 48 lowercase hexadecimal digits.
struct AdSettings {
  std::string appKey_Android;
  std::string appKey_iOS;
};

// Addresses the game opens or quotes: http or https only.
struct LinkSettings {
  std::string storePage;  // the game's store page: quoted in the share text, opened to rate it
  std::string website;    // the maker's web site, from the credits
  // The maker's pages on three social networks, from the credits.
  std::string twitter;
  std::string facebook;
  std::string instagram;

  // Every address above: the only ones the game may open.
  std::vector<std::string> All() const {
    return {storePage, website, twitter, facebook, instagram};
  }
};

// data/settings.json: the identifiers and links of the game's outside services.
struct AppSettings {
  AdSettings ads;
  LinkSettings links;
  StoreSettings store;
};

// Throws ContentError on the first missing or malformed setting.
AppSettings LoadAppSettings(const JsonDocument& document);
AppSettings LoadAppSettings(std::string_view text, const std::string& fileName);
AppSettings LoadAppSettings(const ContentDir& dir);

}  // namespace sv
