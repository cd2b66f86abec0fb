#pragma once

namespace sv {

class DrawList;
class Engine;
class GameObject;
struct FocusLook;

// The control with the keyboard focus: the element ringed and how.
struct FocusRing {
  const GameObject* target = nullptr;
  const FocusLook* look = nullptr;
};

// Draws the shown screens of an engine into the frame's draw list, above the world: screens
// by sort order, inside a screen in tree order. The keyboard focus, when given, is ringed
// above its target element and everything inside it.
struct UiRenderer {
  static void AppendScreens(const Engine& engine, DrawList& list, FocusRing focus = {});
};

}  // namespace sv
