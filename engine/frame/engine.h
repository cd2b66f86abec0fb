#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine_core.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/routine/scheduler.h"

namespace sv {

class Engine;

// A platform or engine service that takes part in the frame: the UI event system reads
// input, the renderer draws, the window presents.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void AfterInput(Engine&) {}
  virtual void Draw(Engine&) {}
  virtual void Present(Engine&) {}
};

struct EngineConfig {
  uint64_t seed = 1;
  uint64_t cosmeticSeed = 0x5EED;
  Vec2 screenSize{1920, 1080};
};

// Owns the clocks, input, random sources, scheduler, physics and the scene, and runs the
// frame in one place (Frame). Objects see the core of it (EngineCore) and reach the other
// parts through their scene.
class Engine : public EngineCore {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Input input;
  Camera camera;

  Scheduler& scheduler() { return scheduler_; }
  PhysicsWorld& physics() { return physics_; }

  void AddSystem(EngineSystem* system);
  void RemoveSystem(EngineSystem* system);

  // One frame of `realDeltaSeconds` of real time.
  void Frame(float realDeltaSeconds);
  // Loads a scene now (at start-up, between frames).
  bool LoadSceneNow(const std::string& name);

  // The engine whose frame is running (or the last one created).
  static Engine* Current();

 private:
  void PerformLoad(const std::string& name);

  Scheduler scheduler_{time};
  PhysicsWorld physics_;
  SceneManager scenes_;
  Scene scene_{*this, scheduler_};
  std::vector<EngineSystem*> systems_;
};

}  // namespace sv
