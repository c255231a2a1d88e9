// Test support: the two ways a process's cancel of waits is raised, from
// another thread or from a signal handler (as a stop signal raises it).
// The caller links oslayer.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <optional>
#include <ostream>
#include <thread>

#include "oslayer/wait_cancel.h"
#include "vela_test/blocked_syscall.h"
#include "vela_test/shell_command.h"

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

// Runs `wait` on a thread of its own and, once that thread sleeps in the
// system call `syscall`, raises the cancel `by`: what `wait` answered, or
// nothing when it did not end within 20 s of the cancel.
template <class Wait>
auto endedByCancel(Canceller by, long syscall, Wait wait) -> std::optional<decltype(wait())> {
  std::promise<pid_t> waiter;
  auto waiting = std::async(std::launch::async, [&] {
    waiter.set_value(gettid());
    return wait();
  });
  const pid_t tid = waiter.get_future().get();
  if (!waitUntil([&] { return blockedSyscall(getpid(), tid) == syscall; })) return std::nullopt;
  raiseCancel(by);
  if (waiting.wait_for(std::chrono::seconds(20)) != std::future_status::ready) return std::nullopt;
  return waiting.get();
}

}  // namespace vela_test
