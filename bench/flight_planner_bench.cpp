// The bot's own share of a frame: one look of the flight planner over a crowded sky. The bot
// looks every third frame (less while it looks away), so a third of this is its cost per frame.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/headless/flight_planner.h"

namespace {

// A busy moment of a long run: `threats` rocks, ships and bullets spread over the screen ahead
// of the ship, a third of them enemies the gun can shoot, two pickups and a cloud of orbs.
sv::FlightView CrowdedSky(int threats) {
  sv::FlightView view;
  view.ship = {-5, 0};
  view.shipHalf = {0.54f, 0.2f};
  view.limit = {8.3f, 4.5f};
  view.lanes = {0.625f, 0.25f, -0.25f, -0.625f};
  for (int i = 0; i < threats; ++i) {
    // A fixed scatter: the same sky every run of the benchmark.
    float x = -6 + std::fmod(static_cast<float>(i) * 3.7f, 16.0f);
    float y = -4.3f + std::fmod(static_cast<float>(i) * 2.3f, 8.6f);
    bool bullet = i % 3 == 1;
    sv::Mover m{{x, y}, {bullet ? -6.0f : -2.5f, bullet ? 0.8f : 0}, {0.4f, 0.4f}};
    if (bullet) m.half = {0.11f, 0.11f};
    view.threats.Add(m);
    if (i % 3 == 0 && x > view.ship.x) view.targets.push_back({i, m.at, m.velocity, m.half, 200});
  }
  view.pickups.push_back({{6, 2}, {-5, 0}, {0.3f, 0.3f}});
  view.pickups.push_back({{3, -3}, {-5, 0}, {0.3f, 0.3f}});
  for (int i = 0; i < 20; ++i)
    view.orbs.push_back({-3 + 0.2f * static_cast<float>(i), std::sin(static_cast<float>(i))});
  return view;
}

void BM_FlightPlanner_Choose(benchmark::State& state) {
  sv::FlightView view = CrowdedSky(static_cast<int>(state.range(0)));
  std::optional<sv::Vec2> previous;
  for (auto _ : state) {
    sv::FlightPlanner::Plan plan = sv::FlightPlanner::Choose(view, previous);
    benchmark::DoNotOptimize(plan);
  }
  state.counters["threats"] = static_cast<double>(view.threats.Movers().size());
}
BENCHMARK(BM_FlightPlanner_Choose)->Arg(10)->Arg(30)->Arg(60)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
