/*
 * Checks where the profile file is placed, first with the two directory values passed in directly,
 * then through the process environment. The second test changes real variables, so it relies on
 * ScopedEnv to put them back.
 */
#include "platform/sqlite/profile_path.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace sv {
namespace {

TEST(ProfilePathTest, FollowsXdgDataHomeThenHome) {
  struct Case {
    const char* xdgDataHome;
    const char* home;
    std::string expected;
  };
  // An empty or relative XDG_DATA_HOME counts as unset and falls back to the home folder, while an
  // absolute one works even without a home.
  const Case cases[] = {
      {"/data/me", "/home/me", "/data/me/starvane/profile.db"},
      {nullptr, "/home/me", "/home/me/.local/share/starvane/profile.db"},
      {"", "/home/me", "/home/me/.local/share/starvane/profile.db"},
      {"relative/data", "/home/me", "/home/me/.local/share/starvane/profile.db"},
      {"/data/me", nullptr, "/data/me/starvane/profile.db"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProfilePathFor(c.xdgDataHome, c.home), c.expected)
        << (c.xdgDataHome ? c.xdgDataHome : "(unset)") << " / " << (c.home ? c.home : "(unset)");
  }
}

// Sets an environment variable for the life of the guard.
class ScopedEnv {
 public:
  // The old value is copied because a later setenv may invalidate getenv's pointer. An empty
  // optional means the variable was unset, which differs from set but empty. Only the name's
  // pointer is kept, so it must outlive the guard.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(ProfilePathTest, DefaultReadsTheEnvironment) {
  ScopedEnv home("HOME", "/home/pilot");
  ScopedEnv xdg("XDG_DATA_HOME", nullptr);
  EXPECT_EQ(DefaultProfilePath(), "/home/pilot/.local/share/starvane/profile.db");
  setenv("HOME", "/home/pilot", 1);
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(DefaultProfilePath(), "/home/pilot/.local/share/starvane/profile.db");
  setenv("XDG_DATA_HOME", "/var/pilot-data", 1);
  EXPECT_EQ(DefaultProfilePath(), "/var/pilot-data/starvane/profile.db");
}

}  // namespace
}  // namespace sv
