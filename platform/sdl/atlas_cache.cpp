/*
 * Keeps a drawn sprite atlas on disk and restores it when nothing it depends on has changed.
 * AtlasCacheKey names the entry; LoadCachedAtlas reads the sprite list and page records from it,
 * then fills the pages from strip files in parallel. AtlasCacheSave does the reverse on its own
 * thread, storing the strips first and then the entry that describes them. The writing and reading
 * code must agree field by field, as the entry holds plain values in sequence. A failed check
 * while loading empties the layout, so the caller never receives part of an atlas.
 */
#include "platform/sdl/atlas_cache.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/cache/byte_io.h"
#include "engine/cache/content_hash.h"
#include "engine/cache/file_bytes.h"
#include "engine/core/log.h"
#include "engine/core/parallel_for.h"

namespace sv {
namespace {

constexpr const char* kEntry = "atlas";
// Part of the key: raise it when the entry's layout or the way pages are drawn changes.
constexpr uint64_t kAtlasCacheFormat = 2;
constexpr size_t kCodecThreads = 8;
// A higher nice value means a lower priority. Work applies it to its own thread id, since on Linux
// the process id would name the main thread instead.
constexpr int kSaveNice = 10;

// Pages are kept in strips of rows, each its own file of raw pixels (checked by their hash):
// reading one back is a copy, where decoding a PNG took most of a warm start.
constexpr int kStripRows = 256;

std::string StripSuffix(size_t page, size_t strip) {
  return "-page" + std::to_string(page) + "-" + std::to_string(strip) + ".rgba";
}

// Filled in when a strip is stored and compared with the file when it is loaded.
struct StripRecord {
  uint64_t fileSize = 0, fileHash = 0;
};

struct PageRecord {
  int32_t width = 0, height = 0;
  uint8_t world = 0;
  std::vector<StripRecord> strips;
};

size_t StripCount(int height) {
  // Rounds up, so a page 600 rows high has (600 + 255) / 256 = 3 strips, of 256, 256 and 88 rows.
  return static_cast<size_t>((height + kStripRows - 1) / kStripRows);
}

// Every strip of every page, as (page, strip) pairs.
std::vector<std::pair<size_t, size_t>> AllStrips(const std::vector<int>& heights) {
  std::vector<std::pair<size_t, size_t>> strips;
  for (size_t p = 0; p < heights.size(); ++p) {
    for (size_t k = 0; k < StripCount(heights[p]); ++k) strips.emplace_back(p, k);
  }
  return strips;
}

Bitmap CutStrip(const Bitmap& page, size_t strip) {
  const int first = static_cast<int>(strip) * kStripRows;
  // The last strip holds what remains: strip 2 of a 600-row page starts at row 512 and has 88
  // rows.
  const int rows = std::min(kStripRows, page.height - first);
  Bitmap out(page.width, rows);
  // One copy covers all the rows because they follow each other in the bitmap without gaps.
  std::memcpy(out.rgba.data(), page.Pixel(0, first), out.rgba.size());
  return out;
}

// The sprite list: what it draws and where each picture went.
std::string EncodeEntries(const AtlasLayout& layout) {
  ByteWriter out;
  // ReadEntries takes the fields back in exactly this order; a change to either needs the other
  // changed and kAtlasCacheFormat raised.
  out.Put<uint32_t>(static_cast<uint32_t>(layout.entries.size()));
  for (const AtlasLayout::Entry& e : layout.entries) {
    out.PutText(e.sprite->name).Put<uint8_t>(static_cast<uint8_t>(e.sprite->space));
    out.Put<int32_t>(e.page).Put<int32_t>(e.x).Put<int32_t>(e.y);
    out.Put<int32_t>(e.width).Put<int32_t>(e.height).PutText(e.error);
  }
  out.Put<int32_t>(layout.failed);
  return std::move(out.Bytes());
}

bool ReadEntries(ByteReader& in, const std::vector<Sprite*>& drawn, const AtlasOptions& options,
                 AtlasLayout& layout, std::string& problem) {
  uint32_t count = 0;
  if (!in.Get(count) || count != drawn.size()) {
    problem = "it holds another number of sprites";
    return false;
  }
  // Entries are matched to sprites by position. The sprite pointers come from `drawn`, and the
  // stored name and space only confirm that both sides mean the same sprite.
  for (Sprite* s : drawn) {
    AtlasLayout::Entry e{s, 0, 0, 0, 0, 0, {}};
    std::string name;
    uint8_t space = 0;
    if (!in.GetText(name) || !in.Get(space) || !in.Get(e.page) || !in.Get(e.x) || !in.Get(e.y) ||
        !in.Get(e.width) || !in.Get(e.height) || !in.GetText(e.error)) {
      problem = "its sprite list is cut short";
      return false;
    }
    int w = 0, h = 0;
    // The expected size is worked out afresh from the sprite and the options, so an entry made for
    // other dimensions is turned down here.
    AtlasPictureSize(*s, options, w, h);
    if (name != s->name || space != static_cast<uint8_t>(s->space) || e.width != w ||
        e.height != h) {
      problem = "it does not hold the sprite \"" + s->name + "\" at its size";
      return false;
    }
    layout.entries.push_back(std::move(e));
  }
  int32_t failed = 0;
  if (!in.Get(failed)) {
    problem = "its sprite list is cut short";
    return false;
  }
  layout.failed = failed;
  return true;
}

bool ReadPages(ByteReader& in, std::vector<PageRecord>& pages, std::string& problem) {
  uint32_t count = 0;
  // The limits on count and page size are checked before memory is reserved from them, so a
  // damaged number cannot ask for a huge allocation. At the largest height, 16384, a page has 64
  // strips.
  if (!in.Get(count) || count > 4096) {
    problem = "its page list is damaged";
    return false;
  }
  for (uint32_t i = 0; i < count; ++i) {
    PageRecord p;
    if (!in.Get(p.width) || !in.Get(p.height) || !in.Get(p.world) || p.width <= 0 ||
        p.height <= 0 || p.width > 16384 || p.height > 16384) {
      problem = "its page list is damaged";
      return false;
    }
    p.strips.resize(StripCount(p.height));
    for (StripRecord& strip : p.strips) {
      if (!in.Get(strip.fileSize) || !in.Get(strip.fileHash)) {
        problem = "its page list is damaged";
        return false;
      }
    }
    pages.push_back(std::move(p));
  }
  // The page list is the last thing in the entry, so leftover bytes mean it was not written in the
  // layout read here.
  if (!in.AtEnd()) {
    problem = "it has bytes after its page list";
    return false;
  }
  return true;
}

// Every picture lies inside its page.
bool EntriesFit(const AtlasLayout& layout, std::string& problem) {
  for (const AtlasLayout::Entry& e : layout.entries) {
    if (e.page < 0 || static_cast<size_t>(e.page) >= layout.pages.size()) {
      problem = "the sprite \"" + e.sprite->name + "\" is on a page it does not have";
      return false;
    }
    const Bitmap& page = layout.pages[static_cast<size_t>(e.page)];
    // The right and bottom edges may touch the border: x 1000 with width 24 just fits a page 1024
    // wide.
    if (e.x < 0 || e.y < 0 || e.x + e.width > page.width || e.y + e.height > page.height) {
      problem = "the sprite \"" + e.sprite->name + "\" lies outside its page";
      return false;
    }
  }
  return true;
}

}  // namespace

uint64_t AtlasCacheKey(const std::vector<Sprite*>& drawn, const AtlasOptions& options) {
  // The order of the sprites counts as well as their contents, which suits ReadEntries pairing
  // them by position. Hashing the files' bytes gives an edited picture a new key even when its
  // name and size stay the same.
  ContentHash hash;
  hash.Add(kAtlasCacheFormat).Add(static_cast<double>(options.worldScale));
  hash.Add(static_cast<double>(options.uiScale)).Add(static_cast<uint64_t>(options.pageSize));
  hash.Add(static_cast<uint64_t>(options.padding)).Add(static_cast<uint64_t>(drawn.size()));
  for (const Sprite* s : drawn) {
    hash.Add(s->name).Add(static_cast<uint64_t>(s->space)).Add(static_cast<uint64_t>(s->fallback));
    hash.Add(static_cast<double>(s->pixelSize.x)).Add(static_cast<double>(s->pixelSize.y));
    if (!s->file.empty()) hash.AddFile(s->file);
  }
  return hash.Value();
}

CacheStore::Lookup LoadCachedAtlas(const CacheStore& cache, uint64_t key,
                                   const std::vector<Sprite*>& drawn, const AtlasOptions& options,
                                   AtlasLayout& layout, std::string& problem) {
  // Cleared first, so a miss leaves an empty layout too.
  layout = AtlasLayout();
  std::string payload;
  CacheStore::Lookup found = cache.Load(kEntry, key, payload, problem);
  if (found != CacheStore::Lookup::Hit) return found;
  ByteReader in(payload);
  std::vector<PageRecord> records;
  // Both read from the same reader, so the sprite list has to be consumed before the page list can
  // be found.
  if (!ReadEntries(in, drawn, options, layout, problem) || !ReadPages(in, records, problem)) {
    layout = AtlasLayout();
    return CacheStore::Lookup::Damaged;
  }
  // The strips are read, checked and decoded side by side, straight into their pages.
  std::vector<int> heights;
  for (const PageRecord& r : records) heights.push_back(r.height);
  layout.pages.resize(records.size());
  // Every page must have its pixels before the strip tasks below start copying into them.
  ParallelFor(records.size(), kCodecThreads,
              [&](size_t p) { layout.pages[p] = Bitmap(records[p].width, records[p].height); });
  const std::vector<std::pair<size_t, size_t>> strips = AllStrips(heights);
  // One slot per strip lets each task report without a lock.
  std::vector<std::string> problems(strips.size());
  ParallelFor(strips.size(), kCodecThreads, [&](size_t i) {
    const auto [p, k] = strips[i];
    const StripRecord& record = records[p].strips[k];
    const std::filesystem::path file = cache.PathOf(kEntry, key, StripSuffix(p, k));
    Bitmap& page = layout.pages[p];
    const int first = static_cast<int>(k) * kStripRows;
    // Four bytes per pixel: the 88-row last strip of a page 1024 wide is 1024 * 88 * 4 = 360448
    // bytes.
    const size_t stripBytes =
        static_cast<size_t>(page.width) * std::min(kStripRows, page.height - first) * 4;
    std::string bytes, error;
    if (!ReadFileBytes(file, bytes, error)) {
      problems[i] = file.string() + " cannot be read: " + error;
    } else if (bytes.size() != record.fileSize || HashBytes(bytes) != record.fileHash) {
      problems[i] = file.string() + " is not the picture that was kept";
    } else if (bytes.size() != stripBytes) {
      // Matching the record is not enough, as the record comes from the entry as well. The copy
      // below is bounded by the page, so the length has to equal what the page has room for.
      problems[i] = file.string() + " has another size";
    } else {
      std::memcpy(page.Pixel(0, first), bytes.data(), bytes.size());
    }
  });
  // The first problem in strip order is reported, whichever task finished first.
  for (const std::string& p : problems) {
    if (p.empty()) continue;
    problem = p;
    layout = AtlasLayout();
    return CacheStore::Lookup::Damaged;
  }
  for (const PageRecord& r : records) layout.worldPages.push_back(r.world != 0);
  // Needs the pages in place, since it measures each picture against the bitmap it lies on.
  if (!EntriesFit(layout, problem)) {
    layout = AtlasLayout();
    return CacheStore::Lookup::Damaged;
  }
  // Set only once all checks have passed.
  layout.fromCache = true;
  layout.cacheKey = key;
  return CacheStore::Lookup::Hit;
}

AtlasCacheSave::AtlasCacheSave(CacheStore cache, const AtlasLayout& entries,
                               std::vector<Bitmap> pages, std::vector<bool> worldPages)
    : cache_(std::move(cache)),
      key_(entries.cacheKey),
      entries_(EncodeEntries(entries)),
      pages_(std::move(pages)),
      worldPages_(std::move(worldPages)) {
  // The thread starts in the body, when all members are constructed. The sprite list is already
  // encoded by then, so the worker never follows a Sprite pointer and the caller may go on using
  // its layout.
  worker_ = std::thread([this] { Work(); });
}

void AtlasCacheSave::Work() {
  // Keeping the pages yields to the game's frames, which matter on a single core.
  setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), kSaveNice);
  // Sized in full beforehand: the tasks below each fill a different strip record, and the vectors
  // must not move meanwhile.
  std::vector<PageRecord> records(pages_.size());
  std::vector<int> heights;
  for (size_t p = 0; p < pages_.size(); ++p) {
    records[p] = {pages_[p].width, pages_[p].height, static_cast<uint8_t>(worldPages_[p]),
                  std::vector<StripRecord>(StripCount(pages_[p].height))};
    heights.push_back(pages_[p].height);
  }
  const std::vector<std::pair<size_t, size_t>> strips = AllStrips(heights);
  std::vector<std::string> errors(strips.size());
  ParallelFor(strips.size(), kCodecThreads, [&](size_t i) {
    const auto [p, k] = strips[i];
    const Bitmap strip = CutStrip(pages_[p], k);
    const std::string bytes(strip.rgba.begin(), strip.rgba.end());
    if (cache_.StoreFile(kEntry, key_, StripSuffix(p, k), bytes, errors[i])) {
      // The hash is taken from the bytes handed to the store, the same ones a later load expects
      // to read back.
      records[p].strips[k] = {bytes.size(), HashBytes(bytes)};
    }
  });
  pages_.clear();  // done with them
  // One failed strip ends the save before the entry is written, so no new entry lists a strip that
  // was not stored.
  for (const std::string& e : errors) {
    if (!e.empty()) {
      error_ = e;
      return;
    }
  }
  ByteWriter out;
  // Sprite list, page count, then each page followed by its strips: the sequence ReadEntries and
  // ReadPages expect.
  out.PutBytes(entries_).Put<uint32_t>(static_cast<uint32_t>(records.size()));
  for (const PageRecord& r : records) {
    out.Put(r.width).Put(r.height).Put(r.world);
    for (const StripRecord& strip : r.strips) out.Put(strip.fileSize).Put(strip.fileHash);
  }
  cache_.Store(kEntry, key_, out.Bytes(), error_);
}

void AtlasCacheSave::Wait() {
  // A joined thread is no longer joinable, so calling Wait again, as the destructor does, returns
  // at once.
  if (!worker_.joinable()) return;
  worker_.join();
  // error_ is written by the worker without a lock and may be read only after the join.
  if (!error_.empty()) Log::Warning("sprite atlas cache: cannot keep the pages: " + error_);
  error_.clear();
}

}  // namespace sv
