#pragma once
#include <string>

#include "engine/core/vec2.h"

namespace sv {

class GameObject;
class Scene;

// The two ways every screen places an element, in reference pixels of the 1920x1080 screen.
namespace ui {

// An element centred at `position` from `anchor` of its parent (its centre by default).
GameObject* Element(Scene& scene, const std::string& name, GameObject* parent, Vec2 position,
                    Vec2 size, Vec2 anchor = {0.5f, 0.5f});
// An element that covers its whole parent.
GameObject* Stretched(Scene& scene, const std::string& name, GameObject* parent);

}  // namespace ui
}  // namespace sv
