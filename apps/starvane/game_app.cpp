#include "apps/starvane/game_app.h"

#include <chrono>
#include <cstdio>
#include <random>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/store/prefs.h"
#include "game/content/content_error.h"
#include "game/content/game_content.h"
#include "game/run/run_report.h"
#include "game/scenes/scene_names.h"
#include "game/scenes/scene_registry.h"
#include "game/services/haptic_feedback.h"
#include "platform/desktop/desktop_vibrator.h"
#include "platform/desktop/local_game_services.h"
#include "platform/headless/autoplay_bot.h"
#include "platform/headless/fixed_step_driver.h"
#include "platform/sqlite/profile_path.h"
#include "platform/sqlite/sqlite_profile_store.h"

namespace sv {
namespace {
// Headless runs without --frames stop after one minute of play.
constexpr uint64_t kDefaultHeadlessFrames = 3600;
}  // namespace

GameApp::GameApp(ProgramOptions options) : options_(std::move(options)) {}

GameApp::~GameApp() {
  engine_.reset();
  GameServices::SetPlatform(nullptr);
  HapticFeedback::SetVibrator(nullptr);
  Prefs::Install(nullptr);
}

int GameApp::Init() {
  Log::SetLevel(options_.logLevel);
  if (!options_.seedGiven) {
    options_.seed = std::random_device{}();
  }

  try {
    std::optional<std::filesystem::path> dataDir;
    if (!options_.dataDir.empty()) dataDir = options_.dataDir;
    content_ = std::make_unique<GameContent>(GameContent::Load(ContentDir::Locate(dataDir)));
  } catch (const ContentError& e) {
    std::fprintf(stderr, "starvane: %s\n", e.what());
    return 2;
  }

  std::string profile = options_.profilePath.empty() ? DefaultProfilePath() : options_.profilePath;
  store_ = SqliteProfileStore::Open(profile);
  if (!store_) {
    std::fprintf(stderr, "starvane: the profile at %s cannot be opened\n", profile.c_str());
    return 1;
  }
  Prefs::Install(store_.get());
  vibrator_ = std::make_unique<DesktopVibrator>();
  HapticFeedback::SetVibrator(vibrator_.get());
  // The leaderboard and achievements are kept beside the profile; the sign-in object of the
  // first scene initialises them.
  gameServices_ = std::make_unique<LocalGameServices>(LocalGameServices::PathBesideProfile(profile),
                                                      content_->gameServices.leaderboards,
                                                      content_->gameServices.achievements);
  GameServices::SetPlatform(gameServices_.get());

  EngineConfig config;
  config.seed = options_.seed;
  config.screenSize = {static_cast<float>(options_.windowWidth),
                       static_cast<float>(options_.windowHeight)};
  engine_ = std::make_unique<Engine>(config);
  RegisterScenes(*engine_, *content_);
  engine_->LoadSceneNow(scenes::kGame);
  return 0;
}

int GameApp::RunHeadless() {
  FixedStepDriver driver(*engine_);
  AutoplayBot bot;
  if (options_.autoplay) {
    driver.SetBeforeFrame(
        [&bot](Engine& engine, uint64_t frame) { bot.BeforeFrame(engine, frame); });
  }
  uint64_t frames = options_.frames.value_or(kDefaultHeadlessFrames);
  driver.Run(frames);
  RunReport report = RunReport::Collect(*engine_, driver.Frame(), options_.seed);
  std::printf("%s\n", report.ToJson().c_str());
  std::fflush(stdout);
  return 0;
}

int GameApp::RunWindowed() {
  Log::Error("the window is not available in this build yet; use --headless");
  return 1;
}

}  // namespace sv
