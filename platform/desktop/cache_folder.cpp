#include "platform/desktop/cache_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"

namespace sv {
namespace {
bool IsSet(const char* value) {
  return value && value[0] != '\0';
}
}  // namespace

std::string CacheFolderFor(const char* xdgCacheHome, const char* home) {
  if (IsSet(xdgCacheHome) && xdgCacheHome[0] == '/') {
    return std::string(xdgCacheHome) + "/starvane";
  }
  if (IsSet(home)) return std::string(home) + "/.cache/starvane";
  return (std::filesystem::temp_directory_path() / "starvane").string();
}

std::string DesktopCacheFolder() {
  const char* home = std::getenv("HOME");
  if (!IsSet(home)) {
    const passwd* entry = getpwuid(getuid());
    home = entry ? entry->pw_dir : nullptr;
  }
  std::string folder = CacheFolderFor(std::getenv("XDG_CACHE_HOME"), home);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    Log::Warning("the cache folder " + folder + " cannot be created: " + ec.message());
    return {};
  }
  return folder;
}

}  // namespace sv
