/*
 * Polls a shared word for a bounded time until it no longer holds a given value, with a pause
 * between reads to spare the CPU. On a single CPU it gives up after one read, as the writer could
 * not run meanwhile.
 */
#include "oslayer/spin_wait.h"

#include <sched.h>

#include <ctime>

namespace osl {
namespace {

// The clock costs about as much as a pause: read it once every few.
constexpr uint32_t kPausesPerClockRead = 16;

int64_t monotonicNanos() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

}  // namespace

bool mayRunOnSeveralCpus() {
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  if (sched_getaffinity(0, sizeof cpus, &cpus) != 0) return true;
  return CPU_COUNT(&cpus) > 1;
}

bool spinCanPay() {
  // Asked once per process; a later change of affinity goes unnoticed.
  static const bool pays = mayRunOnSeveralCpus();
  return pays;
}

bool spinWhile(const uint32_t* word, uint32_t value, int64_t micros) {
  if (__atomic_load_n(word, __ATOMIC_ACQUIRE) != value) return true;
  if (micros <= 0 || !spinCanPay()) return false;
  const int64_t until = monotonicNanos() + micros * 1000;
  for (;;) {
    for (uint32_t i = 0; i < kPausesPerClockRead; ++i) {
      cpuRelax();
      if (__atomic_load_n(word, __ATOMIC_ACQUIRE) != value) return true;
    }
    // The time is checked after 16 pauses, so even the shortest spin makes that many reads.
    if (monotonicNanos() >= until) return false;
  }
}

}  // namespace osl
