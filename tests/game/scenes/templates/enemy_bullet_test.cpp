#include "game/scenes/templates/enemy_bullet.h"

#include <gtest/gtest.h>

#include "engine/physics/circle_collider.h"
#include "engine/render/sprite_renderer.h"
#include "tests/game/game_scene_fixture.h"

namespace sv::testing {
namespace {

class EnemyBulletLook : public GameSceneFixture {};

// The bullet is drawn far larger than it hits: a hot core wider than its collider and an additive
// halo several times that, while the collider keeps the data's radius.
TEST_F(EnemyBulletLook, DrawnLargerThanItsColliderWhichKeepsTheDataRadius) {
  LoadGame();
  ASSERT_FALSE(content->enemies.bullets.empty());
  for (const EnemyBulletKind& kind : content->enemies.bullets) {
    SCOPED_TRACE(kind.name);
    GameObject* bullet =
        engine->scene().Spawn(templates::EnemyBullet(kind, *content->sprites), {1, 2});
    Step();
    auto* collider = bullet->GetComponent<CircleCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_FLOAT_EQ(collider->radius, kind.radius);
    float hitWidth = 2 * kind.radius;

    auto* core = bullet->GetComponent<SpriteRenderer>();
    ASSERT_NE(core, nullptr);
    EXPECT_GT(core->Bounds().w, 1.4f * hitWidth);

    GameObject* glow = bullet->FindChild("Glow");
    ASSERT_NE(glow, nullptr) << "the shipped bullets glow";
    auto* halo = glow->GetComponent<SpriteRenderer>();
    ASSERT_NE(halo, nullptr);
    EXPECT_EQ(halo->material, Material::Additive);
    EXPECT_GT(halo->Bounds().w, 4 * hitWidth);
    EXPECT_LT(halo->sortingOrder, core->sortingOrder) << "under the core, not washing it out";
    EXPECT_FLOAT_EQ(halo->color.a, kind.glowStrength);
    EXPECT_EQ(glow->GetComponent<CircleCollider>(), nullptr) << "the halo never hits";
  }
}

// A zero strength draws no halo at all.
TEST_F(EnemyBulletLook, NoHaloAtZeroStrength) {
  LoadGame();
  EnemyBulletKind kind = content->enemies.bullets.at(0);
  kind.glowStrength = 0;
  GameObject* bullet = engine->scene().Spawn(templates::EnemyBullet(kind, *content->sprites), {});
  EXPECT_EQ(bullet->FindChild("Glow"), nullptr);
  EXPECT_FLOAT_EQ(bullet->GetComponent<CircleCollider>()->radius, kind.radius);
}

}  // namespace
}  // namespace sv::testing
