#pragma once
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <functional>

namespace sv::testing {

// A child process a kill test steps one frame per go byte and kills where it likes: the child
// writes an acknowledgement after each frame and waits for the next go.
struct Child {
  pid_t pid = -1;
  int ackFd = -1;
  int goFd = -1;
};

inline bool WriteAll(int fd, const void* data, size_t size) {
  return write(fd, data, size) == static_cast<ssize_t>(size);
}

// Forks a child that runs `body(ackFd, goFd)`; the body ends the child with _exit.
inline Child StartChild(const std::function<void(int ackFd, int goFd)>& body) {
  int acks[2], gos[2];
  if (pipe(acks) != 0 || pipe(gos) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    close(acks[0]);
    close(gos[1]);
    body(acks[1], gos[0]);
    _exit(0);
  }
  close(acks[1]);
  close(gos[0]);
  return {pid, acks[0], gos[1]};
}

// The child's next acknowledgement; false when it has stopped.
template <class Ack>
bool NextAck(const Child& child, Ack& ack) {
  pollfd pfd{child.ackFd, POLLIN, 0};
  if (poll(&pfd, 1, 30'000) <= 0) return false;
  return read(child.ackFd, &ack, sizeof ack) == static_cast<ssize_t>(sizeof ack);
}

// Kills the child (or lets it finish) and returns its wait status.
inline int Finish(Child& child, bool kill) {
  if (kill) ::kill(child.pid, SIGKILL);
  close(child.goFd);
  int status = 0;
  waitpid(child.pid, &status, 0);
  close(child.ackFd);
  return status;
}

}  // namespace sv::testing
