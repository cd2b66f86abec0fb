#pragma once
#include <functional>
#include <string_view>

#include "engine/core/handle.h"

namespace sv {

class GameObject;

// Shows or hides a screen or group that may be missing from the scene.
void SetShown(const Ref<GameObject>& object, bool shown);

// Runs `action` at the dark point of the scene loader's fade, or at once (with a warning naming
// `who`) when the scene has no loader.
void FadeThen(std::string_view who, std::function<void()> action);

}  // namespace sv
