// Test support: the two ways a process's cancel of waits is raised, from
// another thread or from a signal handler (as a stop signal raises it).
// The caller links oslayer.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <ostream>
#include <thread>

#include "oslayer/wait_cancel.h"

namespace vela_test {

enum class Canceller { Thread, SignalHandler };

inline void PrintTo(Canceller by, std::ostream* os) {
  *os << (by == Canceller::Thread ? "Thread" : "SignalHandler");
}

// Raises the cancel; a signal goes to the process, so any of its threads
// (a waiting one too) may run the handler. The handler stays installed:
// a signal still on its way must not meet the default action.
inline void raiseCancel(Canceller by) {
  if (by == Canceller::Thread) {
    std::thread(osl::cancelWaits).join();
    return;
  }
  struct sigaction action {};
  action.sa_handler = [](int) { osl::cancelWaits(); };
  sigemptyset(&action.sa_mask);
  sigaction(SIGUSR2, &action, nullptr);
  kill(getpid(), SIGUSR2);
}

}  // namespace vela_test
