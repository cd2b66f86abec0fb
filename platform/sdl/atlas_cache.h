#pragma once
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "engine/cache/cache_store.h"
#include "platform/sdl/sprite_atlas.h"

namespace sv {

// The sprite atlas kept between runs: a checked entry "atlas-<key>.bin" listing every sprite's
// place and every page's size and checksum, beside the pages' raw pixels in strips of rows.

// The key of the atlas of these sprites (in this order): their names, spaces, sizes and their
// files' bytes, and the raster scales, page size and padding.
uint64_t AtlasCacheKey(const std::vector<Sprite*>& drawn, const AtlasOptions& options);

// Reads the atlas kept under `key` into `layout`, checked against the sprites it has to hold
// and their sizes. Miss when there is none; Damaged, with `problem`, when anything fails a
// check (the layout is then unusable).
CacheStore::Lookup LoadCachedAtlas(const CacheStore& cache, uint64_t key,
                                   const std::vector<Sprite*>& drawn, const AtlasOptions& options,
                                   AtlasLayout& layout, std::string& problem);

// Writes freshly drawn pages to the cache on a worker thread of low priority. The entry goes in
// last, so a reader finds all of it or none. Wait() (or the destructor) joins the worker and logs
// what could not be written.
class AtlasCacheSave {
 public:
  AtlasCacheSave(CacheStore cache, const AtlasLayout& entries, std::vector<Bitmap> pages,
                 std::vector<bool> worldPages);
  ~AtlasCacheSave() { Wait(); }
  AtlasCacheSave(const AtlasCacheSave&) = delete;
  AtlasCacheSave& operator=(const AtlasCacheSave&) = delete;

  void Wait();

 private:
  void Work();

  CacheStore cache_;
  uint64_t key_;
  std::string entries_;  // the entry's sprite list, written on the calling thread
  std::vector<Bitmap> pages_;
  std::vector<bool> worldPages_;
  std::string error_;
  std::thread worker_;
};

}  // namespace sv
