#pragma once
#include <cstdint>
#include <string>

namespace sv {

// The game's folder for temporary files: $XDG_CACHE_HOME/starvane, else $HOME/.cache/starvane
// (a relative XDG_CACHE_HOME is ignored, as the XDG base directory rules ask).
std::string CacheFolderFor(const char* xdgCacheHome, const char* home);
// CacheFolderFor() with the environment, as it is: not created here.
std::string UserCacheFolder();
// UserCacheFolder(), created if missing; empty (with one log line) when it cannot be created.
std::string DesktopCacheFolder();

// Where the game keeps what it derives from its data between runs (drawn art, synthesised
// sound): `choice` (the command line) if given, else STARVANE_CACHE_DIR if set, else
// DesktopCacheFolder(). Either set to "off" turns the caches off: the result is then empty.
std::string DerivedDataFolder(const std::string& choice);
std::string DerivedDataFolderFor(const std::string& choice, const char* environment,
                                 const std::string& desktopFolder);

// A fingerprint of the running program's file (its size and time), so that caches made by
// another build are not trusted; 0 when it cannot be told.
uint64_t ProgramBuildStamp();

}  // namespace sv
