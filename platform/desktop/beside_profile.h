#pragma once
#include <string>
#include <string_view>

namespace sv {

// A file the desktop doors keep next to the player's profile: "<folder>/<stem><suffix>", so a
// profile chosen with --profile takes its own records along ("p.db" -> "p_store.db").
std::string PathBesideProfile(const std::string& profilePath, std::string_view suffix);

}  // namespace sv
