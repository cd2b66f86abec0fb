#pragma once
#include <functional>
#include <string>

#include "engine/core/vec2.h"

namespace sv {

class GameObject;
class Scene;
class SpriteCatalogue;

// The pieces the tutorials' screens are made of, in reference pixels of the 1920x1080 screen.
// Everything moves on real time: the game stands still under a dialogue.
namespace tutorial_kit {

// Where every speech panel sits: high in the middle, clear of the ship's lane, the displays
// in the corners and the EXP bar at the foot.
inline constexpr Vec2 kPanelCentre{0, 215};
inline constexpr Vec2 kPanelSize{1120, 300};
// The shared continue button, at the panel's lower right corner.
inline constexpr Vec2 kContinueAt{kPanelCentre.x + 390, kPanelCentre.y - 150};
inline constexpr Vec2 kContinueSize{300, 96};

// A dialogue: a full-screen object with a light veil over the frozen game and the speech
// panel with a heading and the text. Highlights go on it as children.
GameObject* Dialogue(Scene& scene, const SpriteCatalogue& sprites, GameObject* screen,
                     const std::string& name, const std::string& heading, const std::string& text,
                     bool veil = true);

// The tutorial hand pointing at `at` (from `anchor` of the parent), the fingertip toward it
// from the side `angle` gives (0: from below, 90: from the right, 180: from above, 270: from
// the left), tapping gently.
GameObject* Pointer(Scene& scene, const SpriteCatalogue& sprites, GameObject* parent, Vec2 at,
                    Vec2 anchor, float angle);

// A soft pulsing glow over a rectangle of the screen, for a display the dialogue talks about.
GameObject* Glow(Scene& scene, const SpriteCatalogue& sprites, GameObject* parent, Vec2 at,
                 Vec2 size, Vec2 anchor);

// A pulsing ring, centred at `at` from `anchor`; `follow` keeps it over a world object.
GameObject* Ring(Scene& scene, const SpriteCatalogue& sprites, GameObject* parent, Vec2 at,
                 float diameter, Vec2 anchor, std::function<GameObject*()> follow = {});

// The movement hint beside the ship: the hand dragging up and down over the drag arrows, and
// the line that says what to do.
GameObject* MoveHint(Scene& scene, const SpriteCatalogue& sprites, GameObject* screen,
                     std::function<GameObject*()> ship);

}  // namespace tutorial_kit
}  // namespace sv
