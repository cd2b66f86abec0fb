#pragma once

namespace sv {

class Engine;
struct GameContent;

// Registers the "game" and "CustomiseShip" scene builders. `content` must outlive the engine.
void RegisterScenes(Engine& engine, const GameContent& content);

}  // namespace sv
