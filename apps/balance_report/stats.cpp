/*
 * Computes order statistics and the mean; Summarise takes its quartiles and median from Quantile.
 */
#include "apps/balance_report/stats.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace sv::balance {

double Quantile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  // For 10, 20, 30, 40 and p 0.25, this is 0.75, so the result is 10 + 10 * 0.75 = 17.5.
  double at = std::clamp(p, 0.0, 1.0) * static_cast<double>(values.size() - 1);
  auto below = static_cast<size_t>(std::floor(at));
  // At p 1 the last value has no upper neighbour.
  size_t above = std::min(below + 1, values.size() - 1);
  double t = at - static_cast<double>(below);
  return values[below] + (values[above] - values[below]) * t;
}

Summary Summarise(const std::vector<double>& values) {
  Summary s;
  s.count = static_cast<int>(values.size());
  // An empty list has no extremes to dereference.
  if (values.empty()) return s;
  auto [lo, hi] = std::minmax_element(values.begin(), values.end());
  s.min = *lo;
  s.max = *hi;
  s.q1 = Quantile(values, 0.25);
  s.median = Quantile(values, 0.5);
  s.q3 = Quantile(values, 0.75);
  s.mean = std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
  return s;
}

}  // namespace sv::balance
