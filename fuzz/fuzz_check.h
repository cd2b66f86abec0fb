#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>

namespace sv::fuzz {

// Stops the run with a message: a fuzzed input broke a promise of the code under test, and
// libFuzzer saves the input.
[[noreturn]] inline void Broken(const std::string& what) {
  std::fprintf(stderr, "fuzz: %s\n", what.c_str());
  std::abort();
}

inline void Expect(bool holds, const char* what) {
  if (!holds) Broken(what);
}

// A fault of the JSON reader that is known and being fixed (fuzz/findings/ holds its inputs):
// a field name holding a line break goes into the message as it stands, breaking its one line.
// Until the fix the loader harnesses pass over such inputs, so that the fuzzer looks for other
// faults; STARVANE_FUZZ_KNOWN=1 keeps them in, to check the fix.
inline bool SkipKnownReaderFaults() {
  static const bool skip = [] {
    const char* keep = std::getenv("STARVANE_FUZZ_KNOWN");
    return !(keep && std::string(keep) == "1");
  }();
  return skip;
}

}  // namespace sv::fuzz
