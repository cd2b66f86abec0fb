#include "engine/audio/limiter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "support/signal_measure.h"

namespace sv {
namespace {

constexpr int kRate = 44100;

// A quiet tone throughout; from `burstAt` to `burstEnd` a dozen loud tones join it, starting at
// a crest of the quiet one, summing far past full scale.
std::vector<float> PileUp(size_t length, size_t burstAt, size_t burstEnd) {
  std::vector<float> out(length);
  const double twoPi = 2 * std::numbers::pi;
  for (size_t n = 0; n < length; ++n) {
    const double t = static_cast<double>(n) / kRate;
    double v = 0.8 * std::sin(twoPi * 110.0 * t);
    if (n >= burstAt && n < burstEnd) {
      const double since = static_cast<double>(n - burstAt) / kRate;
      for (int k = 0; k < 12; ++k) v += 0.5 * std::sin(twoPi * (220.0 + 80.0 * k) * since);
    }
    out[n] = static_cast<float>(v);
  }
  return out;
}

struct Limited {
  std::vector<float> out;
  std::vector<float> gains;  // per frame
};

// Fed a frame's worth at a time, the way the game's frames mix.
Limited Limit(Limiter& limiter, std::vector<float> in) {
  Limited run;
  for (size_t at = 0; at < in.size(); at += 1) {
    limiter.Process(std::span<float>(in).subspan(at, 1));
    run.gains.push_back(limiter.Gain());
  }
  run.out = std::move(in);
  return run;
}

TEST(LimiterTest, APileUpFarPastFullScaleStaysBelowTheCeilingWithoutJumps) {
  // The quiet tone's crest near 0.8 at sample 2205 (a quarter period of 110 Hz at 20 periods).
  const size_t burstAt = 2205 + 20 * 401, burstEnd = burstAt + kRate / 2;
  const std::vector<float> in = PileUp(kRate * 4, burstAt, burstEnd);
  ASSERT_GT(test::Peak(in), 4.0);

  Limiter limiter(kRate, 1);
  const Limited run = Limit(limiter, in);
  const float ceiling = limiter.Setup().ceiling;
  EXPECT_LE(test::Peak(run.out), ceiling + 1e-6);
  EXPECT_LT(test::Peak(run.out), 0.9);

  // The gain glides down over the look-ahead rather than falling in one sample...
  const double lookAhead = static_cast<double>(limiter.LatencyFrames());
  double largestGainStep = 0;
  for (size_t i = 1; i < run.gains.size(); ++i) {
    largestGainStep = std::max(largestGainStep, std::fabs(double(run.gains[i] - run.gains[i - 1])));
  }
  EXPECT_LE(largestGainStep, 1.0 / lookAhead + 1e-4);
  // ...so the sound has no click: a gain that fell at once at the onset would step by about 0.7.
  EXPECT_LT(test::LargestStep(run.out), 0.15);

  // Well after the burst the gain is back and the quiet tone comes out as it went in, late by
  // the look-ahead.
  const size_t settled =
      burstEnd + static_cast<size_t>(10 * limiter.Setup().releaseSeconds * kRate);
  ASSERT_LT(settled, in.size());
  EXPECT_GT(run.gains.back(), 0.999f);
  const size_t delay = limiter.LatencyFrames();
  double largestDifference = 0;
  for (size_t n = settled; n < in.size(); ++n) {
    largestDifference = std::max(largestDifference, std::fabs(double(run.out[n] - in[n - delay])));
  }
  EXPECT_LT(largestDifference, 2e-3);
}

TEST(LimiterTest, SoundBelowTheCeilingOnlyComesOutLate) {
  struct Case {
    int channels;
    float amplitude;
  };
  for (const Case c : {Case{1, 0.5f}, Case{2, 0.85f}}) {
    SCOPED_TRACE(c.channels);
    const size_t frames = 4000;
    std::vector<float> in(frames * c.channels);
    for (size_t f = 0; f < frames; ++f) {
      for (int ch = 0; ch < c.channels; ++ch) {
        in[f * c.channels + ch] =
            c.amplitude * static_cast<float>(std::sin(0.05 * static_cast<double>(f) + ch));
      }
    }
    Limiter limiter(kRate, c.channels);
    std::vector<float> out = in;
    // Uneven blocks, as the frames give them.
    for (size_t at = 0, block = 1; at < out.size();
         at += block * c.channels, block = block * 3 % 997) {
      const size_t take = std::min(block * c.channels, out.size() - at);
      limiter.Process(std::span<float>(out).subspan(at, take));
    }
    const size_t delay = limiter.LatencyFrames() * c.channels;
    for (size_t i = 0; i < out.size(); ++i) {
      const float expected = i < delay ? 0.0f : in[i - delay];
      ASSERT_FLOAT_EQ(out[i], expected) << "sample " << i;
    }
  }
}

TEST(LimiterTest, AHardSquareAtFourTimesFullScaleStaysBelowTheCeiling) {
  // A square wave at four times full scale: the worst the mix can send.
  std::vector<float> in(kRate / 4);
  for (size_t n = 0; n < in.size(); ++n) in[n] = (n / 50) % 2 ? 4.0f : -4.0f;
  Limiter limiter(kRate, 1);
  limiter.Process(in);
  EXPECT_LE(test::Peak(in), limiter.Setup().ceiling + 1e-6);
}

}  // namespace
}  // namespace sv
