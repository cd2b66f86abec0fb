#pragma once
#include "engine/frame/engine.h"
#include "engine/render/draw_list.h"

namespace sv {

// Builds the frame's draw list from every visible sprite renderer and particle system through
// the main camera (world y up to target pixels y down, target = camera.screenSize). The list
// is cleared when the frame starts, so interface screens may add their quads in any Draw hook;
// the backend draws the whole list at the end of the frame.
class RenderSystem : public EngineSystem {
 public:
  DrawList& List() { return list_; }
  const DrawList& List() const { return list_; }

  void AfterInput(Engine&) override { list_.Clear(); }
  void Draw(Engine& engine) override { AppendWorld(engine, list_); }

  // Appends the world of `engine` as the camera sees it.
  static void AppendWorld(Engine& engine, DrawList& list);

 private:
  DrawList list_;
};

}  // namespace sv
