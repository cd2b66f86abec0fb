#pragma once

namespace sv {

class Scene;
struct GameContent;

// Installs the game-services identifiers from the settings and creates the object of the
// game-services sign-in, which survives scene loads (a later scene's copy removes itself).
void CreateGameServicesStartup(Scene& scene, const GameContent& content);

}  // namespace sv
