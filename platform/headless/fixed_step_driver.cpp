/*
 * Queues input by frame number and plays it into the engine as Step advances; Run and RunUntil go
 * through Step too, so an action added after its frame was stepped is never applied.
 */
#include "platform/headless/fixed_step_driver.h"

#include "engine/frame/engine.h"

namespace sv {

void FixedStepDriver::Script(std::vector<PointerAction> actions) {
  for (auto& a : actions) actions_.push_back(a);
}

void FixedStepDriver::Drag(uint64_t start, uint64_t end, Vec2 from, Vec2 to) {
  Press(start, from);
  // With start 0 and end 4, moves fall on frames 1 to 3 at 0.25, 0.5 and 0.75 of the way.
  for (uint64_t f = start + 1; f < end; ++f) {
    float t = static_cast<float>(f - start) / static_cast<float>(end - start);
    Move(f, Vec2::Lerp(from, to, t));
  }
  Release(end, to);
}

void FixedStepDriver::Apply(const PointerAction& a) {
  Vec2 screen = engine_.camera.ViewportToScreenPoint(a.viewport);
  switch (a.kind) {
    case PointerAction::Kind::Press:
      engine_.input.PressPointer(screen);
      break;
    case PointerAction::Kind::Move:
      engine_.input.MovePointer(screen);
      break;
    case PointerAction::Kind::Release:
      engine_.input.ReleasePointer(screen);
      break;
    case PointerAction::Kind::Back:
      engine_.input.PressKey(Key::Back);
      engine_.input.ReleaseKey(Key::Back);
      break;
  }
}

void FixedStepDriver::Step() {
  // The list is unsorted: actions sharing a frame apply in the order added.
  for (const auto& a : actions_) {
    if (a.frame == frame_) Apply(a);
  }
  if (beforeFrame_) beforeFrame_(engine_, frame_);
  engine_.Frame(kFrameTime);
  if (afterFrame_) afterFrame_(engine_, frame_);
  ++frame_;
}

void FixedStepDriver::Run(uint64_t frames) {
  for (uint64_t i = 0; i < frames; ++i) Step();
}

bool FixedStepDriver::RunUntil(const std::function<bool()>& predicate, uint64_t maxFrames) {
  for (uint64_t i = 0; i < maxFrames; ++i) {
    if (predicate()) return true;
    Step();
  }
  // The last step may have made it true; with maxFrames 0 this is the only check.
  return predicate();
}

}  // namespace sv
