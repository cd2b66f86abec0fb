/*
 * Checks particle systems by running them with known numbers and reading back their particles.
 * Tests either fill a system with Play or Emit and call Simulate themselves, or run whole engine
 * frames, where the time scale and playing on awake come in; one collects the draw list instead.
 * Start ranges are often given equal ends, which takes chance out of the expected values.
 */
#include "engine/render/particle_system.h"
#include "engine/render/sprite_catalogue.h"

#include <gtest/gtest.h>

#include "engine/frame/engine.h"
#include "engine/frame/render_system.h"
#include "platform/headless/fixed_step_driver.h"

namespace sv {
namespace {

class Particles : public ::testing::Test {
 protected:
  // Clearing playOnAwake leaves the system idle until the test calls Play or Emit, so particle
  // counts come from the test alone.
  ParticleSystem* Make(Vec2 at = {}) {
    GameObject* o = engine.scene().Create("fx");
    o->transform.localPosition = at;
    auto* p = o->AddComponent<ParticleSystem>();
    p->playOnAwake = false;
    return p;
  }
  // Declared before the engine and so destroyed after it: systems in the scene may point at
  // sprites held here.
  SpriteCatalogue sprites;
  Engine engine;
};

TEST_F(Particles, BurstsEmitTheirCountAndDieAfterTheirLife) {
  ParticleSystem* p = Make({1, 2});
  p->duration = 1;
  p->startLifetime = {0.5f, 0.5f};
  // 12 particles at time 0, then 3 at 0.2 and 3 more at 0.3: the last two numbers of a burst are
  // its cycles and the gap between them.
  p->bursts = {{0, 12, 12, 1, 0}, {0.2f, 3, 3, 2, 0.1f}};
  p->Play();
  p->Simulate(0.1f);
  EXPECT_EQ(p->ParticleCount(), 12);
  p->Simulate(0.15f);  // 0.25: the first of the second burst's two cycles
  EXPECT_EQ(p->ParticleCount(), 15);
  p->Simulate(0.1f);  // 0.35: the second cycle
  EXPECT_EQ(p->ParticleCount(), 18);
  p->Simulate(0.2f);  // 0.55: the first 12 are 0.55 s old
  EXPECT_EQ(p->ParticleCount(), 6);
  EXPECT_TRUE(p->IsPlaying());
  p->Simulate(0.5f);  // past the duration: emission ends, the rest die
  EXPECT_FALSE(p->IsPlaying());
  EXPECT_EQ(p->ParticleCount(), 0);
  EXPECT_FALSE(p->IsAlive());
}

TEST_F(Particles, AnEffectIsAliveFromItsFirstFrameUntilItsLastParticle) {
  GameObject* o = engine.scene().Create("blast");
  auto* p = o->AddComponent<ParticleSystem>();  // plays on awake
  p->duration = 0.1f;
  p->startLifetime = {0.3f, 0.3f};
  p->bursts = {{0, 20, 20, 1, 0}};
  // True before a single particle exists, so a loop that runs while the effect is alive does not
  // end before its first frame.
  EXPECT_TRUE(p->IsAlive());
  FixedStepDriver driver(engine);
  int frames = 0;
  while (p->IsAlive() && frames < 100) {
    driver.Step();
    ++frames;
    if (frames == 1) {
      EXPECT_EQ(p->ParticleCount(), 20);
    }
  }
  // 0.3 s of life at 60 frames a second.
  EXPECT_NEAR(frames, 18, 1);
}

TEST_F(Particles, MotionFollowsSpeedGravityAndDrag) {
  ParticleSystem* p = Make({0, 0});
  p->startLifetime = {10, 10};
  p->startSpeed = {2, 2};
  p->arc = 0;  // straight along +x
  p->gravity = {0, -10};
  p->Emit(1);
  for (int i = 0; i < 10; ++i) p->Simulate(0.1f);
  const Particle& q = p->Particles()[0];
  EXPECT_NEAR(q.position.x, 2.0f, 1e-4f);
  EXPECT_NEAR(q.velocity.y, -10.0f, 1e-4f);
  // Semi-implicit steps: y = -10 * 0.1^2 * (1 + 2 + ... + 10).
  EXPECT_NEAR(q.position.y, -5.5f, 1e-3f);

  p->Clear();
  p->gravity = {};
  p->drag = 5;  // loses half the speed every 0.1 s step
  p->Emit(1);
  // Speed is scaled by 1 - 5 * 0.1 = 0.5 in this one step, so 2 becomes 1; exponential decay would
  // leave about 1.21.
  p->Simulate(0.1f);
  EXPECT_NEAR(p->Particles()[0].velocity.x, 1.0f, 1e-5f);
}

TEST_F(Particles, ShapeArcAndRadiusPlaceAndAimParticles) {
  ParticleSystem* p = Make({5, 5});
  p->transform().localRotation = 90;  // the object's +x points up
  p->startLifetime = {10, 10};
  p->startSpeed = {1, 1};
  p->radius = 2;
  p->emitFromEdge = true;
  // The arc spans -30 to 30 degrees around the object's +x; turned by 90 that is 60 to 120 in the
  // world, the limits checked below.
  p->arcStart = -30;
  p->arc = 60;
  p->Emit(50);
  for (const Particle& q : p->Particles()) {
    Vec2 offset = q.position - Vec2{5, 5};
    EXPECT_NEAR(offset.Length(), 2, 1e-4f);
    float angle = std::atan2(q.velocity.y, q.velocity.x) * kRadToDeg;
    EXPECT_GE(angle, 60 - 1e-3f);
    EXPECT_LE(angle, 120 + 1e-3f);
    // A dot product of 1 means the particle flies straight away from the centre.
    EXPECT_NEAR(Vec2::Dot(offset.Normalized(), q.velocity.Normalized()), 1, 1e-4f);
  }
}

TEST_F(Particles, SizeAndColourChangeOverLife) {
  ParticleSystem* p = Make();
  p->startLifetime = {1, 1};
  p->startSize = {2, 2};
  p->startColor = {1, 0.5f, 0, 1};
  p->sizeOverLifetime.keys = {{0, 1}, {1, 0}};
  p->colorOverLifetime.keys = {{0, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}};
  p->Emit(1);
  EXPECT_FLOAT_EQ(p->Particles()[0].size, 2);
  // At a quarter of life the size and alpha curves stand at 0.75 and multiply the start values:
  // size 2 gives 1.5 and alpha 1 gives 0.75, while green keeps its 0.5.
  p->Simulate(0.25f);
  EXPECT_FLOAT_EQ(p->Particles()[0].size, 1.5f);
  EXPECT_FLOAT_EQ(p->Particles()[0].color.a, 0.75f);
  EXPECT_FLOAT_EQ(p->Particles()[0].color.g, 0.5f);
}

TEST_F(Particles, LocalParticlesMoveWithTheirObject) {
  ParticleSystem* world = Make({0, 0});
  ParticleSystem* local = Make({0, 0});
  local->simulationSpace = SimulationSpace::Local;
  for (ParticleSystem* p : {world, local}) {
    p->startSpeed = {0, 0};
    p->startLifetime = {5, 5};
    p->Emit(1);
    // The object moves after the emission, which is what tells the two spaces apart.
    p->transform().localPosition = {3, 0};
  }
  EXPECT_EQ(world->WorldPosition(world->Particles()[0]), (Vec2{0, 0}));
  EXPECT_EQ(local->WorldPosition(local->Particles()[0]), (Vec2{3, 0}));
}

TEST_F(Particles, LoopingSystemsKeepEmittingAndStopEnds) {
  ParticleSystem* p = Make();
  p->looping = true;
  p->duration = 0.5f;
  p->startLifetime = {10, 10};
  p->bursts = {{0, 4, 4, 1, 0}};
  p->rateOverTime = 10;
  p->Play();
  // Steps of 0.125 add up exactly in floating point, so time lands on 1.0. Bursts fire at 0 and
  // 0.5; the one due as a third cycle begins must not be counted yet.
  for (int i = 0; i < 8; ++i) p->Simulate(0.125f);  // two cycles, one second of rate
  EXPECT_EQ(p->ParticleCount(), 2 * 4 + 10);
  p->Stop();
  p->Simulate(0.5f);
  EXPECT_EQ(p->ParticleCount(), 18);
  EXPECT_TRUE(p->IsAlive());
  p->Stop(true);
  EXPECT_FALSE(p->IsAlive());
}

// While the game stands still (time scale 0) only a system on real time emits and moves.
TEST_F(Particles, RealTimeSystemsPlayWhileTheGameStandsStill) {
  ParticleSystem* onGameTime = Make();
  ParticleSystem* onRealTime = Make();
  onRealTime->useUnscaledTime = true;
  for (ParticleSystem* p : {onGameTime, onRealTime}) {
    p->duration = 0.1f;
    p->startSpeed = {3, 3};
    p->startLifetime = {0.5f, 0.5f};
    p->bursts = {{0, 6, 6, 1, 0}};
    p->Play();
  }
  engine.time.timeScale = 0;
  // Six frames are 0.1 s of real time, or 0.3 units at speed 3. Both systems were told to play,
  // yet without game time even a burst at 0 stays unfired.
  for (int i = 0; i < 6; ++i) engine.Frame(1.0f / 60);
  EXPECT_EQ(onGameTime->ParticleCount(), 0);
  ASSERT_EQ(onRealTime->ParticleCount(), 6);
  EXPECT_NEAR(onRealTime->Particles()[0].position.Length(), 3 * 0.1f, 0.02f);
  for (int i = 0; i < 30; ++i) engine.Frame(1.0f / 60);
  EXPECT_FALSE(onRealTime->IsAlive()) << "its half-second life is real time too";
}

TEST_F(Particles, CosmeticRandomnessRepeatsForTheSameSeedAndLeavesTheGameSourceAlone) {
  auto run = [](uint64_t cosmeticSeed) {
    EngineConfig config;
    config.cosmeticSeed = cosmeticSeed;
    Engine e(config);
    // First number of a fresh source with the game's seed. If the particles drew from e.random,
    // the engine's next number would no longer match it.
    uint32_t gameDraw = Random(config.seed).NextU32();
    auto* p = e.scene().Create("fx")->AddComponent<ParticleSystem>();
    p->startSpeed = {1, 5};
    p->startLifetime = {1, 2};
    p->Emit(10);
    EXPECT_EQ(e.random.NextU32(), gameDraw);  // particles drew nothing from the game's source
    std::vector<float> out;
    for (const Particle& q : p->Particles()) out.push_back(q.velocity.x + q.lifetime);
    return out;
  };
  EXPECT_EQ(run(7), run(7));
  EXPECT_NE(run(7), run(8));
}

TEST_F(Particles, MaxParticlesCapsEmission) {
  ParticleSystem* p = Make();
  p->maxParticles = 5;
  p->Emit(20);
  EXPECT_EQ(p->ParticleCount(), 5);
  p->Kill(0);
  EXPECT_EQ(p->ParticleCount(), 4);
}

TEST_F(Particles, DrawsOneQuadPerParticleWithItsSizeAndMaterial) {
  engine.camera.screenSize = {1000, 500};
  engine.camera.orthographicSize = 5;  // 50 px per unit
  Sprite streak;
  streak.name = "streak";
  streak.size = {2, 0.5f};
  streak.texture = 3;
  ParticleSystem* p = Make({0, 0});
  p->sprite = sprites.Add(streak);
  p->sortingOrder = 4;
  p->startSpeed = {0, 0};
  p->startSize = {1, 1};
  p->Emit(2);
  DrawList list;
  RenderSystem::AppendWorld(engine, list);
  ASSERT_EQ(list.Size(), 2u);
  const DrawQuad& q = list.Quads()[0];
  EXPECT_EQ(q.material, Material::Additive);
  EXPECT_EQ(q.texture, 3u);
  // The larger side is the particle size (1 unit = 50 px), the aspect is the sprite's.
  EXPECT_NEAR(q.v[1].position.x - q.v[0].position.x, 50, 1e-3f);
  EXPECT_NEAR(q.v[3].position.y - q.v[0].position.y, 12.5f, 1e-3f);
  // One unit, 50 px wide, centred on a 1000 px screen: 500 - 25 = 475.
  EXPECT_NEAR(q.v[0].position.x, 475, 1e-3f);
}

}  // namespace
}  // namespace sv
