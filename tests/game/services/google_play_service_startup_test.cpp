/*
 * Loads the game scene with a working platform, with none, and with one that cannot start, and
 * judges sign-in by the captured log and the social state. The fixture sorts the log into results
 * and failures by message text. Whatever platform a test uses has to be installed before the scene
 * loads, since sign-in is attempted in the first frames.
 */
#include "game/services/google_play_service_startup.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "game/run/game_services_fixture.h"
#include "tests/game/game_scene_fixture.h"
#include "tests/support/log_capture.h"

namespace sv::testing {
namespace {

class SignIn : public GameSceneFixture {
 protected:
  std::vector<std::string> Results() const {
    return log.Matching(LogLevel::Info, {"AUTHENTICATION RESULT : "});
  }
  std::vector<std::string> Failures() const {
    return log.Matching(LogLevel::Error, {"Google Play Services Initialisation FAILED : "});
  }
  // Counts objects that carry the component, so a duplicate left behind by a scene reload would
  // show up as 2.
  size_t StartupObjects() const {
    size_t n = 0;
    for (const auto& o : engine->scene().Objects())
      if (o->GetComponent<GooglePlayServiceStartup>()) ++n;
    return n;
  }
  LogCapture log;
};

TEST_F(SignIn, SignsInOnceForTheLifeOfTheGame) {
  InstalledGameServices services;
  LoadGame();
  Step();
  EXPECT_EQ(Results(), std::vector<std::string>{"AUTHENTICATION RESULT : Success"});
  EXPECT_TRUE(Social::IsSignedIn());
  // A Ref is kept rather than a raw pointer, so that the test can still ask after the reload
  // whether the first copy is alive.
  Ref<GooglePlayServiceStartup> first = GooglePlayServiceStartup::Instance();
  ASSERT_TRUE(first.Alive());

  engine->scenes().LoadScene(scenes::kGame);
  Step(2);
  EXPECT_EQ(Results().size(), 1u) << "the scene's second copy does not sign in again";
  EXPECT_TRUE(first.Alive());
  EXPECT_EQ(GooglePlayServiceStartup::Instance(), first.Get());
  EXPECT_EQ(StartupObjects(), 1u);
  EXPECT_TRUE(Failures().empty());
}

TEST_F(SignIn, WithoutAPlatformTheGameRunsSignedOut) {
  LoadGame();
  Step(3);
  ASSERT_EQ(Failures().size(), 1u);
  EXPECT_NE(Failures()[0].find("no game-services platform"), std::string::npos);
  EXPECT_TRUE(Results().empty());
  EXPECT_FALSE(Social::IsSignedIn());
  EXPECT_NE(Scripts(), nullptr);
}

TEST_F(SignIn, APlatformThatCannotStartIsLoggedWithItsReason) {
  TempDir dir;
  // A plain file is created where a folder is needed, so a database path beneath it cannot be
  // opened.
  std::string blocked = dir.File("not_a_folder");
  std::fclose(std::fopen(blocked.c_str(), "w"));
  LocalGameServices broken(blocked + "/records.db", {}, {});
  GameServices::Install(&broken);
  LoadGame();
  Step();
  // The platform is a local object, so it is uninstalled before the assertions: a failing ASSERT
  // returns early and would otherwise leave a dangling pointer installed.
  GameServices::Install(nullptr);
  ASSERT_EQ(Failures().size(), 1u);
  EXPECT_NE(Failures()[0].find(blocked), std::string::npos) << Failures()[0];
  EXPECT_FALSE(Social::IsSignedIn());
}

}  // namespace
}  // namespace sv::testing
