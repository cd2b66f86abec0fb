#include <cstdio>
#include <string>
#include <vector>

#include "apps/starvane/command_line.h"
#include "apps/starvane/game_app.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  sv::ParsedCommandLine parsed = sv::ParseCommandLine(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "starvane: %s\n%s", parsed.error.c_str(), sv::UsageText().c_str());
    return 2;
  }
  const sv::ProgramOptions& options = parsed.options;
  if (options.help) {
    std::printf("%s", sv::UsageText().c_str());
    return 0;
  }
  if (options.version) {
    std::printf("starvane %s\n", STARVANE_VERSION);
    return 0;
  }
  sv::GameApp app(options);
  if (int status = app.Init(); status != 0) return status;
  return options.headless ? app.RunHeadless() : app.RunWindowed();
}
