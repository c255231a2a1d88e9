// Keeps SIGPIPE away from the caller while the client library writes to a
// connection whose server may just have died: the write then fails with
// "server down" instead of ending the process.
#pragma once

#include <signal.h>

namespace tevbkld {

class SigpipeGuard {
 public:
  SigpipeGuard();
  ~SigpipeGuard();
  SigpipeGuard(const SigpipeGuard&) = delete;
  SigpipeGuard& operator=(const SigpipeGuard&) = delete;

 private:
  sigset_t previousMask_;
  bool wasPending_ = false;
};

}  // namespace tevbkld
