#include "platform/headless/autoplay_bot.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/box_collider.h"
#include "game/names/tags.h"
#include "game/run/collision_logic.h"
#include "game/run/flight_fixture.h"
#include "game/run/player_death.h"
#include "game/run/run_report.h"

namespace sv::testing {
namespace {

// The real "game" scene played by the bot from the menu on.
class BotRun {
 public:
  BotRun() {
    f.driver.SetBeforeFrame([this](Engine& e, uint64_t frame) { bot.BeforeFrame(e, frame); });
  }
  FlightFixture f;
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
  run.f.driver.Run(30);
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

// The bot goes for the lane of the nearest pickup ahead that is still to be collected, and
// only when nothing threatens that lane or the way to it.
TEST(AutoplayBot, WaitsInThePickupsLaneOnlyWhenTheWayIsClear) {
  struct Case {
    const char* name;
    Vec2 pickup;  // from the ship
    bool collected;
    const char* threat;  // tag of something in the way, or none
    Vec2 threatAt;       // from the ship
    bool goes;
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
    Vec2 chosen = AutoplayBot::ChooseTarget(run.f.engine, ship, run.f.Controller().SpriteSize(),
                                            run.f.Controller().ScreenBounds(), {0.54f, 0.2f});
    EXPECT_EQ(std::fabs(chosen.y - (ship.y + c.pickup.y)) < 1e-3f, c.goes)
        << "chose " << chosen.y << " for a pickup at " << ship.y + c.pickup.y;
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

TEST(AutoplayBot, TheSameSeedPlaysTheSameRun) {
  std::string lines[2];
  for (std::string& line : lines) {
    BotRun run;
    run.f.engine.random.Seed(77);
    run.f.driver.Run(600);
    line = RunReport::Collect(run.f.engine, run.f.driver.Frame(), 77).ToJson() +
           std::to_string(run.f.ShipPosition().y) + " " + std::to_string(run.f.Bullets().size());
  }
  EXPECT_EQ(lines[0], lines[1]);
  EXPECT_NE(lines[0].find("\"state\":\"playing\""), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace sv::testing
