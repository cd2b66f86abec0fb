#include "engine/ui/ui_mesh.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/render/draw_list.h"

namespace sv {
namespace {

constexpr float kTarget = 100;  // target height: screen y up becomes 100 - y down
constexpr Rect kClip{0, 0, 100, 50};

struct CutCase {
  const char* name;
  Rect local;
  Rect uv;
  std::optional<Rect> kept;  // the rectangle left, in element units
  Rect keptUv;               // the part of the picture it shows (x, y of its top-left)
};

// Rectangles cut to the element's clip: the picture is cut with them (its top is the
// rectangle's top, y up in the element, y down in the texture).
const CutCase kCuts[] = {
    {"inside", {10, 10, 20, 20}, {0, 0, 1, 1}, Rect{10, 10, 20, 20}, {0, 0, 1, 1}},
    {"over the right edge", {90, 10, 20, 20}, {0, 0, 1, 1}, Rect{90, 10, 10, 20}, {0, 0, 0.5f, 1}},
    {"over the top", {10, 40, 20, 20}, {0, 0, 1, 1}, Rect{10, 40, 20, 10}, {0, 0.5f, 1, 0.5f}},
    {"over the bottom-left corner",
     {-10, -10, 20, 20},
     {0, 0, 1, 1},
     Rect{0, 0, 10, 10},
     {0.5f, 0, 0.5f, 0.5f}},
    {"atlas part over the right edge",
     {80, 0, 40, 10},
     {0.5f, 0.25f, 0.2f, 0.1f},
     Rect{80, 0, 20, 10},
     {0.5f, 0.25f, 0.1f, 0.1f}},
    {"mirrored over the right edge",
     {110, 10, -20, 20},
     {0, 0, 1, 1},
     Rect{90, 10, 10, 20},
     {1, 0, -0.5f, 1}},
    {"wholly outside", {200, 0, 10, 10}, {0, 0, 1, 1}, std::nullopt, {}},
    {"touching the edge only", {100, 10, 10, 10}, {0, 0, 1, 1}, std::nullopt, {}},
};

class UiMeshTest : public ::testing::Test {
 protected:
  UiMesh Mesh() {
    list.Clear();
    UiMesh mesh(list, kTarget, 0, depth);
    mesh.localClip = kClip;
    return mesh;
  }
  DrawList list;
  int depth = 0;
};

TEST_F(UiMeshTest, RectanglesAreCutToTheLocalClip) {
  for (const CutCase& c : kCuts) {
    SCOPED_TRACE(c.name);
    UiMesh mesh = Mesh();
    mesh.AddRect(1, c.local, c.uv, Color::White());
    if (!c.kept) {
      EXPECT_EQ(list.Size(), 0u);
      continue;
    }
    ASSERT_EQ(list.Size(), 1u);
    const DrawQuad& q = list.Quads()[0];
    const Rect& k = *c.kept;
    // Top-left and bottom-right corners, target pixels y down.
    EXPECT_NEAR(q.v[0].position.x, k.x, 1e-4f);
    EXPECT_NEAR(q.v[0].position.y, kTarget - (k.y + k.h), 1e-4f);
    EXPECT_NEAR(q.v[2].position.x, k.x + k.w, 1e-4f);
    EXPECT_NEAR(q.v[2].position.y, kTarget - k.y, 1e-4f);
    EXPECT_NEAR(q.v[0].uv.x, c.keptUv.x, 1e-5f);
    EXPECT_NEAR(q.v[0].uv.y, c.keptUv.y, 1e-5f);
    EXPECT_NEAR(q.v[2].uv.x, c.keptUv.x + c.keptUv.w, 1e-5f);
    EXPECT_NEAR(q.v[2].uv.y, c.keptUv.y + c.keptUv.h, 1e-5f);
  }
}

// A turned and scaled element: the cut happens in its own units, so every corner drawn maps
// back inside its clip.
TEST_F(UiMeshTest, CutHoldsUnderATurnedMap) {
  UiMesh mesh = Mesh();
  mesh.toScreen =
      UiAffine::Translation({300, 200}) * UiAffine::Rotation(30) * UiAffine::Scaling({2, 2});
  const Rect rects[] = {{-40, -40, 200, 200}, {90, 20, 30, 60}, {20, 20, 10, 10}};
  for (const Rect& r : rects) mesh.AddRect(1, r, {0, 0, 1, 1}, Color::White());
  ASSERT_EQ(list.Size(), 3u);
  UiAffine back = mesh.toScreen.Inverse();
  for (const DrawQuad& q : list.Quads()) {
    for (const DrawVertex& v : q.v) {
      Vec2 local = back.Apply({v.position.x, kTarget - v.position.y});
      EXPECT_GE(local.x, kClip.x - 1e-3f);
      EXPECT_LE(local.x, kClip.x + kClip.w + 1e-3f);
      EXPECT_GE(local.y, kClip.y - 1e-3f);
      EXPECT_LE(local.y, kClip.y + kClip.h + 1e-3f);
    }
  }
  // The first covers the whole clip: its corners are the clip's.
  Vec2 topLeft =
      back.Apply({list.Quads()[0].v[0].position.x, kTarget - list.Quads()[0].v[0].position.y});
  EXPECT_NEAR(topLeft.x, 0, 1e-3f);
  EXPECT_NEAR(topLeft.y, 50, 1e-3f);
}

TEST_F(UiMeshTest, QuadsWhollyOutsideTheLocalClipAreDropped) {
  UiMesh mesh = Mesh();
  const std::array<Vec2, 4> uv = {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}};
  mesh.AddQuad(1, {Vec2{110, 20}, Vec2{130, 20}, Vec2{130, 0}, Vec2{110, 0}}, uv, Color::White());
  EXPECT_EQ(list.Size(), 0u);
  mesh.AddQuad(1, {Vec2{90, 20}, Vec2{130, 20}, Vec2{130, 0}, Vec2{90, 0}}, uv, Color::White());
  EXPECT_EQ(list.Size(), 1u);
}

}  // namespace
}  // namespace sv
