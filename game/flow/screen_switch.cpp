/*
 * Screen-changing helpers that cope with a missing object or scene loader.
 */
#include "game/flow/screen_switch.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/flow/level_loader.h"

namespace sv {

void SetShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.Get()) o->SetActive(shown);
}

// With a loader the action can run after this returns, so whatever it captures must live that
// long.
void FadeThen(std::string_view who, std::function<void()> action) {
  if (LevelLoader* loader = LevelLoader::Instance()) {
    loader->Fade(std::move(action));
    return;
  }
  Log::Warning(std::string(who) + ": no scene loader to fade with, going on at once");
  action();
}

}  // namespace sv
