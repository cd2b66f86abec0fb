#pragma once

namespace sv {

class GameObject;
class Scene;
struct GameContent;

// The run's powerups: the PowerupManager on the scripts object with its indicator column and
// name banner on the heads-up display, and the item spawner's pickups, one per card of the
// catalogue plus the three currency boxes.
void AddPowerupsToRun(Scene& scene, const GameContent& content, GameObject& scripts,
                      GameObject& itemSpawner);

}  // namespace sv
