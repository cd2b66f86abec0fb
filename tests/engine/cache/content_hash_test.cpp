/*
 * Checks that the content hash changes with whatever should count and with nothing else. Parts are
 * added to a ContentHash one after another and its value is compared with that of other inputs;
 * HashBytes covers a single block, and AddFile must agree with adding the file's bytes directly.
 */
#include "engine/cache/content_hash.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "support/temp_dir.h"

namespace sv {
namespace {

TEST(ContentHash, TellsApartWhatDiffersAndAgreesOnWhatDoesNot) {
  auto of = [](std::initializer_list<std::string_view> parts) {
    ContentHash h;
    for (std::string_view p : parts) h.Add(p);
    return h.Value();
  };
  EXPECT_EQ(of({"sprite", "bg_space"}), of({"sprite", "bg_space"}));
  // Each part counts with its length: moved boundaries and empty parts change the value.
  const std::set<uint64_t> values = {
      of({"ab", "c"}),
      of({"a", "bc"}),
      of({"abc"}),
      of({"abc", ""}),
      of({""}),
      of({}),
      of({"abd"}),
      of({"abcdefgh"}),
      of({"abcdefgi"}),
      of({"abcdefghX"}),
      of({std::string_view("\0", 1)}),
  };
  // All 11 inputs must give different values, so a new input above raises this number too.
  EXPECT_EQ(values.size(), 11u);
  // One flipped bit anywhere in a long block shows.
  std::string block(10000, 'x');
  const uint64_t original = HashBytes(block);
  for (size_t at : {size_t{0}, size_t{7}, size_t{4096}, size_t{9999}}) {
    std::string changed = block;
    changed[at] ^= 0x01;
    EXPECT_NE(HashBytes(changed), original) << at;
  }
  // The same number as an integer and as a double must not collide, so the type of a part matters.
  EXPECT_NE(ContentHash().Add(uint64_t{1}).Value(), ContentHash().Add(1.0).Value());
  EXPECT_EQ(ContentHash::ToHex(0x0123456789abcdefull), "0123456789abcdef");
  EXPECT_EQ(ContentHash::ToHex(0), "0000000000000000");
}

TEST(ContentHash, AFileCountsByItsBytesAndAMissingOneDiffersFromAnEmptyOne) {
  testing::TempDir dir;
  std::ofstream(dir.File("a.svg")) << "<svg width='4' height='2'/>";
  std::ofstream(dir.File("empty.svg"));
  ContentHash file, bytes, empty, missing;
  EXPECT_TRUE(file.AddFile(dir.File("a.svg")));
  bytes.Add("<svg width='4' height='2'/>");
  // Equal values mean that the file's path takes no part in the hash.
  EXPECT_EQ(file.Value(), bytes.Value());
  EXPECT_TRUE(empty.AddFile(dir.File("empty.svg")));
  EXPECT_FALSE(missing.AddFile(dir.File("gone.svg")));
  EXPECT_NE(empty.Value(), missing.Value());
}

}  // namespace
}  // namespace sv
