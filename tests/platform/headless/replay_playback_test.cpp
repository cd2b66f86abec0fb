/*
 * Drives playback the way a frame loop would: before each frame it asks for that frame's length
 * and lets playback feed the engine, runs the frame, then looks at the engine's state. The second
 * test takes the other half, comparing recorded digests with the running game after a frame. The
 * replays are built by hand, so each expected value can be read off the event list.
 */
#include "platform/headless/replay_playback.h"

#include <gtest/gtest.h>

#include "engine/frame/engine.h"
#include "platform/headless/fixed_step_driver.h"
#include "platform/headless/replay_digest.h"

namespace sv::testing {
namespace {

Replay::Event Input(uint64_t frame, InputEvent e) {
  Replay::Event out;
  out.frame = frame;
  out.input = e;
  return out;
}

Replay::Event Named(uint64_t frame, Replay::Event::Kind kind, std::string session, float dt) {
  Replay::Event out;
  out.frame = frame;
  out.kind = kind;
  out.session = std::move(session);
  out.dt = dt;
  return out;
}

// Each frame gets its own events, its own length (fixed frames where none was recorded), and
// a session event the game does not know is reported, not skipped.
TEST(ReplayPlayback, FeedsEachFrameItsEventsAndLength) {
  using K = InputEvent::Kind;
  Replay replay;
  replay.events = {Input(1, {K::Press, {10, 20}}),
                   Input(1, {K::Move, {30, 40}}),
                   Named(1, Replay::Event::Kind::Dt, "", 0.05f),
                   Input(2, {K::Release, {30, 40}}),
                   Named(2, Replay::Event::Kind::Screen, "", 0),
                   Named(3, Replay::Event::Kind::Session, "load-game", 0),
                   Named(4, Replay::Event::Kind::Session, "teleport", 0)};
  replay.frames = 5;
  std::vector<std::string> sessionEvents;
  // The callback stands for the game. It is asked about both names, and its false answer for
  // "teleport" is what has to turn up as a problem at frame 4.
  ReplayPlayback playback(replay, [&](Engine&, std::string_view name) {
    sessionEvents.emplace_back(name);
    return name == "load-game";
  });
  // Index 4 is the Screen event, which Named cannot give a size. The size is set after playback
  // was built, so the 800 by 600 expected at frame 2 needs playback to read this same replay
  // object.
  replay.events[4].width = 800;
  replay.events[4].height = 600;
  Engine engine;
  engine.AddSystem(&playback);
  std::vector<float> lengths;
  std::vector<std::string> problems;
  for (uint64_t frame = 0; frame < replay.frames; ++frame) {
    std::string problem;
    // This must come before engine.Frame, so that the input and the window size count for the
    // frame that is about to run.
    lengths.push_back(playback.BeforeFrame(engine, frame, problem));
    problems.push_back(problem);
    engine.Frame(lengths.back());
    if (frame == 1) {
      EXPECT_TRUE(engine.input.PointerDown());
      EXPECT_EQ(engine.input.PointerPosition(), (Vec2{30, 40}));
    }
    if (frame == 2) {
      EXPECT_TRUE(engine.input.PointerUp());
      EXPECT_EQ(engine.camera.screenSize, (Vec2{800, 600})) << "the window was resized";
    }
  }
  const float f = FixedStepDriver::kFrameTime;
  EXPECT_EQ(lengths, (std::vector<float>{f, 0.05f, f, f, f}));
  EXPECT_EQ(sessionEvents, (std::vector<std::string>{"load-game", "teleport"}));
  EXPECT_EQ(problems[3], "");
  EXPECT_NE(problems[4].find("\"teleport\" is unknown"), std::string::npos) << problems[4];
  engine.RemoveSystem(&playback);
}

// The digests are compared at their frames only: the game's own digest agrees, one recorded
// differently is named.
TEST(ReplayPlayback, ComparesTheDigestOfItsFrame) {
  Engine engine;
  engine.Frame(FixedStepDriver::kFrameTime);
  Replay replay;
  // Nothing runs between these two digests, so they differ only in their frame number until the
  // next line changes a field.
  replay.digests = {DigestOfGame(engine, 0), DigestOfGame(engine, 2)};
  replay.digests[1].fields[0].second = "elsewhere";
  replay.frames = 3;
  ReplayPlayback playback(replay, {});
  EXPECT_EQ(playback.AfterFrame(engine, 0), std::nullopt);
  EXPECT_EQ(playback.AfterFrame(engine, 1), std::nullopt) << "no digest at frame 1";
  std::optional<std::string> difference = playback.AfterFrame(engine, 2);
  ASSERT_TRUE(difference);
  // Searching backwards from position 0 can only match at the start, so this asks for a text that
  // begins with the field's name.
  EXPECT_EQ(difference->rfind("scene ", 0), 0u) << *difference;
  EXPECT_NE(difference->find(", recorded elsewhere"), std::string::npos) << *difference;
  EXPECT_EQ(playback.DigestsChecked(), 2u);
}

}  // namespace
}  // namespace sv::testing
