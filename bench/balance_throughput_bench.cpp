// The balance report's throughput: scripts/balance plays one bot player per core from a fresh
// profile (real program processes, all at once) and writes its report; the figure is runs
// reported per second of wall time, the whole pipeline included. Beside it: the game time the
// players flew per wall second (play_speed), the players and runs, the load average over the
// last minute before the iteration began (load_before; the machine may be shared), and the
// share of the wall time the report tool took (report_share).
//
// The program and the report tool are ../starvane and ../balance_report beside this benchmark's
// folder. Arguments: runs per player; the players are the cores there are.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

fs::path BuildFolder() {
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path();
}

double LoadAverage() {
  double one = 0;
  std::ifstream("/proc/loadavg") >> one;
  return one;
}

struct Session {
  int runs = 0;
  double gameSeconds = 0;
  double reportSeconds = 0;
};

// Reads what the players wrote: every run line, and the game clock of each player's last.
Session ReadLines(const fs::path& folder) {
  Session s;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    std::ifstream in(entry.path());
    std::string line;
    double last = 0;
    while (std::getline(in, line)) {
      auto j = nlohmann::json::parse(line, nullptr, false);
      if (!j.is_object()) continue;
      ++s.runs;
      last = j.value("game_seconds", 0.0);
    }
    s.gameSeconds += last;
  }
  return s;
}

void BM_BalanceRunsPerSecond(benchmark::State& state) {
  const int players = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const int runs = static_cast<int>(state.range(0));
  std::string pattern = (fs::temp_directory_path() / "starvane-balance-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const fs::path out = pattern;
  const std::string command = std::string(STARVANE_SOURCE_DIR) + "/scripts/balance " +
                              std::to_string(players) + " " + std::to_string(runs) + " --out " +
                              out.string() + " --build " + BuildFolder().string() + " > " +
                              (out / "script.log").string() + " 2>&1";
  double wall = 0;
  double report = 0;
  Session total;
  double load = 0;
  for (auto _ : state) {
    load += LoadAverage();
    auto begin = Clock::now();
    int status = std::system(command.c_str());
    auto played = Clock::now();
    double seconds = std::chrono::duration<double>(played - begin).count();
    if (status != 0) {
      state.SkipWithError("scripts/balance failed; see its log in the temporary folder");
      break;
    }
    // The report tool alone, again, for its share of the time.
    auto reportBegin = Clock::now();
    std::string again = (BuildFolder() / "balance_report").string() + " --data " +
                        STARVANE_SOURCE_DIR + "/data --out " + (out / "again").string() + " " +
                        (out / "lines").string() + "/*.jsonl" + " > /dev/null 2>&1";
    if (std::system(again.c_str()) != 0) {
      state.SkipWithError("balance_report failed");
      break;
    }
    report += std::chrono::duration<double>(Clock::now() - reportBegin).count();
    state.SetIterationTime(seconds);
    wall += seconds;
    Session s = ReadLines(out / "lines");
    total.runs += s.runs;
    total.gameSeconds += s.gameSeconds;
  }
  const double iterations = static_cast<double>(state.iterations());
  if (wall > 0 && iterations > 0) {
    state.counters["runs_per_second"] = total.runs / wall;
    state.counters["play_speed"] = total.gameSeconds / wall;
    state.counters["players"] = players;
    state.counters["runs"] = total.runs / iterations;
    state.counters["load_before"] = load / iterations;
    state.counters["report_share"] = report / wall;
  }
  std::error_code ignored;
  fs::remove_all(out, ignored);
}

BENCHMARK(BM_BalanceRunsPerSecond)
    ->Arg(4)
    ->Arg(10)
    ->Arg(30)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
