/*
 * Makes an SDL drawing target, either a window or an offscreen surface, and moves the window in
 * and out of full screen. Create builds the parts in dependency order, and an early return leaves
 * the destructor to free whatever was already made. The rectangle windowed_ ties the rest
 * together: it is filled before SetFullscreen switches, and MatchSystemWindow puts it back
 * afterwards. The renderer is picked from the environment and the window's display, so the window
 * must exist first.
 */
#include "platform/sdl/sdl_video.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "engine/core/log.h"
#include "platform/sdl/x11_window.h"

namespace sv {
namespace {
constexpr int kMaxSide = 16384;

// The whole text must be one number: "720p" fails because from_chars stops before the end. `out`
// may be written even when the result is false, as with 99999, so callers should pass a scratch
// variable.
bool ParseSide(std::string_view s, int& out) {
  if (s.empty()) return false;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && ptr == s.data() + s.size() && out >= 1 && out <= kMaxSide;
}
// Letter case does not matter, so "YES" is true, while null, empty text and "on" are false.
// tolower is undefined for most negative values, hence the unsigned char cast.
bool Truthy(const char* value) {
  if (!value) return false;
  std::string v = value;
  for (char& c : v) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return v == "1" || v == "true" || v == "yes" || v == "y";
}

// A missing driver gives -1, which SDL_CreateRenderer takes as the first driver that fits the
// flags, so the result can be passed on unchecked.
int RendererIndex(const char* name) {
  for (int i = 0, n = SDL_GetNumRenderDrivers(); i < n; ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, name) == 0) return i;
  }
  return -1;
}
}  // namespace

RendererChoice ChooseRenderer(const DrawingOffer& offer) {
  if (offer.userChose) return RendererChoice::SdlDefault;
  if (offer.softwareGlAsked) return RendererChoice::Software;
  // An empty optional means there is no answer and falls through to SDL's choice; only a definite
  // false selects software here.
  if (offer.directRendering && !*offer.directRendering) return RendererChoice::Software;
  return RendererChoice::SdlDefault;
}

DrawingOffer OfferOf(SDL_Window* window) {
  DrawingOffer offer;
  // From the environment: the hint set below for the software renderer is not the user's.
  offer.userChose = std::getenv(SDL_HINT_RENDER_DRIVER) != nullptr ||
                    std::getenv(SDL_HINT_FRAMEBUFFER_ACCELERATION) != nullptr;
  offer.directRendering = X11OffersDirectRendering(window);
  offer.softwareGlAsked = Truthy(std::getenv("LIBGL_ALWAYS_SOFTWARE"));
  return offer;
}

// Splits at the first x, so "1x2x3" fails on "2x3" and "1280x" on its empty height. Results go
// through locals, leaving width and height untouched on failure.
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
    // The headless path does not start the video subsystem, so ownsVideo_ stays false and the
    // destructor does not quit it.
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
  // Set only once the start has succeeded: SDL counts starts and quits, so the destructor's quit
  // must pair with one start.
  video->ownsVideo_ = true;
  // Each side shrinks by itself: 1920x1080 on a usable 1366x728 opens at 1366x728. If the bounds
  // cannot be read, the requested size stands.
  if (SDL_Rect usable; options.fitDisplay && SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    if (usable.w > 0) w = std::min(w, usable.w);
    if (usable.h > 0) h = std::min(h, usable.h);
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  video->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!video->window_) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    return nullptr;
  }
  // Leaving a full screen it started in, the window comes back centred.
  video->windowed_ = {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h};
  // Read back only for a windowed start; in full screen this would store the full-screen position
  // over the centred markers.
  if (!options.fullscreen)
    SDL_GetWindowPosition(video->window_, &video->windowed_.x, &video->windowed_.y);
  Uint32 rendererFlags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  if (ChooseRenderer(OfferOf(video->window_)) == RendererChoice::Software) {
    // The window's pixels go to the display as they are, not through an OpenGL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    video->renderer_ =
        SDL_CreateRenderer(video->window_, RendererIndex("software"), SDL_RENDERER_SOFTWARE);
    if (video->renderer_) {
      Log::Info(
          "this display offers no graphics card, so OpenGL would draw in software too: "
          "drawing with SDL's software renderer (SDL_RENDER_DRIVER chooses another)");
    }
  }
  // Still null here when SDL's choice applies or when the software attempt failed, so that failure
  // is not yet an error.
  if (!video->renderer_) video->renderer_ = SDL_CreateRenderer(video->window_, -1, rendererFlags);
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
  if (SDL_GetRendererInfo(video->renderer_, &info) == 0) {
    Log::Info(std::string("drawing with the SDL renderer \"") + info.name + "\"");
    // Taken from the renderer actually made, not from options.vsync, since a fallback may not wait
    // for the refresh.
    video->presentWaits_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  }
  // After the renderer: making one may build the system window anew.
  if (options.fullscreen) video->MatchSystemWindow(true);
  return video;
}

// The renderer draws into the surface or window, so it goes before them, and the subsystem goes
// last.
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

int SdlVideo::RefreshRate() const {
  SDL_DisplayMode mode;
  const int display = window_ ? SDL_GetWindowDisplayIndex(window_) : -1;
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
    return mode.refresh_rate;
  return 60;
}

Vec2 SdlVideo::WindowSize() const {
  if (!window_) return OutputSize();
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

bool SdlVideo::Fullscreen() const {
  // SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so this test covers both
  // kinds.
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlVideo::SetFullscreen(bool on) {
  if (!window_ || on == Fullscreen()) return;
  // Saved before the switch, because afterwards SDL reports the full-screen geometry.
  if (on) {
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
  }
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning(std::string("cannot switch full screen: ") + SDL_GetError());
    return;
  }
  MatchSystemWindow(on);
}

SDL_Point SdlVideo::WindowedSize() const {
  if (window_ && !Fullscreen()) {
    SDL_Point size{0, 0};
    SDL_GetWindowSize(window_, &size.x, &size.y);
    return size;
  }
  return {windowed_.w, windowed_.h};
}

void SdlVideo::MatchSystemWindow(bool fullscreen) {
  SDL_Point drawn{0, 0};
  SDL_GetWindowSize(window_, &drawn.x, &drawn.y);
  if (fullscreen) {
    // SDL now draws for the whole display; the X window must really cover it.
    std::optional<SDL_Point> real = X11WindowSize(window_);
    // No X11 size, or one equal to SDL's, leaves nothing to correct.
    if (!real || (real->x == drawn.x && real->y == drawn.y)) return;
    SDL_Rect display{0, 0, drawn.x, drawn.y};
    int index = SDL_GetWindowDisplayIndex(window_);
    // A second monitor's origin is usually not 0,0; if the bounds cannot be read, 0,0 stays.
    if (SDL_Rect bounds; index >= 0 && SDL_GetDisplayBounds(index, &bounds) == 0) {
      display.x = bounds.x;
      display.y = bounds.y;
    }
    if (PlaceX11Window(window_, display))
      Log::Info("full screen: no window manager took the window, sized it to the display " +
                std::to_string(drawn.x) + "x" + std::to_string(drawn.y));
    return;
  }
  // Out of full screen the window comes back to its windowed size, whoever restores it.
  if (windowed_.w <= 0 || windowed_.h <= 0 || (drawn.x == windowed_.w && drawn.y == windowed_.h))
    return;
  // Size first: the saved position may be the centred markers, which SDL resolves using the
  // window's current size.
  SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
  SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
}

}  // namespace sv
