#include "game/flow/level_loader.h"

#include "engine/frame/engine.h"

namespace sv {

void LevelLoader::Awake() {
  // The previous scene's loader dies with its scene; a second loader in one scene yields.
  if (instance_ && instance_ != this && !instance_->gameObject().IsDestroyed()) {
    scene().Destroy(&gameObject());
    return;
  }
  instance_ = this;
}

void LevelLoader::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
}

void LevelLoader::Trigger(const std::string& name) {
  if (transition) transition(name);
}

void LevelLoader::LoadLevel(std::string sceneName) {
  Trigger("Start");
  StartRoutine(LoadAfterFade(std::move(sceneName)));
}

Routine LevelLoader::LoadAfterFade(std::string sceneName) {
  WaitSeconds wait{transitionTime};
  co_await wait;
  // Uncovering the new scene is its own loader's fade animation.
  engine().scenes().LoadScene(sceneName);
}

void LevelLoader::Fade(std::function<void()> duringFadeAction) {
  StartRoutine(FadeRoutine(std::move(duringFadeAction)));
}

Routine LevelLoader::FadeRoutine(std::function<void()> duringFadeAction) {
  Trigger("Start");
  WaitSeconds wait{transitionTime};
  co_await wait;
  if (duringFadeAction) duringFadeAction();
  // The fade always uncovers, even when the action ended the run.
  Trigger("End");
}

}  // namespace sv
