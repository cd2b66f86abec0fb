#pragma once

namespace sv {

class DoubleCoinsSystem;
class GameObject;
class Scene;
struct GameContent;

// What the death and game-over screens hand over to.
struct DeathScreenLinks {
  GameObject* scripts = nullptr;             // gets PlayerDeath and GameOverLogic
  GameObject* player = nullptr;              // the player ship object
  GameObject* gameOverCanvas = nullptr;      // an empty object the game-over screen is built on
  GameObject* rankCanvas = nullptr;          // the rank screen, with its RankupSystem
  GameObject* gameUICanvas = nullptr;        // the in-run display, hidden at the end of the run
  DoubleCoinsSystem* doubleCoins = nullptr;  // the game-over screen shows the run's coins
};

// The revive offer, the 3-2-1 countdown and the game-over screen, with the death handling and
// the game-over buttons on the scripts object. Every screen starts hidden.
void BuildDeathScreens(Scene& scene, const GameContent& content, const DeathScreenLinks& links);

}  // namespace sv
