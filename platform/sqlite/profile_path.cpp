#include "platform/sqlite/profile_path.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace sv {
namespace {
bool IsSet(const char* value) {
  return value && value[0] != '\0';
}

// The user's home folder from the password database, for a process started without HOME.
const char* HomeFromPasswd() {
  const passwd* entry = getpwuid(getuid());
  return entry ? entry->pw_dir : nullptr;
}
}  // namespace

std::string ProfilePathFor(const char* xdgDataHome, const char* home) {
  if (IsSet(xdgDataHome) && xdgDataHome[0] == '/') {
    return std::string(xdgDataHome) + "/starvane/profile.db";
  }
  if (IsSet(home)) return std::string(home) + "/.local/share/starvane/profile.db";
  return "starvane/profile.db";
}

std::string DefaultProfilePath() {
  const char* home = std::getenv("HOME");
  if (!IsSet(home)) home = HomeFromPasswd();
  return ProfilePathFor(std::getenv("XDG_DATA_HOME"), home);
}

}  // namespace sv
