#pragma once

namespace sv {

class Scene;
struct GameContent;

// The "game" scene: the main menu and the run share it.
void BuildGameScene(Scene& scene, const GameContent& content);

}  // namespace sv
