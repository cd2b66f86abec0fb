#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/frame/engine.h"
#include "engine/frame/render_system.h"
#include "platform/sdl/lazy_atlas.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_screen_capture.h"
#include "platform/sdl/sdl_video.h"
#include "platform/sdl/sprite_atlas.h"

namespace sv {

struct PresentationOptions {
  VideoOptions video;
  AtlasOptions atlas;
  // The atlas draws each picture when a frame first shows it, and the rest a few at a time
  // after each shown frame (LazyAtlas), instead of all before the first frame.
  bool drawArtAsNeeded = false;
  double artMsPerFrame = 4;  // time for the rest after each shown frame
};

// Everything that puts the game on screen: the window (or offscreen surface), the world's draw
// list, the SDL backend, the sprite atlas built from the engine's catalogue, screen pictures and
// SDL input. Installing adds its systems to the engine; destroying removes them.
class SdlPresentation {
 public:
  // Nothing (with `error` set) when no window or renderer can be made. The engine's sprite
  // catalogue should be loaded first; its sprites get their textures here.
  static std::unique_ptr<SdlPresentation> Install(Engine& engine, SpriteCatalogue& sprites,
                                                  const PresentationOptions& options,
                                                  std::string& error);
  ~SdlPresentation();
  SdlPresentation(const SdlPresentation&) = delete;
  SdlPresentation& operator=(const SdlPresentation&) = delete;

  // Reads pending events into the engine's input; false once the player closed the window.
  // Call before every Engine::Frame.
  bool PumpEvents() { return input_.Pump(engine_.input); }
  // The same, with the events going to `into` instead of the game (a replay being watched).
  bool PumpEvents(Input& into) { return input_.Pump(into); }

  // The frame's draw list: the world is built into it, screens add their quads to it.
  DrawList& List() { return world_.List(); }
  TextureStore& Textures() { return *renderer_; }
  SdlRenderer& Renderer() { return *renderer_; }
  SdlVideo& Video() { return *video_; }
  SdlScreenCapture& Capture() { return *capture_; }
  const AtlasReport& Atlas() const { return atlas_; }
  // The atlas being drawn as needed; nullptr when it was drawn whole before the first frame.
  LazyAtlas* Lazy() { return lazy_.get(); }

 private:
  SdlPresentation(Engine& engine, SpriteCatalogue& sprites) : engine_(engine), sprites_(sprites) {}
  Engine& engine_;
  SpriteCatalogue& sprites_;
  std::unique_ptr<SdlVideo> video_;
  RenderSystem world_;
  std::unique_ptr<SdlRenderer> renderer_;
  std::unique_ptr<SdlScreenCapture> capture_;
  SdlInput input_;
  AtlasReport atlas_;
  std::unique_ptr<LazyAtlas> lazy_;
};

}  // namespace sv
