#pragma once

namespace sv {

class Scene;
struct GameContent;

// The shop scene.
void BuildCustomiseShipScene(Scene& scene, const GameContent& content);

}  // namespace sv
