#pragma once

namespace sv {

class Scene;
struct GameContent;

// The long-lived single instances (ship catalogue and the others). Every scene creates
// them; a newcomer whose instance is already set destroys its own object.
void CreatePersistentServices(Scene& scene, const GameContent& content);

}  // namespace sv
