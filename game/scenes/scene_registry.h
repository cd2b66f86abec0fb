#pragma once
#include "engine/ui/ui_focus.h"

namespace sv {

class Engine;
class SpriteCatalogue;
struct GameContent;

// How the keyboard focus is drawn on the game's screens (for the interface's event system).
FocusLook GameFocusLook(const SpriteCatalogue& sprites);

// Registers the "game" and "CustomiseShip" scene builders. `content` must outlive the engine.
void RegisterScenes(Engine& engine, const GameContent& content);

}  // namespace sv
