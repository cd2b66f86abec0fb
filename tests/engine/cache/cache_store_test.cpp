/*
 * Exercises the on-disk cache through real files in a temporary folder. Entries are stored under a
 * name and a key, then loaded back, damaged on disk or replaced, and both the lookup result and
 * the exact files left in the folder are checked. A lookup tells a miss, where there is no entry,
 * from damage, where a file is there but cannot be used. The last test covers the atomic file
 * write by itself, including what it leaves behind when it fails.
 */
#include "engine/cache/cache_store.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "engine/cache/file_bytes.h"
#include "support/temp_dir.h"

namespace sv {
namespace {

// The error code makes a folder that cannot be opened give an empty set instead of an exception.
// Names of subfolders count too, but what is inside them does not.
std::set<std::string> FilesIn(const std::filesystem::path& folder) {
  std::set<std::string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
    names.insert(e.path().filename().string());
  }
  return names;
}

std::string ReadAll(const std::filesystem::path& file) {
  std::string bytes, error;
  EXPECT_TRUE(ReadFileBytes(file, bytes, error)) << error;
  return bytes;
}

void WriteAll(const std::filesystem::path& file, const std::string& bytes) {
  // The stream is a temporary, so it is flushed and closed at the end of this statement and the
  // next read sees all the bytes.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

class CacheStoreTest : public ::testing::Test {
 protected:
  // Must be declared before the cache, whose folder is built from its path.
  testing::TempDir dir;
  CacheStore cache{dir.Path() / "cache"};
  // The explicit length of 16 keeps the zero byte and what follows it; without it the text would
  // end at "samples". A store that treated data as a C string would fail on this.
  const std::string payload = std::string("samples\0and more", 16) + std::string(5000, 'p');
};

TEST_F(CacheStoreTest, WhatIsStoredComesBackExactlyAndNothingElseIsFound) {
  std::string error, found, problem;
  EXPECT_EQ(cache.Load("sounds", 7, found, problem), CacheStore::Lookup::Miss);
  ASSERT_TRUE(cache.Store("sounds", 7, payload, error)) << error;
  EXPECT_TRUE(std::filesystem::exists(cache.PathOf("sounds", 7, ".bin")));
  ASSERT_EQ(cache.Load("sounds", 7, found, problem), CacheStore::Lookup::Hit) << problem;
  EXPECT_EQ(found, payload);
  EXPECT_EQ(cache.Load("sounds", 8, found, problem), CacheStore::Lookup::Miss);
  EXPECT_EQ(cache.Load("music", 7, found, problem), CacheStore::Lookup::Miss);
  // Another build of the program finds none of this build's entries.
  CacheStore otherBuild(dir.Path() / "cache", 12345);
  EXPECT_EQ(otherBuild.Load("sounds", 7, found, problem), CacheStore::Lookup::Miss);
  // Written through a temporary file that is gone once the entry is in place.
  EXPECT_EQ(FilesIn(cache.Folder()), (std::set<std::string>{"sounds-0000000000000007.bin"}));
}

TEST_F(CacheStoreTest, ADamagedEntryIsReportedNeverServed) {
  std::string error;
  ASSERT_TRUE(cache.Store("sounds", 7, payload, error)) << error;
  const std::filesystem::path file = cache.PathOf("sounds", 7, ".bin");
  const std::string good = ReadAll(file);
  ASSERT_TRUE(cache.Store("sounds", 9, "another entry", error)) << error;
  // A whole, valid entry for key 9, later put in the file of key 7. To refuse it, the contents
  // must be tied to the key and not only the file name.
  const std::string otherEntry = ReadAll(cache.PathOf("sounds", 9, ".bin"));
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string flipped = good;
  // The size stays the same, so a length check cannot notice this case.
  flipped[good.size() - 100] ^= 0x20;
  std::string badMagic = good;
  badMagic[0] = 'X';
  const Case cases[] = {
      {"empty", ""},
      {"cut in the header", good.substr(0, 12)},
      {"cut in the data", good.substr(0, good.size() - 1)},
      {"grown", good + "x"},
      {"a flipped bit", flipped},
      {"a foreign header", badMagic},
      {"another key's entry", otherEntry},
  };
  for (const Case& c : cases) {
    WriteAll(file, c.bytes);
    // Starts non-empty to show that a damaged entry clears the output and does not leave old bytes
    // in it.
    std::string found = "stale", problem;
    EXPECT_EQ(cache.Load("sounds", 7, found, problem), CacheStore::Lookup::Damaged) << c.what;
    EXPECT_FALSE(problem.empty()) << c.what;
    EXPECT_TRUE(found.empty()) << c.what;
  }
  // Storing again repairs it.
  ASSERT_TRUE(cache.Store("sounds", 7, payload, error)) << error;
  std::string found, problem;
  EXPECT_EQ(cache.Load("sounds", 7, found, problem), CacheStore::Lookup::Hit) << problem;
}

TEST_F(CacheStoreTest, StoringAnEntryRemovesItsOtherKeysOnly) {
  std::string error;
  ASSERT_TRUE(cache.Store("atlas", 1, "old", error));
  ASSERT_TRUE(cache.StoreFile("atlas", 1, "-page0-0.png", "old page", error));
  ASSERT_TRUE(cache.Store("music", 1, "entry named music", error));
  ASSERT_TRUE(cache.Store("music-Main", 1, "main", error));
  WriteAll(cache.Folder() / "notes.txt", "not ours");
  // The new page is written before its entry, so clearing out key 1 must spare files that already
  // carry key 2. Both old atlas files have to go, the page as well as the entry.
  ASSERT_TRUE(cache.StoreFile("atlas", 2, "-page0-0.png", "new page", error));
  ASSERT_TRUE(cache.Store("atlas", 2, "new", error)) << error;
  EXPECT_EQ(FilesIn(cache.Folder()), (std::set<std::string>{
                                         "atlas-0000000000000002-page0-0.png",
                                         "atlas-0000000000000002.bin",
                                         "music-0000000000000001.bin",
                                         "music-Main-0000000000000001.bin",
                                         "notes.txt",
                                     }));
  // "music" is also the start of "music-Main", so matching by prefix alone would delete the wrong
  // entry; what follows the name must be the key.
  ASSERT_TRUE(cache.Store("music", 3, "newer", error));
  EXPECT_EQ(FilesIn(cache.Folder()).count("music-Main-0000000000000001.bin"), 1u);
  EXPECT_EQ(FilesIn(cache.Folder()).count("music-0000000000000001.bin"), 0u);
}

TEST_F(CacheStoreTest, AStoreWithoutAFolderIsOff) {
  CacheStore off;
  std::string error, found, problem;
  EXPECT_FALSE(off.Enabled());
  EXPECT_FALSE(off.Store("sounds", 7, payload, error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(off.Load("sounds", 7, found, problem), CacheStore::Lookup::Miss);
  // The fixture's own cache points into this folder too, so this also shows that constructing a
  // store creates nothing on disk.
  EXPECT_TRUE(FilesIn(dir.Path()).empty());
}

TEST(FileBytes, AFailedAtomicWriteLeavesNeitherFileNorTemporary) {
  testing::TempDir dir;
  std::string error;
  // The folder is a file: nothing can be created in it.
  WriteAll(dir.Path() / "blocked", "a file");
  EXPECT_FALSE(WriteFileAtomically(dir.Path() / "blocked" / "page.png", "bytes", error));
  EXPECT_NE(error.find("blocked"), std::string::npos) << error;
  // The target is a folder: the rename fails and the temporary goes.
  std::filesystem::create_directory(dir.Path() / "taken");
  std::filesystem::create_directory(dir.Path() / "taken" / "inside");
  // Cleared so that the next check cannot pass on the message of the first failure.
  error.clear();
  EXPECT_FALSE(WriteFileAtomically(dir.Path() / "taken", "bytes", error));
  EXPECT_FALSE(error.empty());
  // Only the two names set up above may remain; a leftover temporary file would show here as a
  // third.
  EXPECT_EQ(FilesIn(dir.Path()), (std::set<std::string>{"blocked", "taken"}));
  ASSERT_TRUE(WriteFileAtomically(dir.Path() / "page.png", "bytes", error)) << error;
  EXPECT_EQ(ReadAll(dir.Path() / "page.png"), "bytes");
}

}  // namespace
}  // namespace sv
