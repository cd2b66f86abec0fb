#pragma once

namespace sv {

class GameObject;
class HudFade;
class ProgressBarUI;
class Scene;
class SpriteCatalogue;
class Text;

// The run's heads-up display: distance and best distance at the top left, the coin and gem
// balances at the top right, the EXP bar with its level label at the bottom.
// `fade` is wired by the caller to the menu screen and the ship.
struct RunHud {
  ProgressBarUI* expBar = nullptr;
  Text* levelText = nullptr;
  Text* scoreText = nullptr;
  Text* highScoreText = nullptr;
  Text* moneyText = nullptr;
  Text* cashText = nullptr;
  HudFade* fade = nullptr;  // hides the display on the menu, fades its top lines over the ship
};

RunHud BuildRunHud(Scene& scene, const SpriteCatalogue& sprites);

// The run's distance and best distance on the game-over screen `canvas`.
struct GameOverRecords {
  Text* highScoreText = nullptr;
  Text* scoreText = nullptr;
};

GameOverRecords BuildGameOverRecords(Scene& scene, GameObject* canvas);

}  // namespace sv
