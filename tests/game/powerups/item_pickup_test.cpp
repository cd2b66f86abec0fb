/*
 * Tests the behaviour shared by pickups: drifting, removal past the left edge, and the timer that
 * runs after one is collected. RecordingPickup counts the calls to its overridden steps, and
 * AddPickup builds an object with a sprite and a trigger collider around it. The tests move time
 * on with Step and RunSeconds and follow the object through a Ref, because the pickup removes
 * itself.
 */
#include "game/powerups/item_pickup.h"

#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "tests/game/presentation/backdrop_fixture.h"

namespace sv::testing {
namespace {

// A pickup that records its subclass steps.
class RecordingPickup : public ItemPickup {
 public:
  void OnUpdate() override { ++updates; }
  // Sets the duration inside the begin step, so the timer has to read it after this call. The
  // collecting test relies on these 2 seconds.
  void OnDurationTimerBegin() override {
    ++begun;
    duration = 2;
  }
  void OnDurationTimerEnd() override { ++ended; }
  int updates = 0, begun = 0, ended = 0;
};

class ItemPickupTest : public BackdropFixture {
 protected:
  RecordingPickup* AddPickup(Vec2 at, float rotation = 0) {
    GameObject* o = engine.scene().Create("Pickup");
    o->transform.SetPosition(at);
    o->transform.SetRotation(rotation);
    o->AddComponent<SpriteRenderer>(planet);  // 5.12 units wide
    o->AddComponent<BoxCollider>()->isTrigger = true;
    auto* p = o->AddComponent<RecordingPickup>();
    p->maxSpeed = 3;
    return p;
  }
};

TEST_F(ItemPickupTest, MovesAlongItsOwnMinusXAndGoesOnceWhollyPastTheLeftEdge) {
  RecordingPickup* straight = AddPickup({5, 1});
  RecordingPickup* turned = AddPickup({0, 0}, 90);  // its -x points down
  Step();
  EXPECT_EQ(straight->screenBounds, Bounds());
  // spriteSize holds half the sprite's size: 5.12 / 2 = 2.56.
  EXPECT_NEAR(straight->spriteSize.x, 2.56f, 1e-4f);
  Vec2 a = straight->transform().Position(), b = turned->transform().Position();
  RunSeconds(1);
  // At 3 units a second one frame covers 0.05, so the tolerance forgives a slip of a single frame.
  EXPECT_NEAR(a.x - straight->transform().Position().x, 3, 0.06f);
  EXPECT_NEAR(straight->transform().Position().y, 1, 1e-5f);
  EXPECT_NEAR(b.y - turned->transform().Position().y, 3, 0.06f);
  EXPECT_NEAR(turned->transform().Position().x, 0, 1e-4f);
  EXPECT_GT(straight->updates, 55);

  Ref<GameObject> object = &straight->gameObject();
  float removeAt = -Bounds().x - 2.56f;
  float lastX = 0;
  // The frame limit ends the loop if the pickup is never removed. lastX is read before each step,
  // so it keeps the last position seen while the object was alive. With bounds of 10 the pickup
  // must go beyond -12.56, and lastX must lie between -12.66 and -12.56, about two frames of
  // flight.
  while (object.Alive() && driver.Frame() < 1200) {
    lastX = object->transform.Position().x;
    Step();
  }
  EXPECT_FALSE(object.Alive());
  EXPECT_LT(lastX, removeAt) << "removed only once its half width is past the edge";
  EXPECT_GT(lastX, removeAt - 0.1f);
}

TEST_F(ItemPickupTest, CollectedPickupHidesStandsAndEndsAfterItsDuration) {
  RecordingPickup* p = AddPickup({0, 0});
  p->hasDuration = true;
  Step();
  GameObject* player = engine.scene().Create("Ship");
  player->SetTag("Player");
  // Called directly in place of a collision, with an object tagged as the player.
  p->UseItem(*player);
  EXPECT_FALSE(p->canMove);
  EXPECT_FALSE(p->GetComponent<SpriteRenderer>()->Enabled());
  EXPECT_FALSE(p->GetComponent<BoxCollider>()->Enabled());
  EXPECT_EQ(p->begun, 1);
  Vec2 at = p->transform().Position();
  Ref<GameObject> object = &p->gameObject();
  RunSeconds(1.5f);
  EXPECT_EQ(object->transform.Position(), at) << "a hidden pickup stands still";
  EXPECT_EQ(p->ended, 0);
  // That makes 2.5 seconds in all, past the 2 set in the begin step. From here only the Ref is
  // used, since p points into an object that should be gone.
  RunSeconds(1);
  EXPECT_FALSE(object.Alive()) << "the timer waits the duration set in its begin step";
}

}  // namespace
}  // namespace sv::testing
