#include "platform/headless/autoplay_bot.h"

#include <gtest/gtest.h>

#include <cmath>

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
