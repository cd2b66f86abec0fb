#pragma once
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace sv::testing {

struct ProgramResult {
  int status = -1;
  std::string out;  // stdout and stderr together
};

// `command` is a program and its arguments, as a shell reads them; a hung program is stopped
// after `guardSeconds`. A guard against a hung program, not a timing goal: sanitizer builds on
// a small, busy machine take minutes for a long session.
inline ProgramResult RunCommand(const std::string& command, int guardSeconds = 300) {
  ProgramResult result;
  FILE* pipe =
      popen(("timeout " + std::to_string(guardSeconds) + " " + command + " 2>&1").c_str(), "r");
  if (!pipe) return result;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    result.out.append(buffer.data(), n);
  int raw = pclose(pipe);
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return result;
}

// The game program built with the tests, with `args`.
inline ProgramResult RunProgram(const std::string& args) {
  return RunCommand(std::string(STARVANE_BINARY) + " " + args);
}

}  // namespace sv::testing
