#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/vec2.h"

namespace sv {

class GameObject;

// The enemies of one moment bucketed in a uniform grid, for "which enemy is nearest to this
// point" asked by thousands of homing bullets. It answers exactly what a scan over the enemies
// in their given order answers: the least squared distance, the earliest enemy on a tie.
// Around a crowd of up to a few hundred it also keeps, for each cell of a wider grid, the few
// enemies that can be nearest anywhere in that cell, worked out when a point there first asks:
// the bullets that follow in that cell look at those alone.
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
  // How near `from` comes, squared, to the grid outside the cells within r - 1 of cell (cx, cy).
  float SqrDistanceBeyond(int cx, int cy, int r, Vec2 from) const;
  // Cell (cx, cy) must lie on the grid.
  void Visit(int cx, int cy, Vec2 from, float& best, uint32_t& bestOrder) const;
  GameObject* SearchRings(Vec2 from) const;

  // The enemies that can be nearest somewhere in one cell of the answer grid.
  struct Answers {
    uint32_t first = 0;
    uint32_t count = kNotYet;
  };
  static constexpr uint32_t kNotYet = ~0u;
  void PlanAnswers(Vec2 lo, Vec2 hi);
  void FindAnswers(int ax, int ay, Answers& answers) const;

  std::vector<GameObject*> entries_;  // by scan order
  std::vector<Slot> slots_;           // grouped by cell, in scan order within a cell
  std::vector<uint32_t> cellStart_;   // cells + 1 offsets into slots_
  Vec2 origin_;
  float cellSize_ = 1;
  float inverseCell_ = 1;
  int columns_ = 0, rows_ = 0;

  std::vector<Vec2> positions_;  // by scan order
  // Filled in as points ask (the index is asked from one thread).
  mutable std::vector<Answers> answerCells_;  // empty: the crowd is too large to keep answers
  mutable std::vector<uint32_t> answerOrders_;
  Vec2 answerOrigin_;
  float answerCell_ = 1;
  float answerInverse_ = 1;
  int answerColumns_ = 0, answerRows_ = 0;
};

}  // namespace sv
