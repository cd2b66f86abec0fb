/*
 * Exercises MoveProfileAside with a fixed stamp, so the names it picks can be predicted. The
 * fixture lays down a small file and a "-wal" beside it, and the tests then occupy chosen names
 * and check which one the pair lands on, or that nothing moved when no name is left. Plain text
 * stands in for database contents, since only names and bytes are compared.
 */
#include "platform/sqlite/damaged_profile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/sqlite/profile_test_support.h"

namespace sv {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

constexpr const char* kStamp = "20261224-130000";

class DamagedProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteBytes(path, "damaged");
    WriteBytes(path + "-wal", "journal");
  }
  // Builds on the current value of path, so it follows a test that points path at another folder.
  // Aside("-2-wal") ends in ".corrupt-20261224-130000-2-wal".
  std::string Aside(const std::string& suffix = "") const {
    return path + ".corrupt-" + kStamp + suffix;
  }

  TempDir dir;
  std::string path = dir.File("profile.db");
};

// A name counts as taken when the file or either journal already lies there.
TEST_F(DamagedProfileTest, MovesFileAndJournalToTheFirstNameFreeForAllThree) {
  struct Case {
    const char* name;
    std::vector<std::string> taken;  // suffixes after the stamp that already exist
    std::string expected;
  };
  // In the last case the bare name is taken by a file, "-2" by its journal alone and "-3" by a
  // file, which leaves "-4".
  const Case cases[] = {
      {"all free", {}, ""},
      {"the file's name taken", {""}, "-2"},
      {"a journal's name taken", {"-shm"}, "-2"},
      {"several taken", {"", "-2-wal", "-3"}, "-4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir folder;
    path = folder.File("profile.db");
    SetUp();
    for (const std::string& suffix : c.taken) WriteBytes(Aside(suffix), "someone else's");

    std::string error;
    const std::string aside = MoveProfileAside(path, kStamp, error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(aside, Aside(c.expected));
    EXPECT_EQ(ReadBytes(aside), "damaged");
    EXPECT_EQ(ReadBytes(aside + "-wal"), "journal");
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(fs::exists(path + "-wal"));
    for (const std::string& suffix : c.taken) EXPECT_EQ(ReadBytes(Aside(suffix)), "someone else's");
  }
}

TEST_F(DamagedProfileTest, GivesUpAfterTheLastNameItMayTry) {
  WriteBytes(Aside(), "taken");
  // Numbering starts at 2 because the bare stamped name is the first, so kMaxAsideNames names are
  // taken in all.
  for (int n = 2; n <= kMaxAsideNames; ++n) WriteBytes(Aside("-" + std::to_string(n)), "taken");
  std::string error;
  EXPECT_EQ(MoveProfileAside(path, kStamp, error), "");
  EXPECT_NE(error.find(path), std::string::npos) << error;
  EXPECT_NE(error.find("taken"), std::string::npos) << error;
  EXPECT_EQ(ReadBytes(path), "damaged");
  EXPECT_EQ(ReadBytes(path + "-wal"), "journal");
}

}  // namespace
}  // namespace sv
