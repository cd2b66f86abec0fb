#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/vec2.h"

namespace sv {

class GameObject;

// The enemies of one moment bucketed in a uniform grid, for "which enemy is nearest to this
// point" asked by thousands of homing bullets. It answers exactly what a scan over the enemies
// in their given order answers: the least squared distance, the earliest enemy on a tie.
class NearestEnemyIndex {
 public:
  struct Entry {
    Vec2 position;
    GameObject* enemy;
  };

  // `enemies` in scan order.
  void Build(const std::vector<Entry>& enemies);
  // Nullptr when there is no enemy.
  GameObject* Nearest(Vec2 from) const;
  size_t Size() const { return entries_.size(); }

 private:
  struct Slot {
    Vec2 position;
    uint32_t order;  // place in the scan
  };
  int CellX(float x) const;
  int CellY(float y) const;
  // How near `from` comes to the grid outside the cells within r - 1 of cell (cx, cy).
  float DistanceBeyond(int cx, int cy, int r, Vec2 from) const;
  void Visit(int cx, int cy, Vec2 from, float& best, uint32_t& bestOrder) const;

  std::vector<GameObject*> entries_;  // by scan order
  std::vector<Slot> slots_;           // grouped by cell, in scan order within a cell
  std::vector<uint32_t> cellStart_;   // cells + 1 offsets into slots_
  Vec2 origin_;
  float cellSize_ = 1;
  int columns_ = 0, rows_ = 0;
};

}  // namespace sv
