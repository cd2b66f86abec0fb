/*
 * Drives one frame of the game in a fixed order: input, clocks, starts, physics steps, updates,
 * scheduled work, drawing, then destruction and scene changes. The constructor provides input,
 * camera, physics and scheduler to the scene, and systems hook in through AfterInput, Draw and
 * Present. A pending scene load waits for the end of the frame, while LoadSceneNow loads at once.
 */
#include "engine/frame/engine.h"

#include <algorithm>

#include "engine/core/log.h"

namespace sv {
namespace {
Engine* gCurrent = nullptr;
constexpr int kMaxFixedStepsPerFrame = 8;
}  // namespace

Engine* Engine::Current() {
  return gCurrent;
}

Engine::Engine(EngineConfig config) : EngineCore(config.seed, config.cosmeticSeed) {
  camera.screenSize = config.screenSize;
  Bind(scene_, scenes_);
  scene_.Provide(input);
  scene_.Provide(camera);
  scene_.Provide(physics_);
  scene_.Provide(scheduler_);
  gCurrent = this;
}

Engine::~Engine() {
  scene_.DestroyNonPersistent();
  // Another engine may have become current since, and must stay so.
  if (gCurrent == this) gCurrent = nullptr;
}

// The pointer is borrowed. Adding or removing a system from within a Frame callback would
// invalidate the loops over systems_.
void Engine::AddSystem(EngineSystem* system) {
  systems_.push_back(system);
}

void Engine::RemoveSystem(EngineSystem* system) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

void Engine::Frame(float realDeltaSeconds) {
  gCurrent = this;

  // 1. Input.
  input.Latch();
  for (auto* s : systems_) s->AfterInput(*this);

  // 2. Clocks.
  time.unscaledDeltaTime = std::clamp(realDeltaSeconds, 0.0f, Time::kMaxFrameTime);
  time.deltaTime = time.unscaledDeltaTime * time.timeScale;
  time.unscaledTime += time.unscaledDeltaTime;
  time.time += time.deltaTime;
  ++time.frameCount;

  // 3. Start what has not started.
  scene_.StartPending();

  // 4. Fixed steps for the game time that has passed.
  time.fixedAccumulator += time.deltaTime;
  // The small margin lets a step run when rounding leaves the accumulator a hair short.
  for (int steps = 0; time.fixedAccumulator + 1e-6f >= time.fixedDeltaTime; ++steps) {
    if (steps == kMaxFixedStepsPerFrame) {
      // After eight steps the remaining time is dropped, so a slow frame slows the game down
      // instead of piling up steps for the next one.
      time.fixedAccumulator = 0;
      break;
    }
    time.fixedAccumulator -= time.fixedDeltaTime;
    physics_.FixedStep(scene_, time.fixedDeltaTime);
  }

  // 5. Update.
  scene_.UpdateAll();

  // 6. Scheduled calls and routines that are due.
  scheduler_.RunDueInvokes();
  scheduler_.ResumeDue();

  // 7. Draw, end-of-frame routines (capture reads the drawn frame), present.
  for (auto* s : systems_) s->Draw(*this);
  scheduler_.ResumeEndOfFrame();
  for (auto* s : systems_) s->Present(*this);

  // 8. Flush destroyed objects, then a pending scene load.
  scene_.ProcessDelayedDestroys();
  scene_.FlushDestroyed();
  std::string pending;
  if (scenes_.TakePending(pending)) PerformLoad(pending);
}

bool Engine::LoadSceneNow(const std::string& name) {
  if (!scenes_.Has(name)) {
    Log::Error("scene \"" + name + "\" is not registered");
    return false;
  }
  PerformLoad(name);
  return true;
}

void Engine::PerformLoad(const std::string& name) {
  const SceneManager::Builder* builder = scenes_.Find(name);
  if (!builder) return;
  scene_.DestroyNonPersistent();
  scenes_.SetActive(name);
  // The scope lasts until the function returns, so it spans the builder call.
  Scene::BuildScope scope(scene_);
  (*builder)(scene_);
}

}  // namespace sv
