/*
 * Checks which data folder ContentDir::Locate settles on and what its errors say. The fixture
 * builds a scratch tree under the temp folder; a test fills places in it with MakeData, describes
 * them in a ContentDir::Search and compares the Root() that comes back. Refusals arrive as
 * ContentError, so those tests call Locate or Load inside a try block and fail if nothing is
 * thrown.
 */
#include "game/content/content_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace sv {
namespace {

namespace fs = std::filesystem;

class ContentDirTest : public testing::Test {
 protected:
  void SetUp() override {
    // A parameterised test's name holds a slash, as in TakesTheFirstDataFolderInOrder/Flag, so
    // root_ can lie two levels below the temp folder. create_directories makes both.
    root_ = fs::path(testing::TempDir()) /
            ("content_dir_" +
             std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted run may have left, since an old data folder could win a lookup. A
    // path that does not exist is no error here.
    fs::remove_all(root_);
    fs::create_directories(root_ / "src" / "build" / "default");
    fs::create_directories(root_ / "elsewhere");
  }
  void TearDown() override { fs::remove_all(root_); }

  // A data folder: it holds the file every data folder has.
  fs::path MakeData(const fs::path& dir) {
    fs::create_directories(dir);
    // The stream is a temporary, closed at the end of the statement, so the file is on disk before
    // a lookup starts.
    std::ofstream(dir / ContentDir::kKnownFile) << "{}";
    return dir;
  }

  fs::path root_;
};

// Each row makes the data folders it names; the first one in the search order wins.
struct LookupCase {
  const char* name;
  bool flag, env, beside, installedTree, sourceTree, prefix;
  const char* expected;  // the winner's place, or "none"
};

// WithParamInterface adds only the parameter. TestWithParam would bring a second testing::Test
// base beside the one in ContentDirTest.
class ContentDirLookup : public ContentDirTest, public testing::WithParamInterface<LookupCase> {};

TEST_P(ContentDirLookup, TakesTheFirstDataFolderInOrder) {
  const LookupCase& c = GetParam();
  // The keys are the words used in LookupCase::expected. installedTree is reached from the
  // executable's folder, out/bin, by way of its parent; prefix is a fixed place handed to the
  // search.
  const std::map<std::string, fs::path> places = {
      {"flag", root_ / "flag"},
      {"env", root_ / "env"},
      {"beside", root_ / "out" / "bin" / "data"},
      {"installedTree", root_ / "out" / "share" / "starvane" / "data"},
      {"sourceTree", root_ / "src" / "data"},
      {"prefix", root_ / "prefix" / "share" / "starvane" / "data"},
  };
  if (c.flag) MakeData(places.at("flag"));
  if (c.env) MakeData(places.at("env"));
  if (c.beside) MakeData(places.at("beside"));
  if (c.installedTree) MakeData(places.at("installedTree"));
  if (c.sourceTree) MakeData(places.at("sourceTree"));
  if (c.prefix) MakeData(places.at("prefix"));
  ContentDir::Search search;
  // Asked-for folders are taken only when asked for; the rest are always looked in.
  if (c.flag) search.commandLine = places.at("flag");
  if (c.env) search.environment = places.at("env");
  search.executableDir = root_ / "out" / "bin";
  search.sourceData = places.at("sourceTree");
  search.installedData = places.at("prefix");
  if (std::string(c.expected) != "none") {
    EXPECT_EQ(ContentDir::Locate(search).Root(), places.at(c.expected));
    return;
  }
  try {
    ContentDir::Locate(search);
    FAIL() << "found a data folder where there is none";
  } catch (const ContentError& e) {
    const std::string message = e.what();
    // flag and env are not in this list because the None row does not ask for them.
    for (const char* place : {"beside", "installedTree", "sourceTree", "prefix"})
      EXPECT_NE(message.find(places.at(place).string()), std::string::npos)
          << place << ": " << message;
    EXPECT_NE(message.find("pass --data DIR or set STARVANE_DATA"), std::string::npos) << message;
  }
}

// Each row down to Prefix drops the winner of the row before, so the next place has to win. In the
// Beside row flag and env are off, the other four exist, and out/bin/data is expected.
INSTANTIATE_TEST_SUITE_P(
    Order, ContentDirLookup,
    testing::Values(LookupCase{"Flag", true, true, true, true, true, true, "flag"},
                    LookupCase{"Env", false, true, true, true, true, true, "env"},
                    LookupCase{"Beside", false, false, true, true, true, true, "beside"},
                    // An installed tree moved to another prefix beats a stale source tree.
                    LookupCase{"InstalledTree", false, false, false, true, true, true,
                               "installedTree"},
                    LookupCase{"SourceTree", false, false, false, false, true, true, "sourceTree"},
                    LookupCase{"Prefix", false, false, false, false, false, true, "prefix"},
                    LookupCase{"None", false, false, false, false, false, false, "none"}),
    [](const testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.name); });

TEST_F(ContentDirTest, ABuildFolderInsideTheSourceTreeFindsTheDataAbove) {
  MakeData(root_ / "src" / "data");
  ContentDir::Search search;
  // No sourceData is given, so the lookup has to climb from src/build/default to src to meet the
  // data folder.
  search.executableDir = root_ / "src" / "build" / "default";
  EXPECT_EQ(ContentDir::Locate(search).Root(), root_ / "src" / "data");
}

TEST_F(ContentDirTest, EmptyEnvironmentValueIsIgnored) {
  MakeData(root_ / "src" / "data");
  ContentDir::Search search;
  // An empty path counts as not asked for. A non-empty one without data would be refused.
  search.environment = fs::path();
  search.executableDir = root_ / "src";
  EXPECT_EQ(ContentDir::Locate(search).Root(), root_ / "src" / "data");
}

// A folder called data that holds something else is passed over, and the message says why.
TEST_F(ContentDirTest, AFolderWithoutTheKnownFileIsNoDataFolder) {
  fs::create_directories(root_ / "out" / "bin" / "data");
  MakeData(root_ / "src" / "data");
  ContentDir::Search search;
  search.executableDir = root_ / "out" / "bin";
  search.sourceData = root_ / "src" / "data";
  EXPECT_EQ(ContentDir::Locate(search).Root(), root_ / "src" / "data");
  // With the source folder gone from the search, only the wrong out/bin/data is left, so the
  // lookup must fail and explain why it passed that one over.
  search.sourceData.clear();
  try {
    ContentDir::Locate(search);
    FAIL();
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find((root_ / "out" / "bin" / "data").string() + " (no " +
                                         ContentDir::kKnownFile + ")"),
              std::string::npos)
        << e.what();
  }
}

// What the player asked for is used or refused, never replaced by a folder found elsewhere.
TEST_F(ContentDirTest, AskedForFolderThatIsNoDataFolderIsAnError) {
  MakeData(root_ / "src" / "data");
  struct Case {
    const char* source;
    fs::path dir;
    const char* why;
  };
  // Two ways of asking times two faults: missing is never created, while elsewhere is made by
  // SetUp and stays empty.
  for (const Case& c : {Case{"--data", root_ / "missing", "is not a folder"},
                        Case{"--data", root_ / "elsewhere", "has no ships.json"},
                        Case{"STARVANE_DATA", root_ / "missing", "is not a folder"},
                        Case{"STARVANE_DATA", root_ / "elsewhere", "has no ships.json"}}) {
    ContentDir::Search search;
    search.executableDir = root_ / "src";  // would be found, but the player asked for another
    (std::string(c.source) == "--data" ? search.commandLine : search.environment) = c.dir;
    try {
      ContentDir::Locate(search);
      ADD_FAILURE() << c.source << " " << c.dir;
    } catch (const ContentError& e) {
      // The error's file is the folder that was asked for, not the known file inside it.
      EXPECT_EQ(e.File(), c.dir.string());
      EXPECT_NE(std::string(e.what()).find(c.source), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
    }
  }
}

TEST_F(ContentDirTest, LoadNamesTheFileByItsPath) {
  MakeData(root_ / "src" / "data");
  std::ofstream(root_ / "src" / "data" / "bad.json") << "{\"a\": }";
  ContentDir dir(root_ / "src" / "data");
  try {
    dir.Load("bad.json");
    FAIL();
  } catch (const ContentError& e) {
    // rfind with position 0 finds the text only at the start of the message. In {"a": } the
    // closing brace is the seventh character, where a value was due, and /a is the field being
    // read.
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
