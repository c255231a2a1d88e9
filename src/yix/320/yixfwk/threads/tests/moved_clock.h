// The process clock of a test: the real time plus what the test moved it
// on by. Installed while the object lives.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

#include "oslayer/clock.h"

namespace yix_test {

class MovedClock {
 public:
  MovedClock() {
    osl::setClockForTesting([this] {
      const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count() +
                          ahead_.load();
      return osl::WallTime{now / 1000, static_cast<uint32_t>(now % 1000)};
    });
  }
  ~MovedClock() { osl::setClockForTesting(nullptr); }
  MovedClock(const MovedClock&) = delete;
  MovedClock& operator=(const MovedClock&) = delete;

  void advance(int64_t milliseconds) { ahead_ += milliseconds; }

 private:
  std::atomic<int64_t> ahead_{0};
};

}  // namespace yix_test
