/*
 * Reaches the X server through the connection and window id that SDL already holds. Each public
 * function first asks HandlesOf for that pair and gives up when there is none, as with a null
 * window or another video driver. Built without X11, only those fallback answers remain.
 */
#include "platform/sdl/x11_window.h"

#if STARVANE_WITH_X11
#include <SDL_syswm.h>
#endif

namespace sv {
namespace {

#if STARVANE_WITH_X11 && defined(SDL_VIDEO_DRIVER_X11)
// Both handles stay SDL's: nothing here closes the display or destroys the window.
struct X11Handles {
  Display* display = nullptr;
  ::Window window = 0;
};

std::optional<X11Handles> HandlesOf(SDL_Window* window) {
  if (!window) return std::nullopt;
  SDL_SysWMinfo info;
  // SDL checks this version to know the struct's layout, so it must be set before the query.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
  return X11Handles{info.info.x11.display, info.info.x11.window};
}
#endif

}  // namespace

std::optional<SDL_Point> X11WindowSize(SDL_Window* window) {
#if STARVANE_WITH_X11 && defined(SDL_VIDEO_DRIVER_X11)
  std::optional<X11Handles> x = HandlesOf(window);
  if (!x) return std::nullopt;
  XSync(x->display, False);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(x->display, x->window, &attributes)) return std::nullopt;
  return SDL_Point{attributes.width, attributes.height};
#else
  (void)window;
  return std::nullopt;
#endif
}

bool PlaceX11Window(SDL_Window* window, const SDL_Rect& area) {
#if STARVANE_WITH_X11 && defined(SDL_VIDEO_DRIVER_X11)
  std::optional<X11Handles> x = HandlesOf(window);
  // The sizes become unsigned below, where -1 would turn into 4294967295; X rejects zero as well.
  if (!x || area.w <= 0 || area.h <= 0) return false;
  XMoveResizeWindow(x->display, x->window, area.x, area.y, static_cast<unsigned>(area.w),
                    static_cast<unsigned>(area.h));
  XRaiseWindow(x->display, x->window);
  // Xlib only queues the requests above; this waits until the server has processed them.
  XSync(x->display, False);
  return true;
#else
  (void)window;
  (void)area;
  return false;
#endif
}

std::optional<bool> X11OffersDirectRendering(SDL_Window* window) {
#if STARVANE_WITH_X11 && defined(SDL_VIDEO_DRIVER_X11)
  std::optional<X11Handles> x = HandlesOf(window);
  if (!x) return std::nullopt;
  // One hit is enough; the three numbers are required by the call but not used.
  for (const char* extension : {"DRI3", "DRI2", "NV-GLX"}) {
    int opcode = 0, event = 0, error = 0;
    if (XQueryExtension(x->display, extension, &opcode, &event, &error)) return true;
  }
  return false;
#else
  (void)window;
  return std::nullopt;
#endif
}

}  // namespace sv
