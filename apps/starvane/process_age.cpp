#include "apps/starvane/process_age.h"

#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace sv {

double ProcessAgeMs() {
  std::ifstream in("/proc/self/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name in parentheses may hold spaces: the fields are counted after it.
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(stat.substr(close + 1));
  std::string field;
  unsigned long long startTicks = 0;
  // Field 22 (starttime); the fields after ")" start at 3 (state).
  for (int n = 3; n <= 22 && fields >> field; ++n) {
    if (n == 22) startTicks = std::stoull(field);
  }
  const long ticksPerSecond = sysconf(_SC_CLK_TCK);
  timespec now{};
  if (startTicks == 0 || ticksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
  const double nowMs =
      static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
  const double startMs =
      static_cast<double>(startTicks) * 1e3 / static_cast<double>(ticksPerSecond);
  return nowMs - startMs;
}

}  // namespace sv
