/*
 * Builds a companion file's path from the profile's folder, its name without the extension, and a
 * suffix.
 */
#include "platform/desktop/beside_profile.h"

#include <filesystem>

namespace sv {

std::string PathBesideProfile(const std::string& profilePath, std::string_view suffix) {
  std::filesystem::path profile(profilePath);
  std::string stem = profile.stem().string();
  // An empty profile path has no stem: with "_store.db" the result is "profile_store.db".
  if (stem.empty()) stem = "profile";
  return (profile.parent_path() / (stem + std::string(suffix))).string();
}

}  // namespace sv
