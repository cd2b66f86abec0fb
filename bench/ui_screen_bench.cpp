// The interface's cost per frame: a shop-sized screen (a grid of 40 tiles, each a sliced
// panel, an icon, a rich-text price and a button) laid out, hit-tested and drawn into the
// draw list; and laying out the longest label text of the game from scratch.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/log.h"
#include "engine/frame/engine.h"
#include "engine/render/draw_list.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_renderer.h"

namespace {

using namespace sv;

const char* kStats =
    "Duration: 10s<sprite=0><color=#00D92C>15s</color>\nDamage: x1.5<sprite=0><color=#00D92C>"
    "x2</color>\nFire rate: x1.2<sprite=0><color=#00D92C>x1.4</color>";

void BuildShop(Engine& engine, int tiles) {
  Log::SetLevel(LogLevel::Error);  // the prices' coin sprite is not loaded here
  GameObject* root = engine.scene().Create("PowerupsTabCanvas");
  root->AddComponent<Screen>();
  for (int i = 0; i < tiles; ++i) {
    GameObject* tile = engine.scene().Create("Slot_" + std::to_string(i), root);
    auto* rt = tile->AddComponent<RectTransform>();
    rt->anchoredPosition = {-800.0f + (i / 2) * 80.0f, i % 2 ? -150.0f : 150.0f};
    rt->sizeDelta = {70, 250};
    auto* panel = tile->AddComponent<Image>();
    panel->type = Image::Type::Sliced;
    tile->AddComponent<Button>();
    GameObject* icon = engine.scene().Create("Icon", tile);
    icon->AddComponent<RectTransform>()->sizeDelta = {60, 60};
    icon->AddComponent<Image>()->raycastTarget = false;
    GameObject* price = engine.scene().Create("Price", tile);
    price->AddComponent<RectTransform>()->Stretch(4);
    price->AddComponent<Text>(std::to_string(100 * i) + "<sprite=0>");
  }
}

void BM_ShopScreenFrame(benchmark::State& state) {
  Engine engine;
  UiEventSystem events;
  BuildShop(engine, static_cast<int>(state.range(0)));
  DrawList list;
  engine.Frame(1.0f / 60);
  for (auto _ : state) {
    list.Clear();
    events.AfterInput(engine);
    UiRenderer::AppendScreens(engine, list);
    benchmark::DoNotOptimize(list.Size());
  }
  state.counters["quads"] = static_cast<double>(list.Size());
}
BENCHMARK(BM_ShopScreenFrame)->Arg(40)->Unit(benchmark::kMicrosecond);

void BM_RaycastShop(benchmark::State& state) {
  Engine engine;
  BuildShop(engine, 40);
  engine.Frame(1.0f / 60);
  float x = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(UiEventSystem::Raycast(engine, {x, 540}));
    x = x > 1900 ? 0 : x + 37;
  }
}
BENCHMARK(BM_RaycastShop)->Unit(benchmark::kMicrosecond);

void BM_LayoutStatsText(benchmark::State& state) {
  FallbackFontMetrics metrics;
  TextLayoutSettings settings;
  settings.box = {600, 300};
  auto aspect = [](int) -> std::optional<float> { return 1.0f; };
  for (auto _ : state) {
    TextLayout layout =
        LayoutRichText(ParseRichText(kStats, Color::White(), 36), metrics, aspect, settings);
    benchmark::DoNotOptimize(layout.glyphs.data());
  }
}
BENCHMARK(BM_LayoutStatsText)->Unit(benchmark::kMicrosecond);

// Markup no label should hold, of the given length: the cost of parsing and laying it out
// stays linear and stops growing at the character limit.
void BM_LayoutHostileText(benchmark::State& state) {
  const size_t length = static_cast<size_t>(state.range(0));
  std::string markup;
  while (markup.size() < length) markup += "<<color=#FF0000><size=+9><sprite=7>w ";
  markup.resize(length);
  FallbackFontMetrics metrics;
  TextLayoutSettings settings;
  settings.box = {600, 300};
  auto aspect = [](int index) -> std::optional<float> {
    if (index == 7) return std::nullopt;
    return 1.0f;
  };
  for (auto _ : state) {
    TextLayout layout =
        LayoutRichText(ParseRichText(markup, Color::White(), 36), metrics, aspect, settings);
    benchmark::DoNotOptimize(layout.glyphs.data());
  }
}
BENCHMARK(BM_LayoutHostileText)->Arg(1000)->Arg(8000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
