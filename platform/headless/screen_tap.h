#pragma once

#include <string>

namespace sv {

class Button;
class Component;
class Engine;
class GameObject;

// A finger's tap on a button of the screens, as a player makes it: down and up over the
// middle of the button, between two frames, so the interface's event system clicks it during
// the next frame. Nothing is tapped (false) when the button is not shown, not interactable,
// or covered there by something else; the pointer must not be held.
bool TapButton(Engine& engine, Button* button);
// Taps the first button named `name` that is shown and not covered, anywhere on the screen
// `owner` belongs to (the topmost object above it and everything below that).
bool TapShownNear(Engine& engine, const Component& owner, const std::string& name);
// The same below `root` (nothing when root is nullptr).
bool TapShownBelow(Engine& engine, GameObject* root, const std::string& name);

}  // namespace sv
