/*
 * Answers nearest-enemy questions from an index that is rebuilt when the frame number or the
 * shared move counter differs from the values noted at the last build.
 */
#include "game/run/homing_targets.h"

#include <string>

#include "engine/frame/engine.h"
#include "game/names/tags.h"

namespace sv {

namespace {
const std::string& EnemyTag() {
  static const std::string tag = tags::kEnemy;
  return tag;
}
}  // namespace

GameObject* HomingTargets::Nearest(Vec2 from) {
  if (builtFrame_ != engine().time.frameCount || builtMoves_ != moves_) Rebuild();
  return index_.Nearest(from);
}

void HomingTargets::Rebuild() {
  // clear() keeps the vector's capacity, so later rebuilds can reuse its memory.
  scratch_.clear();
  scene().ForEachWithTag(EnemyTag(), [&](GameObject& enemy) {
    scratch_.push_back({enemy.transform.Position(), &enemy});
  });
  index_.Build(scratch_);
  builtFrame_ = engine().time.frameCount;
  builtMoves_ = moves_;
}

}  // namespace sv
