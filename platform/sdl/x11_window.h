#pragma once
#include <SDL.h>

#include <optional>

namespace sv {

// SDL asks the window manager for full screen; on an X server without one nobody answers, the
// X window keeps its size while SDL draws for the whole display. These read and set the X
// window's own geometry for such a case. Other video systems answer nothing and change nothing.

// The window's size as the X server has it, or nothing when it is not an X11 window.
std::optional<SDL_Point> X11WindowSize(SDL_Window* window);
// Moves and sizes the X window to `area` and raises it; false when it is not an X11 window.
bool PlaceX11Window(SDL_Window* window, const SDL_Rect& area);

// Whether the X server of the window lets clients draw on a graphics card of their own (it
// offers DRI3, DRI2 or NVIDIA's GLX): without it, OpenGL on this display can only be a
// software rasteriser. Nothing when it is not an X11 window.
std::optional<bool> X11OffersDirectRendering(SDL_Window* window);

}  // namespace sv
