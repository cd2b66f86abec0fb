#pragma once
#include "engine/core/component.h"

namespace sv {

// Clips the drawing of everything below its element to the element's rectangle, and stops
// touches outside that rectangle from reaching them (a scroller's viewport).
class RectMask : public Component {};

}  // namespace sv
