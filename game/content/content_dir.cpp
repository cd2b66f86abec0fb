/*
 * Finds the folder the game's data is read from and loads files out of it. The Locate that takes
 * an optional path fills a Search from the environment, the running program and the build
 * settings, and the other Locate decides from that Search alone. A folder asked for outright is
 * final, while the remaining places are tried in order until one holds kKnownFile.
 */
#include "game/content/content_dir.h"

#include <cstdlib>
#include <system_error>
#include <vector>

namespace sv {

namespace {

// With an error_code, a path that is missing or cannot be examined gives false instead of
// throwing.
bool IsDir(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_directory(p, ec);
}

bool HoldsData(const std::filesystem::path& dir) {
  std::error_code ec;
  return std::filesystem::is_regular_file(dir / ContentDir::kKnownFile, ec);
}

// A requested folder is used or refused, never swapped for another, so a mistyped path is not
// hidden by data found elsewhere.
ContentDir Requested(const std::filesystem::path& dir, std::string_view source) {
  const std::string from = " (the data folder given by " + std::string(source) + ")";
  if (!IsDir(dir)) throw ContentError(dir.string(), "", "is not a folder" + from);
  if (!HoldsData(dir)) {
    throw ContentError(
        dir.string(), "",
        "is not a data folder: it has no " + std::string(ContentDir::kKnownFile) + from);
  }
  return ContentDir(dir);
}

}  // namespace

ContentDir ContentDir::Locate(const Search& search) {
  if (search.commandLine) return Requested(*search.commandLine, "--data");
  if (search.environment && !search.environment->empty()) {
    return Requested(*search.environment, "STARVANE_DATA");
  }
  std::vector<std::filesystem::path> places;
  std::filesystem::path dir = search.executableDir;
  // For a program in /a/b/c/bin this lists /a/b/c/bin/data, /a/b/c/share/starvane/data,
  // /a/b/c/data, /a/b/data and /a/data.
  for (int up = 0; up <= 3 && !dir.empty(); ++up) {
    places.push_back(dir / "data");
    // An installed program finds its data relative to itself wherever the tree was put, ahead
    // of the source tree it was built from, which may be long gone or out of date.
    if (up == 0) places.push_back(dir.parent_path() / kInstalledBeside);
    // The root is its own parent, so without this stop its data folder would be listed again on
    // each remaining step.
    if (dir == dir.parent_path()) break;
    dir = dir.parent_path();
  }
  for (const std::filesystem::path& p : {search.sourceData, search.installedData}) {
    if (!p.empty()) places.push_back(p);
  }
  std::string looked;
  for (const std::filesystem::path& place : places) {
    if (HoldsData(place)) return ContentDir(place);
    if (!looked.empty()) looked += ", ";
    looked += place.string();
    // A folder of that name that holds something else is passed over, and said so.
    if (IsDir(place)) looked += " (no " + std::string(kKnownFile) + ")";
  }
  throw ContentError("data", "",
                     "no data folder found (looked in " + (looked.empty() ? "nothing" : looked) +
                         "); pass --data DIR or set STARVANE_DATA");
}

ContentDir ContentDir::Locate(std::optional<std::filesystem::path> commandLine) {
  Search search;
  search.commandLine = std::move(commandLine);
  if (const char* env = std::getenv("STARVANE_DATA"); env && *env) search.environment = env;
  search.executableDir = ExecutableDir();
#ifdef STARVANE_SOURCE_DATA_DIR
  search.sourceData = STARVANE_SOURCE_DATA_DIR;
#endif
#ifdef STARVANE_INSTALLED_DATA_DIR
  search.installedData = STARVANE_INSTALLED_DATA_DIR;
#endif
  return Locate(search);
}

std::filesystem::path ContentDir::ExecutableDir() {
  std::error_code ec;
  // A Linux link to the running program; where it cannot be read, the working folder stands in,
  // and if that fails too the path is empty and Locate skips the upward search.
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && exe.has_parent_path()) return exe.parent_path();
  return std::filesystem::current_path(ec);
}

JsonDocument ContentDir::Load(std::string_view fileName) const {
  std::filesystem::path path = PathOf(fileName);
  return JsonDocument::ReadFile(path, path.string());
}

}  // namespace sv
