#include "game/run/nearest_enemy_index.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/random.h"

namespace sv::testing {
namespace {

// What a homing bullet did before the index: a look over every enemy in order, the first of
// equally near ones winning.
GameObject* PlainScan(const std::vector<NearestEnemyIndex::Entry>& enemies, Vec2 from) {
  GameObject* nearest = nullptr;
  float best = 0;
  for (const auto& e : enemies) {
    float d = (e.position - from).SqrLength();
    if (!nearest || d < best) {
      nearest = e.enemy;
      best = d;
    }
  }
  return nearest;
}

// Stand-ins for enemies: the index only hands the pointers back.
GameObject* Fake(size_t i) {
  return reinterpret_cast<GameObject*>(static_cast<uintptr_t>(16 * (i + 1)));
}

struct Crowd {
  const char* name;
  int enemies;
  float halfWidth, halfHeight;
  bool onLattice;  // many ties: enemies on whole-unit points, some on the same point
};

class NearestEnemyIndexCrowds : public ::testing::TestWithParam<Crowd> {};

TEST_P(NearestEnemyIndexCrowds, ChoosesWhatThePlainScanChooses) {
  const Crowd& c = GetParam();
  Random random(97);
  std::vector<NearestEnemyIndex::Entry> enemies;
  for (int i = 0; i < c.enemies; ++i) {
    Vec2 at{random.Range(-c.halfWidth, c.halfWidth), random.Range(-c.halfHeight, c.halfHeight)};
    if (c.onLattice)
      at = {static_cast<float>(static_cast<int>(at.x)), static_cast<float>(static_cast<int>(at.y))};
    enemies.push_back({at, Fake(static_cast<size_t>(i))});
  }
  NearestEnemyIndex index;
  index.Build(enemies);
  for (int q = 0; q < 4000; ++q) {
    // Inside the crowd, around it and far outside it.
    float reach = q % 4 == 0 ? 40.0f : 1.3f;
    Vec2 from{random.Range(-c.halfWidth * reach, c.halfWidth * reach),
              random.Range(-c.halfHeight * reach, c.halfHeight * reach)};
    if (c.onLattice && q % 2)
      from = {static_cast<float>(q % 7) - 3.5f, static_cast<float>(q % 5) - 2};
    ASSERT_EQ(index.Nearest(from), PlainScan(enemies, from)) << "query " << q;
  }
}

// The answers a frame's bullets found are not the next frame's: built again over a moved crowd,
// the index answers for where the enemies are now, whichever cells were asked before.
TEST(NearestEnemyIndex, ABuildOverAMovedCrowdForgetsTheAnswersBefore) {
  Random random(5);
  std::vector<NearestEnemyIndex::Entry> enemies;
  for (int i = 0; i < 40; ++i)
    enemies.push_back({{random.Range(-8.0f, 8.0f), random.Range(-4.0f, 4.0f)}, Fake(i)});
  std::vector<Vec2> bullets;
  for (int i = 0; i < 2000; ++i)
    bullets.push_back({random.Range(-12.0f, 12.0f), random.Range(-7.0f, 7.0f)});
  NearestEnemyIndex index;
  for (int frame = 0; frame < 5; ++frame) {
    index.Build(enemies);
    for (size_t b = 0; b < bullets.size(); ++b)
      ASSERT_EQ(index.Nearest(bullets[b]), PlainScan(enemies, bullets[b]))
          << "frame " << frame << ", bullet " << b;
    // The crowd drifts left and one enemy leaves; the bullets stay where they were.
    for (auto& e : enemies) e.position.x -= 0.7f;
    enemies.erase(enemies.begin() + frame * 3);
  }
}

INSTANTIATE_TEST_SUITE_P(Seeded, NearestEnemyIndexCrowds,
                         ::testing::Values(Crowd{"None", 0, 9, 5, false},
                                           Crowd{"One", 1, 9, 5, false},
                                           Crowd{"Screenful", 200, 9.6f, 5.4f, false},
                                           Crowd{"Thousands", 3000, 12, 7, false},
                                           Crowd{"InARow", 50, 9, 0.0f, false},
                                           Crowd{"Huddle", 12, 0.3f, 0.2f, false},
                                           Crowd{"JustTooManyToKeepAnswers", 513, 9, 5, false},
                                           Crowd{"Ties", 300, 6, 4, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sv::testing
