/*
 * Checks colliders, rigidbodies and overlap queries against numbers worked out by hand. Each test
 * builds a small scene in its own Engine, then reads shapes straight from a collider, steps the
 * physics world directly, or queries it. Queries work on what the world took in at its last step
 * or SyncColliders call, so a test that moves an object must refresh the world before asking for
 * it at its new place.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/frame/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/rigidbody.h"

namespace sv {
namespace {

void ExpectBounds(const Aabb& b, Aabb want, const char* what) {
  EXPECT_NEAR(b.min.x, want.min.x, 1e-4f) << what;
  EXPECT_NEAR(b.min.y, want.min.y, 1e-4f) << what;
  EXPECT_NEAR(b.max.x, want.max.x, 1e-4f) << what;
  EXPECT_NEAR(b.max.y, want.max.y, 1e-4f) << what;
}

TEST(Collider, OutlineFollowsOffsetTurnAndScaleOfTheHierarchy) {
  Engine engine;
  GameObject* parent = engine.scene().Create("parent");
  parent->transform.localPosition = {10, 0};
  parent->transform.localRotation = 90;
  parent->transform.localScale = {2, 2};
  GameObject* child = engine.scene().Create("child", parent);
  child->transform.localPosition = {1, 0};  // world (10, 2)
  auto* box = child->AddComponent<BoxCollider>();
  box->size = {2, 1};
  box->offset = {0.5f, 0};  // local +x is world +y here, doubled: world (10, 3)
  // Size (2, 1) doubled and turned a quarter: 2 wide, 4 tall.
  ExpectBounds(box->Bounds(), {{9, 1}, {11, 5}}, "box");
  // The box spans x 9 to 11 and y 1 to 5, so the first point lies 0.1 inside two edges and the
  // second 0.1 outside the right one.
  EXPECT_TRUE(box->OverlapPoint({10.9f, 4.9f}));
  EXPECT_FALSE(box->OverlapPoint({11.1f, 3}));

  auto* circle = child->AddComponent<CircleCollider>();
  circle->radius = 0.5f;
  child->transform.localScale = {1, 3};  // lossy (2, 6): the larger axis scales the radius
  // Radius 0.5 times 6 is 3, around the child's world position (10, 2): x runs from 7 to 13 and y
  // from -1 to 5.
  ExpectBounds(circle->Bounds(), {{7, -1}, {13, 5}}, "circle");

  // A root object takes the short path; the same numbers must come out.
  GameObject* root = engine.scene().Create("root");
  root->transform.localPosition = {10, 2};
  root->transform.localRotation = 90;
  root->transform.localScale = {2, 2};
  auto* same = root->AddComponent<BoxCollider>();
  same->size = {2, 1};
  same->offset = {0.5f, 0};
  ExpectBounds(same->Bounds(), {{9, 1}, {11, 5}}, "root box");

  GameObject* diamond = engine.scene().Create("diamond");
  diamond->transform.localRotation = 45;
  auto* d = diamond->AddComponent<BoxCollider>();
  // A 1 by 1 box turned 45 degrees reaches 0.707 along each axis, and its outline is |x| + |y| =
  // 0.707. So 0.69 on the axis is inside, while (0.45, 0.45) sums to 0.9 and is outside.
  EXPECT_TRUE(d->OverlapPoint({0.69f, 0}));
  EXPECT_FALSE(d->OverlapPoint({0.45f, 0.45f})) << "a corner of the bounds, outside the outline";
}

TEST(Rigidbody, StepMovesAndTurnsActiveBodiesOnly) {
  Engine engine;
  float dt = engine.time.fixedDeltaTime;
  GameObject* rock = engine.scene().Create("rock");
  auto* body = rock->AddComponent<Rigidbody>();
  body->velocity = {-5, 1};
  body->angularVelocity = 90;
  GameObject* holder = engine.scene().Create("holder");
  holder->transform.localRotation = 30;
  GameObject* child = engine.scene().Create("child", holder);
  auto* childBody = child->AddComponent<Rigidbody>();
  childBody->velocity = {1, 0};  // world units, whatever the parent's turn
  childBody->isKinematic = true;
  GameObject* parked = engine.scene().Create("parked");
  parked->AddComponent<Rigidbody>()->velocity = {1, 1};
  parked->SetActive(false);

  for (int i = 0; i < 10; ++i) engine.physics().FixedStep(engine.scene(), dt);
  EXPECT_NEAR(body->Position().x, -5 * dt * 10, 1e-4f);
  EXPECT_NEAR(body->Position().y, 1 * dt * 10, 1e-4f);
  EXPECT_NEAR(body->Rotation(), 90 * dt * 10, 1e-3f);
  EXPECT_NEAR(childBody->Position().x, dt * 10, 1e-4f);
  // If the velocity were read in the holder's frame, its 30 degree turn would lift the child by 5
  // * dt over the ten steps.
  EXPECT_NEAR(childBody->Position().y, 0, 1e-4f);
  EXPECT_EQ(parked->transform.localPosition, Vec2(0, 0));
  // The inactive parked body is not counted, and the kinematic one is.
  EXPECT_EQ(engine.physics().BodyCount(), 2u);

  body->SetRotation(10);
  EXPECT_FLOAT_EQ(rock->transform.Rotation(), 10);
  engine.scene().Destroy(rock);
  engine.scene().FlushDestroyed();
  EXPECT_EQ(engine.physics().BodyCount(), 1u);
}

TEST(PhysicsQueries, OverlapCircleFindsOutlinesOnChosenLayers) {
  Engine engine;
  auto make = [&](const char* name, Vec2 at, float degrees, int layer) {
    GameObject* o = engine.scene().Create(name);
    o->transform.SetPosition(at);
    o->transform.SetRotation(degrees);
    o->layer = layer;
    return o->AddComponent<BoxCollider>();
  };
  BoxCollider* enemy = make("enemy", {0, 0}, 45, 10);
  BoxCollider* shot = make("shot", {0.3f, 0}, 0, 9);
  shot->size = {0.2f, 0.2f};
  make("far", {5, 0}, 0, 10);
  PhysicsWorld& physics = engine.physics();
  physics.FixedStep(engine.scene(), engine.time.fixedDeltaTime);

  std::vector<Collider*> hits;
  // The diamond's edge is x + y = 0.707, which lies about 0.28 from this centre, more than the
  // radius of 0.1.
  EXPECT_EQ(physics.OverlapCircle({0.55f, 0.55f}, 0.1f, hits), 0u)
      << "inside the diamond's bounds, off its outline";
  // The centre is inside the diamond and 0.05 above the shot's top edge at y = 0.1, so both are
  // hit.
  EXPECT_EQ(physics.OverlapCircle({0.3f, 0.15f}, 0.1f, hits), 2u);
  EXPECT_EQ(hits, (std::vector<Collider*>{enemy, shot}));
  // The mask has one bit per layer, and the call replaces the earlier contents of hits.
  EXPECT_EQ(physics.OverlapCircle({0.3f, 0.15f}, 0.1f, hits, 1u << 10), 1u);
  EXPECT_EQ(hits, (std::vector<Collider*>{enemy}));
  EXPECT_EQ(physics.QueryAabb({{-10, -10}, {10, 10}}, hits), 3u);

  // Gone since the step: never handed out, even before the next step.
  engine.scene().Destroy(&shot->gameObject());
  engine.scene().FlushDestroyed();
  enemy->SetEnabled(false);
  EXPECT_EQ(physics.QueryAabb({{-10, -10}, {10, 10}}, hits), 1u);
  EXPECT_EQ(hits[0]->gameObject().name, "far");

  // A moved outline is found where it is once the world re-reads the colliders.
  hits[0]->transform().SetPosition({-20, 0});
  physics.SyncColliders();
  EXPECT_EQ(physics.OverlapCircle({-20, 0.4f}, 0.2f, hits), 1u);
}

}  // namespace
}  // namespace sv
