// The space backdrop's cost per frame: moving and twinkling every star, sliding the picture,
// the spawners' waits, and building the draw list of it all through the camera.
#include <benchmark/benchmark.h>

#include "engine/core/log.h"
#include "engine/frame/engine.h"
#include "engine/frame/render_system.h"
#include "game/content/game_content.h"
#include "game/scenes/backdrop_builder.h"
#include "platform/headless/fixed_step_driver.h"

namespace sv {
namespace {

const GameContent& Content() {
  static const GameContent content = GameContent::Load(ContentDir(STARVANE_SOURCE_DIR "/data"));
  return content;
}

// The shipped backdrop alone, a minute in, so planets, nebulae and overlays are in flight.
class BenchBackdrop {
 public:
  BenchBackdrop() {
    Log::SetLevel(LogLevel::Warning);
    engine.camera.orthographicSize = Content().tuning.camera.orthographicSize;
    engine.scenes().Register("backdrop", [](Scene& scene) { AddBackdrop(scene, Content()); });
    engine.LoadSceneNow("backdrop");
    driver.Run(60 * 60);
  }
  Engine engine;
  FixedStepDriver driver{engine};
};

void BM_BackdropFrame(benchmark::State& state) {
  BenchBackdrop b;
  for (auto _ : state) b.driver.Step();
  state.counters["objects"] = static_cast<double>(b.engine.scene().Objects().size());
}
BENCHMARK(BM_BackdropFrame)->Unit(benchmark::kMicrosecond);

void BM_BackdropDrawList(benchmark::State& state) {
  BenchBackdrop b;
  DrawList list;
  for (auto _ : state) {
    list.Clear();
    RenderSystem::AppendWorld(b.engine, list);
    benchmark::DoNotOptimize(list.Size());
  }
  state.counters["quads"] = static_cast<double>(list.Size());
}
BENCHMARK(BM_BackdropDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sv

BENCHMARK_MAIN();
