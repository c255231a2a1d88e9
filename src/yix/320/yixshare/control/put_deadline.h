// The control tools' bound on putting a request: a broker short of memory
// or disk stops reading a publishing connection until its alarm clears,
// and the put would wait that long whatever the tool's wait. Once the wait
// has passed, the process's cancellable waits are cancelled, so the put
// ends with the messaging layer's error instead.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

class PutDeadline {
 public:
  explicit PutDeadline(int32_t waitMs);
  // Stops the timer; a cancel it raised is lowered again.
  ~PutDeadline();
  PutDeadline(const PutDeadline&) = delete;
  PutDeadline& operator=(const PutDeadline&) = delete;

  // Whether the wait passed while the put went on.
  bool passed() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false;
  bool passed_ = false;
  std::thread timer_;
};
