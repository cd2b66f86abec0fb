#pragma once
#include <sys/types.h>
#include <string>
#include <vector>

#include "engine/services/link_opener.h"

namespace sv {

// Links on the desktop: an address is opened with `xdg-open`, started through posix_spawnp with
// an argument vector (never through a shell), and only when it is an http or https address that
// the game's settings list. Anything else is refused with one log line.
class DesktopLinks : public LinkOpener {
 public:
  // `allowed`: the addresses of the settings. `program`: the opener to start (looked up on PATH).
  explicit DesktopLinks(std::vector<std::string> allowed, std::string program = "xdg-open");
  ~DesktopLinks() override;
  DesktopLinks(const DesktopLinks&) = delete;
  DesktopLinks& operator=(const DesktopLinks&) = delete;

  bool OpenURL(const std::string& address) override;

  // Waits for every opener started so far (tests; the program leaves them to finish alone).
  void WaitForOpeners();

 private:
  void ReapFinished();

  std::vector<std::string> allowed_;
  std::string program_;
  std::vector<pid_t> running_;
};

}  // namespace sv
