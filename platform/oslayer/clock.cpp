#include "oslayer/clock.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace osl {
namespace {

std::mutex clockMutex;
// Set while a test clock is installed: without one, reading the time takes
// no lock (every message put and get stamps it).
std::atomic<bool> clockInstalled{false};
std::function<WallTime()>& installedClock() {
  static auto* clock = new std::function<WallTime()>;
  return *clock;
}

WallTime systemClock() {
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  return WallTime{ms / 1000, static_cast<uint32_t>(ms % 1000)};
}

std::mutex sleepMutex;
std::atomic<bool> sleeperInstalled{false};
std::function<void(uint32_t)>& installedSleeper() {
  static auto* sleeper = new std::function<void(uint32_t)>;
  return *sleeper;
}

}  // namespace

WallTime wallClock() {
  if (clockInstalled.load(std::memory_order_acquire)) {
    std::lock_guard lock(clockMutex);
    if (installedClock()) return installedClock()();
  }
  return systemClock();
}

int64_t wallClockMillis() {
  const WallTime now = wallClock();
  return now.seconds * 1000 + now.milliseconds;
}

void setClockForTesting(std::function<WallTime()> clock) {
  std::lock_guard lock(clockMutex);
  installedClock() = std::move(clock);
  clockInstalled.store(static_cast<bool>(installedClock()), std::memory_order_release);
}

void sleepMillis(uint32_t milliseconds) {
  if (sleeperInstalled.load(std::memory_order_acquire)) {
    std::function<void(uint32_t)> sleeper;
    {
      std::lock_guard lock(sleepMutex);
      sleeper = installedSleeper();
    }
    // Called outside the lock: a recorder may take its own.
    if (sleeper) return sleeper(milliseconds);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void setSleepForTesting(std::function<void(uint32_t)> sleeper) {
  std::lock_guard lock(sleepMutex);
  installedSleeper() = std::move(sleeper);
  sleeperInstalled.store(static_cast<bool>(installedSleeper()), std::memory_order_release);
}

}  // namespace osl
