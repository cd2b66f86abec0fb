#pragma once

namespace sv {

class GameObject;
class Scene;
class Tutorial_Game;
struct GameContent;

// What the tutorials' screens are wired to: the scene's other screens, built before them.
struct TutorialScreenLinks {
  Tutorial_Game* tutorial = nullptr;
  GameObject* menuCanvas = nullptr;      // holds the menu's shop button
  GameObject* gameOverCanvas = nullptr;  // holds the five game-over buttons
  GameObject* runHud = nullptr;          // the displays the tutorials reveal
};

// The dialogues of the gameplay and powerup tutorials and of the shop gate, the shared continue
// button, the movement hint and the highlights, on a screen above the run and the game-over
// screen; and the tutorial's settings: delays, templates, the displays and buttons it handles.
void BuildTutorialScreens(Scene& scene, const GameContent& content,
                          const TutorialScreenLinks& links);

}  // namespace sv
