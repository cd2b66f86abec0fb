/*
 * Keeps each cache entry in a file named after the entry and its salted key. Store assembles
 * header and payload in memory, lets StoreFile create the folder and write the file, and then has
 * RemoveStale delete files of that name under other keys. Load reads the header fields back in the
 * order Store put them and copies the payload out only once they all agree. File names, the stored
 * key and the comparisons all go through Salted, so they must keep using the same salt.
 */
#include "engine/cache/cache_store.h"

#include <array>
#include <chrono>
#include <system_error>

#include "engine/cache/byte_io.h"
#include "engine/cache/content_hash.h"
#include "engine/cache/file_bytes.h"

namespace sv {
namespace {

// magic, key, payload size, payload checksum
constexpr std::array<char, 8> kMagic = {'S', 'V', 'C', 'A', 'C', 'H', 'E', '1'};
// 8 bytes of magic and three 8-byte numbers make 32; Load relies on this being exactly what Store
// puts before the payload.
constexpr size_t kHeaderSize = kMagic.size() + 3 * sizeof(uint64_t);
constexpr std::string_view kExtension = ".bin";

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

// A temporary file of the entry that a writer which stopped half-way left behind. Recent ones
// may still be in the making by another process.
bool IsLeftOver(const std::filesystem::path& path, const std::string& file,
                const std::string& prefix) {
  // Matches the names WriteFileAtomically gives its temporary files: a dot, the final name, then
  // ".tmp-" and numbers. For the prefix "music-" that is ".music-<key>.bin.tmp-...".
  if (file.rfind("." + prefix, 0) != 0 || file.find(".tmp-") == std::string::npos) return false;
  std::error_code ec;
  auto written = std::filesystem::last_write_time(path, ec);
  // A file whose age cannot be told is kept, as it may still be in use.
  if (ec) return false;
  return std::filesystem::file_time_type::clock::now() - written > std::chrono::minutes(10);
}

}  // namespace

uint64_t CacheStore::Salted(uint64_t key) const {
  // Without a salt the key is used unchanged, so names show the caller's own key.
  return salt_ == 0 ? key : ContentHash().Add(salt_).Add(key).Value();
}

std::filesystem::path CacheStore::PathOf(std::string_view name, uint64_t key,
                                         std::string_view suffix) const {
  return folder_ /
         (std::string(name) + "-" + ContentHash::ToHex(Salted(key)) + std::string(suffix));
}

CacheStore::Lookup CacheStore::Load(std::string_view name, uint64_t key, std::string& payload,
                                    std::string& problem) const {
  payload.clear();
  if (!Enabled()) return Lookup::Miss;
  const std::filesystem::path path = PathOf(name, key, kExtension);
  std::error_code ec;
  // A failing query also gives false here, so it counts as a Miss and not as damage.
  if (!std::filesystem::exists(path, ec)) return Lookup::Miss;
  std::string bytes, error;
  if (!ReadFileBytes(path, bytes, error)) {
    problem = "cannot read it: " + error;
    return Lookup::Damaged;
  }
  ByteReader in(bytes);
  std::string_view magic;
  uint64_t storedKey = 0, size = 0, checksum = 0;
  // Each read fails when the bytes run out, so past this check the file is known to hold a full
  // header. The size subtraction below depends on that: on a shorter file it would wrap around.
  if (!in.Take(kMagic.size(), magic) || magic != std::string_view(kMagic.data(), kMagic.size()) ||
      !in.Get(storedKey) || !in.Get(size) || !in.Get(checksum)) {
    problem = "it has no valid header";
    return Lookup::Damaged;
  }
  // The name already carries the key, so this catches a file that was renamed or copied over
  // another entry.
  if (storedKey != Salted(key)) {
    problem = "it holds another entry";
    return Lookup::Damaged;
  }
  if (size != bytes.size() - kHeaderSize) {
    problem = "it should hold " + std::to_string(size) + " bytes of data but holds " +
              std::to_string(bytes.size() - kHeaderSize);
    return Lookup::Damaged;
  }
  std::string_view data = std::string_view(bytes).substr(kHeaderSize);
  if (HashBytes(data) != checksum) {
    problem = "its checksum does not match its data";
    return Lookup::Damaged;
  }
  payload.assign(data);
  return Lookup::Hit;
}

bool CacheStore::Store(std::string_view name, uint64_t key, std::string_view payload,
                       std::string& error) const {
  if (!Enabled()) {
    error = "the cache is off";
    return false;
  }
  ByteWriter out;
  out.Reserve(kHeaderSize + payload.size());
  // The size is put as uint64_t explicitly because Load reads 8 bytes, whatever the width of
  // size_t.
  out.PutBytes({kMagic.data(), kMagic.size()}).Put(Salted(key)).Put<uint64_t>(payload.size());
  out.Put(HashBytes(payload)).PutBytes(payload);
  if (!StoreFile(name, key, kExtension, out.Bytes(), error)) return false;
  // Runs only once the new entry is in place, so a failed write leaves the older entries alone.
  RemoveStale(name, key);
  return true;
}

bool CacheStore::StoreFile(std::string_view name, uint64_t key, std::string_view suffix,
                           std::string_view bytes, std::string& error) const {
  if (!Enabled()) {
    error = "the cache is off";
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) {
    error = "cannot create the folder " + folder_.string() + ": " + ec.message();
    return false;
  }
  return WriteFileAtomically(PathOf(name, key, suffix), bytes, error);
}

void CacheStore::RemoveStale(std::string_view name, uint64_t keep) const {
  if (!Enabled()) return;
  const std::string prefix = std::string(name) + "-";
  const std::string kept = ContentHash::ToHex(Salted(keep));
  std::error_code ec;
  std::filesystem::directory_iterator it(folder_, ec), end;
  // Cleaning up is best effort: an error while listing ends the loop, and a file that cannot be
  // removed is passed over.
  for (; !ec && it != end; it.increment(ec)) {
    const std::string file = it->path().filename().string();
    if (IsLeftOver(it->path(), file, prefix)) {
      std::error_code ignored;
      std::filesystem::remove(it->path(), ignored);
      continue;
    }
    // The length check comes first so that the 16 characters taken as the key below are really
    // there.
    if (file.size() < prefix.size() + 16 || file.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string key = file.substr(prefix.size(), 16);
    bool isKey = true;
    for (char c : key) isKey = isKey && IsHexDigit(c);
    // "music-Main-..." is not an entry of "music": a key follows the dash directly and ends
    // the name or is followed by the entry's own suffix.
    const size_t after = prefix.size() + 16;
    // Files under the kept key stay whatever their suffix, so pictures stored beside an entry
    // survive with it. A 17th hex digit means the 16 before it are not a whole key.
    if (!isKey || key == kept || (file.size() > after && IsHexDigit(file[after]))) continue;
    std::error_code ignored;
    std::filesystem::remove(it->path(), ignored);
  }
}

}  // namespace sv
