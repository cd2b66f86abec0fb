#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/frame/engine.h"
#include "engine/render/sprite_catalogue.h"
#include "engine/render/sprite_renderer.h"
#include "platform/headless/fixed_step_driver.h"

namespace sv::testing {

// A bare scene seen by a 1920x1080 camera showing 19.2x10.8 world units, with pictures made in
// code at the art's sizes; backdrop pieces are added by each test and driven in fixed frames.
class BackdropFixture : public ::testing::Test {
 protected:
  BackdropFixture() {
    engine.camera.screenSize = {1920, 1080};
    engine.camera.orthographicSize = 5.4f;
    planet = AddSprite("planet", {5.12f, 5.12f});
    overlay = AddSprite("overlay", {4, 3});
    space = AddSprite("space", {20.48f, 10.24f});
    dot = AddSprite("dot", {0.08f, 0.08f});
  }

  const Sprite* AddSprite(const std::string& name, Vec2 size) {
    Sprite s;
    s.name = name;
    s.size = size;
    s.pixelSize = size * 100;
    return sprites.Add(s);
  }

  // The visible area's half size: the world point of the screen's top-right corner.
  Vec2 Bounds() const { return engine.camera.ScreenToWorldPoint(engine.camera.screenSize); }

  void Step(uint64_t frames = 1) { driver.Run(frames); }
  void RunSeconds(float seconds) {
    Step(static_cast<uint64_t>(seconds / FixedStepDriver::kFrameTime + 0.5f));
  }

  // Live root objects of the scene named `name`.
  std::vector<GameObject*> Named(const std::string& name) {
    std::vector<GameObject*> out;
    for (const auto& o : engine.scene().Objects()) {
      if (o->name == name && !o->IsDestroyed()) out.push_back(o.get());
    }
    return out;
  }

  SpriteCatalogue sprites;  // outlives the engine
  Engine engine;
  FixedStepDriver driver{engine};
  const Sprite* planet = nullptr;
  const Sprite* overlay = nullptr;
  const Sprite* space = nullptr;
  const Sprite* dot = nullptr;
};

}  // namespace sv::testing
