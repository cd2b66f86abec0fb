#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/vec2.h"
#include "engine/frame/engine.h"
#include "platform/headless/replay_file.h"

namespace sv {

// Plays a replay back into the engine, a frame at a time: the recorded inputs (and session
// events) before each frame, the frame's recorded length, and after it the recorded digest
// compared with the game's. Added to the engine's systems after the interface's event system, it
// also gives the screen the size a resized window gave it, at the point of the frame the
// window's renderer did.
class ReplayPlayback : public EngineSystem {
 public:
  // `sessionEvent` does what a session event stands for; false for a name it does not know.
  ReplayPlayback(const Replay& replay, std::function<bool(Engine&, std::string_view)> sessionEvent);

  // Before frame `frame`: feeds its events; the frame's real seconds come back. A session
  // event nobody knows is a desync (set in `problem`).
  float BeforeFrame(Engine& engine, uint64_t frame, std::string& problem);
  // After frame `frame`: what differs from the recorded digest of that frame, if it has one.
  std::optional<std::string> AfterFrame(Engine& engine, uint64_t frame);
  // Digests compared so far.
  size_t DigestsChecked() const { return digestsChecked_; }

  void AfterInput(Engine& engine) override;

 private:
  const Replay& replay_;
  std::function<bool(Engine&, std::string_view)> sessionEvent_;
  size_t nextEvent_ = 0;
  size_t nextDigest_ = 0;
  size_t digestsChecked_ = 0;
  std::optional<Vec2> screen_;  // the size the screen takes during this frame
};

}  // namespace sv
