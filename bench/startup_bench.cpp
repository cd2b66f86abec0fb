// Start-up: from launching the game to its first drawn menu frame, with an empty cache folder
// (cold: nothing drawn or synthesised yet) and with the folder a previous start filled (warm).
// Each iteration launches the real program (the clock starts before the launch); the time runs
// until it reports its first frame done. With a display (DISPLAY set, e.g. under xvfb-run) the
// game opens its window, as a player starts it; without one it runs headless and writes the
// frame out as a PNG. The counters are the program's own figures for its start-up phases, in
// milliseconds, and its resident memory when the first frame is done (rss_mb) and once the art
// and sound made after that frame are in, a second later (rss_settled_mb). Pin it to one
// core with taskset to measure a single-core start.
//
// The program is ../starvane beside this benchmark's folder, or STARVANE_BINARY; its data the
// source tree's, or STARVANE_DATA.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

fs::path ProgramPath() {
  if (const char* chosen = std::getenv("STARVANE_BINARY"); chosen && *chosen) return chosen;
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return self.parent_path().parent_path() / "starvane";
}

struct TempFolder {
  fs::path path;
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "starvane-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

struct Start {
  bool ok = false;
  double firstFrameSeconds = 0;            // launch to the reported first frame
  std::map<std::string, double> phasesMs;  // the program's "startup: <phase> <n> ms" lines
  double rssMb = 0;                        // resident memory at the first frame
  double settledRssMb = 0;                 // and a second later
  std::string output;
};

// The game's data: STARVANE_DATA when set (to time another build with the data it reads), else
// this source tree's.
std::string DataFolder() {
  if (const char* chosen = std::getenv("STARVANE_DATA"); chosen && *chosen) return chosen;
  return std::string(STARVANE_SOURCE_DIR) + "/data";
}

bool Windowed() {
  const char* display = std::getenv("DISPLAY");
  return display && *display;
}

// VmRSS of a running process, in MB (0 when it cannot be read).
double ResidentMb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  }
  return 0;
}

// How long the window may take to draw the rest of its art and make its sound after the
// first frame before it is measured settled and closed anyway.
constexpr auto kSettleAtMost = std::chrono::seconds(3);
// Once both are in, the window stays open this long before it is measured and closed, so the
// pages being kept in the cache are written whole (a warm start after it finds them).
constexpr auto kSettleAfterAllIn = std::chrono::seconds(1);

// Launches the game headless for one frame, drawn by the software renderer and written out as
// a picture (so the figure includes writing the PNG), and reads its log as it comes.
Start LaunchOnce(const fs::path& cacheFolder, const fs::path& work) {
  Start start;
  const std::string program = ProgramPath().string();
  std::vector<std::string> args = {
      program,  "--seed",     "1",       "--profile",          (work / "profile.db").string(),
      "--data", DataFolder(), "--cache", cacheFolder.string(), "--log-level",
      "debug"};
  const bool windowed = Windowed();
  if (!windowed) {
    for (const char* a : {"--headless", "--frames", "1", "--screenshot"}) args.push_back(a);
    args.push_back((work / "menu.png").string());
  }
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return start;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  pid_t pid = 0;
  const Clock::time_point launched = Clock::now();
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  if (spawned != 0) {
    close(pipeEnds[0]);
    start.output = "cannot launch " + program;
    return start;
  }
  FILE* log = fdopen(pipeEnds[0], "r");
  char line[4096];
  bool firstFrame = false;
  bool artDone = false, soundDone = false;
  std::atomic<bool> closing{false};
  std::atomic<bool> allIn{false};
  std::thread watchdog;
  // Reads the settled memory and closes the window, once.
  auto close = [&] {
    if (closing.exchange(true)) return;
    start.settledRssMb = ResidentMb(pid);
    kill(pid, SIGTERM);
  };
  while (std::fgets(line, sizeof line, log)) {
    const std::string text = line;
    start.output += text;
    const std::string tag = "[debug] startup: ";
    if (text.rfind(tag, 0) != 0) continue;
    const std::string rest = text.substr(tag.size());
    artDone = artDone || rest.rfind("art complete", 0) == 0;
    soundDone = soundDone || rest.rfind("sound ready", 0) == 0;
    if (firstFrame && artDone && soundDone) allIn = true;
    const size_t ms = rest.rfind(" ms");
    const size_t space = rest.rfind(' ', ms == std::string::npos ? 0 : ms - 1);
    if (ms == std::string::npos || space == std::string::npos) continue;
    const std::string phase = rest.substr(0, space);
    start.phasesMs[phase] += std::atof(rest.substr(space + 1, ms - space - 1).c_str());
    if (phase == "total" && !firstFrame) {
      start.firstFrameSeconds = std::chrono::duration<double>(Clock::now() - launched).count();
      firstFrame = true;
      start.rssMb = ResidentMb(pid);
      if (windowed) {
        // The rest of the art and the sound come in the frames after (and the art goes to the
        // cache): the window closes a second after both are in, or after a while at most.
        watchdog = std::thread([&closing, &close, &allIn] {
          Clock::time_point deadline = Clock::now() + kSettleAtMost;
          bool settling = false;
          while (!closing && Clock::now() < deadline) {
            if (allIn && !settling) {
              settling = true;
              deadline = Clock::now() + kSettleAfterAllIn;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
          }
          close();
        });
      }
    }
  }
  if (watchdog.joinable()) watchdog.join();
  std::fclose(log);
  int status = 0;
  waitpid(pid, &status, 0);
  const bool closed = windowed && WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM;
  start.ok = firstFrame && (closed || (WIFEXITED(status) && WEXITSTATUS(status) == 0));
  return start;
}

// Sums the program's phase figures over the iterations; Publish turns them into averages.
class Phases {
 public:
  void Add(benchmark::State& state, const Start& start) {
    state.SetIterationTime(start.firstFrameSeconds);
    sums_["rss"] += start.rssMb;
    if (start.settledRssMb > 0) sums_["rss settled"] += start.settledRssMb;
    for (const char* phase :
         {"before main", "sounds", "scene", "video", "atlas pages read", "atlas pages drawn",
          "atlas pages planned", "atlas textures", "atlas", "first frame", "total"}) {
      auto found = start.phasesMs.find(phase);
      if (found != start.phasesMs.end()) sums_[phase] += found->second;
    }
  }
  void Publish(benchmark::State& state) const {
    for (const auto& [phase, sum] : sums_) {
      std::string name = phase;
      for (char& c : name) c = c == ' ' ? '_' : c;
      const bool memory = phase.rfind("rss", 0) == 0;
      state.counters[name + (memory ? "_mb" : "_ms")] =
          benchmark::Counter(sum, benchmark::Counter::kAvgIterations);
    }
  }

 private:
  std::map<std::string, double> sums_;
};

void BM_StartupCold(benchmark::State& state) {
  TempFolder work;
  Phases phases;
  for (auto _ : state) {
    TempFolder cache;  // nothing kept: every sprite drawn, every sound made
    Start start = LaunchOnce(cache.path, work.path);
    if (!start.ok) {
      state.SkipWithError(("the game did not start: " + start.output).c_str());
      return;
    }
    phases.Add(state, start);
  }
  phases.Publish(state);
}
BENCHMARK(BM_StartupCold)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StartupWarm(benchmark::State& state) {
  TempFolder work, cache;
  if (!LaunchOnce(cache.path, work.path).ok) {  // fills the cache
    state.SkipWithError("the game did not start");
    return;
  }
  Phases phases;
  for (auto _ : state) {
    Start start = LaunchOnce(cache.path, work.path);
    if (!start.ok || start.phasesMs.count("atlas") == 0) {
      state.SkipWithError(("the game did not start: " + start.output).c_str());
      return;
    }
    phases.Add(state, start);
  }
  phases.Publish(state);
}
BENCHMARK(BM_StartupWarm)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
