// Sleeping on and waking a word in memory that several processes map (the
// shared futex operations), and on a word of one process.
#pragma once

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <ctime>

namespace osl {

// Sleeps while the word holds `expected`, at most `timeout`, until woken.
inline void futexWaitFor(uint32_t* word, uint32_t expected, const timespec& timeout) {
  syscall(SYS_futex, word, FUTEX_WAIT, expected, &timeout, nullptr, 0);
}

// The same with no time limit.
inline void futexWaitUntilWoken(uint32_t* word, uint32_t expected) {
  syscall(SYS_futex, word, FUTEX_WAIT, expected, nullptr, nullptr, 0);
}

inline void futexWait(uint32_t* word, uint32_t expected, int64_t millis) {
  futexWaitFor(word, expected,
               {static_cast<time_t>(millis / 1000), static_cast<long>((millis % 1000) * 1000000)});
}

// A relative futex timeout of `micros`.
inline timespec futexTimeoutMicros(int64_t micros) {
  return {static_cast<time_t>(micros / 1000000), static_cast<long>((micros % 1000000) * 1000)};
}

inline void futexWaitMicros(uint32_t* word, uint32_t expected, int64_t micros) {
  futexWaitFor(word, expected, futexTimeoutMicros(micros));
}

// Wakes at most `sleepers` of those sleeping on the word.
inline void futexWake(uint32_t* word, int sleepers) {
  syscall(SYS_futex, word, FUTEX_WAKE, sleepers, nullptr, nullptr, 0);
}

// The same for a word only this process's threads use: the kernel finds its
// sleepers without looking the page up. No `timeout`: no time limit.
inline void futexWaitPrivate(uint32_t* word, uint32_t expected, const timespec* timeout) {
  syscall(SYS_futex, word, FUTEX_WAIT_PRIVATE, expected, timeout, nullptr, 0);
}

inline void futexWakePrivate(uint32_t* word, int sleepers) {
  syscall(SYS_futex, word, FUTEX_WAKE_PRIVATE, sleepers, nullptr, nullptr, 0);
}

}  // namespace osl
