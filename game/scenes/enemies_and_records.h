#pragma once

namespace sv {

class GameObject;
class Scene;
struct GameContent;

// The run's enemies, drops, experience and distance records in the "game" scene: fills the
// enemy spawner with the enemy templates, sets up the EXP bar and level label, and adds the
// ScoreSystem with its labels to the scripts object (whose GameManager and ExpLogic the scene
// has wired already).
void AddEnemiesDropsAndRecords(Scene& scene, const GameContent& content, GameObject& scripts);

}  // namespace sv
