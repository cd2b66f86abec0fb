// Broadphase: our uniform grid, rebuilt every step, against Box2D 2.4's dynamic tree on the
// same moving boxes; and one whole fixed step of the physics world in a bullet storm.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "engine/core/log.h"
#include "engine/frame/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/uniform_grid.h"

#if __has_include(<box2d/box2d.h>)
#include <box2d/box2d.h>
#define STARVANE_HAVE_BOX2D 1
#endif

namespace {

using sv::Aabb;
using sv::Vec2;
using Pair = sv::UniformGrid::Pair;

constexpr float kStep = 0.02f;
// A busy screen: a thousand boxes on the 18 x 10 units the camera shows. Bigger counts get
// a bigger area at the same density.
constexpr float kBoxesPerScreen = 1000;
constexpr Vec2 kScreen{18, 10};

Vec2 AreaFor(int count) {
  return kScreen * std::sqrt(std::max(1.0f, count / kBoxesPerScreen));
}

// Boxes drifting through a wrapping area: nine in ten are bullets (small and fast), the
// rest ships and rocks (large and slow).
struct Swarm {
  Vec2 area;
  std::vector<Vec2> center, half, velocity;

  explicit Swarm(int count, uint32_t seed = 12345) : area(AreaFor(count)) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> unit(0, 1);
    for (int i = 0; i < count; ++i) {
      bool bullet = unit(rng) < 0.9f;
      center.push_back({unit(rng) * area.x, unit(rng) * area.y});
      float w = bullet ? 0.1f + 0.25f * unit(rng) : 0.6f + 0.8f * unit(rng);
      float h = bullet ? 0.05f + 0.1f * unit(rng) : 0.6f + 0.8f * unit(rng);
      half.push_back({w * 0.5f, h * 0.5f});
      float speed = bullet ? 5 + 10 * unit(rng) : 1 + 2 * unit(rng);
      float angle = unit(rng) * 2 * sv::kPi;
      velocity.push_back({speed * std::cos(angle), speed * std::sin(angle)});
    }
  }
  size_t Size() const { return center.size(); }
  Aabb Bounds(size_t i) const { return Aabb::Around(center[i], half[i]); }
  void Move() {
    for (size_t i = 0; i < center.size(); ++i) {
      Vec2& c = center[i];
      c += velocity[i] * kStep;
      if (c.x < 0) c.x += area.x;
      if (c.x > area.x) c.x -= area.x;
      if (c.y < 0) c.y += area.y;
      if (c.y > area.y) c.y -= area.y;
    }
  }
};

struct GridPhase {
  sv::UniformGrid grid;
  std::vector<Aabb> boxes;
  std::vector<Pair> pairs;

  explicit GridPhase(const Swarm&) {}
  void Update(const Swarm& s) {
    boxes.resize(s.Size());
    for (size_t i = 0; i < s.Size(); ++i) boxes[i] = s.Bounds(i);
    grid.Build(boxes);
    grid.FindPairs(pairs);
  }
};

#ifdef STARVANE_HAVE_BOX2D
b2AABB ToB2(const Aabb& a) {
  b2AABB b;
  b.lowerBound.Set(a.min.x, a.min.y);
  b.upperBound.Set(a.max.x, a.max.y);
  return b;
}

// The tree keeps fat boxes across steps: every box moves (re-inserted when it leaves its
// fat box), then each proxy queries the tree with its fat box, and the candidates are cut
// down to the pairs whose real boxes overlap, each pair once.
struct TreePhase {
  b2DynamicTree tree;
  std::vector<int32> proxy;
  std::vector<int32> indexOfProxy;
  std::vector<Aabb> boxes;
  std::vector<Pair> pairs;
  int32 current = 0;

  explicit TreePhase(const Swarm& s) {
    boxes.resize(s.Size());
    for (size_t i = 0; i < s.Size(); ++i) {
      boxes[i] = s.Bounds(i);
      int32 id = tree.CreateProxy(ToB2(boxes[i]), nullptr);
      proxy.push_back(id);
      if (indexOfProxy.size() <= static_cast<size_t>(id)) indexOfProxy.resize(id + 1, -1);
      indexOfProxy[id] = static_cast<int32>(i);
    }
  }
  bool QueryCallback(int32 other) {
    int32 j = indexOfProxy[other];
    if (j <= current) return true;
    if (boxes[current].Overlaps(boxes[j])) {
      pairs.push_back({static_cast<uint32_t>(current), static_cast<uint32_t>(j)});
    }
    return true;
  }
  void Update(const Swarm& s) {
    for (size_t i = 0; i < s.Size(); ++i) {
      boxes[i] = s.Bounds(i);
      b2Vec2 d(s.velocity[i].x * kStep, s.velocity[i].y * kStep);
      tree.MoveProxy(proxy[i], ToB2(boxes[i]), d);
    }
    pairs.clear();
    for (size_t i = 0; i < s.Size(); ++i) {
      current = static_cast<int32>(i);
      tree.Query(this, tree.GetFatAABB(proxy[i]));
    }
  }
};
#endif

template <class Phase>
void RunPairs(benchmark::State& state) {
  Swarm swarm(static_cast<int>(state.range(0)));
  Phase phase(swarm);
  size_t pairs = 0;
  for (auto _ : state) {
    swarm.Move();
    phase.Update(swarm);
    pairs += phase.pairs.size();
    benchmark::DoNotOptimize(phase.pairs.data());
  }
  state.counters["pairs"] = benchmark::Counter(static_cast<double>(pairs) / state.iterations());
}

void BM_GridPairs(benchmark::State& state) {
  RunPairs<GridPhase>(state);
}
BENCHMARK(BM_GridPairs)->Arg(1000)->Arg(4000)->Arg(10000)->Unit(benchmark::kMicrosecond);

#ifdef STARVANE_HAVE_BOX2D
void BM_Box2DTreePairs(benchmark::State& state) {
  RunPairs<TreePhase>(state);
}
BENCHMARK(BM_Box2DTreePairs)->Arg(1000)->Arg(4000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Both broadphases must find the same pairs before their times mean anything.
bool PairSetsAgree() {
  for (int count : {1000, 4000, 10000}) {
    Swarm swarm(count);
    GridPhase grid(swarm);
    TreePhase tree(swarm);
    for (int step = 0; step < 5; ++step) {
      swarm.Move();
      grid.Update(swarm);
      tree.Update(swarm);
      std::sort(grid.pairs.begin(), grid.pairs.end());
      std::sort(tree.pairs.begin(), tree.pairs.end());
      if (grid.pairs != tree.pairs) {
        std::fprintf(stderr, "pair sets differ for %d boxes at step %d: grid %zu, tree %zu\n",
                     count, step, grid.pairs.size(), tree.pairs.size());
        return false;
      }
    }
    std::fprintf(stderr, "%d boxes: both find %zu pairs\n", count, grid.pairs.size());
  }
  return true;
}
#endif

// A whole fixed step in a bullet storm: 10,000 trigger bullets on the player bullets' layer
// (8, which touches neither itself nor 9) and 200 solid enemies, all moved by their bodies.
void BM_FixedStepBulletStorm(benchmark::State& state) {
  sv::Log::SetLevel(sv::LogLevel::Error);
  const int bullets = static_cast<int>(state.range(0));
  const int enemies = 200;
  sv::Engine engine;
  sv::Scene& scene = engine.scene();
  sv::PhysicsWorld& physics = engine.physics();
  physics.IgnoreLayerCollision(8, 9);
  physics.IgnoreLayerCollision(8, 8);
  Swarm layout(bullets + enemies, 777);
  Vec2 area = layout.area;
  std::vector<sv::Transform*> moving;
  for (int i = 0; i < bullets + enemies; ++i) {
    bool bullet = i < bullets;
    sv::GameObject* o = scene.Create(bullet ? "bullet" : "enemy");
    o->layer = bullet ? 8 : 0;
    o->transform.SetPosition(layout.center[i]);
    auto* box = o->AddComponent<sv::BoxCollider>();
    box->size = bullet ? Vec2{0.25f, 0.1f} : Vec2{1.0f, 1.0f};
    box->isTrigger = bullet;
    auto* body = o->AddComponent<sv::Rigidbody>();
    body->isKinematic = true;
    body->velocity = bullet ? Vec2{12, 0} : Vec2{-2, 0};
    body->angularVelocity = bullet ? 0 : 45;
    moving.push_back(&o->transform);
  }
  for (auto _ : state) {
    for (sv::Transform* t : moving) {
      if (t->localPosition.x > area.x) t->localPosition.x -= area.x;
      if (t->localPosition.x < 0) t->localPosition.x += area.x;
    }
    physics.FixedStep(scene, kStep);
  }
  state.counters["contacts"] = static_cast<double>(physics.ContactCount());
  state.counters["cell"] = physics.Grid().CellSize();
}
BENCHMARK(BM_FixedStepBulletStorm)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
#ifdef STARVANE_HAVE_BOX2D
  if (!PairSetsAgree()) return 1;
#endif
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
