// One profile write, as the game makes it when a coin is collected: an int key set among the
// ~40 keys a profile holds. The store's upsert into its WAL file is measured against keeping the
// same keys in a small text file rewritten whole and renamed over the old one. Both keep a
// write through a crash of the game and neither syncs the disk per write.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "platform/sqlite/sqlite_profile_store.h"

namespace {

constexpr int kKeys = 40;

class BenchDir {
 public:
  BenchDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "starvane-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~BenchDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  std::string File(const char* name) const { return path_ + "/" + name; }
  bool Ok() const { return !path_.empty(); }

 private:
  std::string path_;
};

std::vector<std::pair<std::string, int>> ProfileKeys() {
  std::vector<std::pair<std::string, int>> keys = {{"Money", 0}, {"Gems", 12}, {"Rank", 4}};
  for (int i = static_cast<int>(keys.size()); i < kKeys; ++i) {
    keys.emplace_back("Card_Powerup" + std::to_string(i) + "_Level", i % 5);
  }
  return keys;
}

void SqliteSetInt(benchmark::State& state) {
  BenchDir dir;
  if (!dir.Ok()) return state.SkipWithError("no temp folder");
  auto store = sv::SqliteProfileStore::Open(dir.File("profile.db"));
  if (!store->Persistent()) return state.SkipWithError("profile not on disk");
  for (const auto& [key, value] : ProfileKeys()) store->SetInt(key, value);
  int money = 0;
  for (auto _ : state) store->SetInt("Money", ++money);
  if (store->GetInt("Money", -1) != money) state.SkipWithError("last write not read back");
}

// The alternative: every write serialises all keys to profile.txt.tmp and renames it over
// profile.txt, so the file on disk is always one whole version.
void TextFileRewrite(benchmark::State& state) {
  BenchDir dir;
  if (!dir.Ok()) return state.SkipWithError("no temp folder");
  const std::string path = dir.File("profile.txt");
  const std::string temp = path + ".tmp";
  auto keys = ProfileKeys();
  std::string text;
  int money = 0;
  for (auto _ : state) {
    keys[0].second = ++money;
    text.clear();
    for (const auto& [key, value] : keys) {
      text.append(key).append("\tint\t").append(std::to_string(value)).push_back('\n');
    }
    std::FILE* file = std::fopen(temp.c_str(), "wb");
    if (!file) return state.SkipWithError("cannot write the text profile");
    std::fwrite(text.data(), 1, text.size(), file);
    if (std::fclose(file) != 0 || std::rename(temp.c_str(), path.c_str()) != 0) {
      return state.SkipWithError("cannot replace the text profile");
    }
  }
}

BENCHMARK(SqliteSetInt)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(TextFileRewrite)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
