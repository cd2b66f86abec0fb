#pragma once

namespace sv::scenes {

// The two scenes of the game, loaded by name.
inline constexpr const char* kGame = "game";
inline constexpr const char* kCustomiseShip = "CustomiseShip";

}  // namespace sv::scenes
