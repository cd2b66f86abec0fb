#include "game/run/nearest_enemy_index.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sv {

namespace {
constexpr int kMaxCellsPerSide = 64;
// Answers cost a look over every enemy for each cell asked in: kept for crowds up to this size.
constexpr size_t kMaxEnemiesForAnswers = 512;
// The answer grid reaches this far (world units, about a screen's width) beyond the crowd's box
// on every side, in at most this many cells a side.
constexpr float kAnswerMargin = 20;
constexpr int kMaxAnswerCellsPerSide = 128;
}  // namespace

int NearestEnemyIndex::CellX(float x) const {
  // Compared as a float first, so a point far outside (or not a number) lands on an edge cell.
  float c = (x - origin_.x) * inverseCell_;
  if (!(c > 0)) return 0;
  return c < static_cast<float>(columns_) ? std::min(static_cast<int>(c), columns_ - 1)
                                          : columns_ - 1;
}

int NearestEnemyIndex::CellY(float y) const {
  float c = (y - origin_.y) * inverseCell_;
  if (!(c > 0)) return 0;
  return c < static_cast<float>(rows_) ? std::min(static_cast<int>(c), rows_ - 1) : rows_ - 1;
}

void NearestEnemyIndex::Build(const std::vector<Entry>& enemies) {
  entries_.clear();
  slots_.clear();
  cellStart_.clear();
  positions_.clear();
  answerCells_.clear();
  answerOrders_.clear();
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
  inverseCell_ = 1 / cellSize_;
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
  positions_.resize(enemies.size());
  for (size_t i = 0; i < enemies.size(); ++i) {
    slots_[fill[cellOf[i]]++] = {enemies[i].position, static_cast<uint32_t>(i)};
    entries_[i] = enemies[i].enemy;
    positions_[i] = enemies[i].position;
  }
  if (enemies.size() <= kMaxEnemiesForAnswers) PlanAnswers(lo, hi);
}

void NearestEnemyIndex::PlanAnswers(Vec2 lo, Vec2 hi) {
  Vec2 span{hi.x - lo.x + 2 * kAnswerMargin, hi.y - lo.y + 2 * kAnswerMargin};
  if (!std::isfinite(span.x) || !std::isfinite(span.y)) return;
  answerCell_ =
      std::max({cellSize_, span.x / kMaxAnswerCellsPerSide, span.y / kMaxAnswerCellsPerSide});
  answerInverse_ = 1 / answerCell_;
  answerOrigin_ = {lo.x - kAnswerMargin, lo.y - kAnswerMargin};
  answerColumns_ = std::min(kMaxAnswerCellsPerSide, static_cast<int>(span.x / answerCell_) + 1);
  answerRows_ = std::min(kMaxAnswerCellsPerSide, static_cast<int>(span.y / answerCell_) + 1);
  answerCells_.assign(static_cast<size_t>(answerColumns_ * answerRows_), Answers{});
}

namespace {

inline float SqrDistanceToBox(Vec2 p, float x0, float y0, float x1, float y1) {
  float dx = std::max(std::max(x0 - p.x, p.x - x1), 0.0f);
  float dy = std::max(std::max(y0 - p.y, p.y - y1), 0.0f);
  return dx * dx + dy * dy;
}

// Whether a region `sqrDistance` away could hold an enemy nearer than `best`, or as near: a
// margin above rounding.
inline bool WithinReach(float sqrDistance, float best) {
  return sqrDistance <= best * 1.0001f + 1e-6f;
}

}  // namespace

void NearestEnemyIndex::Visit(int cx, int cy, Vec2 from, float& best, uint32_t& bestOrder) const {
  size_t cell = static_cast<size_t>(cy * columns_ + cx);
  const uint32_t first = cellStart_[cell], end = cellStart_[cell + 1];
  if (first == end) return;
  // A cell wholly farther than the best so far holds nothing that could beat or tie it.
  float x0 = origin_.x + static_cast<float>(cx) * cellSize_;
  float y0 = origin_.y + static_cast<float>(cy) * cellSize_;
  if (!WithinReach(SqrDistanceToBox(from, x0, y0, x0 + cellSize_, y0 + cellSize_), best)) return;
  for (uint32_t s = first; s < end; ++s) {
    // The same expression as the plain scan, so equal distances compare equal.
    float d = (slots_[s].position - from).SqrLength();
    if (d < best || (d == best && slots_[s].order < bestOrder)) {
      best = d;
      bestOrder = slots_[s].order;
    }
  }
}

float NearestEnemyIndex::SqrDistanceBeyond(int cx, int cy, int r, Vec2 from) const {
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
  return best;
}

void NearestEnemyIndex::FindAnswers(int ax, int ay, Answers& answers) const {
  // The cell, a little larger than it is, so that rounding in placing a point never puts the
  // point outside the box its answers were found for.
  const float slack = answerCell_ * 1e-3f;
  const float x0 = answerOrigin_.x + static_cast<float>(ax) * answerCell_ - slack;
  const float y0 = answerOrigin_.y + static_cast<float>(ay) * answerCell_ - slack;
  const float x1 = x0 + answerCell_ + 2 * slack, y1 = y0 + answerCell_ + 2 * slack;
  // Every point of the cell is at most `reach` from some enemy, so its nearest (and anything
  // as near) comes no farther than that from the cell.
  float reach = std::numeric_limits<float>::infinity();
  for (Vec2 p : positions_) {
    float fx = std::max(std::fabs(p.x - x0), std::fabs(p.x - x1));
    float fy = std::max(std::fabs(p.y - y0), std::fabs(p.y - y1));
    reach = std::min(reach, fx * fx + fy * fy);
  }
  answers.first = static_cast<uint32_t>(answerOrders_.size());
  for (size_t order = 0; order < positions_.size(); ++order) {
    if (WithinReach(SqrDistanceToBox(positions_[order], x0, y0, x1, y1), reach))
      answerOrders_.push_back(static_cast<uint32_t>(order));
  }
  answers.count = static_cast<uint32_t>(answerOrders_.size()) - answers.first;
}

GameObject* NearestEnemyIndex::Nearest(Vec2 from) const {
  if (entries_.empty()) return nullptr;
  if (!answerCells_.empty()) {
    const float fx = (from.x - answerOrigin_.x) * answerInverse_;
    const float fy = (from.y - answerOrigin_.y) * answerInverse_;
    // (Not a number fails these too, and goes to the rings.)
    if (fx >= 0 && fy >= 0 && fx < static_cast<float>(answerColumns_) &&
        fy < static_cast<float>(answerRows_)) {
      const int ax = std::min(static_cast<int>(fx), answerColumns_ - 1);
      const int ay = std::min(static_cast<int>(fy), answerRows_ - 1);
      Answers& answers = answerCells_[static_cast<size_t>(ay * answerColumns_ + ax)];
      if (answers.count == kNotYet) FindAnswers(ax, ay, answers);
      // In scan order, so the first of equally near ones wins, as in the scan.
      float best = 0;
      uint32_t bestOrder = kNotYet;
      for (uint32_t k = answers.first; k < answers.first + answers.count; ++k) {
        const uint32_t order = answerOrders_[k];
        float d = (positions_[order] - from).SqrLength();
        if (bestOrder == kNotYet || d < best) {
          best = d;
          bestOrder = order;
        }
      }
      if (bestOrder != kNotYet) return entries_[bestOrder];
    }
  }
  return SearchRings(from);
}

GameObject* NearestEnemyIndex::SearchRings(Vec2 from) const {
  float best = std::numeric_limits<float>::infinity();
  uint32_t bestOrder = std::numeric_limits<uint32_t>::max();
  const int cx = CellX(from.x), cy = CellY(from.y);
  Visit(cx, cy, from, best, bestOrder);
  const int rings = std::max({cx, cy, columns_ - 1 - cx, rows_ - 1 - cy});
  for (int r = 1; r <= rings; ++r) {
    // Rings r and beyond cover the grid outside the box of the rings already seen; once the
    // nearest point of that region is farther than the best so far, nothing there can beat or
    // tie it.
    if (bestOrder != std::numeric_limits<uint32_t>::max() &&
        !WithinReach(SqrDistanceBeyond(cx, cy, r, from), best))
      break;
    // The ring's cells that lie on the grid: its bottom and top rows, then its sides between.
    const int x0 = std::max(cx - r, 0), x1 = std::min(cx + r, columns_ - 1);
    if (cy - r >= 0)
      for (int x = x0; x <= x1; ++x) Visit(x, cy - r, from, best, bestOrder);
    if (cy + r < rows_)
      for (int x = x0; x <= x1; ++x) Visit(x, cy + r, from, best, bestOrder);
    const int y0 = std::max(cy - r + 1, 0), y1 = std::min(cy + r - 1, rows_ - 1);
    if (cx - r >= 0)
      for (int y = y0; y <= y1; ++y) Visit(cx - r, y, from, best, bestOrder);
    if (cx + r < columns_)
      for (int y = y0; y <= y1; ++y) Visit(cx + r, y, from, best, bestOrder);
  }
  // Only a point that is not a number finds nothing; the scan would give it the first enemy.
  return bestOrder == std::numeric_limits<uint32_t>::max() ? entries_.front() : entries_[bestOrder];
}

}  // namespace sv
