#pragma once

namespace sv {

class GameObject;
class PauseLogic;
class Scene;
struct GameContent;

// The keys a player flies with, as the menu and the pause screen tell them.
inline constexpr const char* kControlsHint =
    "Arrows/WASD move  \xC2\xB7  Space fires  \xC2\xB7  1 2 3 powerups  \xC2\xB7  Esc pauses";

// The pause screen (a dimmed game behind "PAUSED", Resume and End run) and the pause button of
// the in-run display `hud`, with the pause handling on the scripts object. The countdown that
// follows Resume is the revive's, found by its object's name ("ResumeCountdown"), so the death
// screens are built first.
PauseLogic* BuildPauseScreen(Scene& scene, const GameContent& content, GameObject* scripts,
                             GameObject* hud);

}  // namespace sv
