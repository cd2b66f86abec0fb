#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace sv {

// Derived data kept between runs (drawn sprite pages, synthesised sound) in one folder. An
// entry is named "<name>-<key>" where the key is a ContentHash of everything it was made
// from, so changed sources simply miss. Entries are written atomically, and every read is
// checked (header, size, key, checksum): a damaged file is reported, never trusted. A store
// made without a folder is off: every lookup misses and nothing is written.
class CacheStore {
 public:
  CacheStore() = default;
  // `salt` goes into every key: entries of another build of the program (whose drawing or
  // synthesis may differ) are then simply not found.
  explicit CacheStore(std::filesystem::path folder, uint64_t salt = 0)
      : folder_(std::move(folder)), salt_(salt) {}

  bool Enabled() const { return !folder_.empty(); }
  const std::filesystem::path& Folder() const { return folder_; }

  // folder/<name>-<key as 16 hex digits><suffix>, e.g. PathOf("atlas", k, "-page0.png").
  std::filesystem::path PathOf(std::string_view name, uint64_t key, std::string_view suffix) const;

  enum class Lookup { Hit, Miss, Damaged };
  // The payload stored under name and key. Miss when there is no such entry (or the store is
  // off); Damaged, with `problem` saying what is wrong, when the file is there but fails a check.
  Lookup Load(std::string_view name, uint64_t key, std::string& payload,
              std::string& problem) const;
  // Stores the payload as the entry's file (atomically) and removes the files of the same
  // name under other keys. False with `error` when it cannot be written.
  bool Store(std::string_view name, uint64_t key, std::string_view payload,
             std::string& error) const;

  // A whole file of the entry (such as a picture) written atomically at PathOf(name, key,
  // suffix); the caller checks what it reads back, e.g. against a checksum in the entry.
  bool StoreFile(std::string_view name, uint64_t key, std::string_view suffix,
                 std::string_view bytes, std::string& error) const;
  // Removes every file of `name` whose key is not `keep`.
  void RemoveStale(std::string_view name, uint64_t keep) const;

 private:
  uint64_t Salted(uint64_t key) const;

  std::filesystem::path folder_;
  uint64_t salt_ = 0;
};

}  // namespace sv
