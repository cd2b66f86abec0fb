#pragma once
#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <vector>

namespace sv::test {

// A compact, stable summary of a 16-bit clip, to tell whether a change to the synthesis is
// heard: per block its loudness, its loudest sample and two projections onto fixed random
// signs, which move as soon as the waveform does (not only its level).
struct ClipFingerprint {
  static constexpr size_t kBlock = 4096;
  struct Block {
    double rms = 0.0, peak = 0.0, projectionA = 0.0, projectionB = 0.0;
  };
  std::string name;
  size_t samples = 0;
  std::vector<Block> blocks;

  static ClipFingerprint Of(const std::string& name, std::span<const int16_t> pcm);
  // One line per clip and one per block; Read gives back what Write wrote.
  void Write(std::ostream& out) const;
  static bool Read(std::istream& in, ClipFingerprint& out);
};

// Differences between two fingerprints larger than the tolerances, as readable lines.
std::vector<std::string> Differences(const ClipFingerprint& want, const ClipFingerprint& got,
                                     double levelTolerance, double projectionTolerance);

}  // namespace sv::test
