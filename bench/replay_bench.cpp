// A headless replay of the committed session (tests/replays/session.replay: the first-time
// tutorial, runs, the shop and a revive), played back and checked as --replay does, timed on
// the wall clock from its first frame to its last (start-up, content and profile excluded),
// with the caches warm.
// realtime_x is game seconds played per wall second; the goal is 1,000 or more on one core,
// so run it pinned: taskset -c 3 build/default/bench/replay_bench. play_share is the part of
// the session spent flying (the rest is menus, dialogues, the shop and post-run screens).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "apps/starvane/command_line.h"
#include "apps/starvane/game_app.h"
#include "engine/frame/engine.h"

namespace {

const std::string kReplay = std::string(STARVANE_SOURCE_DIR) + "/tests/replays/session.replay";

double PlayShare() {
  size_t playing = 0, digests = 0;
  if (FILE* f = std::fopen(kReplay.c_str(), "r")) {
    char line[8192];
    while (std::fgets(line, sizeof line, f)) {
      std::string s = line;
      if (s.find(" digest ") == std::string::npos) continue;
      ++digests;
      if (s.find(" state=playing ") != std::string::npos) ++playing;
    }
    std::fclose(f);
  }
  return digests ? static_cast<double>(playing) / static_cast<double>(digests) : 0;
}

// Music tracks kept in `cache`.
int KeptMusic(const std::string& cache) {
  int kept = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(cache, error)) {
    if (entry.path().filename().string().rfind("music-", 0) == 0) ++kept;
  }
  return kept;
}

void BM_HeadlessReplayOfTheSession(benchmark::State& state) {
  setenv("ALSOFT_DRIVERS", "null", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  sv::ProgramOptions options;
  options.replayPath = kReplay;
  options.headless = true;
  options.dataDir = std::string(STARVANE_SOURCE_DIR) + "/data";
  // The drawn art and made sound kept between runs, as a player's later starts have them: the
  // sound is made once, before the timed runs, not while they play.
  options.cacheDir =
      (std::filesystem::temp_directory_path() / "starvane-replay-bench-cache").string();
  options.logLevel = sv::LogLevel::Error;
  {
    // One whole replay first, untimed; the music is made on its own threads meanwhile and kept
    // once whole: it is waited for (at most a minute), so no timed replay makes it again.
    sv::GameApp warm(options);
    if (warm.Init() != 0 || warm.RunHeadless() != 0) {
      state.SkipWithError("the replay did not start");
      return;
    }
    for (int tries = 0; tries < 1200 && KeptMusic(options.cacheDir) < 2; ++tries)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  double frames = 0, seconds = 0;
  for (auto _ : state) {
    sv::GameApp app(options);
    if (app.Init() != 0) {
      state.SkipWithError("the replay did not start");
      return;
    }
    auto start = std::chrono::steady_clock::now();
    int status = app.RunHeadless();
    auto end = std::chrono::steady_clock::now();
    if (status != 0) {
      state.SkipWithError("the replay desynced: record it again (scripts/record_session_replay)");
      return;
    }
    frames += static_cast<double>(app.engine().time.frameCount);
    double played = std::chrono::duration<double>(end - start).count();
    state.SetIterationTime(played);
    seconds += played;
  }
  state.counters["frames_per_s"] = frames / seconds;
  state.counters["realtime_x"] = frames / 60.0 / seconds;
  state.counters["play_share"] = PlayShare();
}
BENCHMARK(BM_HeadlessReplayOfTheSession)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
