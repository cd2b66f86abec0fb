#include "game/scenes/backdrop_builder.h"

#include <gtest/gtest.h>

#include "engine/frame/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "game/presentation/background_planet_spawner.h"
#include "game/presentation/starfield.h"
#include "game/presentation/tiled_image.h"
#include "tests/game/game_scene_fixture.h"

namespace sv::testing {
namespace {

using BackdropScene = GameSceneFixture;

// Every renderer of the backdrop's objects (the backdrop's roots and their children).
std::vector<SpriteRenderer*> BackdropRenderers(Engine& engine) {
  std::vector<SpriteRenderer*> out;
  for (SpriteRenderer* r : SpriteRenderer::All()) {
    if (&r->scene() == &engine.scene() && r->sortingOrder < 0) out.push_back(r);
  }
  return out;
}

TEST_F(BackdropScene, BothScenesOpenOnTheBackdropDrawnBehindEverything) {
  for (const char* name : {scenes::kGame, scenes::kCustomiseShip}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(engine->LoadSceneNow(name));
    Step(120);
    Scene& scene = engine->scene();
    ASSERT_NE(scene.FindObjectOfType<TiledImage>(), nullptr);
    ASSERT_NE(scene.FindObjectOfType<Starfield>(), nullptr);
    EXPECT_GT(scene.FindObjectOfType<Starfield>()->StarCount(), 100u);
    DrawList list;
    RenderSystem::AppendWorld(*engine, list);
    std::vector<uint32_t> order = list.Order();
    ASSERT_FALSE(order.empty());
    // The first quad drawn is a background tile filling the screen's height.
    const DrawQuad& first = list.Quads()[order.front()];
    EXPECT_NEAR(first.v[3].position.y - first.v[0].position.y, engine->camera.screenSize.y, 0.5f);
    EXPECT_GT(BackdropRenderers(*engine).size(), 100u);
  }
}

// A minute of the backdrop on its own: it draws only from the cosmetic source, so the game's
// random source (and with it every run) is untouched; and the scene does not grow.
TEST_F(BackdropScene, AMinuteOfBackdropLeavesTheGamesRandomSourceAlone) {
  engine->scenes().Register("backdrop only", [this](Scene& scene) {
    engine->camera.orthographicSize = content->tuning.camera.orthographicSize;
    AddBackdrop(scene, *content);
  });
  ASSERT_TRUE(engine->LoadSceneNow("backdrop only"));
  Random gameBefore = engine->random;
  Random cosmeticBefore = engine->cosmetic;
  Step(60 * 60);
  EXPECT_EQ(engine->random.NextU32(), gameBefore.NextU32());
  EXPECT_NE(engine->cosmetic.NextU32(), cosmeticBefore.NextU32());
  // Planets, nebulae and overlays come and go; the stars and tiles are reused, so minutes
  // later (the slowest nebula crosses in under three) the scene holds no more than the stars
  // plus a few dozen drifting pieces.
  size_t stars = engine->scene().FindObjectOfType<Starfield>()->StarCount();
  for (int minute = 0; minute < 4; ++minute) {
    Step(60 * 60);
    EXPECT_LT(engine->scene().Objects().size(), stars + 50);
  }
  EXPECT_LT(BackdropRenderers(*engine).size(), 400u) << "a few hundred sprites at most";
}

}  // namespace
}  // namespace sv::testing
