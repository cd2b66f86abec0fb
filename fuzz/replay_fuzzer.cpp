// The replay reader (--replay FILE): any text is refused with a message naming its line, or
// read into a replay that, written again, reads back as the same replay.
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "platform/headless/replay_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace sv;
  constexpr std::string_view kBuild = "starvane fuzz";
  std::string_view text(reinterpret_cast<const char*>(data), size);
  ReplayRead read = ParseReplay(text, kBuild);
  if (!read.replay) {
    fuzz::Expect(read.error.rfind("line ", 0) == 0, "a refusal that names no line");
    return 0;
  }
  fuzz::Expect(read.replay->frames <= Replay::kMaxFrames, "more frames than a replay may have");
  ReplayRead again = ParseReplay(ReplayText(*read.replay), kBuild);
  if (!again.replay) fuzz::Broken("a replay written again is refused: " + again.error);
  fuzz::Expect(*again.replay == *read.replay, "a replay written again reads differently");
  return 0;
}
