// The set-up handshake of objects kept in named memory: the creator fills
// the object, then marks it ready; an opener that comes in between waits.
// A creator killed before it marked the object would leave it unusable for
// good, so an opener that knows how to fill it takes the set-up over.
#pragma once

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <ctime>

namespace osl {

inline constexpr uint32_t kNamedReady = 0x52454459u;
inline constexpr uint32_t kNamedTakenOver = 0x4b415454u;
// The mark of a set-up taken over from a taker that died in turn.
inline constexpr uint32_t kNamedRetaken = 0x4b415452u;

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

// awaitNamedReady for an opener that can fill the object: when the creator
// did not mark it in time, one such opener (setUp true) fills and marks it;
// the others wait for that.
inline int awaitOrTakeOver(std::atomic<uint32_t>& word, bool& setUp) {
  setUp = false;
  if (awaitNamedReady(word) == 0) return 0;
  uint32_t unset = 0;
  if (word.compare_exchange_strong(unset, kNamedTakenOver, std::memory_order_acq_rel)) {
    setUp = true;
    return 0;
  }
  return awaitNamedReady(word);
}

// For an object whose ready word holds neither mark nor zero (one another
// version laid out, or a damaged one) that the caller knows nobody uses:
// one caller takes the set-up over from that value, as from a creator that
// died; the others wait for it. A set-up mark still there after a full
// wait is a taker's that died too: one caller swaps it for the other mark
// and takes the set-up over, so that two who waited never both fill it.
inline int takeOverForeign(std::atomic<uint32_t>& word, bool& setUp) {
  setUp = false;
  uint32_t seen = word.load(std::memory_order_acquire);
  if (seen == kNamedReady) return 0;
  if (seen == 0) return awaitNamedReady(word);
  const bool marked = seen == kNamedTakenOver || seen == kNamedRetaken;
  if (marked && awaitNamedReady(word) == 0) return 0;
  const uint32_t mark = seen == kNamedTakenOver ? kNamedRetaken : kNamedTakenOver;
  if (word.compare_exchange_strong(seen, mark, std::memory_order_acq_rel)) {
    setUp = true;
    return 0;
  }
  return awaitNamedReady(word);
}

}  // namespace osl
