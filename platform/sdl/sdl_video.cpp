#include "platform/sdl/sdl_video.h"

#include <algorithm>
#include <charconv>

#include "engine/core/log.h"

namespace sv {
namespace {
constexpr int kMaxSide = 16384;

bool ParseSide(std::string_view s, int& out) {
  if (s.empty()) return false;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && ptr == s.data() + s.size() && out >= 1 && out <= kMaxSide;
}
}  // namespace

bool ParseWindowSize(std::string_view text, int& width, int& height) {
  size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return false;
  int w = 0, h = 0;
  if (!ParseSide(text.substr(0, x), w) || !ParseSide(text.substr(x + 1), h)) return false;
  width = w;
  height = h;
  return true;
}

std::unique_ptr<SdlVideo> SdlVideo::Create(const VideoOptions& options, std::string& error) {
  std::unique_ptr<SdlVideo> video(new SdlVideo());
  // Smooth scaling of the atlas textures.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  int w = std::clamp(options.width, 1, kMaxSide), h = std::clamp(options.height, 1, kMaxSide);
  if (options.headless) {
    video->surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!video->surface_) {
      error = std::string("cannot make the offscreen surface: ") + SDL_GetError();
      return nullptr;
    }
    video->renderer_ = SDL_CreateSoftwareRenderer(video->surface_);
    if (!video->renderer_) {
      error = std::string("cannot make the software renderer: ") + SDL_GetError();
      return nullptr;
    }
    return video;
  }

  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start SDL video: ") + SDL_GetError();
    return nullptr;
  }
  video->ownsVideo_ = true;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  video->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!video->window_) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    return nullptr;
  }
  Uint32 rendererFlags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  video->renderer_ = SDL_CreateRenderer(video->window_, -1, rendererFlags);
  if (!video->renderer_) {
    Log::Warning(std::string("no accelerated renderer (") + SDL_GetError() +
                 "); drawing in software");
    video->renderer_ = SDL_CreateRenderer(video->window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!video->renderer_) {
    error = std::string("cannot make a renderer: ") + SDL_GetError();
    return nullptr;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(video->renderer_, &info) == 0)
    Log::Info(std::string("drawing with the SDL renderer \"") + info.name + "\"");
  return video;
}

SdlVideo::~SdlVideo() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Vec2 SdlVideo::OutputSize() const {
  int w = 0, h = 0;
  if (renderer_ && SDL_GetRendererOutputSize(renderer_, &w, &h) == 0)
    return {static_cast<float>(w), static_cast<float>(h)};
  if (surface_) return {static_cast<float>(surface_->w), static_cast<float>(surface_->h)};
  return {};
}

Vec2 SdlVideo::WindowSize() const {
  if (!window_) return OutputSize();
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

bool SdlVideo::Fullscreen() const {
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlVideo::SetFullscreen(bool on) {
  if (!window_) return;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    Log::Warning(std::string("cannot switch full screen: ") + SDL_GetError());
}

}  // namespace sv
