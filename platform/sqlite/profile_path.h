#pragma once
#include <string>

namespace sv {

// Where the profile lives when no --profile is given: $XDG_DATA_HOME/starvane/profile.db,
// else $HOME/.local/share/starvane/profile.db.
std::string DefaultProfilePath();

// The same rule on given values (null or empty means unset). A relative XDG_DATA_HOME is
// ignored, as the XDG base directory rules ask.
std::string ProfilePathFor(const char* xdgDataHome, const char* home);

}  // namespace sv
