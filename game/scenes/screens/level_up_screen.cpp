#include "game/scenes/screens/level_up_screen.h"

#include "engine/core/scene.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "game/presentation/level_up_flash.h"
#include "game/scenes/screens/screen_kit.h"

namespace sv {
namespace {

constexpr int kLevelUpOrder = 6;  // just above the run's display, below every popup
constexpr Color kLevelUpColor{1.0f, 0.86f, 0.36f, 1};
constexpr Color kLevelUpOutline{0.16f, 0.06f, 0.0f, 0.95f};

}  // namespace

LevelUpFlash* BuildLevelUpScreen(Scene& scene) {
  using namespace screen_kit;
  Screen* screen = MakeScreen(scene, "LevelUpCanvas", kLevelUpOrder);
  GameObject* root = &screen->gameObject();
  // High in the play area, clear of the EXP bar it belongs to and of the ship's usual lane.
  GameObject* word = Element(scene, "LevelUpText", root, {0, 210}, {900, 150});
  Text* label = Label(word, "", 110);
  label->color = kLevelUpColor;
  label->outlineWidth = 6;
  label->outlineColor = kLevelUpOutline;
  label->shadowOffset = {0, -6};
  auto* flash = root->AddComponent<LevelUpFlash>();
  flash->label = label;
  return flash;
}

}  // namespace sv
