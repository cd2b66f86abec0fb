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

namespace {

float SqrDistanceToBox(Vec2 p, float x0, float y0, float x1, float y1) {
  float dx = std::max({x0 - p.x, 0.0f, p.x - x1});
  float dy = std::max({y0 - p.y, 0.0f, p.y - y1});
  return dx * dx + dy * dy;
}

}  // namespace

void NearestEnemyIndex::Visit(int cx, int cy, Vec2 from, float& best, uint32_t& bestOrder) const {
  if (cx < 0 || cy < 0 || cx >= columns_ || cy >= rows_) return;
  size_t cell = static_cast<size_t>(cy * columns_ + cx);
  if (cellStart_[cell] == cellStart_[cell + 1]) return;
  // A cell wholly farther than the best so far holds nothing that could beat or tie it.
  float x0 = origin_.x + static_cast<float>(cx) * cellSize_;
  float y0 = origin_.y + static_cast<float>(cy) * cellSize_;
  if (SqrDistanceToBox(from, x0, y0, x0 + cellSize_, y0 + cellSize_) > best * 1.0001f + 1e-6f)
    return;
  for (uint32_t s = cellStart_[cell]; s < cellStart_[cell + 1]; ++s) {
    // The same expression as the plain scan, so equal distances compare equal.
    float d = (slots_[s].position - from).SqrLength();
    if (d < best || (d == best && slots_[s].order < bestOrder)) {
      best = d;
      bestOrder = slots_[s].order;
    }
  }
}

float NearestEnemyIndex::DistanceBeyond(int cx, int cy, int r, Vec2 from) const {
  const float gx0 = origin_.x, gy0 = origin_.y;
  const float gx1 = origin_.x + static_cast<float>(columns_) * cellSize_;
  const float gy1 = origin_.y + static_cast<float>(rows_) * cellSize_;
  const float bx0 = origin_.x + static_cast<float>(cx - r + 1) * cellSize_;
  const float bx1 = origin_.x + static_cast<float>(cx + r) * cellSize_;
  const float by0 = origin_.y + static_cast<float>(cy - r + 1) * cellSize_;
  const float by1 = origin_.y + static_cast<float>(cy + r) * cellSize_;
  float best = std::numeric_limits<float>::infinity();
  if (bx0 > gx0) best = std::min(best, SqrDistanceToBox(from, gx0, gy0, bx0, gy1));
  if (bx1 < gx1) best = std::min(best, SqrDistanceToBox(from, bx1, gy0, gx1, gy1));
  if (by0 > gy0) best = std::min(best, SqrDistanceToBox(from, gx0, gy0, gx1, by0));
  if (by1 < gy1) best = std::min(best, SqrDistanceToBox(from, gx0, by1, gx1, gy1));
  return std::sqrt(best);
}

GameObject* NearestEnemyIndex::Nearest(Vec2 from) const {
  if (entries_.empty()) return nullptr;
  float best = std::numeric_limits<float>::infinity();
  uint32_t bestOrder = std::numeric_limits<uint32_t>::max();
  const int cx = CellX(from.x), cy = CellY(from.y);
  const int rings = std::max({cx, cy, columns_ - 1 - cx, rows_ - 1 - cy});
  for (int r = 0; r <= rings; ++r) {
    if (r > 0 && bestOrder != std::numeric_limits<uint32_t>::max()) {
      // Rings r and beyond cover the grid outside the box of the rings already seen; once the
      // nearest point of that region is farther than the best so far, nothing there can beat
      // or tie it.
      float reach = DistanceBeyond(cx, cy, r, from);
      if (reach * reach > best * 1.0001f + 1e-6f) break;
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
