// Tells the operator, through the framework's reports, when a peer holds
// the connector's waits (a broker's memory or disk alarm) and when it lets
// them go, once for each span however many threads wait. The waiting
// thread only hands the notice over: it may hold locks a report needs (a
// report's own put to the log queue may be the held wait).
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace yixfwk {

class HeldWaitNotices {
 public:
  // Listens from here on; one object a process at a time.
  HeldWaitNotices();
  // Stops listening and reports what was still to be told.
  ~HeldWaitNotices();
  HeldWaitNotices(const HeldWaitNotices&) = delete;
  HeldWaitNotices& operator=(const HeldWaitNotices&) = delete;

 private:
  static void listen(bool held, const std::string& why);
  void hand(bool held, const std::string& why);
  void run();

  std::mutex mutex_;
  std::condition_variable woken_;
  std::deque<std::pair<bool, std::string>> pending_;
  bool ending_ = false;
  std::thread teller_;
};

}  // namespace yixfwk
