#pragma once

namespace sv {

class GameObject;
class Scene;
struct GameContent;

// Creates the player ship object of the "game" scene (tagged "Player": sprite, gun and hit
// detection) and wires it to the run's components on `scripts`: the PlayerController that
// drags and dresses it, and the menu that keeps its collider off while the menu is up.
GameObject* AddPlayerShip(Scene& scene, const GameContent& content, GameObject& scripts);

}  // namespace sv
