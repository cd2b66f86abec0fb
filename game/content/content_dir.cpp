#include "game/content/content_dir.h"

#include <cstdlib>
#include <system_error>

namespace sv {

namespace {

bool IsDir(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_directory(p, ec);
}

ContentDir Requested(const std::filesystem::path& dir, std::string_view source) {
  if (!IsDir(dir)) {
    throw ContentError(dir.string(), "",
                       "is not a folder (the data folder given by " + std::string(source) + ")");
  }
  return ContentDir(dir);
}

}  // namespace

ContentDir ContentDir::Locate(const Search& search) {
  if (search.commandLine) return Requested(*search.commandLine, "--data");
  if (search.environment && !search.environment->empty()) {
    return Requested(*search.environment, "STARVANE_DATA");
  }
  std::filesystem::path dir = search.executableDir;
  std::string tried;
  for (int up = 0; up <= 3 && !dir.empty(); ++up) {
    std::filesystem::path candidate = dir / "data";
    if (IsDir(candidate)) return ContentDir(candidate);
    if (!tried.empty()) tried += ", ";
    tried += candidate.string();
    if (dir == dir.parent_path()) break;
    dir = dir.parent_path();
  }
  throw ContentError("data", "",
                     "no data folder found (looked at " + (tried.empty() ? "nothing" : tried) +
                         "); pass --data DIR or set STARVANE_DATA");
}

ContentDir ContentDir::Locate(std::optional<std::filesystem::path> commandLine) {
  Search search;
  search.commandLine = std::move(commandLine);
  if (const char* env = std::getenv("STARVANE_DATA"); env && *env) search.environment = env;
  search.executableDir = ExecutableDir();
  return Locate(search);
}

std::filesystem::path ContentDir::ExecutableDir() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && exe.has_parent_path()) return exe.parent_path();
  return std::filesystem::current_path(ec);
}

JsonDocument ContentDir::Load(std::string_view fileName) const {
  std::filesystem::path path = PathOf(fileName);
  return JsonDocument::ReadFile(path, path.string());
}

}  // namespace sv
