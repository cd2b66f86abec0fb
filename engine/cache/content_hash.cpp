/*
 * Folds data into one 64-bit state, a word at a time, and scrambles the result only when Value is
 * called. Value leaves the state untouched, so more can be added afterwards, and the order of the
 * adds matters. Words are loaded in the machine's byte order, so the same bytes may hash
 * differently on another kind of machine.
 */
#include "engine/cache/content_hash.h"

#include <bit>
#include <cstring>

#include "engine/cache/file_bytes.h"

namespace sv {
namespace {
constexpr uint64_t kMulA = 0x9E3779B97F4A7C15ull;
constexpr uint64_t kMulB = 0xC2B2AE3D27D4EB4Full;

// The final avalanche of MurmurHash3, so that every input bit reaches every output bit.
uint64_t Finish(uint64_t h) {
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 33;
  return h;
}
}  // namespace

void ContentHash::Mix(uint64_t word) {
  state_ = std::rotl(state_ ^ (word * kMulA), 31) * kMulB;
}

ContentHash& ContentHash::Add(std::string_view bytes) {
  Mix(bytes.size());
  const char* p = bytes.data();
  size_t left = bytes.size();
  for (; left >= 8; p += 8, left -= 8) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    Mix(word);
  }
  if (left > 0) {
    // The last 1 to 7 bytes are filled up with zeros; the length mixed in first keeps "a" apart
    // from "a" and a zero byte.
    uint64_t word = 0;
    std::memcpy(&word, p, left);
    Mix(word);
  }
  return *this;
}

ContentHash& ContentHash::Add(uint64_t value) {
  Mix(8);
  Mix(value);
  return *this;
}

ContentHash& ContentHash::Add(double value) {
  // Hashes the bit pattern, so 0.0 and -0.0 give different results.
  return Add(std::bit_cast<uint64_t>(value));
}

bool ContentHash::AddFile(const std::filesystem::path& file) {
  std::string bytes, error;
  if (!ReadFileBytes(file, bytes, error)) {
    // Apart from any content: an empty file and one that cannot be read differ.
    Mix(~0ull);
    return false;
  }
  Add(bytes);
  return true;
}

uint64_t ContentHash::Value() const {
  return Finish(state_);
}

std::string ContentHash::ToHex(uint64_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(16, '0');
  // Fills from the right, lowest four bits first: 0x1F becomes fourteen zeros and "1f".
  for (int i = 15; i >= 0; --i, value >>= 4) text[static_cast<size_t>(i)] = kDigits[value & 0xF];
  return text;
}

uint64_t HashBytes(std::string_view bytes) {
  return ContentHash().Add(bytes).Value();
}

}  // namespace sv
