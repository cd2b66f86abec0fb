#include "platform/headless/flight_planner.h"

#include <algorithm>
#include <cmath>

namespace sv {
namespace {

constexpr float kColumnFrom = -0.85f;  // the columns span this fraction of the half-width...
constexpr float kColumnTo = 0.1f;      // ...to this one: the right side leaves no time to react
constexpr float kHomeFraction = -0.55f;
constexpr float kKillSpare = 0.35f;  // seconds to spare between a kill and the enemy's arrival
constexpr size_t kAimedTargets = 4;  // the nearest targets get heights lined up with them
constexpr size_t kAimedPickups = 2;

struct Candidate {
  Vec2 spot;
  float base;  // everything but the danger
  int ignore;  // the target sure to die before it arrives, or -1
};

// Seconds before `target` reaches a ship holding `spot`.
float ArrivalAt(const FlightView& view, Vec2 spot, const Target& target) {
  float gap = target.at.x - spot.x - target.half.x - view.shipHalf.x;
  float closing = std::max(0.1f, -target.velocity.x);
  return std::max(0.0f, gap) / closing;
}

// How much the gun gains from `spot`, and which target it is sure to destroy in time.
float AimValue(const FlightView& view, Vec2 spot, int& sureKill) {
  float best = 0, sum = 0;
  sureKill = -1;
  for (const Target& t : view.targets) {
    float dx = t.at.x - spot.x;
    if (dx < view.muzzle.x + 0.2f) continue;
    float closeness = 1 / (1 + 0.12f * dx);
    float value;
    if (FlightPlanner::LinedUp(view, spot, t)) {
      float kill = FlightPlanner::TimeToKill(view, spot, t);
      float arrives = ArrivalAt(view, spot, t);
      // One it cannot destroy before it arrives is worth little, however well lined up.
      value = closeness * (kill + kKillSpare < arrives ? 1.0f : 0.25f);
      if (kill + kKillSpare < arrives && (sureKill < 0 || value > best)) sureKill = t.threat;
    } else {
      // Close to a lane: a little, so that the ship drifts into line.
      float off = 1e9f;
      for (float lane : view.lanes)
        off = std::min(off, std::fabs(t.at.y - (spot.y + view.muzzle.y + lane)));
      value = 0.35f * closeness * std::max(0.0f, 1 - off / 2.5f);
    }
    best = std::max(best, value);
    sum += value;
  }
  return best + 0.3f * (sum - best);
}

float PickupValue(const FlightView& view, Vec2 spot) {
  float value = 0;
  for (const Mover& p : view.pickups) {
    float dx = p.at.x - spot.x;
    if (dx < -view.shipHalf.x - p.half.x) continue;
    // Where it is when it crosses the spot's column.
    float t = p.velocity.x < -1e-3f ? std::max(0.0f, dx) / -p.velocity.x : 0;
    float y = p.at.y + p.velocity.y * t;
    if (std::fabs(y - spot.y) < p.half.y + view.shipHalf.y * 0.8f)
      value = std::max(value, 1 / (1 + 0.1f * std::max(0.0f, dx)));
  }
  return value;
}

constexpr float kMostOrbValue = 6;

float OrbValue(const FlightView& view, Vec2 spot) {
  float value = 0;
  for (Vec2 orb : view.orbs) {
    value += 1 / (1 + Vec2::Distance(orb, spot));
    // A sky full of orbs: the value is capped, and every term only adds.
    if (value >= kMostOrbValue) return kMostOrbValue;
  }
  return value;
}

}  // namespace

bool FlightPlanner::LinedUp(const FlightView& view, Vec2 spot, const Target& target) {
  float reach = target.half.y * 0.85f;
  for (float lane : view.lanes) {
    if (std::fabs(target.at.y - (spot.y + view.muzzle.y + lane)) < reach) return true;
  }
  return false;
}

float FlightPlanner::TimeToKill(const FlightView& view, Vec2 spot, const Target& target) {
  int hits = 0;
  for (float lane : view.lanes) {
    if (std::fabs(target.at.y - (spot.y + view.muzzle.y + lane)) < target.half.y * 0.85f) ++hits;
  }
  if (hits == 0 || view.damagePerSecond <= 0) return 1e9f;
  float flight =
      std::max(0.0f, target.at.x - spot.x - view.muzzle.x) / (view.bulletSpeed - target.velocity.x);
  return flight + target.health / (view.damagePerSecond * static_cast<float>(hits));
}

float FlightPlanner::HomeX(const FlightView& view) {
  return kHomeFraction * view.limit.x;
}

FlightPlanner::Plan FlightPlanner::Choose(const FlightView& view, std::optional<Vec2> previous) {
  auto clampY = [&](float y) { return std::clamp(y, -view.limit.y, view.limit.y); };
  std::vector<float> ys;
  ys.reserve(kRows + 2 + kAimedTargets * view.lanes.size() + kAimedPickups);
  for (int r = 0; r < kRows; ++r)
    ys.push_back(-view.limit.y + 2 * view.limit.y * static_cast<float>(r) / (kRows - 1));
  ys.push_back(clampY(view.ship.y));
  if (previous) ys.push_back(clampY(previous->y));
  // Heights that line the gun up with the nearest targets, and put the ship in a pickup's way.
  std::vector<const Target*> nearest;
  for (const Target& t : view.targets) nearest.push_back(&t);
  std::sort(nearest.begin(), nearest.end(),
            [](const Target* a, const Target* b) { return a->at.x < b->at.x; });
  if (nearest.size() > kAimedTargets) nearest.resize(kAimedTargets);
  for (const Target* t : nearest) {
    for (float lane : view.lanes) ys.push_back(clampY(t->at.y - view.muzzle.y - lane));
  }
  for (size_t i = 0; i < view.pickups.size() && i < kAimedPickups; ++i)
    ys.push_back(clampY(view.pickups[i].at.y));

  std::vector<float> xs;
  for (int c = 0; c < kColumns; ++c) {
    float f = kColumnFrom + (kColumnTo - kColumnFrom) * static_cast<float>(c) / (kColumns - 1);
    xs.push_back(f * view.limit.x);
  }
  xs.push_back(std::clamp(view.ship.x, -view.limit.x, view.limit.x));
  if (previous) xs.push_back(std::clamp(previous->x, -view.limit.x, view.limit.x));

  float homeX = HomeX(view);
  std::vector<Candidate> candidates;
  candidates.reserve(xs.size() * ys.size());
  for (float x : xs) {
    for (float y : ys) {
      Vec2 spot{x, y};
      int sureKill = -1;
      float base = kMove * Vec2::Distance(spot, view.ship) + kHome * std::fabs(x - homeX) -
                   kAim * AimValue(view, spot, sureKill) - kPickup * PickupValue(view, spot) -
                   kOrb * OrbValue(view, spot);
      if (previous) base += kSwitch * Vec2::Distance(spot, *previous);
      candidates.push_back({spot, base, sureKill});
    }
  }
  // The danger is never negative: going through the spots from the cheapest without it, the
  // search ends as soon as the rest cannot beat the best found. A heap hands them out in that
  // order without sorting the many that are never looked at.
  auto later = [](const Candidate& a, const Candidate& b) {
    if (a.base != b.base) return a.base > b.base;
    if (a.spot.y != b.spot.y) return a.spot.y > b.spot.y;
    return a.spot.x > b.spot.x;
  };
  std::make_heap(candidates.begin(), candidates.end(), later);
  Plan best{view.ship, 0, 0};
  bool found = false;
  for (auto end = candidates.end(); end != candidates.begin(); --end) {
    std::pop_heap(candidates.begin(), end, later);
    const Candidate& c = *(end - 1);
    if (found && c.base >= best.cost) break;
    ShipPath path{view.ship, c.spot, view.speed};
    float danger = view.threats.PathDanger(path, view.shipHalf, c.ignore);
    float cost = c.base + danger;
    if (!found || cost < best.cost) {
      best = {c.spot, cost, danger};
      found = true;
    }
  }
  return best;
}

}  // namespace sv
