// The set-up handshake of objects kept in named memory: the creator fills
// the object, then marks it ready; an opener that comes in between waits.
#pragma once

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <ctime>

namespace osl {

inline constexpr uint32_t kNamedReady = 0x52454459u;

inline void markNamedReady(std::atomic<uint32_t>& word) {
  word.store(kNamedReady, std::memory_order_release);
}

// 0 once ready; ETIMEDOUT when the creator died before it got that far.
inline int awaitNamedReady(const std::atomic<uint32_t>& word) {
  for (int round = 0; round < 2000; ++round) {
    if (word.load(std::memory_order_acquire) == kNamedReady) return 0;
    const timespec pause{0, 1000000};
    nanosleep(&pause, nullptr);
  }
  return ETIMEDOUT;
}

}  // namespace osl
