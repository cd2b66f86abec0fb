#pragma once

namespace sv {

class GameObject;
class Scene;
class SpriteCatalogue;

// The sparkles that ride the fill front of the rank bar: an element on `bar` whose horizontal
// anchors the rank screen moves with the fill, carrying a looping particle effect.
GameObject* AddRankBarSparkles(Scene& scene, GameObject* bar, const SpriteCatalogue& sprites);

}  // namespace sv
