#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace sv {

// A 64-bit fingerprint of data, for naming and checking derived data kept between runs. Every
// Add takes its length into account, so "ab"+"c" and "a"+"bc" differ. Fast (eight bytes a
// step), not cryptographic: it catches changed and damaged files, not a forger.
class ContentHash {
 public:
  ContentHash& Add(std::string_view bytes);
  ContentHash& Add(uint64_t value);
  ContentHash& Add(double value);
  // Adds the file's bytes; false (the hash then marks the file as unreadable) when it cannot
  // be read.
  bool AddFile(const std::filesystem::path& file);

  uint64_t Value() const;
  // Value() as sixteen lower-case hex digits.
  std::string Hex() const { return ToHex(Value()); }
  static std::string ToHex(uint64_t value);

 private:
  void Mix(uint64_t word);
  uint64_t state_ = 0x243F6A8885A308D3ull;
};

// The fingerprint of one block of bytes.
uint64_t HashBytes(std::string_view bytes);

}  // namespace sv
