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
    std::filesystem::path sourceData = {};  // data/ of the source tree the program was built from
    std::filesystem::path installedData = {};  // data/ under <prefix>/share/starvane
  };

  // Every data folder holds this file; a folder without it is not one.
  static constexpr const char* kKnownFile = "ships.json";
  // The data folder of an installed tree, from the prefix: <prefix>/share/starvane/data.
  static constexpr const char* kInstalledBeside = "share/starvane/data";

  explicit ContentDir(std::filesystem::path root) : root_(std::move(root)) {}

  // --data DIR if given, else STARVANE_DATA if set, else the first data folder among: "data"
  // beside the executable, "../share/starvane/data" from it (an installed tree, moved or not),
  // "data" up to three folders above it (a build folder inside the source tree), the source
  // tree's, the installed one. Empty places are not looked in. A folder that
  // was asked for but is no data folder, or none found at all, is a ContentError; the latter
  // names every place looked in.
  static ContentDir Locate(const Search& search);
  // Locate() with STARVANE_DATA from the environment, the running program's folder and the
  // source and install folders this build was configured with.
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
