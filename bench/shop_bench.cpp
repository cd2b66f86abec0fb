// The shop scene: opening it from the game-over screen up to its first drawn frame, and one
// frame of its powerup cards tab with every card's slot showing.
//
// Opening is timed on the wall clock from the frame whose end loads the shop (the one in which
// the scene loader's fade-out completes) through the shop's first frame and its draw list, so
// the figure is the work a player waits for beyond the fade itself; the fade's own length is
// the counter fade_ms. Every iteration starts from a fresh run that ended on the game-over
// screen, in a process whose art and data are already loaded (a warm open).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "engine/core/log.h"
#include "engine/frame/engine.h"
#include "engine/render/draw_list.h"
#include "engine/store/prefs.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_renderer.h"
#include "game/content/game_content.h"
#include "game/names/profile_keys.h"
#include "game/names/scene_names.h"
#include "game/names/tags.h"
#include "game/run/collision_logic.h"
#include "game/run/extra_life_popup.h"
#include "game/run/game_over_logic.h"
#include "game/run/menu_logic.h"
#include "game/run/player_controller.h"
#include "game/run/player_death.h"
#include "game/run/run_report.h"
#include "game/scenes/scene_registry.h"
#include "platform/headless/autoplay_bot.h"
#include "platform/headless/fixed_step_driver.h"
#include "platform/sqlite/sqlite_profile_store.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Shopper {
  std::unique_ptr<sv::SqliteProfileStore> store;
  const sv::GameContent& content;
  sv::UiEventSystem events;
  std::unique_ptr<sv::Engine> engine;
  std::unique_ptr<sv::FixedStepDriver> driver;

  explicit Shopper(const sv::GameContent& c) : content(c) {
    auto path = std::filesystem::temp_directory_path() / "starvane-bench-shop.db";
    std::filesystem::remove(path);
    store = sv::SqliteProfileStore::Open(path.string());
    sv::Prefs::Install(store.get());
    // A player some way in: every card unlocked, a few bought, money to spend.
    const sv::IntWrite profile[] = {{sv::profile_keys::kTutorialPassedGameplay, 1},
                                    {sv::profile_keys::kRank, 30},
                                    {sv::profile_keys::kMoney, 25000},
                                    {sv::profile_keys::kGems, 120}};
    sv::Prefs::SetInts(profile);
    for (size_t i = 0; i < content.cards.size(); i += 2) content.cards[i].SetLevel(1);
    engine = std::make_unique<sv::Engine>();
    // The bot taps the screens' buttons: touches reach them as in the game.
    engine->AddSystem(&events);
    sv::RegisterScenes(*engine, content);
    driver = std::make_unique<sv::FixedStepDriver>(*engine);
  }
  ~Shopper() {
    driver.reset();
    engine->RemoveSystem(&events);
    engine.reset();
    sv::Prefs::Install(nullptr);
  }

  // Plays a short run to its game-over screen; false when it did not get there.
  bool ReachGameOver() {
    engine->LoadSceneNow(sv::scenes::kGame);
    driver->Step();
    sv::GameObject* scripts = engine->scene().FindWithTag(sv::tags::kScripts);
    scripts->GetComponent<sv::MenuLogic>()->Button_Menu_TapToStart();
    driver->Run(120);
    auto* death = scripts->GetComponent<sv::PlayerDeath>();
    sv::GameObject* rock = engine->scene().Create("Rock");
    rock->SetTag(sv::tags::kEnemy);
    death->Player->GetComponent<sv::CollisionLogic>()->HitBy(*rock);
    driver->Step();
    death->ExtraLifePopupRef->Button_No();
    sv::AutoplayBot bot;  // taps through the rank screens and declines the double coins
    driver->SetBeforeFrame([&bot](sv::Engine& e, uint64_t f) { bot.BeforeFrame(e, f); });
    bool reached =
        driver->RunUntil([&] { return sv::RunStateName(*engine) == "gameover"; }, 60 * 60);
    driver->SetBeforeFrame({});
    return reached;
  }
};

const sv::GameContent& Content() {
  static const sv::GameContent content =
      sv::GameContent::Load(sv::ContentDir(std::filesystem::path(STARVANE_SOURCE_DIR) / "data"));
  return content;
}

void BM_OpenShopFromGameOver(benchmark::State& state) {
  sv::Log::SetLevel(sv::LogLevel::Error);
  double fadeSeconds = 0;
  for (auto _ : state) {
    Shopper shop(Content());
    if (!shop.ReachGameOver()) {
      state.SkipWithError("the run did not reach the game-over screen");
      return;
    }
    sv::Engine& engine = *shop.engine;
    sv::GameObject* scripts = engine.scene().FindWithTag(sv::tags::kScripts);
    int loads = engine.scenes().LoadCount();
    double pressedAt = engine.time.unscaledTime;
    scripts->GetComponent<sv::GameOverLogic>()->Button_CustomiseShip();
    // The fade-out: frames before the one that loads the shop.
    int fadeFrames = 0;
    while (true) {
      // The next frame loads the scene when the loader's fade has run its course; step until
      // the frame before that, then time from there.
      auto started = Clock::now();
      shop.driver->Step();
      if (engine.scenes().LoadCount() > loads) {
        shop.driver->Step();  // the shop's first frame
        sv::DrawList list;
        sv::UiRenderer::AppendScreens(engine, list);
        benchmark::DoNotOptimize(list.Size());
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - started).count());
        break;
      }
      if (++fadeFrames > 600) {
        state.SkipWithError("the shop never loaded");
        return;
      }
    }
    fadeSeconds = engine.time.unscaledTime - pressedAt;
  }
  state.counters["fade_ms"] = fadeSeconds * 1000;
}
BENCHMARK(BM_OpenShopFromGameOver)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// One frame of the open powerup cards tab, every card's slot on screen (all unlocked, half of
// them bought): the update of every slot and the interface's layout, hit test and draw list.
void BM_PowerupTabFrame(benchmark::State& state) {
  sv::Log::SetLevel(sv::LogLevel::Error);
  Shopper shop(Content());
  shop.engine->LoadSceneNow(sv::scenes::kCustomiseShip);
  shop.driver->Run(120);  // the fade-in and the tab's first layout done
  sv::DrawList list;
  for (auto _ : state) {
    shop.driver->Step();
    list.Clear();
    sv::UiRenderer::AppendScreens(*shop.engine, list);
    benchmark::DoNotOptimize(list.Size());
  }
  int slots = 0;
  for (size_t i = 0; i < Content().cards.size(); ++i)
    if (shop.engine->scene().Find("Slot_" + std::to_string(i))) ++slots;
  state.counters["slots"] = slots;
  if (slots != static_cast<int>(Content().cards.size()))
    state.SkipWithError("not every card has its slot on the tab");
}
BENCHMARK(BM_PowerupTabFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
