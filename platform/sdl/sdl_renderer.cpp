#include "platform/sdl/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <future>
#include <thread>

#include "engine/core/log.h"
#include "engine/render/bitmap.h"

namespace sv {
namespace {

Uint8 ToByte(float v) {
  return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

SDL_BlendMode BlendOf(Material m) {
  return m == Material::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const DrawList& list)
    : renderer_(renderer), list_(list) {}

SdlRenderer::~SdlRenderer() {
  for (auto& [id, t] : textures_) {
    if (t.texture) SDL_DestroyTexture(t.texture);
    if (t.silhouette) SDL_DestroyTexture(t.silhouette);
  }
}

Vec2 SdlRenderer::OutputSize() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlRenderer::AfterInput(Engine& engine) {
  drawn_ = false;
  Vec2 size = OutputSize();
  if (size.x > 0 && size.y > 0) engine.camera.screenSize = size;
}

void SdlRenderer::EnsureDrawn() {
  if (drawn_) return;
  Render(list_);
  drawn_ = true;
}

void SdlRenderer::Present(Engine&) {
  EnsureDrawn();
  if (beforePresent_) beforePresent_();
  SDL_RenderPresent(renderer_);
  drawn_ = false;
  // The first frame is shown as soon as it can be: work that waits starts after the second.
  if (afterPresent_ && ++presented_ > 1) afterPresent_();
  if (pacer_) std::this_thread::sleep_for(pacer_->WaitAfterFrame(FramePacer::Clock::now()));
}

void SdlRenderer::Render(const DrawList& list) {
  SDL_SetRenderDrawColor(renderer_, ToByte(clearColor.r), ToByte(clearColor.g),
                         ToByte(clearColor.b), ToByte(clearColor.a));
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_RenderClear(renderer_);
  Prepare(list);
  Submit();
}

void SdlRenderer::Prepare(const DrawList& list) {
  batches_.clear();
  const std::vector<DrawQuad>& quads = list.Quads();
  list.Order(order_);
  const std::vector<uint32_t>& order = order_;
  vertices_.resize(order.size() * 4);
  if (indices_.size() < order.size() * 6) {
    size_t have = indices_.size() / 6;
    indices_.resize(order.size() * 6);
    for (size_t q = have; q < order.size(); ++q) {
      int v = static_cast<int>(q * 4);
      int* i = &indices_[q * 6];
      i[0] = v, i[1] = v + 1, i[2] = v + 2, i[3] = v, i[4] = v + 2, i[5] = v + 3;
    }
  }

  // Pictures this frame shows that are not drawn yet are drawn first.
  if (pendingArt_.waiting) {
    TextureId checked = 0;
    bool waiting = false;
    for (uint32_t index : order) {
      const DrawQuad& q = quads[index];
      if (q.texture == 0) continue;
      if (q.texture != checked) {
        checked = q.texture;
        waiting = pendingArt_.waiting(q.texture);
      }
      if (!waiting) continue;
      float u = 0, v = 0;
      for (const DrawVertex& vertex : q.v) u += vertex.uv.x, v += vertex.uv.y;
      pendingArt_.draw(q.texture, u / 4, v / 4);
      waiting = pendingArt_.waiting(q.texture);
    }
  }

  // Quads of one sprite sheet mostly follow each other: look a texture up only when it changes.
  TextureId lastId = 0;
  const Texture* last = nullptr;
  // Most quads share their colour with the one before (white, mostly): turn it into bytes once.
  Color lastColor{-1, -1, -1, -1};
  SDL_Color lastBytes{};
  auto bytesOf = [&](const Color& c) {
    if (!(c == lastColor)) {
      lastColor = c;
      lastBytes = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    }
    return lastBytes;
  };
  // The draw order hops between layers, too irregularly for the processor to guess: the quads a
  // few places ahead are asked for from memory while this one is converted.
  constexpr size_t kAhead = 8;
  for (size_t n = 0; n < order.size(); ++n) {
    if (n + kAhead < order.size()) {
      const char* ahead = reinterpret_cast<const char*>(&quads[order[n + kAhead]]);
      for (size_t at = 0; at < sizeof(DrawQuad); at += 64) __builtin_prefetch(ahead + at);
      __builtin_prefetch(ahead + sizeof(DrawQuad) - 1);  // the line its end spills into
    }
    const DrawQuad& q = quads[order[n]];
    bool flash = q.material == Material::WhiteFlash;
    if (q.texture != lastId) {
      lastId = q.texture;
      last = nullptr;
      if (q.texture != 0) {
        auto it = textures_.find(q.texture);
        if (it != textures_.end()) {
          last = &it->second;
        } else if (reportedMissing_.insert(q.texture).second) {
          Log::Error("drawing with texture " + std::to_string(q.texture) +
                     ", which does not exist; filling its quads instead");
        }
      }
    }
    // The flash draws the silhouette; a texture without one keeps its own look, made white.
    SDL_Texture* texture = !last                       ? nullptr
                           : flash && last->silhouette ? last->silhouette
                                                       : last->texture;
    SDL_BlendMode blend = BlendOf(q.material);
    if (batches_.empty() || batches_.back().texture != texture || batches_.back().blend != blend)
      batches_.push_back({texture, blend, n, 0});
    ++batches_.back().quads;

    SDL_Vertex* out = &vertices_[n * 4];
    for (int k = 0; k < 4; ++k) {
      const DrawVertex& v = q.v[k];
      out[k].position = {v.position.x, v.position.y};
      out[k].tex_coord = {v.uv.x, v.uv.y};
      out[k].color = bytesOf(v.color);
      if (flash) out[k].color.r = out[k].color.g = out[k].color.b = 255;
    }
  }
}

void SdlRenderer::Submit() {
  for (const Batch& b : batches_) {
    if (b.texture) {
      auto it = blendOf_.find(b.texture);
      if (it != blendOf_.end() && *it->second != b.blend) {
        SDL_SetTextureBlendMode(b.texture, b.blend);
        *it->second = b.blend;
      }
    } else {
      SDL_SetRenderDrawBlendMode(renderer_, b.blend);
    }
    if (SDL_RenderGeometry(renderer_, b.texture, &vertices_[b.firstQuad * 4],
                           static_cast<int>(b.quads * 4), indices_.data(),
                           static_cast<int>(b.quads * 6)) != 0 &&
        !reportedGeometryFault_) {
      reportedGeometryFault_ = true;
      Log::Error(std::string("SDL_RenderGeometry failed: ") + SDL_GetError());
    }
  }
}

SDL_Texture* SdlRenderer::Upload(const Bitmap& pixels) {
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                     pixels.width, pixels.height);
  if (!t) {
    Log::Error("cannot make a " + std::to_string(pixels.width) + "x" +
               std::to_string(pixels.height) + " texture: " + SDL_GetError());
    return nullptr;
  }
  SDL_UpdateTexture(t, nullptr, pixels.rgba.data(), pixels.width * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return t;
}

TextureId SdlRenderer::CreateTexture(const Bitmap& pixels, bool silhouette) {
  if (pixels.Empty()) {
    Log::Error("cannot make a texture of an empty picture");
    return 0;
  }
  // The white copy of a large page takes a while to make: it is made beside the upload.
  std::future<Bitmap> white;
  if (silhouette) white = std::async(std::launch::async, WhiteSilhouette, std::cref(pixels));
  Texture t;
  t.texture = Upload(pixels);
  if (silhouette) {
    Bitmap whitePixels = white.get();
    if (t.texture) t.silhouette = Upload(whitePixels);
  }
  if (!t.texture) return 0;
  TextureId id = nextId_++;
  auto& stored = textures_[id] = t;
  blendOf_[stored.texture] = &stored.blend;
  if (stored.silhouette) blendOf_[stored.silhouette] = &stored.silhouetteBlend;
  return id;
}

bool SdlRenderer::UpdateTexture(TextureId id, int x, int y, const Bitmap& pixels) {
  auto it = textures_.find(id);
  if (it == textures_.end() || pixels.Empty()) return false;
  SDL_Rect rect{x, y, pixels.width, pixels.height};
  bool ok = SDL_UpdateTexture(it->second.texture, &rect, pixels.rgba.data(), pixels.width * 4) == 0;
  if (ok && it->second.silhouette) {
    Bitmap white = WhiteSilhouette(pixels);
    ok = SDL_UpdateTexture(it->second.silhouette, &rect, white.rgba.data(), white.width * 4) == 0;
  }
  if (!ok) Log::Error("cannot update texture " + std::to_string(id) + ": " + SDL_GetError());
  return ok;
}

bool SdlRenderer::AddSilhouette(TextureId id, const Bitmap& pixels) {
  auto it = textures_.find(id);
  if (it == textures_.end() || it->second.silhouette || pixels.Empty()) return false;
  Texture& t = it->second;
  t.silhouette = Upload(WhiteSilhouette(pixels));
  if (!t.silhouette) return false;
  blendOf_[t.silhouette] = &t.silhouetteBlend;
  return true;
}

void SdlRenderer::DestroyTexture(TextureId id) {
  auto it = textures_.find(id);
  if (it == textures_.end()) return;
  for (SDL_Texture* t : {it->second.texture, it->second.silhouette}) {
    if (!t) continue;
    blendOf_.erase(t);
    SDL_DestroyTexture(t);
  }
  textures_.erase(it);
}

}  // namespace sv
