/*
 * Runs the coroutine scheduler in a real engine stepped at a fixed 60 frames a second, so that
 * each wait must end on an exact frame. Components start their routines from Start, which runs
 * inside the driver; a test therefore creates the object, fills in the component's fields and only
 * then runs frames. One table scripts sequences of waits and compares the frames on which they
 * ended. The other tests cover a routine's lifetime, through a guard object among its locals, and
 * the calls scheduled by name.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/frame/engine.h"
#include "platform/headless/fixed_step_driver.h"

namespace sv {
namespace {

enum class Wait { Seconds, RealSeconds, NextFrame, EndOfFrame, UntilFrame, ChildSeconds };
struct Step {
  Wait wait;
  // Seconds for the timed waits and a frame number for UntilFrame; NextFrame and EndOfFrame do not
  // read it.
  float value;
};

// Runs a list of waits from Start and records the frame on which each one ended.
class WaitRecorder : public Component {
 public:
  std::vector<Step> steps;
  std::vector<uint64_t> resumedAt;

  void Start() override { StartRoutine(Run(steps)); }

  // Nested routine with a single wait. The parent awaits it, so the parent's next line runs only
  // once this one has finished.
  Routine Child(float seconds) {
    WaitSeconds wait{seconds};
    co_await wait;
  }

  // Takes the script by value: the copy lives in the coroutine's frame and stays valid across
  // every suspension, whatever happens to the steps member meanwhile.
  Routine Run(std::vector<Step> script) {
    for (Step step : script) {
      switch (step.wait) {
        case Wait::Seconds: {
          WaitSeconds w{step.value};
          co_await w;
          break;
        }
        case Wait::RealSeconds: {
          WaitRealSeconds w{step.value};
          co_await w;
          break;
        }
        case Wait::NextFrame: {
          NextFrame w;
          co_await w;
          break;
        }
        case Wait::EndOfFrame: {
          EndOfFrame w;
          co_await w;
          break;
        }
        case Wait::UntilFrame: {
          uint64_t target = static_cast<uint64_t>(step.value);
          // The condition captures the target by copy and is tested against the engine's own frame
          // counter, so UntilFrame 10 ends on frame 10 itself, not the one after.
          WaitUntil w{[this, target] { return engine().time.frameCount >= target; }};
          co_await w;
          break;
        }
        case Wait::ChildSeconds:
          co_await Child(step.value);
          break;
      }
      // Reached once per finished wait, so a wait that does not end leaves the list short instead
      // of adding a wrong entry.
      resumedAt.push_back(engine().time.frameCount);
    }
  }
};

struct RoutineCase {
  const char* name;
  std::vector<Step> steps;
  float timeScale;
  std::vector<uint64_t> expected;  // frames (1-based) on which each wait ended
};

// Found by googletest through the argument's namespace; failures then show the case's name in
// place of a raw dump of the struct.
void PrintTo(const RoutineCase& c, std::ostream* os) {
  *os << c.name;
}

class RoutineTable : public ::testing::TestWithParam<RoutineCase> {};

// A wait of 0.5 s begun on frame 1 takes 30 frames and ends on frame 31; at half speed it takes 60
// and ends on 61. The child's 0.25 s is 15 frames, which gives 16. An empty expected list means
// that no wait ended during the whole run.
TEST_P(RoutineTable, WaitsEndOnTheExpectedFrames) {
  const RoutineCase& c = GetParam();
  Engine engine;
  engine.time.timeScale = c.timeScale;
  auto* recorder = engine.scene().Create("recorder")->AddComponent<WaitRecorder>();
  // Must come before the driver runs, because Start hands this list to the routine on the first
  // frame.
  recorder->steps = c.steps;
  FixedStepDriver driver(engine);
  // Two seconds of frames, well past the latest expected end on frame 61, so waits that come late
  // or surplus entries would show as well.
  driver.Run(120);
  EXPECT_EQ(recorder->resumedAt, c.expected) << c.name;
}

// At 60 frames a second, frame n ends at game time n/60; the routine starts on frame 1.
INSTANTIATE_TEST_SUITE_P(
    Scheduler, RoutineTable,
    ::testing::Values(
        RoutineCase{"game seconds", {{Wait::Seconds, 0.5f}}, 1, {31}},
        RoutineCase{
            "two waits in a row", {{Wait::Seconds, 0.1f}, {Wait::Seconds, 0.1f}}, 1, {7, 13}},
        RoutineCase{"zero seconds still yields a frame", {{Wait::Seconds, 0}}, 1, {2}},
        RoutineCase{"half speed doubles game waits", {{Wait::Seconds, 0.5f}}, 0.5f, {61}},
        RoutineCase{"time scale 0 stops game waits", {{Wait::Seconds, 0.5f}}, 0, {}},
        RoutineCase{"time scale 0 keeps real waits", {{Wait::RealSeconds, 0.5f}}, 0, {31}},
        RoutineCase{"next frame", {{Wait::NextFrame, 0}, {Wait::NextFrame, 0}}, 1, {2, 3}},
        RoutineCase{"end of frame, then the next one",
                    {{Wait::EndOfFrame, 0}, {Wait::EndOfFrame, 0}},
                    1,
                    {1, 2}},
        RoutineCase{"until a condition", {{Wait::UntilFrame, 10}}, 1, {10}},
        RoutineCase{"an awaited child resumes its parent", {{Wait::ChildSeconds, 0.25f}}, 1, {16}},
        RoutineCase{"an awaited child at scale 0", {{Wait::ChildSeconds, 0.25f}}, 0, {}}),
    [](const ::testing::TestParamInfo<RoutineCase>& info) {
      std::string name = info.param.name;
      // Test names may not hold spaces or commas, so "next frame" becomes "next_frame". Case names
      // must still differ after this replacement.
      for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

// Sets a flag when the routine's frame (and so its locals) is destroyed.
struct LocalGuard {
  // Not owned; it has to outlive the routine's frame, because the destructor writes through it.
  bool* flag;
  ~LocalGuard() { *flag = true; }
};

class LongRoutine : public Component {
 public:
  // Readable only while the component exists, which is enough for a test that stops the routine
  // and keeps the object.
  bool localsDestroyed = false;
  bool* outsideFlag = nullptr;  // outlives the component
  // Counts resumptions, not frames: the routine starts on frame 1 and first resumes on frame 2, so
  // n frames give n - 1 ticks.
  int ticks = 0;
  RoutineHandle handle;
  void Start() override { handle = StartRoutine(Run()); }
  Routine Run() {
    // The loop below has no exit, so this guard is destroyed only when the scheduler destroys the
    // suspended coroutine. The flag is chosen here, once, which is why outsideFlag must be set
    // before the first frame.
    LocalGuard guard{outsideFlag ? outsideFlag : &localsDestroyed};
    for (;;) {
      NextFrame w;
      co_await w;
      ++ticks;
    }
  }
};

TEST(Scheduler, RoutineStopsWithItsComponentAndDestroysItsLocals) {
  Engine engine;
  bool localsDestroyed = false;
  GameObject* object = engine.scene().Create("owner");
  auto* routine = object->AddComponent<LongRoutine>();
  routine->outsideFlag = &localsDestroyed;
  FixedStepDriver driver(engine);
  driver.Run(5);
  EXPECT_EQ(routine->ticks, 4);
  engine.scene().Destroy(object);
  EXPECT_EQ(engine.scheduler().RoutineCount(), 1u);  // destroy only marks
  EXPECT_FALSE(localsDestroyed);
  // The marked object is really removed during this step, and its routine with it. From here on
  // the test reads its own flag, not the component.
  driver.Step();
  EXPECT_EQ(engine.scheduler().RoutineCount(), 0u);
  EXPECT_TRUE(localsDestroyed);
}

TEST(Scheduler, StopRoutineEndsOnlyThatRoutine) {
  Engine engine;
  auto* a = engine.scene().Create("a")->AddComponent<LongRoutine>();
  auto* b = engine.scene().Create("b")->AddComponent<LongRoutine>();
  FixedStepDriver driver(engine);
  driver.Run(3);
  a->StopRoutine(a->handle);
  // Checked with no frame in between: stopping a routine destroys its locals at once, unlike
  // destroying an object.
  EXPECT_TRUE(a->localsDestroyed);
  driver.Run(3);
  // The first routine ticked on frames 2 and 3 before it was stopped; the second went on through
  // frame 6, which makes 5.
  EXPECT_EQ(a->ticks, 2);
  EXPECT_EQ(b->ticks, 5);
  EXPECT_FALSE(b->localsDestroyed);
}

class Invoker : public Component {
 public:
  int once = 0, repeats = 0;
  void Start() override {
    Invoke("Once", 0.5f, [this] { ++once; });
    InvokeRepeating("Tick", 0, 0.25f, [this] { ++repeats; });
    // Adds 100 so that a cancelled call that ran anyway could not be mistaken for the real one:
    // the count would be at least 100 where 0 or 1 is expected.
    Invoke("Cancelled", 0.2f, [this] { once += 100; });
    CancelInvoke("Cancelled");
  }
};

TEST(Scheduler, NamedCallsRunOnGameTimeAndCanBeCancelled) {
  Engine engine;
  auto* invoker = engine.scene().Create("invoker")->AddComponent<Invoker>();
  FixedStepDriver driver(engine);
  driver.Run(30);
  // Frame 30 ends at 0.5 s, but the delay counts from Start on frame 1, so the call is still one
  // frame away.
  EXPECT_EQ(invoker->once, 0);
  driver.Step();  // frame 31: game time 31/60 >= 1/60 + 0.5
  EXPECT_EQ(invoker->once, 1);
  driver.Run(30);  // up to 61/60 s: ticks at 1/60 + k/4 for k = 0..4
  // A quarter second is 15 frames, so the ticks fall on frames 1, 16, 31, 46 and 61. The zero
  // delay puts the first one on the starting frame.
  EXPECT_EQ(invoker->repeats, 5);
  EXPECT_TRUE(invoker->IsInvoking("Tick"));
  // With game time standing still, 60 more frames must add no tick, although the repeating call is
  // still registered.
  engine.time.timeScale = 0;
  driver.Run(60);
  EXPECT_EQ(invoker->repeats, 5);
  invoker->CancelInvoke("Tick");
  EXPECT_FALSE(invoker->IsInvoking("Tick"));
}

}  // namespace
}  // namespace sv
