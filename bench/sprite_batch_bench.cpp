// Drawing 10,000 sprites a frame: our batcher (draw list in layer order, converted to SDL
// vertices, one SDL_RenderGeometry per run of texture and blend) against a single raw
// SDL_RenderGeometry call with the very same quads prepared in advance, with 32-pixel sprites
// (pixel filling dominates) and 2-pixel ones (the batcher's own work shows), the two taking
// turns in one run, and the batcher's preparation alone. Also the cost of building the draw
// list from 10,000 sprite renderers through the camera.
//
// Under Xvfb the window gets whatever renderer SDL picks (SDL_RENDER_DRIVER chooses one);
// without a display it draws on an offscreen software surface. Run as
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/default/bench/sprite_batch_bench
//       --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/frame/engine.h"
#include "engine/frame/render_system.h"
#include "engine/render/sprite_catalogue.h"
#include "engine/render/sprite_renderer.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_video.h"

namespace {

constexpr int kSprites = 10000;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// A 256x256 atlas page of 64 tiles, each a different colour, round with clear corners.
sv::Bitmap AtlasPage() {
  sv::Bitmap page(256, 256);
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) {
      uint8_t* p = page.Pixel(x, y);
      int tile = (y / 32) * 8 + x / 32;
      int dx = x % 32 - 16, dy = y % 32 - 16;
      p[0] = static_cast<uint8_t>(tile * 4);
      p[1] = static_cast<uint8_t>(255 - tile * 3);
      p[2] = static_cast<uint8_t>(128 + tile);
      p[3] = dx * dx + dy * dy < 225 ? 255 : 0;
    }
  }
  return page;
}

struct Target {
  std::unique_ptr<sv::SdlVideo> video;
  sv::DrawList list;
  std::unique_ptr<sv::SdlRenderer> renderer;
  sv::TextureId atlas = 0;
};

Target& SharedTarget() {
  static Target* target = [] {
    auto* t = new Target();
    sv::VideoOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.vsync = false;
    options.headless = std::getenv("DISPLAY") == nullptr;
    std::string error;
    t->video = sv::SdlVideo::Create(options, error);
    if (!t->video) {
      std::fprintf(stderr, "no drawing target: %s\n", error.c_str());
      std::exit(1);
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(t->video->Renderer(), &info);
    std::fprintf(stderr, "renderer: %s (%s)\n", info.name,
                 options.headless ? "offscreen surface" : "window");
    t->renderer = std::make_unique<sv::SdlRenderer>(t->video->Renderer(), t->list);
    t->atlas = t->renderer->CreateTexture(AtlasPage(), true);
    return t;
  }();
  return *target;
}

// Drawing times swing with the machine's load: repeat, interleave with
// --benchmark_enable_random_interleaving=true, and compare the fastest rounds.
void Repeated(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)
      ->MinTime(0.5)
      ->Repetitions(6)
      ->ComputeStatistics("min", [](const std::vector<double>& v) {
        return *std::min_element(v.begin(), v.end());
      });
}

// 10,000 sprites of `px` pixels from the atlas, scattered over the screen. At 32 px filling the
// pixels costs far more than the batching; at 2 px the batcher's own work shows.
void FillList(sv::DrawList& list, sv::TextureId texture, float px) {
  list.Clear();
  sv::Random random(3);
  for (int i = 0; i < kSprites; ++i) {
    float x = random.Range(-px / 2, kWidth - px / 2), y = random.Range(-px / 2, kHeight - px / 2);
    int tile = random.Range(0, 64);
    float u = (tile % 8) / 8.0f, v = (tile / 8) / 8.0f, s = 1 / 8.0f;
    sv::Color c{1, 1, 1, 1};
    sv::DrawQuad q;
    q.texture = texture;
    q.v[0] = {{x, y}, {u, v}, c};
    q.v[1] = {{x + px, y}, {u + s, v}, c};
    q.v[2] = {{x + px, y + px}, {u + s, v + s}, c};
    q.v[3] = {{x, y + px}, {u, v + s}, c};
    list.Add(sv::DrawList::WorldLayer(random.Range(0, 4)), q);
  }
}

// Waits until the drawing is really done: reading a pixel back flushes the renderer.
void Finish(SDL_Renderer* renderer) {
  SDL_Rect one{0, 0, 1, 1};
  uint32_t pixel = 0;
  SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ABGR8888, &pixel, 4);
  benchmark::DoNotOptimize(pixel);
}

float SpritePixels(const benchmark::State& state) {
  return static_cast<float>(state.range(0));
}

void BM_Batcher(benchmark::State& state) {
  Target& t = SharedTarget();
  FillList(t.list, t.atlas, SpritePixels(state));
  for (auto _ : state) {
    t.renderer->Render(t.list);
    Finish(t.video->Renderer());
  }
  state.counters["calls"] = t.renderer->LastBatchCount();
  state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_Batcher)->Arg(32)->Arg(2)->Apply(Repeated);

// The batcher's own work alone: draw order, vertex conversion and runs, no drawing.
void BM_BatcherPrepare(benchmark::State& state) {
  Target& t = SharedTarget();
  FillList(t.list, t.atlas, 2);
  for (auto _ : state) t.renderer->Prepare(t.list);
  state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_BatcherPrepare)->Unit(benchmark::kMillisecond);

// The quads of the draw list, in its draw order, as one prepared SDL_RenderGeometry call on a
// texture of its own holding the same picture.
struct RawCall {
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  SDL_Texture* texture = nullptr;

  RawCall(SDL_Renderer* r, const sv::DrawList& list) {
    for (uint32_t index : list.Order()) {
      const sv::DrawQuad& q = list.Quads()[index];
      int base = static_cast<int>(vertices.size());
      for (const sv::DrawVertex& v : q.v)
        vertices.push_back({{v.position.x, v.position.y}, {255, 255, 255, 255}, {v.uv.x, v.uv.y}});
      for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(base + k);
    }
    sv::Bitmap page = AtlasPage();
    texture = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 256, 256);
    SDL_UpdateTexture(texture, nullptr, page.rgba.data(), 256 * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  }
  ~RawCall() { SDL_DestroyTexture(texture); }
  RawCall(const RawCall&) = delete;
  RawCall& operator=(const RawCall&) = delete;

  void Draw(SDL_Renderer* r) const {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_RenderClear(r);
    SDL_RenderGeometry(r, texture, vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
    Finish(r);
  }
};

void BM_RawGeometry(benchmark::State& state) {
  Target& t = SharedTarget();
  FillList(t.list, t.atlas, SpritePixels(state));
  SDL_Renderer* r = t.video->Renderer();
  RawCall raw(r, t.list);
  for (auto _ : state) raw.Draw(r);
  state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_RawGeometry)->Arg(32)->Arg(2)->Apply(Repeated);

// The batcher and the raw call taking turns in one run, so both meet the same load: the time is
// the batcher's, and "over_raw" is its total divided by the raw call's (the goal is 1.1 or less).
void BM_BatcherAgainstRaw(benchmark::State& state) {
  Target& t = SharedTarget();
  FillList(t.list, t.atlas, SpritePixels(state));
  SDL_Renderer* r = t.video->Renderer();
  RawCall raw(r, t.list);
  double batcherSeconds = 0, rawSeconds = 0;
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    auto begin = Clock::now();
    t.renderer->Render(t.list);
    Finish(r);
    auto middle = Clock::now();
    raw.Draw(r);
    auto end = Clock::now();
    double batcher = std::chrono::duration<double>(middle - begin).count();
    batcherSeconds += batcher;
    rawSeconds += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(batcher);
  }
  state.counters["over_raw"] = rawSeconds > 0 ? batcherSeconds / rawSeconds : 0;
}
BENCHMARK(BM_BatcherAgainstRaw)->Arg(32)->Arg(2)->UseManualTime()->Apply(Repeated);

// Building the draw list from 10,000 sprite renderers through the camera (no drawing).
void BM_BuildWorldList(benchmark::State& state) {
  sv::Log::SetLevel(sv::LogLevel::Warning);
  sv::Engine engine;
  sv::Sprite s;
  s.name = "bench";
  s.size = {0.3f, 0.3f};
  s.texture = 1;
  sv::SpriteCatalogue sprites;
  const sv::Sprite* sprite = sprites.Add(s);
  sv::Random random(5);
  sv::Vec2 half = engine.camera.HalfExtents();
  for (int i = 0; i < kSprites; ++i) {
    sv::GameObject* o = engine.scene().Create("s");
    o->transform.localPosition = {random.Range(-half.x, half.x), random.Range(-half.y, half.y)};
    o->transform.localRotation = random.Range(0.0f, 360.0f);
    o->AddComponent<sv::SpriteRenderer>(sprite)->sortingOrder = random.Range(0, 4);
  }
  sv::DrawList list;
  for (auto _ : state) {
    list.Clear();
    sv::RenderSystem::AppendWorld(engine, list);
    benchmark::DoNotOptimize(list.Size());
  }
  state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_BuildWorldList)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
