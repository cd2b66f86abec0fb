/*
 * Checks the animator and its clips with exact times and values. Fixture tests add clips to one
 * animator, start them with SetTrigger or as the default clip, move time with Advance or a
 * FixedStepDriver, and read the result from transforms, sprites, callbacks and captured log lines.
 * Time adds up across the steps of a test, so expected values depend on their order. The last
 * tests need no scene: they parse clips from JSON and check the fields read or the field an error
 * names.
 */
#include "engine/render/animator.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/data/content_error.h"
#include "engine/frame/engine.h"
#include "engine/render/sprite_renderer.h"
#include "platform/headless/fixed_step_driver.h"
#include "support/log_capture.h"

namespace sv {
namespace {

using testing::LogCapture;

// Scene of a root that carries the Animator and a child named "label" that carries the sprite. A
// track path of "" means the root. The root has no SpriteRenderer, which the test for logged
// mistakes relies on.
class Animating : public ::testing::Test {
 protected:
  Animating() {
    root = engine.scene().Create("banner");
    label = engine.scene().Create("label", root);
    sprite = label->AddComponent<SpriteRenderer>();
    animator = root->AddComponent<Animator>();
  }
  Engine engine;
  GameObject* root = nullptr;
  GameObject* label = nullptr;
  SpriteRenderer* sprite = nullptr;
  Animator* animator = nullptr;
};

TEST_F(Animating, TracksDriveTheObjectAndNamedChildrenWithEasing) {
  AnimationClip clip("Activate", 1.0f);
  clip.Track("", AnimProperty::Scale).Key(0, {0, 0}).Key(0.5f, {1, 2}).Key(1, {1, 1});
  // An ease belongs to the key being approached, so OutQuad on the key at 1 shapes the whole
  // stretch from 0 to 1.
  clip.Track("", AnimProperty::Position).Key(0, {-4, 0}).Key(1, {0, 0}, Ease::OutQuad);
  clip.Track("label", AnimProperty::Alpha).Key(0, {0}).Key(0.5f, {1});
  clip.Track("label", AnimProperty::Rotation).Key(0, {0}).Key(1, {90}, Ease::Step);
  animator->AddClip(clip);

  animator->SetTrigger("Activate");
  // The first pose shows at once.
  EXPECT_EQ(root->transform.localScale, (Vec2{0, 0}));
  EXPECT_FLOAT_EQ(sprite->color.a, 0);

  // A quarter second is halfway to the keys at 0.5, so scale reaches (0.5, 1) and alpha 0.5.
  animator->Advance(0.25f);
  EXPECT_FLOAT_EQ(root->transform.localScale.x, 0.5f);
  EXPECT_FLOAT_EQ(root->transform.localScale.y, 1.0f);
  // Out-quad: 1 - (1 - 0.25)^2 = 0.4375 of the way.
  EXPECT_FLOAT_EQ(root->transform.localPosition.x, -4 + 4 * 0.4375f);
  EXPECT_FLOAT_EQ(sprite->color.a, 0.5f);
  EXPECT_FLOAT_EQ(label->transform.localRotation, 0);  // a step holds until its key

  animator->Advance(0.5f);
  EXPECT_FLOAT_EQ(root->transform.localScale.y, 1.5f);
  EXPECT_FLOAT_EQ(sprite->color.a, 1);  // held after its last key
  EXPECT_TRUE(animator->IsPlaying());

  animator->Advance(0.5f);  // past the end: the final pose, then it stops
  EXPECT_EQ(root->transform.localScale, (Vec2{1, 1}));
  EXPECT_EQ(root->transform.localPosition, (Vec2{0, 0}));
  EXPECT_FLOAT_EQ(label->transform.localRotation, 90);
  EXPECT_FALSE(animator->IsPlaying());
  EXPECT_EQ(animator->CurrentClip(), "Activate");
}

TEST_F(Animating, EventsCallRegisteredMethodsOnceWhenTheirTimePasses) {
  AnimationClip clip("FlyIn", 1.0f);
  clip.Track("", AnimProperty::Position).Key(0, {-14, 0}).Key(1, {-10, 0});
  // Events sit at the start, the middle and the end to pin the borders: those at time 0 and
  // exactly at the clip's length must fire too, once each.
  clip.Event(0, "OnStart").Event(0.5f, "OnHalf").Event(1.0f, "OnFlyInAnimationEnd");
  animator->AddClip(clip);
  std::vector<std::string> calls;
  for (const char* name : {"OnStart", "OnHalf", "OnFlyInAnimationEnd"}) {
    animator->RegisterEvent(name, [&calls, name] { calls.push_back(name); });
  }
  animator->SetTrigger("FlyIn");
  EXPECT_TRUE(calls.empty());  // events wait for the clip's time to run
  animator->Advance(0.2f);
  EXPECT_EQ(calls, (std::vector<std::string>{"OnStart"}));
  animator->Advance(0.3f);  // lands exactly on 0.5
  EXPECT_EQ(calls.back(), "OnHalf");
  animator->Advance(0.3f);
  animator->Advance(0.3f);
  animator->Advance(0.3f);  // stopped: nothing more
  EXPECT_EQ(calls, (std::vector<std::string>{"OnStart", "OnHalf", "OnFlyInAnimationEnd"}));
}

TEST_F(Animating, ReTriggeringRestartsAndAnEventMaySwitchClips) {
  AnimationClip appear("Appear", 0.5f);
  appear.Track("", AnimProperty::Scale).Key(0, {0, 0}).Key(0.5f, {1, 1});
  // Both events share the time 0.5. Done switches to another clip, so the second event of the old
  // clip must be dropped although its time has passed too.
  appear.Event(0.5f, "Done").Event(0.5f, "NeverAfterSwitch");
  AnimationClip idle("Idle", 2.0f);
  idle.Track("", AnimProperty::Rotation).Key(0, {0}).Key(2, {360});
  animator->AddClip(appear);
  animator->AddClip(idle);
  int done = 0, after = 0;
  animator->RegisterEvent("Done", [&] {
    ++done;
    animator->SetTrigger("Idle");
  });
  animator->RegisterEvent("NeverAfterSwitch", [&] { ++after; });

  animator->SetTrigger("Appear");
  animator->Advance(0.4f);
  animator->SetTrigger("Appear");  // restarts from the first pose
  EXPECT_EQ(root->transform.localScale, (Vec2{0, 0}));
  animator->Advance(0.6f);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(animator->CurrentClip(), "Idle");
  // Idle turns 180 degrees a second, so 0.5 s gives 90. The 0.1 s left over from the step that
  // switched clips is not carried into Idle; it would have made 108.
  animator->Advance(0.5f);
  EXPECT_FLOAT_EQ(root->transform.localRotation, 90);
}

TEST_F(Animating, AnEventThatReplacesThePlayingClipStopsIt) {
  AnimationClip first("Appear", 1.0f);
  first.Event(0.2f, "Swap").Event(0.4f, "Late");
  animator->AddClip(first);
  int late = 0;
  // Runs inside Advance, while the animator is working through the events of the very clip that
  // AddClip replaces here.
  animator->RegisterEvent("Swap", [&] { animator->AddClip(AnimationClip("Appear", 2.0f)); });
  animator->RegisterEvent("Late", [&] { ++late; });
  animator->SetTrigger("Appear");
  // One step of 1.5 covers both events and the clip's end, yet it must break off after Swap at
  // 0.2: Late at 0.4 belongs to the replaced clip.
  animator->Advance(1.5f);
  EXPECT_FALSE(animator->IsPlaying());
  EXPECT_EQ(late, 0);
  animator->Advance(0.5f);  // nothing left to play
  animator->SetTrigger("Appear");
  EXPECT_TRUE(animator->IsPlaying());
  EXPECT_FLOAT_EQ(animator->FindClip("Appear")->Length(), 2.0f);
}

TEST_F(Animating, LoopsWrapAndFireTheirEventsEveryRound) {
  AnimationClip pulse("Pulse", 1.0f);
  pulse.loop = true;
  pulse.Track("label", AnimProperty::Color).Key(0, {1, 0, 0, 1}).Key(1, {0, 0, 1, 1});
  pulse.Event(0.25f, "Beat");
  animator->AddClip(pulse);
  int beats = 0;
  animator->RegisterEvent("Beat", [&] { ++beats; });
  animator->SetTrigger("Pulse");
  // Beat falls at 0.25, 1.25 and 2.25, so one long step must fire it three times. The clip time
  // wraps to 2.5 - 2 = 0.5, where red and blue are both halfway.
  animator->Advance(2.5f);  // rounds 1, 2 and a half of 3
  EXPECT_EQ(beats, 3);
  EXPECT_TRUE(animator->IsPlaying());
  EXPECT_FLOAT_EQ(animator->ClipTime(), 0.5f);
  EXPECT_FLOAT_EQ(sprite->color.r, 0.5f);
  EXPECT_FLOAT_EQ(sprite->color.b, 0.5f);
}

TEST_F(Animating, ActiveTracksSwitchObjectsAndNextChainsClips) {
  AnimationClip show("Start", 0.5f);
  // Active tracks hold a value until the next key is reached instead of blending, so the label is
  // still off at 0.29 and on at 0.31.
  show.Track("label", AnimProperty::Active).Key(0, {0}).Key(0.3f, {1});
  show.next = "End";
  AnimationClip hide("End", 0.2f);
  hide.Track("label", AnimProperty::Active).Key(0, {1}).Key(0.2f, {0});
  animator->AddClip(show);
  animator->AddClip(hide);
  animator->SetTrigger("Start");
  EXPECT_FALSE(label->ActiveSelf());
  animator->Advance(0.29f);
  EXPECT_FALSE(label->ActiveSelf());
  animator->Advance(0.02f);
  EXPECT_TRUE(label->ActiveSelf());
  animator->Advance(0.3f);  // Start ends, End begins
  EXPECT_EQ(animator->CurrentClip(), "End");
  EXPECT_TRUE(label->ActiveSelf());
  animator->Advance(0.25f);
  EXPECT_FALSE(label->ActiveSelf());
}

TEST_F(Animating, RunsOnGameTimeUnlessToldToUseRealTime) {
  AnimationClip slide("Start", 1.0f);
  slide.Track("", AnimProperty::Position).Key(0, {0, 0}).Key(1, {10, 0});
  animator->AddClip(slide);
  GameObject* other = engine.scene().Create("fade");
  auto* realTime = other->AddComponent<Animator>();
  realTime->useUnscaledTime = true;
  realTime->AddClip(slide);

  FixedStepDriver driver(engine);
  driver.Step();
  animator->SetTrigger("Start");
  realTime->SetTrigger("Start");
  engine.time.timeScale = 0;
  // Thirty frames of 1/60 s are half a second, or 5 of the 10 units. This run moves the real-time
  // object alone; the second run brings the other one to 5.
  driver.Run(30);
  EXPECT_FLOAT_EQ(root->transform.localPosition.x, 0);
  EXPECT_NEAR(other->transform.localPosition.x, 5, 1e-3f);
  engine.time.timeScale = 1;
  driver.Run(30);
  EXPECT_NEAR(root->transform.localPosition.x, 5, 1e-3f);
}

TEST_F(Animating, DefaultClipPlaysAtStart) {
  AnimationClip fly("FlyIn", 1.0f);
  fly.Track("", AnimProperty::Position).Key(0, {-16, 0}).Key(1, {-12, 0});
  animator->AddClip(fly);
  // No trigger is given: the first frame starts this clip and already advances it by one frame
  // time, so the object has left -16 by 4 * 1/60.
  animator->defaultClip = "FlyIn";
  FixedStepDriver driver(engine);
  driver.Step();
  EXPECT_TRUE(animator->IsPlaying());
  EXPECT_NEAR(root->transform.localPosition.x, -16 + 4 * FixedStepDriver::kFrameTime, 1e-4f);
}

TEST_F(Animating, MistakesAreLoggedOnceAndChangeNothing) {
  LogCapture log;
  AnimationClip clip("Appear", 1.0f);
  clip.Track("no/such/child", AnimProperty::Scale).Key(0, {3, 3});
  clip.Track("", AnimProperty::Alpha).Key(0, {0.5f});  // the root has no colour
  clip.Event(0.1f, "Unregistered");
  animator->AddClip(clip);
  // Each pass repeats the same four mistakes: an unknown trigger, a missing child, a colour track
  // without a colour and an unregistered event, whose time 0.1 lies inside the step of 0.2.
  for (int i = 0; i < 3; ++i) {
    animator->SetTrigger("Missing");
    animator->SetTrigger("Appear");
    animator->Advance(0.2f);
  }
  EXPECT_EQ(log.Matching(LogLevel::Warning, {"\"banner\"", "\"Missing\""}).size(), 1u);
  EXPECT_EQ(log.Matching(LogLevel::Warning, {"\"no/such/child\""}).size(), 1u);
  EXPECT_EQ(log.Matching(LogLevel::Warning, {"nothing with a colour"}).size(), 1u);
  EXPECT_EQ(log.Matching(LogLevel::Warning, {"\"Unregistered\""}).size(), 1u);
  EXPECT_EQ(log.Lines().size(), 4u);
  // A track for a missing child must not fall back to the root, whose scale would then be 3.
  EXPECT_EQ(root->transform.localScale, (Vec2{1, 1}));
}

TEST(AnimationClipJson, ReadsAClipFromData) {
  const std::string json = (R"({
    "name": "Appear", "length": 0.5, "next": "Idle",
    "tracks": [
      {"property": "scale", "keys": [{"t": 0, "v": [0, 0]}, {"t": 0.3, "v": [1.2, 1.2], "ease": "outBack"}]},
      {"path": "icon", "property": "alpha", "keys": [{"t": 0, "v": 0}, {"t": 0.5, "v": 1}]},
      {"property": "active", "keys": [{"t": 0, "v": 1}]}
    ],
    "events": [{"t": 0.5, "call": "OnAppeared"}]
  })");
  const AnimationClip clip = AnimationClip::Parse(json, "appear.json");
  EXPECT_EQ(clip.name, "Appear");
  EXPECT_EQ(clip.next, "Idle");
  EXPECT_FLOAT_EQ(clip.Length(), 0.5f);
  ASSERT_EQ(clip.tracks.size(), 3u);
  EXPECT_EQ(clip.tracks[1].path, "icon");
  EXPECT_EQ(clip.tracks[0].keys[1].ease, Ease::OutBack);
  // The key names no ease; on an active track that gives Step.
  EXPECT_EQ(clip.tracks[2].keys[0].ease, Ease::Step);
  EXPECT_FLOAT_EQ(clip.tracks[1].Evaluate(0.25f)[0], 0.5f);
  ASSERT_EQ(clip.events.size(), 1u);
  EXPECT_EQ(clip.events[0].function, "OnAppeared");
}

// One faulty clip. The name becomes part of the test's name, so it must be unique and hold
// letters, digits and underscores; the pointer is how the message must begin after the file name.
struct JsonFault {
  const char* name;
  const char* json;
  const char* pointer;
};

class AnimationClipJsonFault : public ::testing::TestWithParam<JsonFault> {};

TEST_P(AnimationClipJsonFault, NamesTheBadField) {
  try {
    AnimationClip::Parse(GetParam().json, "clip.json");
    FAIL() << "accepted";
  } catch (const ContentError& e) {
    const std::string error = e.what();
    // Searching backwards from position 0 can match at the front alone, which makes this a prefix
    // check.
    EXPECT_EQ(error.rfind(std::string("clip.json: ") + GetParam().pointer, 0), 0u) << error;
    EXPECT_NE(error.find("expected"), std::string::npos) << error;
  }
}

// Each row holds one fault, and paths count array elements from 0: the key at 0.5 that follows the
// key at 1 is the one blamed, hence keys/1. The closing colon keeps a path from matching a longer
// one, such as v against v/1. The spelling "lenght" is deliberate, as unknown fields must be
// refused.
INSTANTIATE_TEST_SUITE_P(
    Data, AnimationClipJsonFault,
    ::testing::Values(
        JsonFault{"not_object", "[1]", "expected an object"},
        JsonFault{"no_name", R"({"length": 1})", "/name:"},
        JsonFault{"bad_length", R"({"name": "A", "length": "long"})", "/length:"},
        JsonFault{"negative_length", R"({"name": "A", "length": -1})", "/length:"},
        JsonFault{"bad_property",
                  R"({"name": "A", "tracks": [{"property": "size", "keys": [{"t": 0, "v": 1}]}]})",
                  "/tracks/0/property:"},
        JsonFault{"empty_keys", R"({"name": "A", "tracks": [{"property": "alpha", "keys": []}]})",
                  "/tracks/0/keys:"},
        JsonFault{
            "short_value",
            R"({"name": "A", "tracks": [{"property": "position", "keys": [{"t": 0, "v": [1]}]}]})",
            "/tracks/0/keys/0/v:"},
        JsonFault{
            "string_in_value",
            R"({"name": "A", "tracks": [{"property": "scale", "keys": [{"t": 0, "v": [1, "x"]}]}]})",
            "/tracks/0/keys/0/v/1:"},
        JsonFault{
            "bad_ease",
            R"({"name": "A", "tracks": [{"property": "alpha", "keys": [{"t": 0, "v": 1, "ease": "wobble"}]}]})",
            "/tracks/0/keys/0/ease:"},
        JsonFault{
            "keys_out_of_order",
            R"({"name": "A", "tracks": [{"property": "alpha", "keys": [{"t": 1, "v": 1}, {"t": 0.5, "v": 0}]}]})",
            "/tracks/0/keys/1/t:"},
        JsonFault{"event_without_call", R"({"name": "A", "events": [{"t": 1}]})",
                  "/events/0/call:"},
        JsonFault{"bad_loop", R"({"name": "A", "loop": 1})", "/loop:"},
        JsonFault{"misspelt_field", R"({"name": "A", "lenght": 1})", "/lenght:"},
        JsonFault{"time_beyond_a_double", R"({"name": "A", "events": [{"t": 1e400, "call": "F"}]})",
                  "/events/0/t:"}),
    [](const ::testing::TestParamInfo<JsonFault>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sv
