#include "platform/sqlite/damaged_profile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace sv {
namespace {

constexpr const char* kJournalSuffixes[] = {"-wal", "-shm"};

std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

std::string Failure(std::string_view doing, const std::string& name, int errorNumber) {
  std::string line(doing);
  return line.append(" ").append(name).append(": ").append(std::strerror(errorNumber));
}

enum class Name { Free, Taken, Unknown };

// Whether anything lies at `name`. Only a name that is there counts as taken: any other
// answer than "no such file" (a folder the game may not search, say) means the game cannot
// tell, and the search stops rather than count on.
Name Probe(const std::string& name, std::string& error) {
  struct stat info;
  if (lstat(name.c_str(), &info) == 0) return Name::Taken;
  if (errno == ENOENT) return Name::Free;
  error = Failure("cannot tell whether a file lies at", name, errno);
  return Name::Unknown;
}

// Renames without ever replacing a file that appeared at `to` in the meantime.
bool MoveTo(const std::string& from, const std::string& to, std::string& error) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  int cause = errno;
  // A file system without the no-replace rename: the name was found free just before.
  if (cause == EINVAL && rename(from.c_str(), to.c_str()) == 0) return true;
  if (cause == EINVAL) cause = errno;
  error = Failure(("cannot move " + from + " to").c_str(), to, cause);
  return false;
}

// A name under which neither the file nor its journals exist yet, or empty (with `error`).
std::string FreeName(const std::string& path, std::string_view stamp, std::string& error) {
  const std::string base = path + ".corrupt-" + std::string(stamp);
  for (int n = 1; n <= kMaxAsideNames; ++n) {
    std::string name = n == 1 ? base : base + "-" + std::to_string(n);
    Name state = Probe(name, error);
    for (const char* suffix : kJournalSuffixes) {
      if (state == Name::Free) state = Probe(name + suffix, error);
    }
    if (state == Name::Free) return name;
    if (state == Name::Unknown) return {};
  }
  error = "no free name to move " + path + " aside to: " + base + " up to -" +
          std::to_string(kMaxAsideNames) + " are all taken";
  return {};
}

}  // namespace

std::string MoveProfileAside(const std::string& path, std::string& error) {
  return MoveProfileAside(path, Timestamp(), error);
}

std::string MoveProfileAside(const std::string& path, std::string_view stamp, std::string& error) {
  error.clear();
  const std::string aside = FreeName(path, stamp, error);
  if (aside.empty()) return {};
  // Journals first: a journal left behind next to a fresh file would be replayed into it.
  for (const char* suffix : kJournalSuffixes) {
    Name state = Probe(path + suffix, error);
    if (state == Name::Unknown) return {};
    if (state == Name::Taken && !MoveTo(path + suffix, aside + suffix, error)) return {};
  }
  Name state = Probe(path, error);
  if (state == Name::Unknown) return {};
  if (state == Name::Taken && !MoveTo(path, aside, error)) return {};
  return aside;
}

}  // namespace sv
