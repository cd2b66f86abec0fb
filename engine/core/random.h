#pragma once
#include <cstdint>

namespace sv {

// A seeded random source (xoshiro128**): the same seed gives the same run on every machine.
class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  uint64_t SeedValue() const { return seed_; }
  // Where the source stands: two sources that agree here draw the same numbers next.
  uint64_t State() const {
    return (static_cast<uint64_t>(s_[0] ^ s_[2]) << 32) | static_cast<uint64_t>(s_[1] ^ s_[3]);
  }

  uint32_t NextU32();
  // A whole number from [a, b), b excluded; a when b is not above a.
  int Range(int a, int b);
  // A float from [a, b], both ends included.
  float Range(float a, float b);
  // A float from [0, 1].
  float Value() { return Range(0.0f, 1.0f); }

 private:
  uint64_t seed_ = 1;
  uint32_t s_[4] = {};
};

}  // namespace sv
