#include "engine/physics/uniform_grid.h"

#include "engine/core/worker_pool.h"
#include "engine/physics/broadphase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace sv {
namespace {

using Pair = UniformGrid::Pair;

struct Scatter {
  std::string name;
  int count;
  Vec2 area;  // boxes' centres lie in [0, area]
  float minSize;
  float maxSize;
  float cellSize;  // 0: the grid picks
  int walls;       // screen-sized boxes that stay out of the cells
  bool layered;    // random layers with some pairs filtered out
  int strays = 0;  // a clump of boxes parked far away
  // Boxes on the layer that never meets itself, out of ten (the rest spread over all layers).
  int crowdInTen = 0;
  // When above 0, this many random filters instead of the four layers; below 0, two big kinds
  // that each never meet themselves but meet each other, and a few that meet everything.
  int filters = 0;
};

const Scatter kScatters[] = {
    {"busy screen", 800, {18, 10}, 0.1f, 0.5f, 0, 0, false},
    {"busy screen with walls and layers", 800, {18, 10}, 0.1f, 0.5f, 0, 3, true},
    {"mixed bullets and ships", 600, {18, 10}, 0.05f, 2.0f, 0, 1, true},
    {"strays parked far away", 800, {18, 10}, 0.1f, 0.5f, 0, 1, true, 12},
    {"cells far smaller than boxes", 300, {18, 10}, 0.2f, 1.0f, 0.01f, 0, false},
    {"cells far larger than boxes", 300, {18, 10}, 0.2f, 1.0f, 50, 0, true},
    {"a long thin strip", 400, {400, 0.5f}, 0.1f, 0.4f, 0, 0, false},
    {"everything on one spot", 60, {0, 0}, 0.0f, 0.0f, 0, 0, false},
    {"a handful", 3, {2, 2}, 0.5f, 1.5f, 0, 0, false},
    {"none", 0, {1, 1}, 0.1f, 0.2f, 0, 0, false},
    {"a storm of bullets that never meet each other", 3000, {6, 10}, 0.1f, 0.3f, 0, 1, true, 0, 9},
    {"more filters than the grid groups", 800, {18, 10}, 0.1f, 0.8f, 0, 2, true, 0, 0, 45},
    {"twenty random filters", 800, {18, 10}, 0.1f, 0.8f, 0, 1, true, 12, 0, 20},
    {"two crowds that meet only each other", 1500, {8, 8}, 0.1f, 0.4f, 0, 0, true, 0, 0, -1},
};

struct Boxes {
  std::vector<Aabb> aabbs;
  std::vector<uint32_t> categories;
  std::vector<uint32_t> masks;
  UniformGrid::Filter Filter() const { return {categories, masks}; }
};

Boxes Make(const Scatter& s, uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> x(0, s.area.x), y(0, s.area.y), size(s.minSize, s.maxSize);
  std::uniform_int_distribution<int> layer(0, 3);
  Boxes out;
  for (int i = 0; i < s.count; ++i) {
    Vec2 c{x(rng), y(rng)};
    out.aabbs.push_back(Aabb::Around(c, Vec2{size(rng), size(rng)} * 0.5f));
  }
  for (int w = 0; w < s.walls; ++w) {
    float wx = s.area.x * (w + 1) / (s.walls + 1);
    out.aabbs.push_back({{wx - 0.5f, -1}, {wx + 0.5f, s.area.y + 1}});
  }
  for (int i = 0; i < s.strays; ++i) {
    out.aabbs.push_back(Aabb::Around({-500 + (i % 4) * 0.3f, 900 + (i / 4) * 0.3f}, {0.2f, 0.2f}));
  }
  // Layer 0 never meets layer 1, layer 2 never meets itself.
  const uint32_t masks[4] = {0b1101, 0b1110, 0b1011, 0b1111};
  std::uniform_int_distribution<int> tenth(0, 9);
  std::vector<std::pair<uint32_t, uint32_t>> filters;
  std::uniform_int_distribution<uint32_t> bits(0, 63);
  for (int f = 0; f < s.filters; ++f) filters.push_back({bits(rng) | 1u, bits(rng)});
  if (s.filters < 0) filters = {{1, 2}, {1, 2}, {1, 2}, {2, 1}, {2, 1}, {4, 7}};
  std::uniform_int_distribution<size_t> filter(0, filters.empty() ? 0 : filters.size() - 1);
  for (size_t i = 0; i < out.aabbs.size(); ++i) {
    if (!filters.empty()) {
      auto [category, mask] = filters[filter(rng)];
      out.categories.push_back(category);
      out.masks.push_back(mask);
      continue;
    }
    int l = s.layered ? layer(rng) : 3;
    if (s.layered && tenth(rng) < s.crowdInTen) l = 2;
    out.categories.push_back(1u << l);
    out.masks.push_back(masks[l]);
  }
  return out;
}

std::vector<Pair> BruteForcePairs(const Boxes& b, bool filtered) {
  std::vector<Pair> pairs;
  for (uint32_t i = 0; i < b.aabbs.size(); ++i) {
    for (uint32_t j = i + 1; j < b.aabbs.size(); ++j) {
      if (!b.aabbs[i].IsFinite() || !b.aabbs[j].IsFinite()) continue;
      if (filtered && (!(b.masks[i] & b.categories[j]) || !(b.masks[j] & b.categories[i])))
        continue;
      if (b.aabbs[i].Overlaps(b.aabbs[j])) pairs.push_back({i, j});
    }
  }
  return pairs;
}

// One grid for every scatter, so buffers left over from a bigger build must not leak into
// a smaller one.
TEST(UniformGrid, PairsEqualBruteForceOnceEach) {
  UniformGrid grid;
  std::vector<Pair> pairs;
  for (const Scatter& s : kScatters) {
    for (uint32_t seed : {1u, 2u, 3u}) {
      Boxes b = Make(s, seed);
      grid.Build(b.aabbs, s.cellSize, s.layered ? b.Filter() : UniformGrid::Filter{});
      grid.FindPairs(pairs);
      for (const Pair& p : pairs) ASSERT_LT(p.a, p.b) << s.name;
      std::sort(pairs.begin(), pairs.end());
      EXPECT_EQ(std::adjacent_find(pairs.begin(), pairs.end()), pairs.end())
          << s.name << ": a pair came out twice";
      EXPECT_EQ(pairs, BruteForcePairs(b, s.layered)) << s.name << " seed " << seed;
    }
  }
}

// The broadphase of the physics leaves the biggest kinds that meet neither themselves nor each
// other out of the grid and looks their boxes up instead: the pairs must not change.
// Shared with worker threads, the look-ups give the same pairs in the same order.
TEST(Broadphase, PairsEqualBruteForceOnceEach) {
  Broadphase broadphase, shared;
  WorkerPool pool(3);
  shared.SetWorkers(&pool);
  std::vector<Pair> pairs, sharedPairs;
  size_t lookedUp = 0;
  for (const Scatter& s : kScatters) {
    for (uint32_t seed : {1u, 2u, 3u}) {
      Boxes b = Make(s, seed);
      broadphase.FindPairs(b.aabbs, s.layered ? b.Filter() : UniformGrid::Filter{}, pairs);
      shared.FindPairs(b.aabbs, s.layered ? b.Filter() : UniformGrid::Filter{}, sharedPairs);
      EXPECT_EQ(sharedPairs, pairs) << s.name << " seed " << seed;
      EXPECT_EQ(shared.LookedUp(), broadphase.LookedUp()) << s.name;
      lookedUp += broadphase.LookedUp();
      for (const Pair& p : pairs) ASSERT_LT(p.a, p.b) << s.name;
      std::sort(pairs.begin(), pairs.end());
      EXPECT_EQ(std::adjacent_find(pairs.begin(), pairs.end()), pairs.end())
          << s.name << ": a pair came out twice";
      EXPECT_EQ(pairs, BruteForcePairs(b, s.layered)) << s.name << " seed " << seed;
    }
  }
  EXPECT_GT(lookedUp, 3000u) << "the storm's bullets are looked up, not sorted into cells";
}

TEST(UniformGrid, QueriesEqualBruteForceOnceEach) {
  UniformGrid grid;
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> at(-3, 21), size(0.01f, 6);
  std::vector<uint32_t> found;
  for (const Scatter& s : kScatters) {
    Boxes b = Make(s, 11);
    grid.Build(b.aabbs, s.cellSize, b.Filter());
    std::vector<Aabb> queries{{{-INFINITY, -INFINITY}, {INFINITY, INFINITY}},
                              {{100, 100}, {101, 101}}};
    for (int q = 0; q < 40; ++q) {
      queries.push_back(Aabb::Around({at(rng), at(rng) * 0.5f}, Vec2{size(rng), size(rng)} * 0.5f));
    }
    for (const Aabb& q : queries) {
      for (uint32_t mask : {~0u, 0b0101u}) {
        found.clear();
        grid.Query(q, found, mask);
        std::sort(found.begin(), found.end());
        std::vector<uint32_t> expected;
        for (uint32_t i = 0; i < b.aabbs.size(); ++i) {
          if ((b.categories[i] & mask) && b.aabbs[i].Overlaps(q)) expected.push_back(i);
        }
        EXPECT_EQ(found, expected) << s.name;
      }
    }
  }
}

TEST(UniformGrid, BoxesWithoutFiniteCornersTakeNoPart) {
  std::vector<Aabb> boxes{{{0, 0}, {1, 1}},
                          {{NAN, 0}, {1, 1}},
                          {{0.5f, 0.5f}, {INFINITY, 2}},
                          {{0.5f, 0.5f}, {1.5f, 1.5f}}};
  UniformGrid grid;
  grid.Build(boxes);
  std::vector<Pair> pairs;
  grid.FindPairs(pairs);
  EXPECT_EQ(pairs, (std::vector<Pair>{{0, 3}}));
  std::vector<uint32_t> found;
  grid.Query({{NAN, NAN}, {NAN, NAN}}, found);
  EXPECT_TRUE(found.empty());
}

TEST(UniformGrid, CellsFollowTheTypicalBoxAndStayWithinBudget) {
  // Mostly small boxes and a few big ones: the small ones set the cell.
  std::vector<Aabb> boxes;
  for (int i = 0; i < 100; ++i) boxes.push_back(Aabb::Around({i * 0.1f, 0}, {0.1f, 0.1f}));
  for (int i = 0; i < 5; ++i) boxes.push_back(Aabb::Around({i * 2.0f, 0}, {2, 2}));
  UniformGrid grid;
  grid.Build(boxes);
  EXPECT_NEAR(grid.CellSize(), 0.2f * UniformGrid::kCellPerMedianExtent, 1e-4f);

  // Strays far away must neither make the grid huge nor stretch the crowd's cells.
  boxes.push_back(Aabb::Around({1e6f, 1e6f}, {0.1f, 0.1f}));
  boxes.push_back(Aabb::Around({1e6f, 1e6f + 0.1f}, {0.1f, 0.1f}));
  boxes.push_back(Aabb::Around({-3e4f, 2}, {0.1f, 0.1f}));
  grid.Build(boxes);
  EXPECT_LE(static_cast<double>(grid.Columns()) * grid.Rows(), 4.0 * boxes.size() + 64);
  EXPECT_NEAR(grid.CellSize(), 0.2f * UniformGrid::kCellPerMedianExtent, 1e-4f);
  std::vector<Pair> pairs;
  grid.FindPairs(pairs);
  std::sort(pairs.begin(), pairs.end());
  Boxes b{boxes, std::vector<uint32_t>(boxes.size(), 1), std::vector<uint32_t>(boxes.size(), 1)};
  EXPECT_EQ(pairs, BruteForcePairs(b, false));
}

}  // namespace
}  // namespace sv
