#include "engine/render/draw_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "engine/core/random.h"

namespace sv::testing {
namespace {

// What draw order means: stable by layer.
std::vector<uint32_t> StableByLayer(const std::vector<int64_t>& layers) {
  std::vector<uint32_t> order(layers.size());
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(),
                   [&](uint32_t a, uint32_t b) { return layers[a] < layers[b]; });
  return order;
}

// `world` quads on `sortingOrders` random sorting orders, then `screen` quads in rising depth
// on screen `screenOrder`.
std::vector<int64_t> Frame(int world, int sortingOrders, int screen, int screenOrder = 0,
                           uint64_t seed = 1) {
  Random random(seed);
  std::vector<int64_t> layers;
  for (int i = 0; i < world; ++i)
    layers.push_back(DrawList::WorldLayer(random.Range(-sortingOrders / 2, sortingOrders)));
  for (int i = 0; i < screen; ++i) layers.push_back(DrawList::ScreenLayer(screenOrder, i));
  return layers;
}

TEST(DrawList, DrawsStableByLayerWhateverTheFrameHolds) {
  struct Case {
    std::string name;
    std::vector<int64_t> layers;
  };
  std::vector<int64_t> fallingTail = Frame(300, 4, 0);
  for (int i = 0; i < 50; ++i) fallingTail.push_back(i / 10);  // a rising run among the world's
  std::vector<int64_t> twoScreens = Frame(200, 3, 40, 2);
  for (int64_t l : Frame(0, 0, 40, 1)) twoScreens.push_back(l);  // a lower screen drawn later
  std::vector<int64_t> descending;
  for (int i = 0; i < 500; ++i) descending.push_back(500 - i / 3);  // many layers, all falling
  const std::vector<Case> cases = {
      {"empty", {}},
      {"one quad", {7}},
      {"in order", Frame(0, 0, 100)},
      {"one layer", Frame(1000, 1, 0)},
      {"world layers", Frame(10000, 4, 0)},
      {"world and a screen", Frame(2000, 6, 300)},
      {"world ending in a rising run", fallingTail},
      {"screens out of order", twoScreens},
      {"more layers than buckets", Frame(3000, 200, 50, 0, 9)},
      {"falling layers", descending},
  };
  for (const Case& c : cases) {
    DrawList list;
    for (int64_t layer : c.layers) list.Add(layer, DrawQuad{});
    std::vector<uint32_t> expected = StableByLayer(c.layers);
    EXPECT_EQ(list.Order(), expected) << c.name;
    // Into a buffer left over from a larger frame, twice: nothing of the earlier use remains.
    std::vector<uint32_t> reused(c.layers.size() + 17, 12345);
    list.Order(reused);
    list.Order(reused);
    EXPECT_EQ(reused, expected) << c.name;
  }
}

}  // namespace
}  // namespace sv::testing
