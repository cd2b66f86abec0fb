#pragma once
#include <cstdint>

#include "engine/core/random.h"
#include "engine/core/time.h"

namespace sv {

class Scene;
class SceneManager;

// What every object sees of the engine: the clocks, the random sources and the scene. The
// engine object above (engine/frame) owns the other parts and runs the frame; those parts
// make themselves known to the scene (Scene::Part).
class EngineCore {
 public:
  EngineCore(uint64_t seed, uint64_t cosmeticSeed) : random(seed), cosmetic(cosmeticSeed) {}
  EngineCore(const EngineCore&) = delete;
  EngineCore& operator=(const EngineCore&) = delete;

  Time time;
  Random random;    // the game's source: spawns, drops, draws that change a run
  Random cosmetic;  // looks only: particles, pitch jitter, stars
  // False while no frame is drawn (headless play without a picture): work that only changes
  // how things look may wait until a frame is drawn again.
  bool drawn = true;

  Scene& scene() const { return *scene_; }
  SceneManager& scenes() const { return *scenes_; }

 protected:
  ~EngineCore() = default;
  // The engine object owns the scene and its manager beside its other parts.
  void Bind(Scene& scene, SceneManager& scenes) {
    scene_ = &scene;
    scenes_ = &scenes;
  }

 private:
  Scene* scene_ = nullptr;
  SceneManager* scenes_ = nullptr;
};

}  // namespace sv
