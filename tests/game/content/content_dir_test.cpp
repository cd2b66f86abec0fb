#include "game/content/content_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace sv {
namespace {

namespace fs = std::filesystem;

class ContentDirTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(testing::TempDir()) /
            ("content_dir_" +
             std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "src" / "data");
    fs::create_directories(root_ / "src" / "build" / "default");
    fs::create_directories(root_ / "elsewhere");
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path root_;
};

TEST_F(ContentDirTest, CommandLineBeatsEnvironmentBeatsExecutable) {
  ContentDir::Search search;
  search.executableDir = root_ / "src" / "build" / "default";
  EXPECT_EQ(ContentDir::Locate(search).Root(), root_ / "src" / "data");
  search.environment = root_ / "elsewhere";
  EXPECT_EQ(ContentDir::Locate(search).Root(), root_ / "elsewhere");
  search.commandLine = root_ / "src";
  EXPECT_EQ(ContentDir::Locate(search).Root(), root_ / "src");
}

TEST_F(ContentDirTest, EmptyEnvironmentValueIsIgnored) {
  ContentDir::Search search;
  search.environment = fs::path();
  search.executableDir = root_ / "src";
  EXPECT_EQ(ContentDir::Locate(search).Root(), root_ / "src" / "data");
}

TEST_F(ContentDirTest, AskedForFolderThatIsMissingIsAnError) {
  ContentDir::Search search;
  search.executableDir = root_ / "src";  // would be found, but the player asked for another
  search.commandLine = root_ / "missing";
  try {
    ContentDir::Locate(search);
    FAIL();
  } catch (const ContentError& e) {
    EXPECT_EQ(e.File(), (root_ / "missing").string());
    EXPECT_NE(std::string(e.what()).find("--data"), std::string::npos) << e.what();
  }
  search.commandLine.reset();
  search.environment = root_ / "missing";
  try {
    ContentDir::Locate(search);
    FAIL();
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("STARVANE_DATA"), std::string::npos) << e.what();
  }
}

TEST_F(ContentDirTest, NoDataFolderAnywhereSaysHowToGiveOne) {
  ContentDir::Search search;
  search.executableDir = root_ / "elsewhere";
  fs::create_directories(root_ / "elsewhere" / "a" / "b" / "c" / "d");
  search.executableDir = root_ / "elsewhere" / "a" / "b" / "c" / "d";
  try {
    ContentDir::Locate(search);
    FAIL();
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("pass --data DIR or set STARVANE_DATA"), std::string::npos)
        << e.what();
  }
}

TEST_F(ContentDirTest, LoadNamesTheFileByItsPath) {
  std::ofstream(root_ / "src" / "data" / "bad.json") << "{\"a\": }";
  ContentDir dir(root_ / "src" / "data");
  try {
    dir.Load("bad.json");
    FAIL();
  } catch (const ContentError& e) {
    EXPECT_EQ(std::string(e.what()).rfind((root_ / "src" / "data" / "bad.json").string() +
                                              ": /a: malformed JSON at line 1, column 7",
                                          0),
              0u)
        << e.what();
  }
  try {
    dir.Load(".");
    FAIL();
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("expected a regular file, found a folder"),
              std::string::npos)
        << e.what();
  }
}

}  // namespace
}  // namespace sv
