#pragma once
#include <functional>
#include <string>

#include "engine/core/component.h"

namespace sv {

// The one scene loader: hides every scene change and large screen switch behind a fade.
// Each scene carries its own loader; the live one is Instance().
class LevelLoader : public Component {
 public:
  static LevelLoader* Instance() { return instance_; }

  // Fires a trigger on the full-screen fade ("Start" covers the screen, "End" uncovers).
  std::function<void(const std::string& trigger)> transition;
  float transitionTime = 1;  // game seconds the fade needs to cover the screen

  void Awake() override;
  void OnDestroy() override;

  // Fades out, then loads the named scene in place of the current one.
  void LoadLevel(std::string sceneName);
  // Fades out, runs the action while the screen is covered, fades back in.
  void Fade(std::function<void()> duringFadeAction);

 private:
  Routine LoadAfterFade(std::string sceneName);
  Routine FadeRoutine(std::function<void()> duringFadeAction);
  void Trigger(const std::string& name);

  static inline LevelLoader* instance_ = nullptr;
};

}  // namespace sv
