#include "platform/desktop/cache_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace sv {
namespace {

TEST(DerivedDataFolder, TheCommandLineWinsThenTheEnvironmentAndOffTurnsItOff) {
  struct Case {
    const char* choice;
    const char* environment;
    const char* expected;
  };
  const Case cases[] = {
      {"", nullptr, "/home/pat/.cache/starvane"},
      {"", "", "/home/pat/.cache/starvane"},
      {"", "/tmp/run-cache", "/tmp/run-cache"},
      {"/tmp/mine", "/tmp/run-cache", "/tmp/mine"},
      {"", "off", ""},
      {"off", "/tmp/run-cache", ""},
      {"/tmp/mine", "off", "/tmp/mine"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DerivedDataFolderFor(c.choice, c.environment, "/home/pat/.cache/starvane"),
              c.expected)
        << "choice \"" << c.choice << "\", environment "
        << (c.environment ? c.environment : "unset");
  }
}

TEST(DerivedDataFolder, TheTestRunKeepsItsHandsOffTheUsersCache) {
  // Set for the whole suite unless the run chose a folder of its own.
  const char* environment = std::getenv("STARVANE_CACHE_DIR");
  ASSERT_NE(environment, nullptr);
  const std::string home = CacheFolderFor(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME"));
  EXPECT_NE(DerivedDataFolder(""), home);
}

TEST(ProgramBuildStamp, IsTheSameForTheSameProgram) {
  EXPECT_NE(ProgramBuildStamp(), 0u);
  EXPECT_EQ(ProgramBuildStamp(), ProgramBuildStamp());
}

}  // namespace
}  // namespace sv
