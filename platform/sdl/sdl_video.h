#pragma once
#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/vec2.h"
#include "platform/sdl/window_memory.h"

namespace sv {

struct VideoOptions {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  // The size is shrunk to the display's usable area (a remembered size, for a display that
  // may have changed since); a size asked for on the command line is taken as it is.
  bool fitDisplay = false;
  // No window: an offscreen surface drawn by SDL's software renderer (needs no display).
  bool headless = false;
  bool vsync = true;
  std::string title = "Starvane";
};

// How the window's renderer is chosen.
enum class RendererChoice {
  SdlDefault,  // SDL's own choice: its first accelerated renderer, or the one the user names
  Software,    // SDL's software renderer, shown straight through the window system
};

// What the machine offers for drawing in a window.
struct DrawingOffer {
  // The user set SDL_RENDER_DRIVER or SDL_FRAMEBUFFER_ACCELERATION: SDL follows them.
  bool userChose = false;
  // X11: whether the display lets the game draw on a graphics card of its own. Nothing on
  // other video systems.
  std::optional<bool> directRendering;
  // LIBGL_ALWAYS_SOFTWARE asks OpenGL for a software rasteriser.
  bool softwareGlAsked = false;
};

// Where OpenGL could only be a software rasteriser, SDL's software renderer draws instead: it
// fills pixels faster and loads no OpenGL driver (some 60 MB of shared libraries). A real
// graphics card, another video system and the user's own choice keep SDL's choice.
RendererChoice ChooseRenderer(const DrawingOffer& offer);
// The offer of this process's environment and the window's display.
DrawingOffer OfferOf(SDL_Window* window);

// Reads "WxH" (for --window), e.g. "1280x720"; both sides 1 to 16384.
bool ParseWindowSize(std::string_view text, int& width, int& height);

// The window and its renderer, or an offscreen surface with a software renderer.
class SdlVideo {
 public:
  // Nothing (and `error` says why) when no window or renderer can be made.
  static std::unique_ptr<SdlVideo> Create(const VideoOptions& options, std::string& error);
  ~SdlVideo();
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;

  SDL_Renderer* Renderer() const { return renderer_; }
  SDL_Window* Window() const { return window_; }
  // Whether presenting waits for the display's refresh (false headless, and where the renderer
  // cannot wait).
  bool PresentWaitsForRefresh() const { return presentWaits_; }
  // The display's refresh rate in frames a second (60 when it does not say).
  int RefreshRate() const;
  bool Headless() const { return window_ == nullptr; }

  // Pixels of the drawing target (the window's drawable size, or the surface).
  Vec2 OutputSize() const;
  // The window's size in its own coordinates (mouse events use these); the output size headless.
  Vec2 WindowSize() const;

  bool Fullscreen() const;
  // Switches full screen on or off. Where no window manager carries the request out (a bare
  // X server), the window is sized to the display, and back to its windowed size, directly.
  void SetFullscreen(bool on);
  void ToggleFullscreen() { SetFullscreen(!Fullscreen()); }
  // The size the window has, or comes back to, out of full screen.
  SDL_Point WindowedSize() const;
  // What to remember of the window: that size and whether it is full screen.
  WindowState State() const { return {WindowedSize().x, WindowedSize().y, Fullscreen()}; }

 private:
  SdlVideo() = default;
  // After SDL's switch: makes the real window match what SDL now draws for.
  void MatchSystemWindow(bool fullscreen);
  SDL_Rect windowed_{0, 0, 0, 0};  // where the window was before full screen
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool ownsVideo_ = false;
  bool presentWaits_ = false;
};

}  // namespace sv
