#pragma once
#include <vector>

#include "engine/core/vec2.h"
#include "platform/headless/threat_map.h"

namespace sv {

class Engine;

// An enemy the gun can shoot at, with what it takes to destroy it.
struct Target {
  int threat = -1;  // its index in the threat map
  Vec2 at;
  Vec2 velocity;
  Vec2 half;
  float health = 0;
};

// The run as the planner sees it, one moment of it: the ship, where it may fly, what can hit
// it, what it can shoot and what it can collect.
struct FlightView {
  Vec2 ship;
  Vec2 shipHalf;  // half the size of the ship's hit box
  Vec2 limit;     // the ship's centre stays within +-limit
  float speed = 12;
  // The gun: bullets leave at ship + muzzle + (0, lane) for each lane, fly to +x at
  // bulletSpeed, and each lane hits for damagePerSecond.
  Vec2 muzzle{0.6f, 0};
  std::vector<float> lanes{0};
  float bulletSpeed = 14;
  float damagePerSecond = 25;
  ThreatMap threats;
  std::vector<Target> targets;
  std::vector<Mover> pickups;  // powerup cards and currency boxes drifting across
  std::vector<Vec2> orbs;      // coins and EXP flying to the ship
};

// The view `seconds` later, everything in it flown on along its straight line: what a player
// who looked then expects now. The ship and the gun are left as they were.
FlightView Advanced(const FlightView& view, float seconds);

// Reads the view from the run: the ship's centre `ship`, flying within screenBounds -
// shipSpriteHalf, hit within shipHitHalf of its centre. Only what can matter within the
// planner's horizon goes in.
FlightView ReadFlightView(Engine& engine, Vec2 ship, Vec2 shipSpriteHalf, Vec2 screenBounds,
                          Vec2 shipHitHalf);

}  // namespace sv
