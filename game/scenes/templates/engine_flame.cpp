#include "game/scenes/templates/engine_flame.h"

namespace sv::templates {

Template EngineFlame(const PlayerShipTuning&) {
  return [](GameObject& root) { root.name = "EngineFlame"; };
}

}  // namespace sv::templates
