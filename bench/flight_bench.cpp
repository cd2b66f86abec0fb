// The flight's cost: one frame of a crowded run, and how much faster than real time a headless
// session of runs with the autoplay bot goes, inside this process and as the whole program on
// one core.
#include <benchmark/benchmark.h>
#include <algorithm>

#include <fcntl.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "apps/starvane/autoplay_session.h"
#include "engine/frame/engine.h"
#include "engine/physics/collider.h"
#include "engine/store/prefs.h"
#include "engine/ui/ui_event_system.h"
#include "game/content/game_content.h"
#include "game/names/profile_keys.h"
#include "game/names/scene_names.h"
#include "game/names/tags.h"
#include "game/powerups/item_spawning.h"
#include "game/powerups/nuke_explosion.h"
#include "game/powerups/powerup_nuke.h"
#include "game/powerups/powerup_shield.h"
#include "game/powerups/powerup_squad_up.h"
#include "game/powerups/shield.h"
#include "game/powerups/squad_ship.h"
#include "game/run/bullet_move.h"
#include "game/run/enemy_control.h"
#include "game/run/enemy_spawner.h"
#include "game/run/game_manager.h"
#include "game/run/menu_logic.h"
#include "game/run/player_controller.h"
#include "game/run/run_state_watch.h"
#include "game/scenes/scene_registry.h"
#include "game/scenes/templates/enemy_bullet.h"
#include "game/scenes/templates/player_bullet.h"
#include "platform/headless/autoplay_bot.h"
#include "platform/headless/fixed_step_driver.h"
#include "platform/sqlite/sqlite_profile_store.h"

namespace sv {
namespace {

const GameContent& Content() {
  static const GameContent content = GameContent::Load(ContentDir(STARVANE_SOURCE_DIR "/data"));
  return content;
}

// The "game" scene on a throwaway profile.
class BenchGame {
 public:
  BenchGame() {
    std::filesystem::remove(path_);
    store_ = SqliteProfileStore::Open(path_);
    Prefs::Install(store_.get());
    Prefs::SetInt(profile_keys::kTutorialPassedGameplay, 1);
    engine_ = std::make_unique<Engine>();
    // The bot taps the screens' buttons: touches reach them as in the game.
    engine_->AddSystem(&events_);
    RegisterScenes(*engine_, Content());
    engine_->LoadSceneNow(scenes::kGame);
  }
  ~BenchGame() {
    engine_->RemoveSystem(&events_);
    engine_.reset();
    Prefs::Install(nullptr);
    store_.reset();
    std::filesystem::remove(path_);
    std::filesystem::remove(path_ + "-wal");
    std::filesystem::remove(path_ + "-shm");
  }
  Engine& engine() { return *engine_; }
  GameObject& Scripts() { return *engine_->scene().FindWithTag(tags::kScripts); }

 private:
  std::string path_ = (std::filesystem::temp_directory_path() /
                       ("starvane_flight_bench_" + std::to_string(getpid()) + ".db"))
                          .string();
  std::unique_ptr<SqliteProfileStore> store_;
  UiEventSystem events_;
  std::unique_ptr<Engine> engine_;
};

// The ship's crowd of a busy frame: the game's own enemies held in place, too tough to die and
// firing nothing: the smallest kind, so that two hundred fit on and just beyond the screen
// without touching.
std::vector<Ref<EnemyControl>> HoldEnemies(Engine& engine, FixedStepDriver& driver, int count,
                                           float health) {
  Scene& scene = engine.scene();
  const auto& kinds = scene.FindObjectOfType<EnemySpawner>()->Enemies;
  const Template* smallest = nullptr;
  float smallestSize = 0;
  for (const Template& kind : kinds) {
    GameObject* probe = scene.Spawn(kind, {100, 100});
    float size = probe->GetComponent<Collider>()->Bounds().Size().x;
    if (!smallest || size < smallestSize) {
      smallest = &kind;
      smallestSize = size;
    }
    scene.Destroy(probe);
  }
  std::vector<Ref<EnemyControl>> enemies;
  for (int i = 0; i < count; ++i) {
    float column = static_cast<float>(i % 20), row = static_cast<float>(i / 20);
    Vec2 at{-2.5f + (smallestSize + 0.2f) * column, -4.5f + 1.0f * row};
    auto* control = scene.Spawn(*smallest, at)->GetComponent<EnemyControl>();
    control->maxHealth = health;
    control->fireDelay = 1e9f;
    control->startFireDelay = 1e9f;
    control->Spinable = false;
    enemies.push_back(control);
  }
  driver.Step();
  for (auto& e : enemies) {
    if (e) e->SetMoveSpeed(0);
  }
  return enemies;
}

// Collects the card's pickup with the ship.
void Collect(Engine& engine, FixedStepDriver& driver, int cardId) {
  Scene& scene = engine.scene();
  auto* spawner = scene.Find("ItemSpawner")->GetComponent<ItemSpawning>();
  scene.Spawn(spawner->cardPickups.at(static_cast<size_t>(cardId)),
              scene.FindWithTag(tags::kPlayer)->transform.Position());
  driver.Run(2);
}

// One frame of a run with 10,000 player bullets in flight (or as many as `bullets` asks, to
// show how the cost grows) and 200 enemies on screen; with `specials`, the shield is up around
// the ship and a squad of four escorts is firing too. Bullets that leave the screen are
// replaced outside the timing, so every frame carries the full load.
void BM_FrameWithTenThousandBullets(benchmark::State& state) {
  const size_t kBullets = static_cast<size_t>(state.range(3));
  constexpr int kEnemies = 200;
  const bool homing = state.range(0) != 0;
  const bool specials = state.range(2) != 0;
  BenchGame game;
  Engine& engine = game.engine();
  // The physics step's worker threads: -1 keeps the machine's default.
  if (state.range(1) >= 0) engine.physics().SetWorkers(static_cast<size_t>(state.range(1)));
  for (const Card& card : Content().cards) card.SetLevel(card.MaxLevel());
  FixedStepDriver driver(engine);
  driver.Step();
  game.Scripts().GetComponent<MenuLogic>()->Button_Menu_TapToStart();
  driver.Run(3);

  Scene& scene = engine.scene();
  Random layout(7);
  HoldEnemies(engine, driver, kEnemies, 1e9f);
  if (specials) {
    Collect(engine, driver, Powerup_Shield::powerUpID);
    Collect(engine, driver, Powerup_SquadUp::powerupID);
    driver.Run(150);  // every escort has flown in
  }
  Template bullet = templates::PlayerBullet(Content().weapons.bullets[0], *Content().sprites);
  size_t replaced = 0;
  auto topUp = [&] {
    for (size_t n = scene.CountWithTag(tags::kPlayerBullets); n < kBullets; ++n, ++replaced) {
      GameObject* b = scene.Spawn(bullet, {layout.Range(-9.5f, -3.0f), layout.Range(-5.0f, 5.0f)});
      b->GetComponent<BulletMove>()->isHoming = homing;
    }
  };
  topUp();
  driver.Step();
  replaced = 0;
  for (auto _ : state) {
    state.PauseTiming();
    topUp();
    state.ResumeTiming();
    engine.Frame(FixedStepDriver::kFrameTime);
  }
  state.counters["bullets"] = static_cast<double>(scene.CountWithTag(tags::kPlayerBullets));
  // The share of the crowd replaced per timed frame (bullets that hit a ship or left the
  // screen): the same at every crowd size, so a bigger crowd's frame does the same work per
  // bullet and its cost should grow only with the count.
  state.counters["replaced"] = static_cast<double>(replaced) /
                               static_cast<double>(state.iterations()) /
                               static_cast<double>(kBullets);
  state.counters["enemies"] = static_cast<double>(scene.CountWithTag(tags::kEnemy));
  int squad = 0;
  for (Component* c : scene.Components()) squad += dynamic_cast<SquadShip*>(c) ? 1 : 0;
  state.counters["squad"] = squad;
  state.counters["shield"] = scene.FindObjectOfType<Shield>() ? 1 : 0;
}
BENCHMARK(BM_FrameWithTenThousandBullets)
    ->ArgNames({"homing", "workers", "specials", "bullets"})
    ->Args({0, -1, 0, 10000})
    ->Args({0, 0, 0, 10000})
    ->Args({0, 2, 0, 10000})
    ->Args({1, -1, 0, 10000})
    ->Args({0, -1, 1, 10000})
    ->Args({0, -1, 0, 1000})
    ->Args({0, -1, 0, 2000})
    ->Args({0, -1, 0, 20000})
    ->Args({0, -1, 0, 50000})
    // Run with --benchmark_repetitions: on a shared machine the quickest repetition is the
    // frame's own cost, the others add what the neighbours took.
    ->ComputeStatistics("min",
                        [](const std::vector<double>& v) {
                          return *std::min_element(v.begin(), v.end());
                        })
    ->Unit(benchmark::kMillisecond);

// The nuke going off in a crowd of 200 enemies and 2,000 enemy bullets: each iteration is one
// whole blast, timed frame by frame, and counts its dearest frame, the one in which the ring
// meets the most. Enemies die their normal death there, drops and explosions included.
void BM_NukeBlastFrame(benchmark::State& state) {
  constexpr int kEnemies = 200;
  constexpr int kEnemyBullets = 2000;
  BenchGame game;
  Engine& engine = game.engine();
  for (const Card& card : Content().cards) card.SetLevel(card.MaxLevel());
  FixedStepDriver driver(engine);
  driver.Step();
  game.Scripts().GetComponent<MenuLogic>()->Button_Menu_TapToStart();
  driver.Run(3);
  Scene& scene = engine.scene();
  scene.FindObjectOfType<EnemySpawner>()->StopSpawner();
  game.Scripts().GetComponent<PlayerController>()->SetInvincible(true);  // the crowd is close
  const EnemyBulletKind& bulletKind = Content().enemies.bullets.at(0);
  Template enemyBullet = templates::EnemyBullet(bulletKind, *Content().sprites);
  double frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (const char* tag : {tags::kEnemy, tags::kEnemyBullets, tags::kCoin, tags::kEXP}) {
      for (GameObject* o : scene.FindGameObjectsWithTag(tag)) scene.Destroy(o);
    }
    driver.Step();
    HoldEnemies(engine, driver, kEnemies, 50);
    // The bullets in a block of their own between the ship and the enemies, clear of both.
    for (int i = 0; i < kEnemyBullets; ++i) {
      float column = static_cast<float>(i % 40), row = static_cast<float>(i / 40);
      GameObject* b = scene.Spawn(enemyBullet, {-5.4f + 0.06f * column, -4.9f + 0.2f * row});
      b->GetComponent<BulletMove>()->maxSpeed = 0;
    }
    driver.Step();
    Collect(engine, driver, Powerup_Nuke::kCardID);
    double worst = 0;
    while (scene.FindObjectOfType<NukeExplosion>()) {
      auto start = std::chrono::steady_clock::now();
      engine.Frame(FixedStepDriver::kFrameTime);
      worst = std::max(
          worst, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      ++frames;
    }
    state.SetIterationTime(worst);
    state.counters["enemies_left"] = static_cast<double>(scene.CountWithTag(tags::kEnemy));
    state.counters["bullets_left"] = static_cast<double>(scene.CountWithTag(tags::kEnemyBullets));
    state.ResumeTiming();
  }
  state.counters["frames_per_blast"] = frames / static_cast<double>(state.iterations());
}
BENCHMARK(BM_NukeBlastFrame)
    ->UseManualTime()
    ->Iterations(5)
    ->ComputeStatistics("min",
                        [](const std::vector<double>& v) {
                          return *std::min_element(v.begin(), v.end());
                        })
    ->Unit(benchmark::kMillisecond);

// Ten minutes of a seeded headless session played by the bot from the menu, run after run
// through every death, rank screen and game-over screen, as `--runs` plays it: simulated
// seconds per second of wall time, with the share of frames spent flying beside it.
void BM_AutoplaySession(benchmark::State& state) {
  constexpr uint64_t kFrames = 36000;
  double simulated = 0;
  double wall = 0;
  uint64_t playFrames = 0;
  uint64_t seed = 1;
  for (auto _ : state) {
    state.PauseTiming();
    auto game = std::make_unique<BenchGame>();
    Engine& engine = game->engine();
    engine.random.Seed(seed++);
    FixedStepDriver driver(engine);
    AutoplaySession::Options options;
    options.runs = 1000;
    AutoplaySession session(engine, options, [] {});
    RunStateWatch watch(engine);
    state.ResumeTiming();
    auto begin = std::chrono::steady_clock::now();
    for (uint64_t frame = 0; frame < kFrames && !session.Done(); ++frame) {
      session.BeforeFrame(driver.Frame());
      driver.Step();
      session.AfterFrame();
      playFrames += watch.Name() == "playing";
    }
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    state.PauseTiming();
    simulated += static_cast<double>(kFrames) * FixedStepDriver::kFrameTime;
    game.reset();
    state.ResumeTiming();
  }
  state.counters["sim_x_realtime"] = simulated / wall;
  state.counters["play_share"] =
      static_cast<double>(playFrames) / (simulated / FixedStepDriver::kFrameTime);
}
BENCHMARK(BM_AutoplaySession)->Iterations(3)->Unit(benchmark::kMillisecond);

// The program itself, start-up included, on the one core this benchmark runs on: a ten-minute
// seeded session of runs, `starvane --headless --autoplay --seed 9 --runs 1000 --frames 36000`,
// on a fresh profile. The program is the one built beside this benchmark. Every run's line gives
// its distance, one km per second of flying, so the share of the session spent flying is
// reported beside the speed.
void BM_ProgramAutoplayOnOneCore(benchmark::State& state) {
  constexpr uint64_t kFrames = 36000;
  std::error_code error;
  const std::filesystem::path program =
      std::filesystem::read_symlink("/proc/self/exe", error).parent_path().parent_path() /
      "starvane";
  if (error || !std::filesystem::exists(program)) {
    state.SkipWithError(("no starvane program at " + program.string()).c_str());
    return;
  }
  const std::string data = STARVANE_SOURCE_DIR "/data";
  const std::string frames = std::to_string(kFrames);
  const int core = sched_getcpu();
  double simulated = 0;
  double flown = 0;
  for (auto _ : state) {
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("starvane_program_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string profile = (folder / "profile.db").string();
    const std::string lines = (folder / "runs.jsonl").string();
    auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0) {
      cpu_set_t one;
      CPU_ZERO(&one);
      CPU_SET(core < 0 ? 0 : core, &one);
      sched_setaffinity(0, sizeof(one), &one);
      int out = open(lines.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      int quiet = open("/dev/null", O_WRONLY);
      dup2(out, STDOUT_FILENO);
      dup2(quiet, STDERR_FILENO);
      execl(program.c_str(), program.c_str(), "--headless", "--autoplay", "--seed", "9", "--runs",
            "1000", "--frames", frames.c_str(), "--profile", profile.c_str(), "--data",
            data.c_str(), "--log-level", "error", static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
      state.SkipWithError("the starvane program did not finish its session");
      std::filesystem::remove_all(folder, error);
      return;
    }
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    std::ifstream in(lines);
    uint64_t played = 0;
    for (std::string line; std::getline(in, line);) {
      nlohmann::json run = nlohmann::json::parse(line, nullptr, false);
      if (!run.is_object()) continue;
      played = std::max<uint64_t>(played, run.value("frames", uint64_t{0}));
      flown += run.value("distance", 0.0);
    }
    simulated += static_cast<double>(played) * FixedStepDriver::kFrameTime;
    std::filesystem::remove_all(folder, error);
  }
  // Manual time is wall time, so the rate counter divides by wall seconds here.
  state.counters["sim_x_realtime"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
  state.counters["play_share"] = simulated > 0 ? flown / simulated : 0;
}
BENCHMARK(BM_ProgramAutoplayOnOneCore)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sv

BENCHMARK_MAIN();
