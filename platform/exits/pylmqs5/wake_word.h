// The wake-up word of a queue manager: a counter in a small file that every
// process maps shared. A commit raises it and wakes the futex waiters; a
// waiting get sleeps on it, so no process polls the database in a loop.
#pragma once

#include <cstdint>
#include <string>

namespace mqs {

class WakeWord {
 public:
  explicit WakeWord(const std::string& path);
  ~WakeWord();
  WakeWord(const WakeWord&) = delete;
  WakeWord& operator=(const WakeWord&) = delete;

  uint32_t current() const;
  // Raises the counter and wakes every waiter in every process.
  void signal();
  // Sleeps while the counter still holds `seen`, at most `millis`.
  void wait(uint32_t seen, int64_t millis) const;

 private:
  uint32_t* word_ = nullptr;
};

}  // namespace mqs
