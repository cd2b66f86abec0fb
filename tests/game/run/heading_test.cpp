#include "game/run/heading.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sv::testing {
namespace {

float Atan2Degrees(Vec2 d) {
  return std::atan2(d.y, d.x) * kRadToDeg;
}

TEST(Heading, FollowsAtan2AllRoundAtEveryLength) {
  // Every tenth of a degree, short and long, including the axes and the diagonals where the
  // ratio switches sides.
  for (float length : {1e-4f, 0.37f, 1.0f, 25.0f, 4000.0f}) {
    for (int tenth = -1800; tenth < 1800; ++tenth) {
      float r = static_cast<float>(tenth) * 0.1f * kDegToRad;
      Vec2 d{length * std::cos(r), length * std::sin(r)};
      ASSERT_NEAR(HeadingDegrees(d), Atan2Degrees(d), 5e-5f)
          << "at " << tenth * 0.1f << " degrees, length " << length;
    }
  }
}

TEST(Heading, AxesAndTheZeroVector) {
  struct Case {
    Vec2 d;
    float degrees;
  };
  const Case cases[] = {
      {{1, 0}, 0},  {{0, 2}, 90},    {{-3, 0}, 180},   {{0, -4}, -90},
      {{1, 1}, 45}, {{-1, 1}, 135},  {{-1, -1}, -135}, {{1, -1}, -45},
      {{0, 0}, 0},  {{-0.0f, 0}, 0}, {{1e-30f, 0}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(HeadingDegrees(c.d), c.degrees, 5e-5f) << c.d.x << ", " << c.d.y;
  }
}

}  // namespace
}  // namespace sv::testing
