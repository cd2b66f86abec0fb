#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/data/json_document.h"

namespace sv {

// The folder the game's data files (ships.json, tuning.json, ...) are read from.
class ContentDir {
 public:
  struct Search {
    std::optional<std::filesystem::path> commandLine;  // --data DIR
    std::optional<std::filesystem::path> environment;  // STARVANE_DATA
    std::filesystem::path executableDir;               // where the program lies
  };

  explicit ContentDir(std::filesystem::path root) : root_(std::move(root)) {}

  // --data DIR if given, else STARVANE_DATA if set, else a "data" folder beside the executable
  // or up to three folders above it (a build folder inside the source tree). A folder that was
  // asked for but does not exist, or no folder found at all, is a ContentError.
  static ContentDir Locate(const Search& search);
  // Locate() with STARVANE_DATA from the environment and the running program's folder.
  static ContentDir Locate(std::optional<std::filesystem::path> commandLine);
  // The folder of the running program, or the working folder when it cannot be told.
  static std::filesystem::path ExecutableDir();

  const std::filesystem::path& Root() const { return root_; }
  std::filesystem::path PathOf(std::string_view fileName) const { return root_ / fileName; }
  // Reads and parses one data file; messages name it by its path.
  JsonDocument Load(std::string_view fileName) const;

 private:
  std::filesystem::path root_;
};

}  // namespace sv
