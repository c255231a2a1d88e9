// One framework worker thread: its status, a level-triggered signal and the
// waits of the thread itself. Threads end cooperatively: a thread that stops
// itself unwinds to its start routine, and the object joins its thread
// before it is destroyed.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "yixfw320_export.h"

namespace osl {
class OwnWaitCancel;
}

class YIXFW320_EXPORT yixThread {
 public:
  enum Status : int32_t {
    kCreated = 0,
    kRunning = 1,
    kWaiting = 2,
    kStopRequested = 3,
    kStopped = 4
  };
  using Entry = void (*)(void* arg);

  explicit yixThread(int value);
  ~yixThread();
  yixThread(const yixThread&) = delete;
  yixThread& operator=(const yixThread&) = delete;

  int launch_thread(Entry entry, void* arg);
  int signal_thread();
  // Called by the thread itself; 0 waits without limit, a negative time
  // times out at once. 0 when signalled, -1 otherwise.
  int thread_wait(long milliseconds);
  // lock false: the caller already holds the mutex (through mutex()).
  void set_thread_status(bool lock, int status);
  int thread_stop(bool resignal);
  // Waits for the launched thread to finish; refused (-1) on the thread
  // itself.
  int join_thread();

  // A pause waited out by another thread for this one (a caller that is no
  // framework thread): false as soon as this thread is asked to stop or has
  // stopped, true once the pause is over.
  bool wait_out_for_stop(std::chrono::milliseconds pause);
  // The framework thread the caller runs on, or null.
  static yixThread* current();
  // Raised by the first stop asked from another thread: a get bound to it
  // (osl::BoundWaitCancel) ends at once instead of at its wait's end.
  osl::OwnWaitCancel& stopCancel() { return *stopCancel_; }

  // Drops a pending signal: its event was taken without waiting.
  void clear_signal();
  int status();
  // True on the launched thread itself.
  bool isOwnThread();
  int value() const { return value_; }
  std::mutex& mutex() { return mutex_; }

 private:
  bool isSelf() const;
  void joinOrDetach();
  static void runEntry(yixThread* self, Entry entry, void* arg);

  int32_t status_ = kCreated;
  const int32_t value_;
  std::thread thread_;
  std::thread::id threadId_;
  // Raises the wake count under the mutex; wakeWaiter, after the mutex is
  // let go, wakes the thread if it sleeps on it.
  void armWake();
  void wakeWaiter();

  const std::unique_ptr<osl::OwnWaitCancel> stopCancel_;
  bool m_bSignal = false;
  std::mutex mutex_;
  // The word the waiting thread sleeps on: raised under the mutex by every
  // signal and stop that may end a wait.
  uint32_t wakes_ = 0;
  // Wakes on their way after letting the mutex go.
  std::atomic<int> notifying_{0};
};
