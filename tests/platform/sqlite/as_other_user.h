#pragma once
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>

namespace sv::testing {

// The unprivileged account file modes are tried on; the tests run as root, whom they do not bind.
struct OtherUser {
  uid_t uid = 0;
  gid_t gid = 0;
  bool found = false;
};

inline OtherUser Nobody() {
  OtherUser user;
  if (const passwd* entry = getpwnam("nobody")) {
    user = {entry->pw_uid, entry->pw_gid, true};
  }
  return user;
}

// Facts a child reports, one "name=value" per line.
using Report = std::map<std::string, std::string>;

// Runs `body` in a forked child as `user` and returns what it reported. A child that has not
// finished within `seconds` is stopped, so a hang fails the test instead of stalling it; a
// child that dies or cannot change user reports "child" with how it ended.
inline Report RunAs(const OtherUser& user, const std::function<void(Report&)>& body,
                    unsigned seconds = 20) {
  int fds[2];
  if (pipe(fds) != 0) return {{"child", "no pipe"}};
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    alarm(seconds);
    Report report;
    if (setgroups(0, nullptr) != 0 || setgid(user.gid) != 0 || setuid(user.uid) != 0) {
      report["child"] = "cannot become the other user";
    } else {
      body(report);
      report["child"] = "finished";
    }
    std::string text;
    for (const auto& [name, value] : report) text += name + "=" + value + "\n";
    for (size_t at = 0; at < text.size();) {
      ssize_t wrote = write(fds[1], text.data() + at, text.size() - at);
      if (wrote <= 0) break;
      at += static_cast<size_t>(wrote);
    }
    _exit(0);
  }
  close(fds[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, got);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFSIGNALED(status)) {
    return {{"child", WTERMSIG(status) == SIGALRM ? "hung" : "killed by a signal"}};
  }
  Report report;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    size_t equals = line.find('=');
    if (equals != std::string::npos) report[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return report;
}

}  // namespace sv::testing
