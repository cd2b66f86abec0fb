#pragma once
#include <string_view>

namespace sv {

// Plays the named sound effect of the run (enemy hits and deaths, pickups, level-ups) through
// the game's audio.
void PlaySFX(std::string_view name);

}  // namespace sv
