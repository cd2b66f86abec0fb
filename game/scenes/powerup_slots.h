#pragma once

namespace sv {

class GameObject;
class PowerupsManager;
class Scene;
struct GameContent;

// The run's quick-slot panel at the bottom right of the heads-up display: three round buttons,
// each with its powerup's picture and a badge counting its charges, shown only while a run is
// played. Slot 1 sets off a nuke blast around `player`, slot 2 puts a one-hit shield on it and
// slot 3 turns the enemy bullets on screen against the enemies.
PowerupsManager* AddPowerupSlots(Scene& scene, const GameContent& content, GameObject* player);

}  // namespace sv
