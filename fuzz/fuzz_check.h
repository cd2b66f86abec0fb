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

}  // namespace sv::fuzz
