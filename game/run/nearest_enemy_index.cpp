#include "game/run/nearest_enemy_index.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sv {

namespace {
constexpr int kMaxCellsPerSide = 64;
}  // namespace

int NearestEnemyIndex::CellX(float x) const {
  return std::clamp(static_cast<int>(std::floor((x - origin_.x) / cellSize_)), 0, columns_ - 1);
}

int NearestEnemyIndex::CellY(float y) const {
  return std::clamp(static_cast<int>(std::floor((y - origin_.y) / cellSize_)), 0, rows_ - 1);
}

void NearestEnemyIndex::Build(const std::vector<Entry>& enemies) {
  entries_.clear();
  slots_.clear();
  cellStart_.clear();
  columns_ = rows_ = 0;
  if (enemies.empty()) return;
  Vec2 lo = enemies.front().position, hi = lo;
  for (const Entry& e : enemies) {
    lo = {std::min(lo.x, e.position.x), std::min(lo.y, e.position.y)};
    hi = {std::max(hi.x, e.position.x), std::max(hi.y, e.position.y)};
  }
  // About one enemy per cell over the crowd's box, within a bounded grid.
  Vec2 span{std::max(hi.x - lo.x, 1e-3f), std::max(hi.y - lo.y, 1e-3f)};
  float perCell = std::sqrt(span.x * span.y / static_cast<float>(enemies.size()));
  cellSize_ = std::max({perCell, span.x / kMaxCellsPerSide, span.y / kMaxCellsPerSide, 1e-3f});
  origin_ = lo;
  columns_ = std::min(kMaxCellsPerSide, static_cast<int>(span.x / cellSize_) + 1);
  rows_ = std::min(kMaxCellsPerSide, static_cast<int>(span.y / cellSize_) + 1);

  std::vector<uint32_t> cellOf(enemies.size());
  cellStart_.assign(static_cast<size_t>(columns_ * rows_) + 1, 0);
  for (size_t i = 0; i < enemies.size(); ++i) {
    Vec2 p = enemies[i].position;
    cellOf[i] = static_cast<uint32_t>(CellY(p.y) * columns_ + CellX(p.x));
    ++cellStart_[cellOf[i] + 1];
  }
  for (size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
  std::vector<uint32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
  slots_.resize(enemies.size());
  entries_.resize(enemies.size());
  for (size_t i = 0; i < enemies.size(); ++i) {
    slots_[fill[cellOf[i]]++] = {enemies[i].position, static_cast<uint32_t>(i)};
    entries_[i] = enemies[i].enemy;
  }
}

void NearestEnemyIndex::Visit(int cx, int cy, Vec2 from, float& best, uint32_t& bestOrder) const {
  if (cx < 0 || cy < 0 || cx >= columns_ || cy >= rows_) return;
  size_t cell = static_cast<size_t>(cy * columns_ + cx);
  for (uint32_t s = cellStart_[cell]; s < cellStart_[cell + 1]; ++s) {
    // The same expression as the plain scan, so equal distances compare equal.
    float d = (slots_[s].position - from).SqrLength();
    if (d < best || (d == best && slots_[s].order < bestOrder)) {
      best = d;
      bestOrder = slots_[s].order;
    }
  }
}

GameObject* NearestEnemyIndex::Nearest(Vec2 from) const {
  if (entries_.empty()) return nullptr;
  float best = std::numeric_limits<float>::infinity();
  uint32_t bestOrder = std::numeric_limits<uint32_t>::max();
  const int cx = CellX(from.x), cy = CellY(from.y);
  const int rings = std::max({cx, cy, columns_ - 1 - cx, rows_ - 1 - cy});
  for (int r = 0; r <= rings; ++r) {
    if (r > 0 && bestOrder != std::numeric_limits<uint32_t>::max()) {
      // Every cell of ring r lies outside the box of the rings inside it; once that box's
      // nearest edge is farther than the best so far, nothing beyond can beat or tie it.
      float left = origin_.x + static_cast<float>(cx - r + 1) * cellSize_;
      float right = origin_.x + static_cast<float>(cx + r) * cellSize_;
      float bottom = origin_.y + static_cast<float>(cy - r + 1) * cellSize_;
      float top = origin_.y + static_cast<float>(cy + r) * cellSize_;
      float edge = std::min({from.x - left, right - from.x, from.y - bottom, top - from.y});
      if (edge > 0 && edge * edge > best * 1.0001f + 1e-6f) break;
    }
    if (r == 0) {
      Visit(cx, cy, from, best, bestOrder);
      continue;
    }
    for (int x = cx - r; x <= cx + r; ++x) {
      Visit(x, cy - r, from, best, bestOrder);
      Visit(x, cy + r, from, best, bestOrder);
    }
    for (int y = cy - r + 1; y <= cy + r - 1; ++y) {
      Visit(cx - r, y, from, best, bestOrder);
      Visit(cx + r, y, from, best, bestOrder);
    }
  }
  return entries_[bestOrder];
}

}  // namespace sv
