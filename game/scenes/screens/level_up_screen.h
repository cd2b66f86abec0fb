#pragma once

namespace sv {

class LevelUpFlash;
class Scene;

// The screen above the run's display that announces each in-run level-up.
LevelUpFlash* BuildLevelUpScreen(Scene& scene);

}  // namespace sv
