#pragma once
#include <optional>
#include <vector>

#include "engine/core/vec2.h"

namespace sv {

// Something flying in a straight line at a steady speed: an enemy, an asteroid, an enemy bullet,
// a pickup. `half` is half the size of its outline's box.
struct Mover {
  Vec2 at;
  Vec2 velocity;  // world units per second
  Vec2 half;
};

// The ship's planned path: straight from `from` to `to` at `speed`, then holding there.
struct ShipPath {
  Vec2 from;
  Vec2 to;
  float speed = 12;

  float ArrivalTime() const;
  Vec2 At(float t) const;
};

// When, within [0, horizon] seconds, a mover's box comes within `gap` of the box of half size
// `shipHalf` flying `path`: the first such moment, or none.
std::optional<float> FirstContact(const ShipPath& path, Vec2 shipHalf, const Mover& mover,
                                  float gap, float horizon);

// The enemies, asteroids and bullets that can hit the ship, and how dangerous a path through
// them is: a contact soon weighs far more than one late, a near miss a little.
class ThreatMap {
 public:
  // A casual player looks about a second ahead and cuts it fine: a pass counts as a hit only
  // when the outlines overlap by more than a little.
  static constexpr float kHorizon = 1.0f;   // seconds of flight looked at
  static constexpr float kHitGap = -0.06f;  // spare room below which a pass counts as a hit
  static constexpr float kNearGap = 0.45f;  // a pass closer than this is a near miss
  static constexpr float kHitCost = 100;
  static constexpr float kNearCost = 6;

  void Clear() {
    movers_.clear();
    swept_.clear();
  }
  void Add(const Mover& mover);
  const std::vector<Mover>& Movers() const { return movers_; }
  // Moves every mover on by `seconds` along its line.
  void Advance(float seconds);

  // The danger of flying `path` with a ship of half size `shipHalf`; `ignore` (when >= 0) is
  // the index of a mover left out after the ship has arrived (a target the gun is sure to kill
  // before it comes close).
  float PathDanger(const ShipPath& path, Vec2 shipHalf, int ignoreOnceThere = -1) const;
  // The first moment any mover hits the ship flying `path`, or none within the horizon.
  std::optional<float> FirstHit(const ShipPath& path, Vec2 shipHalf) const;

 private:
  // The box each mover's outline sweeps over the horizon: a path that stays clear of it
  // cannot meet the mover, and most paths are told apart by this alone.
  struct Swept {
    Vec2 min, max;
  };
  static Swept SweptBox(const Mover& m);

  std::vector<Mover> movers_;
  std::vector<Swept> swept_;
};

}  // namespace sv
