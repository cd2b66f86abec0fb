#pragma once

namespace sv {

class Scene;

// Gives every button of the scene the common click sound and vibration.
void AddClickSounds(Scene& scene);

}  // namespace sv
