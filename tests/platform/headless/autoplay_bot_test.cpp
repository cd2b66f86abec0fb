#include "platform/headless/autoplay_bot.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/ui/ui_event_system.h"
#include "game/names/tags.h"
#include "game/run/collision_logic.h"
#include "game/run/flight_fixture.h"
#include "game/run/player_death.h"
#include "game/run/run_report.h"
#include "platform/headless/flight_view.h"

namespace sv::testing {
namespace {

// The real "game" scene played by the bot from the menu on.
// The real "game" scene played by the bot from the menu on; the bot taps the screens' buttons
// as a finger would, so the screens answer touches as in the game.
class BotRun {
 public:
  BotRun() {
    f.engine.AddSystem(&events);
    f.driver.SetBeforeFrame([this](Engine& e, uint64_t frame) { bot.BeforeFrame(e, frame); });
  }
  ~BotRun() { f.engine.RemoveSystem(&events); }
  FlightFixture f;
  UiEventSystem events;
  AutoplayBot bot;
};

GameObject* AddTagged(BotRun& run, const char* tag, Vec2 at, float rotation = 0) {
  GameObject* o = run.f.engine.scene().Create(tag);
  o->SetTag(tag);
  o->transform.SetPosition(at);
  o->transform.SetRotation(rotation);
  return o;
}

TEST(AutoplayBot, TapsToStartThenHoldsTheFingerDownAndKeepsFiring) {
  BotRun run;
  run.f.driver.Run(30);
  EXPECT_FALSE(run.f.Menu().bInMenu);
  EXPECT_TRUE(run.f.Manager().bIsPlaying);
  EXPECT_TRUE(run.f.engine.input.PointerHeld());
  EXPECT_TRUE(run.f.Controller().Grabbing());
  EXPECT_GE(run.f.Bullets().size(), 3u);
}

TEST(AutoplayBot, SteersOutOfTheLaneOfAnEnemyAhead) {
  BotRun run;
  run.f.driver.Run(30);
  Vec2 ship = run.f.ShipPosition();
  AddTagged(run, tags::kEnemy, {ship.x + 4, ship.y});
  // Seen a reaction time late, and perhaps after a moment of looking away.
  run.f.driver.Run(150);
  float gap = std::fabs(run.f.ShipPosition().y - ship.y);
  EXPECT_GT(gap, run.f.Controller().SpriteSize().y + 0.5f);
  // And stays on screen while doing so.
  Vec2 bounds = run.f.Controller().ScreenBounds();
  EXPECT_LE(std::fabs(run.f.ShipPosition().y), bounds.y);
}

TEST(AutoplayBot, DodgesABulletAimedAtTheShip) {
  BotRun run;
  run.f.driver.Run(30);
  Vec2 ship = run.f.ShipPosition();
  // A bullet coming in from above-right on a line through the ship.
  AddTagged(run, tags::kEnemyBullets, {ship.x + 5, ship.y + 2},
            std::atan2(-2.0f, -5.0f) * kRadToDeg);
  Vec2 chosen = AutoplayBot::ChooseTarget(run.f.engine, ship, run.f.Controller().SpriteSize(),
                                          run.f.Controller().ScreenBounds(), {0.54f, 0.2f});
  EXPECT_GT(std::fabs(chosen.y - ship.y), run.f.Controller().SpriteSize().y + 0.2f);
}

// The bot goes into the lane of a pickup ahead that is still to be collected, and only by a way
// on which nothing hits the ship.
TEST(AutoplayBot, GoesIntoThePickupsLaneOnlyByASafeWay) {
  struct Case {
    const char* name;
    Vec2 pickup;  // from the ship
    bool collected;
    const char* threat;  // tag of something in the way, or none
    Vec2 threatAt;       // from the ship
    bool goes;           // whether it goes (with a threat: whether it must)
  };
  const Case cases[] = {
      {"a clear lane", {8, 2.5f}, false, nullptr, {}, true},
      {"below, clear", {6, -3}, false, nullptr, {}, true},
      {"an enemy in the pickup's lane", {8, 2.5f}, false, tags::kEnemy, {4, 2.5f}, false},
      {"a bullet on the way up", {8, 2.5f}, false, tags::kEnemyBullets, {1.5f, 1.2f}, false},
      {"an enemy in its lane far ahead of the pickup",
       {5, 2.5f},
       false,
       tags::kEnemy,
       {20, 2.5f},
       true},
      {"already collected", {0, 2.5f}, true, nullptr, {}, false},
      {"already behind the ship", {-2, 2.5f}, false, nullptr, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BotRun run;
    run.f.driver.Run(30);
    run.f.driver.SetBeforeFrame({});
    Vec2 ship = run.f.ShipPosition();
    GameObject* pickup = AddTagged(run, tags::kPickup, ship + c.pickup);
    auto* box = pickup->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {0.6f, 0.6f};
    if (c.collected) box->SetEnabled(false);
    if (c.threat) AddTagged(run, c.threat, ship + c.threatAt, 180);
    const Vec2 hit{0.54f, 0.2f};
    PlayerController& controller = run.f.Controller();
    Vec2 chosen = AutoplayBot::ChooseTarget(run.f.engine, ship, controller.SpriteSize(),
                                            controller.ScreenBounds(), hit);
    bool inLane = std::fabs(chosen.y - (ship.y + c.pickup.y)) < 0.3f + hit.y;
    FlightView view =
        ReadFlightView(run.f.engine, ship, controller.SpriteSize(), controller.ScreenBounds(), hit);
    EXPECT_FALSE(view.threats.FirstHit({ship, chosen, controller.dragSpeed}, hit))
        << "chose " << chosen.x << ", " << chosen.y;
    // With something in the way, going is right whenever the way taken is clear (checked
    // above): a bullet or a rock the ship can fly round is no reason to leave the pickup.
    if (!c.threat || c.goes) {
      EXPECT_EQ(inLane, c.goes) << "chose " << chosen.y << " for a pickup at "
                                << ship.y + c.pickup.y;
    }
  }
}

// Hits taken over `frames` of a seeded run, with the death handling switched off and the hit
// flag cleared after each, so the run goes on; with `bot` false the ship sits still with the
// finger down.
int HitsInARun(uint64_t seed, uint64_t frames, bool bot) {
  BotRun run;
  run.f.engine.random.Seed(seed);
  run.f.Scripts().GetComponent<PlayerDeath>()->SetEnabled(false);
  if (!bot) {
    run.f.driver.SetBeforeFrame({});
    run.f.StartRun();
    run.f.Press(run.f.ShipPosition());
  }
  int hits = 0;
  for (uint64_t i = 0; i < frames; ++i) {
    run.f.driver.Step();
    auto* collision = run.f.Ship().GetComponent<CollisionLogic>();
    if (collision->PlayerDeath) {
      ++hits;
      collision->PlayerDeath = false;
    }
  }
  return hits;
}

TEST(AutoplayBot, TakesFarFewerHitsThanAShipThatSitsStill) {
  int bot = 0, still = 0;
  for (uint64_t seed : {1, 2, 3}) {
    bot += HitsInARun(seed, 2400, true);
    still += HitsInARun(seed, 2400, false);
  }
  EXPECT_GT(still, 15) << "the runs must bring enemies for this to mean anything";
  EXPECT_LE(bot * 4, still) << bot << " hits against " << still;
}

// The figures of the play after `frames` of a bot's run on `seed` (the run line's own, and
// where the ship is): what the same seed must repeat and another seed must change.
std::string BotPlay(uint64_t seed, uint64_t frames) {
  BotRun run;
  run.f.engine.random.Seed(seed);
  run.f.driver.Run(frames);
  nlohmann::json line =
      nlohmann::json::parse(RunReport::Collect(run.f.engine, run.f.driver.Frame(), seed).ToJson());
  std::string play;
  for (const char* key : {"state", "distance", "coins", "level", "kills", "deaths", "exp",
                          "run_coins", "pickups", "powerups"})
    play += std::string(key) + "=" + line[key].dump() + " ";
  Vec2 ship = run.f.ShipPosition();
  return play + "ship=" + std::to_string(ship.x) + "," + std::to_string(ship.y);
}

TEST(AutoplayBot, TheSameSeedPlaysTheSameRunAndAnotherSeedAnother) {
  const uint64_t seeds[] = {1, 77, 4242};
  std::vector<std::string> plays;
  for (uint64_t seed : seeds) {
    SCOPED_TRACE(seed);
    std::string play = BotPlay(seed, 900);
    EXPECT_EQ(play, BotPlay(seed, 900));
    EXPECT_EQ(play.find("distance=0 "), std::string::npos) << "the bot must have flown: " << play;
    for (const std::string& other : plays) EXPECT_NE(play, other);
    plays.push_back(play);
  }
}

TEST(AutoplayBot, LiftsAFingerLeftDownBeforeItsFirstPress) {
  BotRun run;
  // The last tap of another screen left the pointer down: a press now would not be a new one.
  run.f.engine.input.PressPointer({10, 10});
  run.f.driver.Run(40);
  EXPECT_TRUE(run.f.Controller().Grabbing());
  EXPECT_TRUE(run.f.engine.input.PointerHeld());
}

TEST(AutoplayBot, PaysGemsForAReviveOnlyOnAGoodRun) {
  struct Case {
    const char* what;
    float distance, best;
    int gems;
    bool pays;
  };
  const Case cases[] = {
      {"a short run", 12, 0, 10, false},
      {"a long first run", 60, 0, 10, true},
      {"well short of the best", 60, 200, 10, false},
      {"close to the best", 170, 200, 10, true},
      {"the wallet short", 170, 200, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(AutoplayBot::WantsPaidRevive(c.distance, c.best, c.gems), c.pays);
  }
}

}  // namespace
}  // namespace sv::testing
