#include "agentfw/avo_timer.h"
#include "agentfw/test_driver.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace agentfw {
namespace {

// AGENTFW_TIMER_LIMIT: the longest wait of any timer, in seconds (1 to
// 86400), so that a test sees the minute-long checks of an agent run in
// another process; unset, empty or out of range, timers wait as asked.
uint32_t timerLimit() {
  const char* text = std::getenv("AGENTFW_TIMER_LIMIT");
  if (text == nullptr || *text == '\0') return 0;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  return *end == '\0' && value >= 1 && value <= 86400 ? static_cast<uint32_t>(value) : 0;
}

uint32_t limited(uint32_t seconds) {
  static const uint32_t limit = timerLimit();
  return limit != 0 && seconds > limit ? limit : seconds;
}

struct RunningTimer {
  TAVRA_TIMER* record = nullptr;
  std::mutex mutex;
  std::condition_variable wake;
  bool cancelled = false;
  std::thread thread;
};

class TimerService {
 public:
  static TimerService& get() {
    static TimerService* service =
        new TimerService;  // timer threads may outlive static destruction
    return *service;
  }

  int add(TAVRA_TIMER* record, uint32_t firstSeconds) {
    auto timer = std::make_shared<RunningTimer>();
    timer->record = record;
    std::lock_guard lock(mutex_);
    if (timers_.count(record)) return 1;
    if (!manual_) {
      try {
        timer->thread = std::thread(run, timer, firstSeconds);
      } catch (const std::system_error&) {
        if (record->error) record->error(record);
        return 1;
      }
    }
    timers_[record] = std::move(timer);
    return 0;
  }

  int cancel(TAVRA_TIMER* record) {
    std::shared_ptr<RunningTimer> timer;
    {
      std::lock_guard lock(mutex_);
      const auto found = timers_.find(record);
      if (found == timers_.end()) return 1;
      timer = std::move(found->second);
      timers_.erase(found);
    }
    {
      std::lock_guard lock(timer->mutex);
      timer->cancelled = true;
    }
    timer->wake.notify_all();
    if (!timer->thread.joinable()) return 0;
    // A callback that cancels its own timer cannot wait for itself.
    if (timer->thread.get_id() == std::this_thread::get_id())
      timer->thread.detach();
    else
      timer->thread.join();
    return 0;
  }

  bool fire(TAVRA_TIMER* record) {
    std::shared_ptr<RunningTimer> timer;
    {
      std::lock_guard lock(mutex_);
      const auto found = timers_.find(record);
      if (found == timers_.end()) return false;
      timer = found->second;
    }
    record->expire(record);
    return true;
  }

  void setManual(bool manual) {
    std::lock_guard lock(mutex_);
    manual_ = manual;
  }

 private:
  static void run(std::shared_ptr<RunningTimer> timer, uint32_t firstSeconds) {
    auto next = std::chrono::steady_clock::now() + std::chrono::seconds(limited(firstSeconds));
    const auto interval = std::chrono::seconds(limited(timer->record->interval));
    std::unique_lock lock(timer->mutex);
    while (!timer->wake.wait_until(lock, next, [&] { return timer->cancelled; })) {
      lock.unlock();
      timer->record->expire(timer->record);
      lock.lock();
      next += interval;
      // After a long callback the missed expiries are dropped, not bunched.
      const auto now = std::chrono::steady_clock::now();
      if (next < now) next = now + interval;
    }
  }

  std::mutex mutex_;
  bool manual_ = false;
  std::map<TAVRA_TIMER*, std::shared_ptr<RunningTimer>> timers_;
};

}  // namespace

void setManualTimers(bool manual) { TimerService::get().setManual(manual); }
bool fireTimer(TAVRA_TIMER* timer) { return timer != nullptr && TimerService::get().fire(timer); }

}  // namespace agentfw

extern "C" int TAVRA_add_timer(TAVRA_TIMER* timer, const TAVRA_FIRST_EXPIRY* first) {
  if (timer == nullptr || timer->expire == nullptr || timer->interval == 0) return 1;
  const uint32_t firstSeconds = first ? first->interval : timer->interval;
  return agentfw::TimerService::get().add(timer, firstSeconds);
}

extern "C" int TAVRA_cancel_timer(TAVRA_TIMER* timer) {
  if (timer == nullptr) return 1;
  return agentfw::TimerService::get().cancel(timer);
}
