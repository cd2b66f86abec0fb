#pragma once

namespace sv {

class GameObject;
class MenuLogic;
class Scene;
struct GameContent;

// The settings screen the main menu opens, built on `settingsCanvas`: the settings panel with the
// sound, vibration and notification switches and the rating, credits and reset buttons; the
// credits panel with the maker's pages; and the reset confirmation over the settings panel.
// Wires the panels, switches and buttons to `menu`; the screen starts hidden.
void BuildSettingsScreen(Scene& scene, const GameContent& content, GameObject* settingsCanvas,
                         MenuLogic* menu);

}  // namespace sv
