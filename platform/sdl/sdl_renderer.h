#pragma once
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/frame/engine.h"
#include "engine/render/draw_list.h"
#include "engine/render/texture_store.h"
#include "platform/sdl/frame_pacer.h"

namespace sv {

// Draws the frame's draw list with SDL_RenderGeometry, one call per run of quads that share a
// texture and blend mode, and presents it. It keeps the camera's screen size on the target's
// pixel size. The frame is drawn once, when first needed at the end of the frame: by a capture
// in an end-of-frame routine or by presenting.
class SdlRenderer : public EngineSystem, public TextureStore {
 public:
  SdlRenderer(SDL_Renderer* renderer, const DrawList& list);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  Color clearColor = Color::Black();

  void AfterInput(Engine& engine) override;
  void Present(Engine& engine) override;

  // Draws this frame's list unless it is already drawn.
  void EnsureDrawn();
  // Clears the target and draws `list` now: Prepare, then Submit.
  void Render(const DrawList& list);
  // Turns `list` into SDL vertices and runs of one texture and blend mode (no drawing).
  void Prepare(const DrawList& list);
  // Draws the prepared runs, one SDL_RenderGeometry each.
  void Submit();
  // Runs just before the frame is shown (screen pictures of the shown frame).
  void SetBeforePresent(std::function<void()> hook) { beforePresent_ = std::move(hook); }
  // Runs once a frame is shown, from the second on: time left for work that can wait.
  void SetAfterPresent(std::function<void()> hook) { afterPresent_ = std::move(hook); }

  // Waits after each shown frame so frames follow at `framesPerSecond`; for a renderer whose
  // presenting does not wait for the display.
  void SetFramePacing(double framesPerSecond) { pacer_.emplace(framesPerSecond); }

  // Art still being drawn into its textures: `waiting` tells whether a texture still misses
  // pictures; `draw` is called, before the frame is drawn, for each quad on such a texture
  // with the centre of its uv rectangle, to draw the picture there now.
  struct PendingArt {
    std::function<bool(TextureId)> waiting;
    std::function<void(TextureId, float u, float v)> draw;
  };
  void SetPendingArt(PendingArt art) { pendingArt_ = std::move(art); }

  Vec2 OutputSize() const;
  SDL_Renderer* Renderer() const { return renderer_; }
  // Geometry calls of the last prepared frame.
  int LastBatchCount() const { return static_cast<int>(batches_.size()); }

  TextureId CreateTexture(const Bitmap& pixels, bool silhouette) override;
  bool UpdateTexture(TextureId id, int x, int y, const Bitmap& pixels) override;
  void DestroyTexture(TextureId id) override;
  bool AddSilhouette(TextureId id, const Bitmap& pixels) override;

 private:
  struct Texture {
    SDL_Texture* texture = nullptr;
    SDL_Texture* silhouette = nullptr;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_BlendMode silhouetteBlend = SDL_BLENDMODE_BLEND;
  };
  struct Batch {
    SDL_Texture* texture;
    SDL_BlendMode blend;
    size_t firstQuad;
    size_t quads;
  };
  SDL_Texture* Upload(const Bitmap& pixels);

  SDL_Renderer* renderer_;
  const DrawList& list_;
  std::unordered_map<TextureId, Texture> textures_;
  std::unordered_map<SDL_Texture*, SDL_BlendMode*> blendOf_;
  TextureId nextId_ = 1;
  std::vector<uint32_t> order_;  // the list's draw order, its memory kept between frames
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  bool drawn_ = false;
  std::vector<Batch> batches_;
  bool reportedGeometryFault_ = false;
  std::function<void()> beforePresent_;
  std::function<void()> afterPresent_;
  uint64_t presented_ = 0;
  PendingArt pendingArt_;
  std::set<TextureId> reportedMissing_;
  std::optional<FramePacer> pacer_;
};

}  // namespace sv
