#pragma once
#include <string>

#include "engine/core/component.h"

namespace sv {

class Engine;
class SpriteCatalogue;

// The in-game confirmation of a desktop share: a panel at the bottom of the screen telling
// where the picture went and that the text is on the clipboard. It stays up for a few seconds
// of real time, fades and removes itself.
class ShareToast : public Component {
 public:
  float holdSeconds = 3.5f;
  float fadeSeconds = 0.5f;

  void Update() override;

  // Shows `message` over the game of `engine`; a newer toast replaces an older one.
  static void Show(Engine& engine, const SpriteCatalogue& sprites, const std::string& message);

 private:
  float age_ = 0;
};

}  // namespace sv
