#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "game/run/nearest_enemy_index.h"

namespace sv {

// The homing bullets' answer to "which enemy is nearest": an index over the enemies, built at
// the first question of a frame and built again only when an enemy has since moved or joined,
// so every bullet gets the very enemy a scan over all of them would give it. Lives on the
// scripts object.
class HomingTargets : public Component {
 public:
  GameObject* Nearest(Vec2 from);
  // Enemies call this when they join and whenever they move.
  static void NoteEnemyMoved() { ++moves_; }

 private:
  void Rebuild();

  NearestEnemyIndex index_;
  std::vector<NearestEnemyIndex::Entry> scratch_;
  uint64_t builtFrame_ = ~0ull;
  uint64_t builtMoves_ = 0;
  static inline uint64_t moves_ = 0;
};

}  // namespace sv
