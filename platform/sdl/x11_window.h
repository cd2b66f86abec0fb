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

}  // namespace sv
