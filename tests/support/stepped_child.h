#pragma once
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <thread>

namespace sv::testing {

inline bool WriteAll(int fd, const void* data, size_t size) {
  return write(fd, data, size) == static_cast<ssize_t>(size);
}

// A forked child driven one step at a time, for tests that kill a game at chosen moments: the
// parent sends a go byte, the child does one step and answers with an acknowledgement.
struct SteppedChild {
  pid_t pid = -1;
  int ackFd = -1;  // the parent reads acknowledgements here
  int goFd = -1;   // and writes go bytes here

  // Forks; the child runs `body(ackFd, goFd)` with its ends of the pipes, and must end with
  // _exit. A pid of -1 says the pipes or the fork failed.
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

  // False once the child has stopped reading (ignore SIGPIPE in the test).
  bool Go() const {
    char go = 1;
    return WriteAll(goFd, &go, 1);
  }

  // The child's next acknowledgement; false when it has stopped.
  template <class Ack>
  bool NextAck(Ack& ack) const {
    pollfd pfd{ackFd, POLLIN, 0};
    if (poll(&pfd, 1, 30'000) <= 0) return false;
    return read(ackFd, &ack, sizeof ack) == static_cast<ssize_t>(sizeof ack);
  }

  // Steps the child until an acknowledgement satisfies `reached` (left in `ack`); false when the
  // child stopped first.
  template <class Ack, class Reached>
  bool StepUntil(Ack& ack, Reached reached) const {
    while (Go() && NextAck(ack)) {
      if (reached(ack)) return true;
    }
    return false;
  }

  // Lets the child into its next step and waits `microseconds`: a kill then lands inside it.
  void GoAndWait(int microseconds) const {
    Go();
    std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
  }

  // Kills the child if asked, waits for it and returns its wait status.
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
