// A real partner process for the tests: forked, it runs a body that can
// report single bytes back through a pipe, and is ended or killed at will.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "hozbase/lock.h"

namespace hoz::testing {

class ChildProcess {
 public:
  using Body = std::function<void(int report)>;
  // The body gets the descriptor to report on; the child ends after it.
  explicit ChildProcess(const Body& body) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(pipeFds[0]);
      body(pipeFds[1]);
      _exit(0);
    }
    close(pipeFds[1]);
    report_ = pipeFds[0];
  }
  ~ChildProcess() {
    if (pid_ > 0 && !reaped_) {
      ::kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (report_ >= 0) close(report_);
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  static void say(int report, char what) {
    if (write(report, &what, 1) != 1) _exit(3);
  }
  // Blocks the child until it is killed (bounded, so none is left behind).
  static void linger() {
    for (int i = 0; i < 600; ++i) pause();
  }

  pid_t pid() const { return pid_; }
  // The next byte the child reported, or 0 when none came within 20 s.
  char next() {
    pollfd wanted{report_, POLLIN, 0};
    if (poll(&wanted, 1, 20000) != 1) return 0;
    char what = 0;
    return read(report_, &what, 1) == 1 ? what : 0;
  }
  // Its exit status (-1 when killed by a signal).
  int end(bool killFirst) {
    if (killFirst) ::kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    reaped_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int report_ = -1;
  bool reaped_ = false;
};

// A child's body: opens the stored lock, takes it, says 'L' ('x' when it
// cannot) and holds it until it is ended.
inline ChildProcess::Body holdsTheLock(const LockInfo& stored) {
  return [stored](int report) {
    Lock opened(stored);
    ChildProcess::say(report, opened.valid && opened.lock() == 0 ? 'L' : 'x');
    ChildProcess::linger();
  };
}

}  // namespace hoz::testing
