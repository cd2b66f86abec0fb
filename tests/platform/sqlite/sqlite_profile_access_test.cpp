#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/sqlite/damaged_profile.h"
#include "platform/sqlite/sqlite_profile_store.h"
#include "tests/platform/sqlite/as_other_user.h"
#include "tests/platform/sqlite/profile_test_support.h"

namespace sv {
namespace {

namespace fs = std::filesystem;
using testing::LogCapture;
using testing::OtherUser;
using testing::ReadBytes;
using testing::Report;
using testing::RunAs;
using testing::TempDir;

// A sound profile in a folder of its own, then handed to owners and modes the game, running as
// another user, may not write or read. File modes bind only that other user: the tests run as
// root, so the game runs in a child that has become "nobody".
class SqliteProfileAccessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "handing files to another user needs root";
    if (!nobody.found) GTEST_SKIP() << "no user \"nobody\" on this system";
    fs::permissions(dir.Path(), fs::perms(0755));
    fs::create_directory(folder);
    auto store = SqliteProfileStore::Open(path);
    store->SetInt("Money", 500);
    store->SetString("LastRewardDate", "12/22/2026");
  }

  void Hand(const std::string& file, bool toNobody, int mode) {
    ASSERT_EQ(chown(file.c_str(), toNobody ? nobody.uid : 0, toNobody ? nobody.gid : 0), 0);
    ASSERT_EQ(chmod(file.c_str(), static_cast<mode_t>(mode)), 0);
  }

  std::set<std::string> Listing() {
    std::set<std::string> names;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  OtherUser nobody = testing::Nobody();
  TempDir dir;
  std::string folder = dir.File("starvane");
  std::string path = folder + "/profile.db";
};

// The game plays the session as the player left it when it may read the file, from nothing
// when it may not; either way the file stays exactly where and as it was, one line says why,
// and the store owns that it keeps no progress.
TEST_F(SqliteProfileAccessTest, FileTheGameMayNotWriteIsLeftWhereItIs) {
  struct Case {
    const char* name;
    bool fileToNobody;
    int fileMode;
    bool folderToNobody;
    int folderMode;
    bool readable;
    const char* reason;  // what the log line must say
  };
  const Case cases[] = {
      {"mode 0444", true, 0444, true, 0755, true, "Permission denied"},
      {"another user's file", false, 0644, true, 0755, true, "Permission denied"},
      {"read-only folder", true, 0644, false, 0755, true, "folder cannot be written"},
      {"another user's private file", false, 0600, true, 0755, false, "Permission denied"},
      {"a folder the game may not enter", true, 0644, false, 0700, false, "Permission denied"},
  };
  const std::string original = ReadBytes(path);
  const std::set<std::string> listing = Listing();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Hand(path, c.fileToNobody, c.fileMode);
    Hand(folder, c.folderToNobody, c.folderMode);

    Report seen = RunAs(nobody, [&](Report& out) {
      LogCapture log;
      auto store = SqliteProfileStore::Open(path);
      out["persistent"] = std::to_string(store->Persistent());
      out["keeps"] = std::to_string(store->KeepsProgress());
      out["money"] = std::to_string(store->GetInt("Money", 0));
      out["date"] = store->GetString("LastRewardDate", "none");
      store->SetInt("Money", store->GetInt("Money", 0) + 20);
      store->SetString("LastRewardDate", "12/24/2026");
      out["money after"] = std::to_string(store->GetInt("Money", 0));
      out["date after"] = store->GetString("LastRewardDate", "none");
      out["credit"] =
          std::to_string(store->CreditOnce("GPA.1", "Gems", 25) == CreditResult::Failed);
      store.reset();
      out["lines"] = std::to_string(log.Lines().size());
      if (!log.Lines().empty()) out["line"] = log.Lines()[0].text;
      out["errors"] = std::to_string(log.Matching(LogLevel::Error, {}).size());
    });

    EXPECT_EQ(seen["child"], "finished");
    EXPECT_EQ(seen["persistent"], "0");
    EXPECT_EQ(seen["keeps"], "0");
    EXPECT_EQ(seen["money"], c.readable ? "500" : "0");
    EXPECT_EQ(seen["date"], c.readable ? "12/22/2026" : "none");
    // What the player earns stays for the session.
    EXPECT_EQ(seen["money after"], c.readable ? "520" : "20");
    EXPECT_EQ(seen["date after"], "12/24/2026");
    EXPECT_EQ(seen["credit"], "1");  // a purchase waits for a session that can keep it
    EXPECT_EQ(seen["lines"], "1");
    EXPECT_EQ(seen["errors"], "1");
    EXPECT_NE(seen["line"].find(path + " "), std::string::npos) << seen["line"];
    EXPECT_NE(seen["line"].find(c.reason), std::string::npos) << seen["line"];
    EXPECT_NE(seen["line"].find("not be saved"), std::string::npos) << seen["line"];

    Hand(folder, false, 0755);
    Hand(path, false, 0644);
    EXPECT_EQ(Listing(), listing);
    EXPECT_EQ(ReadBytes(path), original);
  }
}

// Looking for a name to move a damaged file aside to, a folder the game may not search says
// nothing about which names are taken: the search stops at once with the reason.
TEST_F(SqliteProfileAccessTest, NameSearchStopsWhereTheFolderCannotBeSearched) {
  Hand(folder, false, 0700);
  Report seen = RunAs(nobody, [&](Report& out) {
    std::string error;
    out["aside"] = MoveProfileAside(path, error);
    out["error"] = error;
  });
  EXPECT_EQ(seen["child"], "finished");
  EXPECT_EQ(seen["aside"], "");
  EXPECT_NE(seen["error"].find(path + ".corrupt-"), std::string::npos) << seen["error"];
  EXPECT_NE(seen["error"].find("Permission denied"), std::string::npos) << seen["error"];
  Hand(folder, false, 0755);
  EXPECT_EQ(Listing(), std::set<std::string>{"profile.db"});
}

}  // namespace
}  // namespace sv
