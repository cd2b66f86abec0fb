#pragma once

namespace sv {

class GameObject;
class PauseLogic;
class Scene;
struct GameContent;

// The keys a player flies with, as the menu (on one line) and the pause screen (on two) tell
// them.
inline constexpr const char* kFlightKeysHint = "Arrows/WASD move  \xC2\xB7  Space fires";
inline constexpr const char* kMoreKeysHint = "1 2 3 powerups  \xC2\xB7  Esc pauses";

// The pause screen (a dimmed game behind "PAUSED", Resume and End run) and the pause button of
// the in-run display `hud`, with the pause handling on the scripts object. The countdown that
// follows Resume is the revive's, found by its object's name ("ResumeCountdown"), so the death
// screens are built first.
PauseLogic* BuildPauseScreen(Scene& scene, const GameContent& content, GameObject* scripts,
                             GameObject* hud);

}  // namespace sv
