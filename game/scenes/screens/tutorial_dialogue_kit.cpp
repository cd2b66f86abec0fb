/*
 * Builds the pieces tutorials are put together from: a speech panel, a pointing hand, a glow, a
 * ring and the opening flight hint. Each builder creates its elements under the given parent and
 * returns the root, which the caller can show or hide. Motion comes from looping clips, from
 * SwayMotion or, for pieces tied to a moving object, from FollowWorldObject, and it runs on
 * unscaled time so that it goes on while the game is frozen.
 */
#include "game/scenes/screens/tutorial_dialogue_kit.h"

#include "engine/core/scene.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_catalogue.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/scenes/screens/appear_on_show.h"
#include "game/scenes/screens/follow_world_object.h"
#include "game/scenes/screens/screen_kit.h"
#include "game/scenes/screens/sway_motion.h"

namespace sv::tutorial_kit {

namespace kit = screen_kit;

namespace {

constexpr Color kVeil{0.02f, 0.03f, 0.09f, 0.42f};
constexpr Color kHeading{0.62f, 0.9f, 1.0f, 1};
constexpr Color kBody{0.9f, 0.93f, 1.0f, 1};
constexpr Color kGlow{0.5f, 0.9f, 1.0f, 0.4f};
constexpr Color kRing{0.62f, 0.95f, 1.0f, 1};
constexpr Vec2 kHandSize{150, 150};
// The fingertip of the hand picture, from its centre, in the picture's own pixels.
constexpr Vec2 kFingertip{-13, 58};

const Sprite* Art(const SpriteCatalogue& sprites, const char* name) {
  return sprites.Find(name, "tutorials");
}

// Loops on real time from the start: the game stands still under most highlights.
Animator* Looping(GameObject* object, AnimationClip clip) {
  clip.loop = true;
  auto* animator = object->AddComponent<Animator>();
  animator->useUnscaledTime = true;
  // Read the name before the clip is moved into the animator on the next line; afterwards it may
  // be empty.
  animator->defaultClip = clip.name;
  animator->AddClip(std::move(clip));
  return animator;
}

// One breath: the object is largest and faintest halfway, and both tracks end on their first value
// so the loop has no jump. The alpha track peaks at 1, which suits pictures whose own tint is
// opaque, such as the ring.
AnimationClip Breathing(float low, float high, float seconds) {
  AnimationClip clip("Pulse", seconds);
  clip.Track("", AnimProperty::Scale)
      .Key(0, {low, low})
      .Key(seconds / 2, {high, high}, Ease::InOutQuad)
      .Key(seconds, {low, low}, Ease::InOutQuad);
  clip.Track("", AnimProperty::Alpha)
      .Key(0, {1})
      .Key(seconds / 2, {0.45f}, Ease::InOutQuad)
      .Key(seconds, {1}, Ease::InOutQuad);
  return clip;
}

}  // namespace

GameObject* Dialogue(Scene& scene, const SpriteCatalogue& sprites, GameObject* screen,
                     const std::string& name, const std::string& heading, const std::string& text,
                     bool veil) {
  // The root always gets a picture. Without the veil it is clear and ignores touches, so the area
  // around the panel stays open to the game.
  GameObject* dialogue = kit::Stretched(scene, name, screen);
  // The veil dims the frozen game and keeps its touches from it; the subject stays visible.
  kit::Picture(dialogue, nullptr, veil ? kVeil : Color::Clear())->raycastTarget = veil;

  GameObject* panel = kit::Element(scene, "Panel", dialogue, kPanelCentre, kPanelSize);
  kit::Picture(panel, Art(sprites, "panel_dialog"))->preserveAspect = false;
  AppearOnShow::AddTo(*panel);
  // The animator comes from AppearOnShow::AddTo, so this line has to follow it. On game time the
  // entrance would not play while the game stands still.
  panel->GetComponent<Animator>()->useUnscaledTime = true;

  // The speaker: the player's own ship in a round badge at the panel's left.
  GameObject* badge = kit::Element(scene, "Speaker", panel, {-432, 8}, {170, 170});
  kit::Picture(badge, Art(sprites, "button_round"))->raycastTarget = false;
  GameObject* ship = kit::Element(scene, "Ship", badge, {0, 0}, {118, 118});
  kit::Picture(ship, Art(sprites, "ship_0"))->raycastTarget = false;

  // The text boxes are centred at x 95 and 860 wide, so they start at -335, just right of the
  // badge, whose edge is at -432 + 85 = -347.
  Text* title = kit::Label(kit::Element(scene, "Heading", panel, {95, 58}, {860, 60}), heading, 38,
                           FontFace::Bold, TextAlignH::Left);
  title->color = kHeading;
  Text* body = kit::Label(kit::Element(scene, "Text", panel, {95, -54}, {860, 140}), text, 38,
                          FontFace::Regular, TextAlignH::Left);
  body->color = kBody;
  body->wrap = true;
  body->alignV = TextAlignV::Top;
  body->lineSpacing = 1.1f;
  return dialogue;
}

GameObject* Pointer(Scene& scene, const SpriteCatalogue& sprites, GameObject* parent, Vec2 at,
                    Vec2 anchor, float angle) {
  // A small pivot at the spot to point at. Turning it by `angle` turns the hand and its motion
  // together around the fingertip's target.
  GameObject* pointer = kit::Element(scene, "Pointer", parent, at, {10, 10}, anchor);
  pointer->transform.localRotation = angle;
  // Shifting the hand by -kFingertip, to {13, -58}, brings the fingertip onto the pivot.
  GameObject* hand = kit::Element(scene, "Hand", pointer, -kFingertip, kHandSize);
  kit::Picture(hand, Art(sprites, "tutorial_hand"))->raycastTarget = false;
  auto* tap = hand->AddComponent<SwayMotion>();
  // SwayMotion sets the position of the hand's centre, so the fingertip offset is taken off again.
  // The centre moves between {13, -68} and {13, -100}, which keeps the fingertip 10 to 42 below
  // the spot.
  tap->from = Vec2{0, -10} - kFingertip;
  tap->to = Vec2{0, -42} - kFingertip;
  tap->seconds = 1.0f;
  return pointer;
}

GameObject* Glow(Scene& scene, const SpriteCatalogue& sprites, GameObject* parent, Vec2 at,
                 Vec2 size, Vec2 anchor) {
  GameObject* glow = kit::Element(scene, "Glow", parent, at, size, anchor);
  Image* light = kit::Picture(glow, Art(sprites, "glow"), kGlow);
  light->preserveAspect = false;
  light->raycastTarget = false;
  // Not Breathing: the size stays fixed, and the alpha is keyed from the tint's own 0.4 down to
  // 0.14 and back, so the light never gets stronger than kGlow.
  AnimationClip clip("Pulse", 1.2f);
  clip.Track("", AnimProperty::Alpha)
      .Key(0, {kGlow.a})
      .Key(0.6f, {kGlow.a * 0.35f}, Ease::InOutQuad)
      .Key(1.2f, {kGlow.a}, Ease::InOutQuad);
  Looping(glow, std::move(clip));
  return glow;
}

GameObject* Ring(Scene& scene, const SpriteCatalogue& sprites, GameObject* parent, Vec2 at,
                 float diameter, Vec2 anchor, std::function<GameObject*()> follow) {
  GameObject* ring = kit::Element(scene, "Ring", parent, at, {diameter, diameter}, anchor);
  kit::Picture(ring, Art(sprites, "shockwave_ring"), kRing)->raycastTarget = false;
  Looping(ring, Breathing(0.92f, 1.12f, 1.1f));
  // With an empty `follow` the ring stays at `at`.
  if (follow) ring->AddComponent<FollowWorldObject>()->target = std::move(follow);
  return ring;
}

GameObject* MoveHint(Scene& scene, const SpriteCatalogue& sprites, GameObject* screen,
                     std::function<GameObject*()> ship) {
  GameObject* hint = kit::Stretched(scene, "MoveTutorial", screen);
  // The two lines fill this 150 high box exactly: the upper runs from y -15 to 75, the lower from
  // -75 to -15.
  GameObject* lines = kit::Element(scene, "Lines", hint, {0, 250}, {1200, 150});
  Text* what = kit::Label(kit::Element(scene, "Drag", lines, {0, 30}, {1200, 90}),
                          "DRAG ANYWHERE TO FLY", 72);
  what->color = kHeading;
  what->outlineWidth = 3;
  what->outlineColor = Color{0.02f, 0.05f, 0.18f, 0.9f};
  Text* how = kit::Label(kit::Element(scene, "Fire", lines, {0, -45}, {1200, 60}),
                         "Your ship follows your finger and fires while it stays down", 36,
                         FontFace::Regular);
  how->color = kBody;

  // Beside the ship: the drag arrows, and the hand dragging up and down along them.
  GameObject* atShip = kit::Element(scene, "AtShip", hint, {0, 0}, {10, 10});
  atShip->AddComponent<FollowWorldObject>()->target = std::move(ship);
  GameObject* arrows = kit::Element(scene, "DragArrows", atShip, {230, 0}, {300, 150});
  // The quarter turn stands the 300 by 150 picture upright, so it covers x 155 to 305 beside the
  // ship.
  arrows->transform.localRotation = 90;
  kit::Picture(arrows, Art(sprites, "drag_hint"))->raycastTarget = false;
  GameObject* hand = kit::Element(scene, "Hand", atShip, {300, 0}, kHandSize);
  kit::Picture(hand, Art(sprites, "tutorial_hand"))->raycastTarget = false;
  auto* drag = hand->AddComponent<SwayMotion>();
  // These are local to AtShip, so the hand keeps its course beside the ship as that moves. One
  // stroke down takes 1.2 s, and so does the way back up.
  drag->from = {300, 40};
  drag->to = {300, -110};
  drag->seconds = 2.4f;
  return hint;
}

}  // namespace sv::tutorial_kit
