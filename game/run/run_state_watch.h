#pragma once
#include <string_view>

#include "engine/core/handle.h"

namespace sv {

class DoubleCoinsSystem;
class Engine;
class GameManager;
class GameObject;
class GameOverLogic;
class PlayerDeath;
class RankingUpUI;
class RankupSystem;
class TutorialGates;

// Tells which state the run of the running scene is in, every frame if need be: the scripts
// object's components and the post-run screens are looked up once per scene, when the scripts
// object it knows has gone, instead of searching every object of the scene each time.
class RunStateWatch {
 public:
  explicit RunStateWatch(Engine& engine) : engine_(engine) {}

  // "none" (no scripts object), "menu", "tutorial", "playing", "revive", "rank" or "gameover".
  std::string_view Name();
  bool GameOverShown() { return Name() == kGameOver; }
  // The game-over screen's logic of the running scene, or null.
  GameOverLogic* GameOver();

  static constexpr std::string_view kGameOver = "gameover";

 private:
  // Finds the parts again when the scene they belong to has gone; true when there is a run.
  bool Refresh();

  Engine& engine_;
  Ref<GameObject> scripts_;
  Ref<GameManager> manager_;
  Ref<TutorialGates> tutorial_;
  Ref<PlayerDeath> death_;
  Ref<GameOverLogic> gameOver_;
  Ref<RankupSystem> rank_;
  Ref<RankingUpUI> rankUp_;
  Ref<DoubleCoinsSystem> offer_;
};

}  // namespace sv
