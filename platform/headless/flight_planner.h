#pragma once
#include <optional>
#include <vector>

#include "engine/core/vec2.h"
#include "platform/headless/flight_view.h"

namespace sv {

// Chooses where the ship flies next, as a fair player with a finger on the screen would: every
// candidate spot of the play area is judged by the danger along the whole way there and while
// holding it, what the gun hits from it, the pickups and orbs it brings in, and how far it is.
class FlightPlanner {
 public:
  static constexpr int kRows = 19;         // evenly spread heights, besides the ones lined up
  static constexpr int kColumns = 4;       // spots across the left part of the screen
  static constexpr float kAim = 9;         // an enemy lined up in front, close and killable
  static constexpr float kPickup = 14;     // a pickup whose way leads through the spot
  static constexpr float kOrb = 0.6f;      // each orb close to the spot
  static constexpr float kMove = 0.12f;    // per unit flown
  static constexpr float kSwitch = 0.25f;  // per unit the plan changes from the last one
  static constexpr float kHome = 0.35f;    // per unit away from the preferred column

  struct Plan {
    Vec2 to;
    float cost = 0;
    float danger = 0;
  };

  // `previous`: where the last plan was going, if anywhere.
  static Plan Choose(const FlightView& view, std::optional<Vec2> previous);

  // Whether a ship holding `spot` has `target` in one of the gun's lanes.
  static bool LinedUp(const FlightView& view, Vec2 spot, const Target& target);
  // Seconds the gun needs to destroy `target` from `spot`, lined up.
  static float TimeToKill(const FlightView& view, Vec2 spot, const Target& target);
  // Where the ship would rather be across the screen: well left, with room to see what comes.
  static float HomeX(const FlightView& view);
};

}  // namespace sv
