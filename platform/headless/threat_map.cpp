#include "platform/headless/threat_map.h"

#include <algorithm>
#include <cmath>

namespace sv {
namespace {

// Narrows [lo, hi] to the times at which |offset + rate * t| < reach; false when none is left.
bool NarrowAxis(float offset, float rate, float reach, float& lo, float& hi) {
  if (std::fabs(rate) < 1e-6f) return std::fabs(offset) < reach;
  float a = (-reach - offset) / rate, b = (reach - offset) / rate;
  if (a > b) std::swap(a, b);
  lo = std::max(lo, a);
  hi = std::min(hi, b);
  return lo < hi;
}

// The first time in [t0, t1] at which a box at `offset` from the ship, closing at `rate`, is
// within `reach` on both axes.
std::optional<float> Overlap(Vec2 offset, Vec2 rate, Vec2 reach, float t0, float t1) {
  if (t1 <= t0) return std::nullopt;
  float lo = t0, hi = t1;
  // Solved from t0: the offsets given are at time 0 of the segment's own motion.
  if (!NarrowAxis(offset.x, rate.x, reach.x, lo, hi)) return std::nullopt;
  if (!NarrowAxis(offset.y, rate.y, reach.y, lo, hi)) return std::nullopt;
  return lo;
}

// Weight of a contact `t` seconds away: the sooner, the less room left to get out of the way.
float Urgency(float t) {
  return std::exp(-t / 0.7f);
}

}  // namespace

float ShipPath::ArrivalTime() const {
  return speed > 0 ? Vec2::Distance(from, to) / speed : 0;
}

Vec2 ShipPath::At(float t) const {
  return Vec2::MoveTowards(from, to, speed * std::max(0.0f, t));
}

std::optional<float> FirstContact(const ShipPath& path, Vec2 shipHalf, const Mover& mover,
                                  float gap, float horizon) {
  Vec2 reach = shipHalf + mover.half + Vec2{gap, gap};
  float arrive = std::min(path.ArrivalTime(), horizon);
  // On the way: the ship moves at its full speed toward the destination.
  if (arrive > 0) {
    Vec2 dir = (path.to - path.from) / std::max(1e-6f, Vec2::Distance(path.from, path.to));
    Vec2 shipVelocity = dir * path.speed;
    if (auto t = Overlap(mover.at - path.from, mover.velocity - shipVelocity, reach, 0, arrive))
      return t;
  }
  // There: the ship holds still.
  return Overlap(mover.at - path.to, mover.velocity, reach, arrive, horizon);
}

ThreatMap::Swept ThreatMap::SweptBox(const Mover& m) {
  Vec2 end = m.at + m.velocity * kHorizon;
  return {Vec2{std::min(m.at.x, end.x), std::min(m.at.y, end.y)} - m.half,
          Vec2{std::max(m.at.x, end.x), std::max(m.at.y, end.y)} + m.half};
}

void ThreatMap::Add(const Mover& mover) {
  movers_.push_back(mover);
  swept_.push_back(SweptBox(mover));
}

void ThreatMap::Advance(float seconds) {
  for (size_t i = 0; i < movers_.size(); ++i) {
    movers_[i].at += movers_[i].velocity * seconds;
    swept_[i] = SweptBox(movers_[i]);
  }
}

float ThreatMap::PathDanger(const ShipPath& path, Vec2 shipHalf, int ignoreOnceThere) const {
  float cost = 0;
  float arrive = std::min(path.ArrivalTime(), kHorizon);
  // The box the ship's outline sweeps, with room for a near miss.
  Vec2 reach = shipHalf + Vec2{kNearGap, kNearGap};
  Vec2 lo = Vec2{std::min(path.from.x, path.to.x), std::min(path.from.y, path.to.y)} - reach;
  Vec2 hi = Vec2{std::max(path.from.x, path.to.x), std::max(path.from.y, path.to.y)} + reach;
  for (size_t i = 0; i < movers_.size(); ++i) {
    const Swept& box = swept_[i];
    if (box.max.x < lo.x || box.min.x > hi.x || box.max.y < lo.y || box.min.y > hi.y) continue;
    float horizon = static_cast<int>(i) == ignoreOnceThere ? arrive : kHorizon;
    const Mover& m = movers_[i];
    std::optional<float> near = FirstContact(path, shipHalf, m, kNearGap, horizon);
    if (!near) continue;
    cost += kNearCost * Urgency(*near);
    if (auto hit = FirstContact(path, shipHalf, m, kHitGap, horizon))
      cost += kHitCost * (0.15f + Urgency(*hit));
  }
  return cost;
}

std::optional<float> ThreatMap::FirstHit(const ShipPath& path, Vec2 shipHalf) const {
  std::optional<float> first;
  for (const Mover& m : movers_) {
    auto t = FirstContact(path, shipHalf, m, kHitGap, kHorizon);
    if (t && (!first || *t < *first)) first = t;
  }
  return first;
}

}  // namespace sv
