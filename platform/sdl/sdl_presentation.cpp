#include "platform/sdl/sdl_presentation.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/phase_timer.h"

namespace sv {

std::unique_ptr<SdlPresentation> SdlPresentation::Install(Engine& engine, SpriteCatalogue& sprites,
                                                          const PresentationOptions& options,
                                                          std::string& error) {
  PhaseTimer timer("startup");
  std::unique_ptr<SdlPresentation> p(new SdlPresentation(engine, sprites));
  p->video_ = SdlVideo::Create(options.video, error);
  if (!p->video_) return nullptr;
  timer.Mark("video");
  p->renderer_ = std::make_unique<SdlRenderer>(p->video_->Renderer(), p->world_.List());
  if (!p->video_->Headless() && options.video.vsync && !p->video_->PresentWaitsForRefresh())
    p->renderer_->SetFramePacing(p->video_->RefreshRate());
  p->capture_ = std::make_unique<SdlScreenCapture>(*p->renderer_);
  p->input_ = SdlInput(p->video_.get());
  AtlasOptions atlas = options.atlas;
  if (atlas.fitOutput) {
    const AtlasOptions::Scales scales =
        AtlasOptions::ScalesFor(p->video_->OutputSize(), 2 * engine.camera.orthographicSize);
    atlas.worldScale = scales.world;
    atlas.uiScale = scales.ui;
  }
  if (options.drawArtAsNeeded) {
    p->lazy_ = std::make_unique<LazyAtlas>(sprites, *p->renderer_, atlas);
    p->atlas_ = p->lazy_->Report();
    LazyAtlas* lazy = p->lazy_.get();
    p->renderer_->SetPendingArt(
        {[lazy](TextureId t) { return lazy->Waiting(t); },
         [lazy](TextureId t, float u, float v) { lazy->DrawUsed(t, u, v); }});
    const double budget = options.artMsPerFrame;
    p->renderer_->SetAfterPresent([lazy, budget] {
      if (!lazy->Complete()) lazy->DrawSome(budget);
    });
  } else {
    p->atlas_ = BuildSpriteAtlas(sprites, *p->renderer_, atlas);
  }
  timer.Mark("atlas");
  // Of which:
  Log::Debug(std::string("startup: atlas pages ") +
             (p->atlas_.fromCache ? "read "
              : p->lazy_          ? "planned "
                                  : "drawn ") +
             std::to_string(std::lround(p->atlas_.pagesMs)) + " ms");
  Log::Debug("startup: atlas textures " + std::to_string(std::lround(p->atlas_.texturesMs)) +
             " ms");
  Log::Info("sprite atlas: " + std::to_string(p->atlas_.sprites) + " sprites on " +
            std::to_string(p->atlas_.pages) + " pages");
  Vec2 size = p->video_->OutputSize();
  if (size.x > 0 && size.y > 0) engine.camera.screenSize = size;
  engine.AddSystem(&p->world_);
  engine.AddSystem(p->renderer_.get());
  ScreenCapture::Install(p->capture_.get());
  return p;
}

SdlPresentation::~SdlPresentation() {
  engine_.RemoveSystem(&world_);
  if (renderer_) engine_.RemoveSystem(renderer_.get());
  capture_.reset();  // leaves ScreenCapture::Current
  if (renderer_) {
    renderer_->SetPendingArt({});
    renderer_->SetAfterPresent({});
  }
  lazy_.reset();  // its textures go with the renderer
  renderer_.reset();
  // The textures are gone with the renderer: sprites fall back to plain quads.
  for (Sprite* s : sprites_.All()) s->texture = 0;
}

}  // namespace sv
