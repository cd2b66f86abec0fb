#pragma once

namespace sv {

class Scene;
struct GameContent;

// The space backdrop behind everything, the same in both scenes: the main camera on the world
// origin as the tuning sets it (so both scenes show the same piece of space in every window
// shape), the sliding space picture, the parallax starfield, far planets and nebulae drifting
// by, and tinted overlays.
void AddBackdrop(Scene& scene, const GameContent& content);

}  // namespace sv
