#pragma once

namespace sv {

class PowerupsManager;
class Scene;
struct GameContent;

// The run's quick-slot panel at the bottom right of the heads-up display: three round buttons,
// each with its powerup's picture and a badge counting its charges, shown only while a run is
// played. Slot 3 turns the enemy bullets on screen against the enemies; slots 1 and 2 count
// down and call whatever their hooks are given.
PowerupsManager* AddPowerupSlots(Scene& scene, const GameContent& content);

}  // namespace sv
