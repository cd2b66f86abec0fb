#include "engine/frame/render_system.h"
#include "engine/render/sprite_catalogue.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/frame/engine.h"
#include "engine/render/sprite_renderer.h"
#include "platform/headless/fixed_step_driver.h"

namespace sv {
namespace {

// A 1000x500 target showing 20x10 world units: 50 pixels per unit, world origin at (500, 250).
class WorldDrawing : public ::testing::Test {
 protected:
  WorldDrawing() {
    engine.camera.screenSize = {1000, 500};
    engine.camera.orthographicSize = 5;
    Sprite unit;
    unit.name = "unit";
    unit.size = {1, 1};
    unit.texture = 7;
    unit.uv = {0.25f, 0.5f, 0.25f, 0.5f};
    square = sprites.Add(unit);
    Sprite wide;
    wide.name = "wide";
    wide.size = {2, 1};
    wide.pivot = {0, 0.5f};  // hinged at its left edge
    wide.texture = 8;
    hinged = sprites.Add(wide);
  }

  SpriteRenderer* Place(const Sprite* sprite, Vec2 at, int order = 0,
                        GameObject* parent = nullptr) {
    GameObject* o = engine.scene().Create("s", parent);
    o->transform.localPosition = at;
    auto* r = o->AddComponent<SpriteRenderer>(sprite);
    r->sortingOrder = order;
    return r;
  }

  DrawList Build() {
    DrawList list;
    RenderSystem::AppendWorld(engine, list);
    return list;
  }

  static void ExpectCorners(const DrawQuad& q, std::initializer_list<Vec2> expected) {
    int i = 0;
    for (Vec2 e : expected) {
      EXPECT_NEAR(q.v[i].position.x, e.x, 1e-3f) << "corner " << i;
      EXPECT_NEAR(q.v[i].position.y, e.y, 1e-3f) << "corner " << i;
      ++i;
    }
  }

  SpriteCatalogue sprites;
  Engine engine;
  const Sprite* square = nullptr;
  const Sprite* hinged = nullptr;
};

TEST_F(WorldDrawing, PlacesQuadsInTargetPixelsThroughTheCamera) {
  Place(square, {2, 1});
  DrawList list = Build();
  ASSERT_EQ(list.Size(), 1u);
  const DrawQuad& q = list.Quads()[0];
  // World y up becomes pixel y down: the top edge (y = 1.5) is at pixel 250 - 75 = 175.
  ExpectCorners(q, {{575, 175}, {625, 175}, {625, 225}, {575, 225}});
  EXPECT_EQ(q.texture, 7u);
  EXPECT_FLOAT_EQ(q.v[0].uv.x, 0.25f);
  EXPECT_FLOAT_EQ(q.v[0].uv.y, 0.5f);
  EXPECT_FLOAT_EQ(q.v[2].uv.x, 0.5f);
  EXPECT_FLOAT_EQ(q.v[2].uv.y, 1.0f);
}

TEST_F(WorldDrawing, FollowsCameraRotationScaleParentsPivotAndFlip) {
  engine.camera.position = {1, -1};
  // Shifted camera: world (1, -1) is the target's centre.
  Place(square, {1, -1});
  // Rotated a quarter turn counter-clockwise: the hinged bar points up from its hinge.
  SpriteRenderer* up = Place(hinged, {1, -1});
  up->transform().localRotation = 90;
  // A child of a parent scaled by 2.
  GameObject* parent = engine.scene().Create("parent");
  parent->transform.localPosition = {3, -1};
  parent->transform.localScale = {2, 2};
  Place(square, {0.5f, 0}, 0, parent);
  // Mirrored about its hinge.
  SpriteRenderer* mirrored = Place(hinged, {1, -1});
  mirrored->flipX = true;

  DrawList list = Build();
  ASSERT_EQ(list.Size(), 4u);
  ExpectCorners(list.Quads()[0], {{475, 225}, {525, 225}, {525, 275}, {475, 275}});
  // Local top-left (0, 0.5) turns to (-0.5, 0); local right end (2, 0) to (0, 2).
  ExpectCorners(list.Quads()[1], {{475, 250}, {475, 150}, {525, 150}, {525, 250}});
  // Centre at world (4, -1) = pixel (650, 250), 2 units = 100 px on a side.
  ExpectCorners(list.Quads()[2], {{600, 200}, {700, 200}, {700, 300}, {600, 300}});
  // The bar reaches 2 units to the left of its hinge instead of the right.
  ExpectCorners(list.Quads()[3], {{500, 225}, {400, 225}, {400, 275}, {500, 275}});
}

TEST_F(WorldDrawing, DrawsBySortingOrderThenCreation) {
  SpriteRenderer* front = Place(square, {0, 0}, 5);
  SpriteRenderer* backA = Place(square, {1, 0}, -2);
  SpriteRenderer* backB = Place(square, {2, 0}, -2);
  (void)front;
  (void)backA;
  (void)backB;
  DrawList list = Build();
  std::vector<uint32_t> order = list.Order();
  ASSERT_EQ(order.size(), 3u);
  // x of the first corner tells which sprite: 0 -> 475, 1 -> 525, 2 -> 575.
  EXPECT_FLOAT_EQ(list.Quads()[order[0]].v[0].position.x, 525);
  EXPECT_FLOAT_EQ(list.Quads()[order[1]].v[0].position.x, 575);
  EXPECT_FLOAT_EQ(list.Quads()[order[2]].v[0].position.x, 475);
}

TEST_F(WorldDrawing, SkipsWhatIsNotShownOrLiesOffTarget) {
  SpriteRenderer* disabled = Place(square, {0, 0});
  disabled->SetEnabled(false);
  SpriteRenderer* onInactive = Place(square, {0, 0});
  onInactive->gameObject().SetActive(false);
  GameObject* inactiveParent = engine.scene().Create("off");
  inactiveParent->SetActive(false);
  Place(square, {0, 0}, 0, inactiveParent);
  Place(nullptr, {0, 0});
  Place(square, {10.6f, 0});   // just beyond the right edge (10 + half a unit)
  Place(square, {10.4f, 0});   // still overlaps it
  Place(square, {0, -5.49f});  // overlaps the bottom edge
  DrawList list = Build();
  ASSERT_EQ(list.Size(), 2u);
  EXPECT_NEAR(list.Quads()[0].v[0].position.x, 500 + 10.4f * 50 - 25, 1e-2f);
}

TEST_F(WorldDrawing, CarriesColourAndMaterial) {
  SpriteRenderer* r = Place(square, {0, 0});
  r->color = {1, 0.5f, 0.25f, 0.5f};
  r->material = Material::WhiteFlash;
  DrawList list = Build();
  ASSERT_EQ(list.Size(), 1u);
  EXPECT_EQ(list.Quads()[0].material, Material::WhiteFlash);
  for (const DrawVertex& v : list.Quads()[0].v) EXPECT_EQ(v.color, r->color);
}

TEST_F(WorldDrawing, BoundsCoverTheRotatedScaledQuad) {
  SpriteRenderer* r = Place(hinged, {1, 1});
  r->transform().localScale = {1, 2};
  EXPECT_EQ(r->Bounds(), (Rect{1, 0, 2, 2}));
  r->transform().localRotation = 90;
  Rect b = r->Bounds();
  EXPECT_NEAR(b.x, 0, 1e-5f);
  EXPECT_NEAR(b.y, 1, 1e-5f);
  EXPECT_NEAR(b.w, 2, 1e-5f);
  EXPECT_NEAR(b.h, 2, 1e-5f);
  SpriteRenderer* empty = Place(nullptr, {3, 4});
  EXPECT_EQ(empty->Bounds(), (Rect{3, 4, 0, 0}));
}

TEST_F(WorldDrawing, TheFrameRebuildsTheListAndFollowsTheScreenSize) {
  RenderSystem render;
  engine.AddSystem(&render);
  Place(square, {0, 0});
  FixedStepDriver driver(engine);
  driver.Step();
  ASSERT_EQ(render.List().Size(), 1u);
  EXPECT_FLOAT_EQ(render.List().Quads()[0].v[0].position.x, 475);

  // A resized window: same world height, twice the pixels.
  engine.camera.screenSize = {2000, 1000};
  driver.Step();
  ASSERT_EQ(render.List().Size(), 1u);  // rebuilt, not appended
  EXPECT_FLOAT_EQ(render.List().Quads()[0].v[0].position.x, 950);
  engine.RemoveSystem(&render);
}

TEST_F(WorldDrawing, DestroyedRenderersLeaveTheDrawing) {
  SpriteRenderer* a = Place(square, {0, 0});
  Place(square, {1, 0});
  engine.scene().Destroy(&a->gameObject());
  engine.scene().FlushDestroyed();
  DrawList list = Build();
  ASSERT_EQ(list.Size(), 1u);
  EXPECT_FLOAT_EQ(list.Quads()[0].v[0].position.x, 525);
}

}  // namespace
}  // namespace sv
