#pragma once
#include <memory>
#include <string>

#include "apps/starvane/command_line.h"

namespace sv {

class DesktopVibrator;
class Engine;
class LocalGameServices;
class SqliteProfileStore;
struct GameContent;

// The program: opens the profile, loads the content, builds the engine and its scenes, and
// runs them headless or in a window.
class GameApp {
 public:
  explicit GameApp(ProgramOptions options);
  ~GameApp();

  // Returns 0, or the exit status to stop with (2 for bad content), having printed why.
  int Init();
  // Headless: fixed 1/60 s frames; prints the run's JSON line at exit.
  int RunHeadless();
  int RunWindowed();

  Engine& engine() { return *engine_; }

 private:
  ProgramOptions options_;
  std::unique_ptr<SqliteProfileStore> store_;
  std::unique_ptr<DesktopVibrator> vibrator_;
  std::unique_ptr<LocalGameServices> gameServices_;
  std::unique_ptr<GameContent> content_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace sv
