/*
 * Decides where the desktop game keeps its caches and computes a stamp that ties them to the
 * running program. The path rules sit in functions that take their inputs as arguments, and thin
 * wrappers feed them the environment. Only DesktopCacheFolder() touches the disk to create a
 * folder, and an empty result means there is no cache folder to use.
 */
#include "platform/desktop/cache_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/cache/content_hash.h"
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
  // Last resort when neither variable gives a usable folder: the system's temporary directory.
  return (std::filesystem::temp_directory_path() / "starvane").string();
}

std::string UserCacheFolder() {
  const char* home = std::getenv("HOME");
  if (!IsSet(home)) {
    // Without HOME the user's password entry supplies the folder. Its string belongs to
    // getpwuid(), so it is used right away and not kept.
    const passwd* entry = getpwuid(getuid());
    home = entry ? entry->pw_dir : nullptr;
  }
  return CacheFolderFor(std::getenv("XDG_CACHE_HOME"), home);
}

std::string DesktopCacheFolder() {
  std::string folder = UserCacheFolder();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    Log::Warning("the cache folder " + folder + " cannot be created: " + ec.message());
    return {};
  }
  return folder;
}

std::string DerivedDataFolderFor(const std::string& choice, const char* environment,
                                 const std::string& desktopFolder) {
  // The choice wins even over an "off" in the environment: "/a" with "off" gives "/a", while an
  // empty choice with "off" gives an empty result.
  const std::string asked = !choice.empty() ? choice : IsSet(environment) ? environment : "";
  if (asked == "off") return {};
  return asked.empty() ? desktopFolder : asked;
}

std::string DerivedDataFolder(const std::string& choice) {
  const char* environment = std::getenv("STARVANE_CACHE_DIR");
  // Settled before DesktopCacheFolder() is called, so no default folder is created when the caches
  // are off or kept elsewhere.
  if (!choice.empty() || IsSet(environment)) return DerivedDataFolderFor(choice, environment, {});
  return DesktopCacheFolder();
}

uint64_t ProgramBuildStamp() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return 0;
  const uintmax_t size = std::filesystem::file_size(self, ec);
  if (ec) return 0;
  const auto written = std::filesystem::last_write_time(self, ec);
  if (ec) return 0;
  // The path is hashed too, so the same program copied to another folder gets a different stamp.
  return ContentHash()
      .Add(self.string())
      .Add(static_cast<uint64_t>(size))
      .Add(static_cast<uint64_t>(written.time_since_epoch().count()))
      .Value();
}

}  // namespace sv
