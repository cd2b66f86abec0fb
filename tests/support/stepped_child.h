#pragma once
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace sv::testing {

// A child process that plays one frame for each go byte the test sends and answers each frame
// with a fixed-size record, so a test can kill it at a frame of its choosing.
struct SteppedChild {
  pid_t pid = -1;
  int ackFd = -1;  // the child's records
  int goFd = -1;   // the test's go bytes

  // Forks; the child runs `body(ackFd, goFd)`, which ends the child itself (_exit).
  static SteppedChild Start(const std::function<void(int ackFd, int goFd)>& body) {
    int acks[2], gos[2];
    if (pipe(acks) != 0 || pipe(gos) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
      close(acks[0]);
      close(gos[1]);
      body(acks[1], gos[0]);
      _exit(99);
    }
    close(acks[1]);
    close(gos[0]);
    return {pid, acks[0], gos[1]};
  }

  // Lets the child play one more frame; false when it has stopped listening.
  bool Go() const {
    char go = 1;
    return write(goFd, &go, 1) == 1;
  }

  // The child's next record; false when it has stopped (or says nothing for 30 s).
  template <class Ack>
  bool NextAck(Ack& ack) const {
    pollfd pfd{ackFd, POLLIN, 0};
    if (poll(&pfd, 1, 30'000) <= 0) return false;
    return read(ackFd, &ack, sizeof ack) == static_cast<ssize_t>(sizeof ack);
  }

  // Plays frame after frame until the record of one meets `stop`; false when the child stopped
  // first.
  template <class Ack, class Stop>
  bool PlayUntil(Ack& ack, Stop stop) const {
    while (Go() && NextAck(ack)) {
      if (stop(ack)) return true;
    }
    return false;
  }

  // Kills the child (or lets it finish) and returns its wait status.
  int Finish(bool kill) {
    if (kill) ::kill(pid, SIGKILL);
    close(goFd);
    int status = 0;
    waitpid(pid, &status, 0);
    close(ackFd);
    return status;
  }
};

}  // namespace sv::testing
