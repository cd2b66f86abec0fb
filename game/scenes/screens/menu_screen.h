#pragma once

namespace sv {

class GameObject;
class LevelLoader;
class MenuLogic;
class Scene;
struct GameContent;

// The main menu as the player meets it: the title, the best distance and the tap-to-start
// area over the starfield. `menuCanvas` is the menu's screen object.
void BuildMenuScreen(Scene& scene, const GameContent& content, GameObject* menuCanvas,
                     MenuLogic* menu);

// The full-screen fade every scene change hides behind: "Start" covers the screen, "End"
// uncovers it, each over the loader's transitionTime. A freshly loaded scene uncovers itself.
void BuildFadeScreen(Scene& scene, LevelLoader* loader);

}  // namespace sv
