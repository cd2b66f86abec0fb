#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/vec2.h"

namespace sv {

class Engine;

// One scripted pointer action at a given frame. Positions are viewport points (0..1) so a
// script means the same thing at any window size.
struct PointerAction {
  enum class Kind { Press, Move, Release, Back };
  uint64_t frame = 0;
  Kind kind = Kind::Press;
  Vec2 viewport;
};

// Steps the engine in fixed 1/60 s frames and feeds scripted input before each frame.
class FixedStepDriver {
 public:
  static constexpr float kFrameTime = 1.0f / 60.0f;

  explicit FixedStepDriver(Engine& engine) : engine_(engine) {}

  void Script(std::vector<PointerAction> actions);
  void Press(uint64_t frame, Vec2 viewport) { Add({frame, PointerAction::Kind::Press, viewport}); }
  void Move(uint64_t frame, Vec2 viewport) { Add({frame, PointerAction::Kind::Move, viewport}); }
  void Release(uint64_t frame, Vec2 viewport) {
    Add({frame, PointerAction::Kind::Release, viewport});
  }
  void Back(uint64_t frame) { Add({frame, PointerAction::Kind::Back, {}}); }
  // A drag from `from` to `to` over frames [start, end]: press, moves, release.
  void Drag(uint64_t start, uint64_t end, Vec2 from, Vec2 to);

  // Called before every frame (after scripted input), e.g. by the autoplay bot.
  void SetBeforeFrame(std::function<void(Engine&, uint64_t frame)> hook) {
    beforeFrame_ = std::move(hook);
  }

  // Called right after every frame, before the next one's input (e.g. a replay's recorder).
  void SetAfterFrame(std::function<void(Engine&, uint64_t frame)> hook) {
    afterFrame_ = std::move(hook);
  }

  void Step();
  void Run(uint64_t frames);
  // Steps until the predicate holds or `maxFrames` pass; returns whether it held.
  bool RunUntil(const std::function<bool()>& predicate, uint64_t maxFrames);
  uint64_t Frame() const { return frame_; }

 private:
  void Add(PointerAction action) { actions_.push_back(action); }
  void Apply(const PointerAction& action);

  Engine& engine_;
  std::vector<PointerAction> actions_;
  std::function<void(Engine&, uint64_t)> beforeFrame_;
  std::function<void(Engine&, uint64_t)> afterFrame_;
  uint64_t frame_ = 0;
};

}  // namespace sv
