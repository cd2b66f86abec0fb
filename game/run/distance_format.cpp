/*
 * Rounds distances to whole numbers by two different rules, with 0 for values that are not finite.
 */
#include "game/run/distance_format.h"

#include <cmath>
#include <cstdio>

namespace sv {

std::string FormatF0(double km) {
  if (!std::isfinite(km)) return "0";
  double rounded = std::round(km);  // halves away from zero
  if (rounded == 0) rounded = 0;    // no "-0"
  char text[64];
  std::snprintf(text, sizeof text, "%.0f", rounded);
  return text;
}

int64_t RoundHalfToEven(double value) {
  if (!std::isfinite(value)) return 0;
  double lower = std::floor(value);
  double fraction = value - lower;
  double result = lower;
  // 2.5 has the even lower 2 and stays 2; 3.5 has the odd lower 3 and becomes 4.
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(lower, 2.0) != 0)) result = lower + 1;
  // Clamped first, because casting a double beyond the range of int64_t is undefined.
  if (result >= 9.2e18) return INT64_MAX;
  if (result <= -9.2e18) return INT64_MIN;
  return static_cast<int64_t>(result);
}

}  // namespace sv
