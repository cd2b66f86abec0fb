#pragma once

namespace sv {

// Bounds on values that nothing in the game needs to exceed. The screen is about 19 by 11 world
// units; beyond these a value is a typo that would stall the game (millions of particles or
// orbs) or send things off the playfield, so the loaders refuse it.
inline constexpr float kMaxSpeed = 200;  // world units per second
inline constexpr float kMaxSize = 50;    // world units, colliders and pictures
inline constexpr int kMaxParticlesPerBurst = 500;
inline constexpr int kMaxOrbsPerKill = 200;  // coin or EXP orbs one enemy drops
inline constexpr int kMaxBulletsPerShot = 64;

}  // namespace sv
