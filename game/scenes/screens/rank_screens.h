#pragma once

namespace sv {

class DoubleCoinsSystem;
class GameObject;
class RankupSystem;
class Scene;
class SpriteCatalogue;
class Tutorial_Game;
struct RankTable;

// What the screens after a run hand over to.
struct RankScreenLinks {
  GameObject* gameOverCanvas = nullptr;
  DoubleCoinsSystem* doubleCoins = nullptr;  // its object becomes the offer's screen
  Tutorial_Game* tutorialManager = nullptr;
};

// The rank progress screen, the rank-up presentation, the double-coins offer and the buy marker
// of the game-over screen's shop button, wired to each other and to `links`. The rank screen
// starts hidden; the end of a run shows it and hands it the run's EXP.
RankupSystem* BuildRankScreens(Scene& scene, const SpriteCatalogue& sprites, const RankTable& ranks,
                               const RankScreenLinks& links);

}  // namespace sv
