#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace sv {

// Plain values in the machine's own byte order, for data that a cache keeps on this machine.
class ByteWriter {
 public:
  template <typename T>
  ByteWriter& Put(T value) {
    static_assert(std::is_trivially_copyable_v<T>);
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out_.append(bytes, sizeof(T));
    return *this;
  }
  // A length (32 bits) and the bytes.
  ByteWriter& PutText(std::string_view text) {
    Put<uint32_t>(static_cast<uint32_t>(text.size()));
    out_.append(text);
    return *this;
  }
  ByteWriter& PutBytes(std::string_view bytes) {
    out_.append(bytes);
    return *this;
  }
  void Reserve(size_t size) { out_.reserve(size); }
  std::string& Bytes() { return out_; }

 private:
  std::string out_;
};

// Reads what a ByteWriter wrote; every read checks that the bytes are there.
class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}
  template <typename T>
  bool Get(T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    if (bytes_.size() - at_ < sizeof(T)) return false;
    std::memcpy(&value, bytes_.data() + at_, sizeof(T));
    at_ += sizeof(T);
    return true;
  }
  bool GetText(std::string& text) {
    uint32_t size = 0;
    std::string_view bytes;
    if (!Get(size) || !Take(size, bytes)) return false;
    text.assign(bytes);
    return true;
  }
  bool Take(size_t size, std::string_view& bytes) {
    if (bytes_.size() - at_ < size) return false;
    bytes = bytes_.substr(at_, size);
    at_ += size;
    return true;
  }
  bool AtEnd() const { return at_ == bytes_.size(); }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
};

}  // namespace sv
