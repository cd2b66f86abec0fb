/*
 * Feeds recorded events into the engine frame by frame and compares the resulting state with
 * recorded digests. BeforeFrame applies a frame's events and returns its length, AfterInput hands
 * over a new screen size partway through the frame, and AfterFrame checks the digest. Two cursors,
 * nextEvent_ and nextDigest_, only move forward, so frames must come in ascending order.
 */
#include "platform/headless/replay_playback.h"

#include "engine/data/json_pointer.h"
#include "engine/frame/engine.h"
#include "platform/headless/fixed_step_driver.h"
#include "platform/headless/replay_digest.h"

namespace sv {

ReplayPlayback::ReplayPlayback(const Replay& replay,
                               std::function<bool(Engine&, std::string_view)> sessionEvent)
    : replay_(replay), sessionEvent_(std::move(sessionEvent)) {}

float ReplayPlayback::BeforeFrame(Engine& engine, uint64_t frame, std::string& problem) {
  // Stays in force when the frame has no Dt event.
  float dt = FixedStepDriver::kFrameTime;
  const auto& events = replay_.events;
  for (; nextEvent_ < events.size() && events[nextEvent_].frame <= frame; ++nextEvent_) {
    const Replay::Event& e = events[nextEvent_];
    if (e.frame < frame) continue;  // cannot happen in a file read in order
    switch (e.kind) {
      case Replay::Event::Kind::Input:
        engine.input.Apply(e.input);
        break;
      case Replay::Event::Kind::Dt:
        dt = e.dt;
        break;
      case Replay::Event::Kind::Screen:
        screen_ = Vec2{static_cast<float>(e.width), static_cast<float>(e.height)};
        break;
      case Replay::Event::Kind::Session:
        // An empty callback counts as an unknown name; problem is written only on failure.
        if (!sessionEvent_ || !sessionEvent_(engine, e.session))
          problem =
              "the session event \"" + PrintableText(e.session) + "\" is unknown to this game";
        break;
    }
  }
  return dt;
}

void ReplayPlayback::AfterInput(Engine& engine) {
  if (screen_) engine.camera.screenSize = *screen_;
  screen_.reset();
}

std::optional<std::string> ReplayPlayback::AfterFrame(Engine& engine, uint64_t frame) {
  const auto& digests = replay_.digests;
  while (nextDigest_ < digests.size() && digests[nextDigest_].frame < frame) ++nextDigest_;
  // With digests at frames 59 and 119, frame 60 stops at 119 and returns nothing.
  if (nextDigest_ >= digests.size() || digests[nextDigest_].frame != frame) return std::nullopt;
  ++digestsChecked_;
  return DigestDifference(DigestOfGame(engine, frame), digests[nextDigest_++]);
}

}  // namespace sv
