#pragma once
#include <string>

namespace sv {

// The game's folder for temporary files: $XDG_CACHE_HOME/starvane, else $HOME/.cache/starvane
// (a relative XDG_CACHE_HOME is ignored, as the XDG base directory rules ask).
std::string CacheFolderFor(const char* xdgCacheHome, const char* home);
// CacheFolderFor() with the environment, created if missing; empty (with one log line) when it
// cannot be created.
std::string DesktopCacheFolder();

}  // namespace sv
