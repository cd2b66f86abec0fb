/*
 * Reduces a clip to a few numbers per block, carries them through a text stream and compares two
 * such summaries. Of builds the summary, Write and Read store and restore it, and Differences sets
 * two against each other, where an empty result means they agree within the tolerances. The signs
 * come from a fixed hash, not a random generator, so summaries made in different runs can be
 * compared.
 */
#include "support/clip_fingerprint.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <istream>
#include <ostream>
#include <sstream>

namespace sv::test {
namespace {

uint64_t Mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// The sign depends only on the seed and the sample's index in the whole clip, so seeds 1 and 2
// give two separate patterns that each run repeats.
double Sign(uint64_t seed, size_t index) {
  return (Mix(seed ^ Mix(index)) & 1) ? 1.0 : -1.0;
}

}  // namespace

ClipFingerprint ClipFingerprint::Of(const std::string& name, std::span<const int16_t> pcm) {
  ClipFingerprint print;
  print.name = name;
  print.samples = pcm.size();
  // 10000 samples give blocks of 4096, 4096 and 1808. An empty clip gives no blocks, so count
  // below is never zero.
  for (size_t from = 0; from < pcm.size(); from += kBlock) {
    const size_t to = std::min(pcm.size(), from + kBlock);
    Block block;
    double square = 0.0;
    for (size_t i = from; i < to; ++i) {
      const double s = pcm[i] / 32767.0;
      square += s * s;
      block.peak = std::max(block.peak, std::abs(s));
      block.projectionA += s * Sign(1, i);
      block.projectionB += s * Sign(2, i);
    }
    const double count = static_cast<double>(to - from);
    block.rms = std::sqrt(square / count);
    // Sums over random signs grow with the root of the count, so this divisor keeps projections on
    // the scale of the rms, even in a short last block.
    block.projectionA /= std::sqrt(count);
    block.projectionB /= std::sqrt(count);
    print.blocks.push_back(block);
  }
  return print;
}

void ClipFingerprint::Write(std::ostream& out) const {
  out << "clip " << name << ' ' << samples << ' ' << blocks.size() << '\n';
  out << std::setprecision(9);
  for (const Block& b : blocks) {
    out << b.rms << ' ' << b.peak << ' ' << b.projectionA << ' ' << b.projectionB << '\n';
  }
}

bool ClipFingerprint::Read(std::istream& in, ClipFingerprint& out) {
  std::string word;
  size_t count = 0;
  // The name is read as one word, so it must hold no white space. After a false result, out may be
  // partly filled.
  if (!(in >> word) || word != "clip" || !(in >> out.name >> out.samples >> count)) return false;
  out.blocks.assign(count, {});
  for (Block& b : out.blocks) {
    if (!(in >> b.rms >> b.peak >> b.projectionA >> b.projectionB)) return false;
  }
  return true;
}

std::vector<std::string> Differences(const ClipFingerprint& want, const ClipFingerprint& got,
                                     double levelTolerance, double projectionTolerance) {
  std::vector<std::string> lines;
  if (want.samples != got.samples || want.blocks.size() != got.blocks.size()) {
    lines.push_back(want.name + ": " + std::to_string(got.samples) + " samples, expected " +
                    std::to_string(want.samples));
    return lines;
  }
  for (size_t i = 0; i < want.blocks.size() && lines.size() < 10; ++i) {
    const ClipFingerprint::Block& w = want.blocks[i];
    const ClipFingerprint::Block& g = got.blocks[i];
    const double level = std::max(std::abs(w.rms - g.rms), std::abs(w.peak - g.peak));
    const double projection =
        std::max(std::abs(w.projectionA - g.projectionA), std::abs(w.projectionB - g.projectionB));
    if (level > levelTolerance || projection > projectionTolerance) {
      std::ostringstream line;
      line << want.name << " block " << i << ": level off by " << level << ", waveform by "
           << projection;
      lines.push_back(line.str());
    }
  }
  return lines;
}

}  // namespace sv::test
