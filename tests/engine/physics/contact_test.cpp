/*
 * Checks which contact calls objects receive from a physics step, and in what order. Most tests
 * place boxes through the Contacts fixture, run one frame per Step, and compare the text lines
 * that Recorder components wrote with an exact list. Take empties that list, so each comparison
 * covers just the steps since the last one. Callbacks can also destroy objects, switch colliders
 * off or load a scene, to pin down what the rest of the same step still delivers. The last test
 * compares whole runs with and without worker threads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/frame/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/collider.h"

namespace sv {
namespace {

using Lines = std::vector<std::string>;

// Writes "self kind other" for every contact call its object receives.
class Recorder : public Component {
 public:
  // Not owned, and must be set before the first contact, because Note writes through it without a
  // check.
  Lines* lines = nullptr;
  // Optional. It runs after the line is written, so a call is on record even when the reaction
  // destroys or disables something.
  std::function<void(Collider& other)> react;

  void OnTriggerEnter(Collider& other) override { Note("trigger", other); }
  void OnCollisionEnter(Collider& other) override { Note("collision", other); }

 private:
  void Note(const char* kind, Collider& other) {
    lines->push_back(gameObject().name + " " + kind + " " + other.gameObject().name);
    if (react) react(other);
  }
};

class Contacts : public ::testing::Test {
 protected:
  // The order of Box calls matters to the tests: contacts are told in the order the colliders were
  // made, and for each pair the older one is told first.
  GameObject* Box(const std::string& name, Vec2 at, Vec2 size = {1, 1}, bool trigger = false,
                  int layer = 0) {
    GameObject* o = engine.scene().Create(name);
    o->layer = layer;
    o->transform.SetPosition(at);
    auto* c = o->AddComponent<BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    recorders.push_back(o->AddComponent<Recorder>());
    recorders.back()->lines = &lines;
    return o;
  }
  Recorder* RecorderOf(GameObject* o) { return o->GetComponent<Recorder>(); }
  // One frame of exactly one fixed step.
  void Step() { engine.Frame(engine.time.fixedDeltaTime); }
  // Hands over the collected lines and leaves the list empty in one go.
  Lines Take() { return std::exchange(lines, {}); }

  Lines lines;  // outlives the engine
  Engine engine;
  // Entries stay when their object is destroyed, so only the newest one is used, right after it is
  // added. Later look-ups go through RecorderOf.
  std::vector<Recorder*> recorders;
};

TEST_F(Contacts, EnterFiresOnceUntilThePairSeparates) {
  GameObject* a = Box("a", {0, 0});
  GameObject* b = Box("b", {0.5f, 0});
  Step();
  EXPECT_EQ(Take(), (Lines{"a collision b", "b collision a"}));
  Step();
  Step();
  EXPECT_EQ(Take(), Lines{}) << "still overlapping: no second enter";

  b->transform.SetPosition({3, 0});
  Step();
  EXPECT_EQ(Take(), Lines{});
  // Unit boxes 0.9 apart overlap by 0.1, so the pair is in contact again.
  b->transform.SetPosition({0.9f, 0});
  Step();
  EXPECT_EQ(Take(), (Lines{"a collision b", "b collision a"})) << "re-entry after separating";

  // A collider switched off ends its contacts; switched on again, it enters anew.
  a->GetComponent<BoxCollider>()->SetEnabled(false);
  Step();
  EXPECT_EQ(Take(), Lines{});
  a->GetComponent<BoxCollider>()->SetEnabled(true);
  Step();
  EXPECT_EQ(Take(), (Lines{"a collision b", "b collision a"}));
  b->SetActive(false);
  Step();
  b->SetActive(true);
  Step();
  // This covers both steps since the last Take: the one with b inactive adds nothing, and the one
  // after it brings a fresh enter.
  EXPECT_EQ(Take(), (Lines{"a collision b", "b collision a"}));
}

struct DispatchCase {
  bool aTrigger;
  bool bTrigger;
  const char* kind;
};

TEST_F(Contacts, TriggerOnEitherSideMakesATriggerContactForEveryComponent) {
  const DispatchCase cases[] = {{false, false, "collision"},
                                {true, false, "trigger"},
                                {false, true, "trigger"},
                                {true, true, "trigger"}};
  float y = 0;
  for (const DispatchCase& c : cases) {
    GameObject* a = Box("a", {0, y}, {1, 1}, c.aTrigger);
    GameObject* b = Box("b", {0.2f, y}, {1, 1}, c.bTrigger);
    a->AddComponent<Recorder>()->lines = &lines;  // a second listener on the same object
    Step();
    std::string k = c.kind;
    // Both recorders on a are called before b gets its turn, hence two equal lines first.
    EXPECT_EQ(Take(), (Lines{"a " + k + " b", "a " + k + " b", "b " + k + " a"}))
        << c.aTrigger << c.bTrigger;
    engine.scene().Destroy(a);
    engine.scene().Destroy(b);
    // Destroy only marks the old pair, which is still present in the next step. It tells nothing
    // new there, being in contact already, and the shift by 10 keeps the new pair clear of it.
    y += 10;
  }
}

TEST_F(Contacts, LayerMatrixKeepsEightFromNineAndFromItself) {
  PhysicsWorld& physics = engine.physics();
  physics.IgnoreLayerCollision(8, 9);
  physics.IgnoreLayerCollision(8, 8);
  struct LayerCase {
    int a, b;
    bool touch;
  };
  const LayerCase cases[] = {{8, 9, false}, {9, 8, false}, {8, 8, false}, {9, 9, true},
                             {8, 0, true},  {0, 9, true},  {0, 0, true},  {3, 31, true}};
  Lines expected;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const LayerCase& c = cases[i];
    std::string a = "a" + std::to_string(i), b = "b" + std::to_string(i);
    // Each pair gets its own row, 10 apart, so it can only meet itself. One side is a trigger,
    // which makes the expected word the same for each row.
    Box(a, {0, 10.0f * i}, {1, 1}, true, c.a);
    Box(b, {0.5f, 10.0f * i}, {1, 1}, false, c.b);
    if (c.touch) expected.insert(expected.end(), {a + " trigger " + b, b + " trigger " + a});
    EXPECT_EQ(physics.LayersCollide(c.a, c.b), c.touch) << c.a << "/" << c.b;
  }
  Step();
  EXPECT_EQ(Take(), expected);

  // Passing false lifts the ban for 8 and 9 in both orders, while 8 against itself stays banned.
  // Layer 32 is outside the matrix and collides with nothing.
  physics.IgnoreLayerCollision(8, 9, false);
  EXPECT_TRUE(physics.LayersCollide(9, 8));
  EXPECT_FALSE(physics.LayersCollide(8, 8));
  EXPECT_FALSE(physics.LayersCollide(8, 32));
  Step();
  // Rows 0 and 1 have overlapped all along, yet enter only now that their layers may meet. The
  // other touching rows entered a step earlier and stay silent.
  EXPECT_EQ(Take(), (Lines{"a0 trigger b0", "b0 trigger a0", "a1 trigger b1", "b1 trigger a1"}));
}

TEST_F(Contacts, MarkedObjectsStillHearTheRestOfTheStep) {
  // One bullet over two enemies: the first enemy destroys it, the second still takes its hit.
  GameObject* bullet = Box("bullet", {0, 0}, {0.2f, 0.2f}, true);
  GameObject* e1 = Box("e1", {-0.3f, 0});
  GameObject* e2 = Box("e2", {0.3f, 0});
  for (GameObject* e : {e1, e2}) {
    // The reaction runs for any contact, so the bullet gets marked twice, and e1 and e2 mark each
    // other when they meet.
    RecorderOf(e)->react = [this](Collider& other) { engine.scene().Destroy(&other.gameObject()); };
  }
  Ref<GameObject> bulletRef(bullet), e1Ref(e1);
  Step();
  EXPECT_EQ(Take(), (Lines{"bullet trigger e1", "e1 trigger bullet", "bullet trigger e2",
                           "e2 trigger bullet", "e1 collision e2", "e2 collision e1"}));
  EXPECT_FALSE(bulletRef.Alive());
  EXPECT_FALSE(e1Ref.Alive()) << "e2 destroyed e1 through their solid contact";
}

TEST_F(Contacts, ColliderSwitchedOffByAnEarlierCallTakesNoSecondHit) {
  GameObject* ship = Box("ship", {0, 0}, {1, 1}, true);
  Box("shot1", {0.2f, 0}, {0.2f, 0.2f});
  Box("shot2", {-0.2f, 0}, {0.2f, 0.2f});
  // Switching a collider off takes effect within the step, unlike Destroy, which only marks. The
  // current pair is still finished, so shot1 hears of the ship, but the pair with shot2 is
  // dropped.
  RecorderOf(ship)->react = [ship](Collider&) {
    ship->GetComponent<BoxCollider>()->SetEnabled(false);
  };
  Step();
  EXPECT_EQ(Take(), (Lines{"ship trigger shot1", "shot1 trigger ship"}));
}

TEST_F(Contacts, DestroyingBothInsideTheCallbackIsSafe) {
  GameObject* a = Box("a", {0, 0});
  GameObject* b = Box("b", {0.5f, 0});
  Box("c", {0.25f, 0.3f});
  RecorderOf(a)->react = [this, a, b](Collider& other) {
    // Box c overlaps both a and b, so without this check the contact with c would trigger the
    // reaction too.
    if (&other.gameObject() != b) return;
    engine.scene().Destroy(b);
    engine.scene().Destroy(a);
  };
  Ref<GameObject> aRef(a), bRef(b);
  Step();
  // Marked, both still hear every contact of this step; the flush follows the frame.
  EXPECT_EQ(Take(), (Lines{"a collision b", "b collision a", "a collision c", "c collision a",
                           "b collision c", "c collision b"}));
  EXPECT_FALSE(aRef.Alive());
  EXPECT_FALSE(bRef.Alive());
  EXPECT_EQ(engine.physics().ColliderCount(), 1u);
  Step();
  Step();
  EXPECT_EQ(Take(), Lines{});
  // The survivor c has nobody left to touch, so no contact may linger from the two dead boxes.
  EXPECT_EQ(engine.physics().ContactCount(), 0u);

  // A newcomer where the dead ones were meets only the survivor.
  Box("d", {0, 0});
  Step();
  EXPECT_EQ(Take(), (Lines{"c collision d", "d collision c"}));
}

TEST_F(Contacts, ObjectsFlushedDuringTheDispatchAreSkipped) {
  // A scene load inside a callback flushes at once: later events of the step name dead
  // colliders and must be dropped. The caller survives the load.
  engine.scenes().Register("empty", [](Scene&) {});
  GameObject* a = Box("a", {0, 0});
  engine.scene().DontDestroyOnLoad(a);
  Box("b", {0.5f, 0});
  Box("c", {0.25f, 0.3f});
  int loads = 0;
  RecorderOf(a)->react = [&](Collider&) {
    // Only the first call loads, so a further contact could not start a second load.
    if (loads++ == 0) engine.LoadSceneNow("empty");
  };
  Step();
  // The load destroys b before its own half of the pair is told, so even "b collision a" is
  // dropped.
  EXPECT_EQ(Take(), (Lines{"a collision b"}));
  EXPECT_EQ(engine.physics().ColliderCount(), 1u);
  Step();
  EXPECT_EQ(Take(), Lines{});
}

TEST_F(Contacts, CircleOutlinesDecideAgainstTurnedBoxes) {
  GameObject* diamond = Box("diamond", {0, 0});
  diamond->transform.SetRotation(45);
  GameObject* orb = engine.scene().Create("orb");
  orb->AddComponent<CircleCollider>()->radius = 0.1f;
  orb->AddComponent<Recorder>()->lines = &lines;
  // The diamond's edge is x + y = 0.707. From (0.5, 0.5) it is about 0.21 away, beyond the radius
  // of 0.1; from (0.41, 0.41) it is about 0.08 away, and they touch.
  orb->transform.SetPosition({0.5f, 0.5f});  // inside the diamond's bounds, off its outline
  Step();
  EXPECT_EQ(Take(), Lines{});
  orb->transform.SetPosition({0.41f, 0.41f});
  Step();
  EXPECT_EQ(Take(), (Lines{"diamond collision orb", "orb collision diamond"}));
}

TEST_F(Contacts, BadLayersAndPositionsAreLoggedOnceAndTouchNothing) {
  Lines logged;
  Log::Sink previous =
      Log::SetSink([&](LogLevel, std::string_view text) { logged.emplace_back(text); });
  Box("stray", {0, 0}, {1, 1}, false, 40);
  GameObject* lost = Box("lost", {0.2f, 0});
  lost->transform.SetPosition({NAN, 0});
  Box("fine", {0.4f, 0});
  Step();
  Step();
  // The sink writes into a local list, so it is put back before the ASSERT below, which can leave
  // the test early.
  Log::SetSink(previous);
  EXPECT_EQ(Take(), Lines{});
  // Two steps ran, but each bad object is reported once.
  ASSERT_EQ(logged.size(), 2u);
  EXPECT_NE(logged[0].find("\"stray\""), std::string::npos) << logged[0];
  EXPECT_NE(logged[0].find("layer 40"), std::string::npos) << logged[0];
  EXPECT_NE(logged[1].find("\"lost\""), std::string::npos) << logged[1];

  lost->transform.SetPosition({0.2f, 0});
  Step();
  // With a finite position lost takes part again. The box on layer 40 still overlaps both and is
  // still left out.
  EXPECT_EQ(Take(), (Lines{"lost collision fine", "fine collision lost"}));
}

// Colliders that come and go between steps, however often and without a step in between
// (a paused game), are counted as they stand and take part exactly while they are in; and
// contacts are told in the order the colliders were made, even where the newer object got
// the older memory (the blocks of destroyed objects are handed out again, last freed first).
TEST_F(Contacts, CollidersComingAndGoingBetweenStepsAreCountedAndToldInCreationOrder) {
  std::vector<GameObject*> gone;
  for (const char* name : {"x", "y", "z"}) gone.push_back(Box(name, {40, 0}));
  Step();
  // The three boxes share one spot and touch each other; their lines are thrown away here.
  Take();
  for (GameObject* o : gone) engine.scene().Destroy(o);
  // This frame's flush frees the three objects, so the boxes made next can land in their memory in
  // a different order.
  Step();
  EXPECT_EQ(engine.physics().ColliderCount(), 0u);

  GameObject* a = Box("a", {0, 0});
  GameObject* b = Box("b", {0.5f, 0});
  GameObject* c = Box("c", {0.25f, 0.5f});
  GameObject* shortLived = Box("short", {0.3f, 0});
  engine.scene().Destroy(shortLived);
  engine.scene().FlushDestroyed();  // gone before any step saw it
  auto* flicker = b->GetComponent<BoxCollider>();
  // The last i is 4999, which is odd, so the collider ends on. The loop below ends at 5000, which
  // is even, so that one ends off.
  for (int i = 0; i < 5000; ++i) flicker->SetEnabled(i % 2 != 0);  // ends switched on
  auto* off = c->GetComponent<BoxCollider>();
  for (int i = 0; i < 5001; ++i) off->SetEnabled(i % 2 != 0);  // ends switched off
  EXPECT_EQ(engine.physics().ColliderCount(), 2u);
  Step();
  EXPECT_EQ(Take(), (Lines{"a collision b", "b collision a"}));
  EXPECT_EQ(engine.physics().ColliderCount(), 2u);

  off->SetEnabled(true);
  b->GetComponent<BoxCollider>()->SetEnabled(false);
  // Now a and c are in and b is out, and the count shows it before any step has run.
  EXPECT_EQ(engine.physics().ColliderCount(), 2u);
  Step();
  EXPECT_EQ(Take(), (Lines{"a collision c", "c collision a"}));
  b->GetComponent<BoxCollider>()->SetEnabled(true);
  engine.scene().Destroy(a);
  Step();
  // The pair a and c was already in contact, so it is not told again.
  EXPECT_EQ(Take(), (Lines{"a collision b", "b collision a", "b collision c", "c collision b"}))
      << "a is only marked: it hears of b, and then goes";
  Step();
  EXPECT_EQ(engine.physics().ColliderCount(), 2u);
  // Once a is flushed, b and c are the only pair left.
  EXPECT_EQ(engine.physics().ContactCount(), 1u);
}

// A step big enough to share its per-collider work with worker threads tells the same
// contacts in the same order as a step on one thread, and still logs a bad layer once.
TEST(SharedStep, ManyCollidersGiveTheSameContactsOnAnyNumberOfThreads) {
  struct Outcome {
    Lines contacts;
    Lines logged;
    // Compares both lists element by element, so a changed order counts as a difference.
    bool operator==(const Outcome&) const = default;
  };
  // Each run seeds its own generator with the same number, so both build and move identical
  // scenes. The engine lives in an inner scope because its recorders and the log sink write into
  // out.
  auto run = [](size_t workers) {
    Outcome out;
    Log::Sink previous =
        Log::SetSink([&](LogLevel, std::string_view text) { out.logged.emplace_back(text); });
    {
      Engine engine;
      engine.physics().SetWorkers(workers);
      std::mt19937 rng(5);
      std::uniform_real_distribution<float> jitter(-0.3f, 0.3f), size(0.1f, 0.9f);
      std::vector<GameObject*> boxes;
      // Lies 1000 above the threshold, so the step is large enough to be shared.
      const int n = static_cast<int>(PhysicsWorld::kShareFrom) + 1000;
      for (int i = 0; i < n; ++i) {
        GameObject* o = engine.scene().Create("b" + std::to_string(i));
        o->layer = i == 77 ? 40 : i % 4;
        o->transform.SetPosition({(i % 60) * 0.5f + jitter(rng), (i / 60) * 0.5f + jitter(rng)});
        o->transform.SetRotation(i % 3 ? 0.0f : 30.0f);
        auto* c = o->AddComponent<BoxCollider>();
        c->size = {size(rng), size(rng)};
        c->isTrigger = i % 5 == 0;
        o->AddComponent<Recorder>()->lines = &out.contacts;
        boxes.push_back(o);
      }
      for (int frame = 0; frame < 4; ++frame) {
        // The steady drift is the same for each box, but the random part, up to 0.06 up or down,
        // makes pairs part and meet between frames.
        for (GameObject* o : boxes) o->transform.Translate({0.07f, jitter(rng) * 0.2f});
        engine.Frame(engine.time.fixedDeltaTime);
      }
    }
    Log::SetSink(previous);
    return out;
  };
  Outcome alone = run(0);
  Outcome shared = run(3);
  // Makes sure the comparison below is not between two nearly empty lists.
  EXPECT_GT(alone.contacts.size(), 1000u);
  ASSERT_EQ(alone.logged.size(), 1u);
  EXPECT_NE(alone.logged[0].find("\"b77\" is on layer 40"), std::string::npos) << alone.logged[0];
  EXPECT_TRUE(shared == alone) << "contacts " << shared.contacts.size() << " vs "
                               << alone.contacts.size();
}

}  // namespace
}  // namespace sv
