// What the processes of one queue manager share beside its database: a
// small file "<qmgr>.sync" mapped by all of them. It holds the write lock
// (a robust process-shared mutex, so a writer that dies frees it), the
// group-commit counters (one log flush serves every commit made before
// it), and one futex word per queue slot, so that a change wakes only the
// gets waiting on that queue. Nothing in it polls.
#pragma once

#include <pthread.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace mqs {

class SharedState {
 public:
  explicit SharedState(const std::string& path);
  ~SharedState();
  SharedState(const SharedState&) = delete;
  SharedState& operator=(const SharedState&) = delete;

  // The lock every writing transaction of every process holds.
  void lockWriter();
  void unlockWriter();

  // Under the write lock, after a commit that must reach the disk: its
  // number in the order of such commits.
  uint64_t noteDurableCommit();
  // Returns once commit `number` is on the disk: flushes the log with
  // `flush` unless another caller's flush already covered it.
  void flushThrough(uint64_t number, const std::function<void()>& flush);

  // The wake word of a queue: waiters read it before they look, and sleep
  // only while it still holds what they read.
  uint32_t word(std::string_view queue) const;
  // Raises the queue's word and wakes its sleepers, if any.
  void signal(std::string_view queue);
  // Sleeps while the queue's word holds `seen`, at most `millis`.
  void wait(std::string_view queue, uint32_t seen, int64_t millis);

  struct Layout;

 private:
  Layout* layout_ = nullptr;
};

// RAII for the shared write lock.
class WriterLock {
 public:
  explicit WriterLock(SharedState& state) : state_(state) { state_.lockWriter(); }
  ~WriterLock() { state_.unlockWriter(); }
  WriterLock(const WriterLock&) = delete;
  WriterLock& operator=(const WriterLock&) = delete;

 private:
  SharedState& state_;
};

}  // namespace mqs
