/*
 * Opens a web address by starting an external program as a child process, after checking the
 * address against the list given at construction. Started children are remembered by pid and
 * collected later, so that finished ones do not pile up as zombies.
 */
#include "platform/desktop/desktop_links.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/core/log.h"

extern char** environ;

namespace sv {

DesktopLinks::DesktopLinks(std::vector<std::string> allowed, std::string program)
    : allowed_(std::move(allowed)), program_(std::move(program)) {}

DesktopLinks::~DesktopLinks() {
  ReapFinished();
}

bool DesktopLinks::OpenURL(const std::string& address) {
  ReapFinished();
  if (!IsWebAddress(address)) {
    Log::Warning("link refused: \"" + address + "\" is not an http or https address");
    return false;
  }
  // The match is exact: an address that differs by even a trailing slash is refused.
  if (std::find(allowed_.begin(), allowed_.end(), address) == allowed_.end()) {
    Log::Warning("link refused: \"" + address + "\" is not one of the game's settings");
    return false;
  }
  std::vector<char*> argv = {program_.data(), const_cast<char*>(address.c_str()), nullptr};
  pid_t pid = 0;
  // posix_spawnp returns the error number itself, which is why status goes to strerror.
  int status = posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, argv.data(), environ);
  if (status != 0) {
    Log::Warning("link not opened: " + program_ + " could not be started (" +
                 std::strerror(status) + ")");
    return false;
  }
  running_.push_back(pid);
  Log::Info("link opened with " + program_ + ": " + address);
  return true;
}

void DesktopLinks::ReapFinished() {
  // With WNOHANG, waitpid gives 0 for a child still running, which stays listed; ECHILD means
  // there is nothing left to wait for.
  std::erase_if(running_, [](pid_t pid) {
    int status = 0;
    pid_t done = waitpid(pid, &status, WNOHANG);
    return done == pid || (done < 0 && errno == ECHILD);
  });
}

void DesktopLinks::WaitForOpeners() {
  for (pid_t pid : running_) {
    int status = 0;
    // A signal can interrupt the wait, so EINTR tries again.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  running_.clear();
}

}  // namespace sv
