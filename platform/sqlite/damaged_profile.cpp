#include "platform/sqlite/damaged_profile.h"

#include <ctime>
#include <filesystem>

namespace sv {
namespace {
namespace fs = std::filesystem;

constexpr const char* kJournalSuffixes[] = {"-wal", "-shm"};

std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

bool Exists(const std::string& path) {
  std::error_code ignored;
  return fs::symlink_status(path, ignored).type() != fs::file_type::not_found;
}

// A name under which neither the file nor its journals exist yet.
std::string FreeName(const std::string& path) {
  const std::string base = path + ".corrupt-" + Timestamp();
  for (int n = 1;; ++n) {
    std::string name = n == 1 ? base : base + "-" + std::to_string(n);
    bool taken = Exists(name);
    for (const char* suffix : kJournalSuffixes) taken = taken || Exists(name + suffix);
    if (!taken) return name;
  }
}
}  // namespace

std::string MoveProfileAside(const std::string& path, std::error_code& error) {
  error.clear();
  const std::string aside = FreeName(path);
  // Journals first: a journal left behind next to a fresh file would be replayed into it.
  for (const char* suffix : kJournalSuffixes) {
    if (!Exists(path + suffix)) continue;
    fs::rename(path + suffix, aside + suffix, error);
    if (error) return {};
  }
  if (Exists(path)) fs::rename(path, aside, error);
  return error ? std::string() : aside;
}

}  // namespace sv
