#include <algorithm>

#include "engine/frame/engine.h"
#include "engine/ui/button.h"
#include "game/tutorials/tutorial_game.h"
#include "platform/headless/autoplay_bot.h"

namespace sv {

namespace {
// Frames the bot reads a dialogue before it taps on, like a player.
constexpr uint64_t kReadFrames = 30;

}  // namespace

bool AutoplayBot::PlayTutorial(Engine& engine, GameObject& scripts, uint64_t frame) {
  auto* tutorial = scripts.GetComponent<Tutorial_Game>();
  GameObject* dialogue = tutorial ? tutorial->ShownDialogue() : nullptr;
  if (!dialogue) {
    dialogueSeenAt_.reset();
    return false;
  }
  if (!dialogueSeenAt_ || dialogue != dialogueSeen_.Get()) {
    dialogueSeenAt_ = frame;
    dialogueSeen_ = dialogue;
  }
  if (frame < *dialogueSeenAt_ + kReadFrames) return true;
  // Read: on with the continue button, or, at the shop gate, the highlighted shop button.
  auto buttonOf = [](GameObject* object) {
    return object ? object->GetComponent<Button>() : nullptr;
  };
  if (!TapButton(engine, buttonOf(tutorial->continueButton.Get())))
    TapButton(engine, buttonOf(tutorial->tutorialShopButton.Get()));
  dialogueSeenAt_ = frame;
  return true;
}

std::optional<float> AutoplayBot::TutorialLane(GameObject& scripts, float top) {
  auto* tutorial = scripts.GetComponent<Tutorial_Game>();
  GameObject* tracked = tutorial ? tutorial->TrackedObject() : nullptr;
  if (!tracked || tracked->IsDestroyed()) return std::nullopt;
  // Straight at it: the gun shoots an asteroid or a ship in the ship's lane, and a pickup in
  // that lane drifts into the ship.
  return std::clamp(tracked->transform.Position().y, -top, top);
}

}  // namespace sv
