// Drawing 10,000 sprites a frame: our batcher (draw list in layer order, converted to SDL
// vertices, one SDL_RenderGeometry per run of texture and blend) against a single raw
// SDL_RenderGeometry call with the very same quads prepared in advance. Also the cost of
// building the draw list from 10,000 sprite renderers through the camera.
//
// Under Xvfb the window gets whatever renderer SDL picks (SDL_RENDER_DRIVER chooses one);
// without a display it draws on an offscreen software surface. Run as
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/default/bench/sprite_batch_bench
//       --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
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

// 10,000 sprites of 32 px from the atlas, scattered over the screen.
void FillList(sv::DrawList& list, sv::TextureId texture) {
  list.Clear();
  sv::Random random(3);
  for (int i = 0; i < kSprites; ++i) {
    float x = random.Range(-16.0f, kWidth - 16.0f), y = random.Range(-16.0f, kHeight - 16.0f);
    int tile = random.Range(0, 64);
    float u = (tile % 8) / 8.0f, v = (tile / 8) / 8.0f, s = 1 / 8.0f;
    sv::Color c{1, 1, 1, 1};
    sv::DrawQuad q;
    q.texture = texture;
    q.v[0] = {{x, y}, {u, v}, c};
    q.v[1] = {{x + 32, y}, {u + s, v}, c};
    q.v[2] = {{x + 32, y + 32}, {u + s, v + s}, c};
    q.v[3] = {{x, y + 32}, {u, v + s}, c};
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

void BM_Batcher(benchmark::State& state) {
  Target& t = SharedTarget();
  FillList(t.list, t.atlas);
  for (auto _ : state) {
    t.renderer->Render(t.list);
    Finish(t.video->Renderer());
  }
  state.counters["calls"] = t.renderer->LastBatchCount();
  state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_Batcher)->Apply(Repeated);

// The batcher's own work alone: draw order, vertex conversion and runs, no drawing.
void BM_BatcherPrepare(benchmark::State& state) {
  Target& t = SharedTarget();
  FillList(t.list, t.atlas);
  for (auto _ : state) t.renderer->Prepare(t.list);
  state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_BatcherPrepare)->Unit(benchmark::kMillisecond);

void BM_RawGeometry(benchmark::State& state) {
  Target& t = SharedTarget();
  FillList(t.list, t.atlas);
  // The same quads, in the same draw order, prepared once.
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  for (uint32_t index : t.list.Order()) {
    const sv::DrawQuad& q = t.list.Quads()[index];
    int base = static_cast<int>(vertices.size());
    for (const sv::DrawVertex& v : q.v)
      vertices.push_back({{v.position.x, v.position.y}, {255, 255, 255, 255}, {v.uv.x, v.uv.y}});
    for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(base + k);
  }
  // The same picture in a texture of its own.
  SDL_Renderer* r = t.video->Renderer();
  sv::Bitmap page = AtlasPage();
  SDL_Texture* texture =
      SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 256, 256);
  SDL_UpdateTexture(texture, nullptr, page.rgba.data(), 256 * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  for (auto _ : state) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_RenderClear(r);
    SDL_RenderGeometry(r, texture, vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
    Finish(r);
  }
  SDL_DestroyTexture(texture);
  state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_RawGeometry)->Apply(Repeated);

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
