#include <malloc.h>

#include <cstdio>
#include <string>
#include <vector>

#include "apps/starvane/command_line.h"
#include "apps/starvane/game_app.h"

namespace {
// Atlas pages, their pixels on the way to the cache and the synthesised music are buffers of
// several megabytes that live a short while. With the allocator's own threshold, which rises
// to the largest block freed so far, they end up inside the heaps, whose freed memory stays
// with the process (about 35 MB after a first start). From 1 MB up every block is mapped on
// its own and given back when freed.
constexpr int kOwnMappingBytes = 1 << 20;
}  // namespace

int main(int argc, char** argv) {
  mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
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
