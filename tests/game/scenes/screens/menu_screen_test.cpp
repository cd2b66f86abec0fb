#include "game/scenes/screens/menu_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/store/prefs.h"
#include "engine/ui/text.h"
#include "platform/sqlite/sqlite_profile_store.h"
#include "tests/game/game_scene_fixture.h"

namespace sv {
namespace {

class MenuScreenTest : public testing::GameSceneFixture {
 protected:
  testing::TempDir dir;
  std::unique_ptr<SqliteProfileStore> unkept;  // outlives the engine's teardown
};

// The player is told on the menu when progress will not be kept, and only then.
TEST_F(MenuScreenTest, NoticeShowsOnlyWhenProgressIsNotKept) {
  LoadGame();
  Step();
  EXPECT_EQ(engine->scene().Find("ProgressNotice"), nullptr);

  // A file where the profile's folder should be: the session plays in memory.
  testing::WriteBytes(dir.File("blocked"), "not a folder");
  testing::LogCapture log;
  unkept = SqliteProfileStore::Open(dir.File("blocked/profile.db"));
  ASSERT_FALSE(unkept->KeepsProgress());
  Prefs::Install(unkept.get());
  LoadGame();
  Step();
  GameObject* notice = engine->scene().Find("ProgressNotice");
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->ActiveInHierarchy());
  GameObject* line = engine->scene().Find("ProgressNoticeText");
  ASSERT_NE(line, nullptr);
  ASSERT_NE(line->GetComponent<Text>(), nullptr);
  EXPECT_NE(line->GetComponent<Text>()->text.find("not being saved"), std::string::npos);
}

}  // namespace
}  // namespace sv
