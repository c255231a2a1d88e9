// Test support: a storm of signals at one thread, each sent once the thread
// sleeps in a system call, for a wait that a signal must neither end nor
// start again with its whole time. The handler does nothing and is
// installed without SA_RESTART, so every signal interrupts the call.
#pragma once

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "vela_test/blocked_syscall.h"

namespace vela_test {

class SignalStorm {
 public:
  // At the calling thread, for at most `length`.
  explicit SignalStorm(std::chrono::seconds length, int signal = SIGUSR1)
      : target_(pthread_self()), tid_(gettid()), signal_(signal) {
    struct sigaction action {};
    action.sa_handler = [](int) {};
    sigemptyset(&action.sa_mask);
    sigaction(signal_, &action, nullptr);
    const auto end = std::chrono::steady_clock::now() + length;
    storm_ = std::thread([this, end] {
      while (!stop_.load() && std::chrono::steady_clock::now() < end) {
        if (blockedSyscall(getpid(), tid_) >= 0) {
          pthread_kill(target_, signal_);
          sent_.fetch_add(1);
        }
        // Paced, so the target runs between signals.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
      raging_.store(false);
    });
  }
  ~SignalStorm() {
    stop_.store(true);
    storm_.join();
  }
  SignalStorm(const SignalStorm&) = delete;
  SignalStorm& operator=(const SignalStorm&) = delete;

  // Signals sent so far.
  int sent() const { return sent_.load(); }
  // Still sending: its time has not run out.
  bool raging() const { return raging_.load(); }

 private:
  pthread_t target_;
  pid_t tid_;
  int signal_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> raging_{true};
  std::atomic<int> sent_{0};
  std::thread storm_;
};

}  // namespace vela_test
