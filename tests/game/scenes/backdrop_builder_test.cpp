#include "game/scenes/backdrop_builder.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>

#include "engine/frame/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "game/powerups/item_pickup.h"
#include "game/presentation/background_overlay_spawner.h"
#include "game/presentation/background_planet_spawner.h"
#include "game/presentation/scrolling_background.h"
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

// The pieces the shipped backdrop data makes, spawner by spawner: every planet's picture,
// size, alpha and speed inside its spawner's ranges and tied to one nearness; every overlay's
// colour one of the list (each of them, the last one too), its alpha and sizes in range.
TEST_F(BackdropScene, PiecesTakeTheirLooksFromTheBackdropData) {
  LoadGame();
  Step();
  const BackdropSettings& data = content->backdrop;
  ASSERT_FALSE(data.planetSpawners.empty());
  for (const PlanetSpawnerSettings& s : data.planetSpawners) {
    SCOPED_TRACE(s.name);
    GameObject* object = engine->scene().Find(s.name);
    ASSERT_NE(object, nullptr);
    auto* spawner = object->GetComponent<BackgroundPlanetSpawner>();
    ASSERT_NE(spawner, nullptr);
    EXPECT_TRUE(spawner->isSpawning);
    std::set<std::string> pictures;
    for (int i = 0; i < 200; ++i) {
      GameObject* planet = spawner->SpawnPlanet();
      ASSERT_NE(planet, nullptr);
      auto* r = planet->GetComponent<SpriteRenderer>();
      pictures.insert(r->sprite->name);
      float scale = planet->transform.localScale.x;
      float n = (scale - s.minPlanetSize) / (s.maxPlanetSize - s.minPlanetSize);
      ASSERT_GE(n, -1e-4f);
      ASSERT_LE(n, 1 + 1e-4f);
      EXPECT_NEAR(r->color.a,
                  s.minPlanetTransparency + n * (s.maxPlanetTransparency - s.minPlanetTransparency),
                  1e-3f);
      EXPECT_NEAR(planet->GetComponent<ItemPickup>()->maxSpeed,
                  s.minPlanetSpeed + n * (s.maxPlanetSpeed - s.minPlanetSpeed), 1e-4f);
      EXPECT_LE(r->sortingOrder, s.sortingOrder) << "no nearer than the nearest";
    }
    EXPECT_EQ(pictures, std::set<std::string>(s.sprites.begin(), s.sprites.end()));
  }

  const OverlaySpawnerSettings& o = data.overlaySpawner;
  auto* overlays = engine->scene().FindObjectOfType<BackgroundOverlaySpawner>();
  ASSERT_NE(overlays, nullptr);
  using Rgb = std::tuple<float, float, float>;
  std::map<Rgb, int> seen;
  for (int i = 0; i < 300; ++i) {
    GameObject* overlay = overlays->SpawnOverlay();
    Color c = overlay->GetComponent<SpriteRenderer>()->color;
    ++seen[Rgb{c.r, c.g, c.b}];
    EXPECT_GE(c.a, o.minTransparency);
    EXPECT_LE(c.a, o.maxTransparency);
    for (float axis : {overlay->transform.localScale.x, overlay->transform.localScale.y}) {
      EXPECT_GE(axis, o.minSize);
      EXPECT_LE(axis, o.maxSize);
    }
  }
  ASSERT_EQ(seen.size(), o.colors.size()) << "only the listed colours, and each of them";
  for (Color c : o.colors) EXPECT_GT((seen[Rgb{c.r, c.g, c.b}]), 0);
}

// While the time scale is 0 the whole backdrop stands: nothing comes, nothing moves, and the
// space picture stops; it all goes on when time does.
TEST_F(BackdropScene, TheWholeBackdropStandsWhileTimeDoes) {
  LoadGame();
  Step(60 * 30);  // half a minute: planets, nebulae and overlays on their way
  auto positions = [this] {
    std::map<const GameObject*, Vec2> out;
    for (SpriteRenderer* r : BackdropRenderers(*engine))
      out[&r->gameObject()] = r->gameObject().transform.Position();
    return out;
  };
  auto* picture = engine->scene().FindObjectOfType<TiledImage>();
  engine->time.timeScale = 0;
  Step();
  auto before = positions();
  float offset = picture->MainTextureOffset().x;
  Step(60 * 90);
  EXPECT_EQ(positions(), before);
  EXPECT_FLOAT_EQ(picture->MainTextureOffset().x, offset);

  engine->time.timeScale = 1;
  Step(60);
  EXPECT_GT(picture->MainTextureOffset().x, offset);
  auto after = positions();
  size_t moved = 0;
  for (const auto& [object, at] : before) {
    auto it = after.find(object);
    if (it != after.end() && it->second.x < at.x) ++moved;
  }
  EXPECT_GT(moved, before.size() / 2) << "the pieces drift on toward small x";
}

}  // namespace
}  // namespace sv::testing
