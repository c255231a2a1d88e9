#include "oslayer/mapping_guard.h"

#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <mutex>

namespace osl {
namespace {

// Enough for a process with hundreds of monitored services, each with its
// ring, locks and events.
constexpr int kSlots = kMappingGuardSlots;

// A slot is claimed, then filled, then published by its start; the handler
// reads only published slots. Everything here is lock-free so that the
// handler may read it.
struct Slot {
  std::atomic<bool> claimed{false};
  std::atomic<uintptr_t> begin{0};
  std::atomic<size_t> bytes{0};
  std::atomic<bool> lost{false};
};

Slot slots[kSlots];
std::atomic<int> nextFree{0};
struct sigaction previous {};

// The handler's own mmap: a system call, no library state.
bool replaceWithZeros(uintptr_t begin, size_t bytes) {
  const long done = syscall(SYS_mmap, begin, bytes, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
  return done == static_cast<long>(begin);
}

void passOn(int signal, siginfo_t* info, void* context) {
  if (previous.sa_flags & SA_SIGINFO) {
    if (previous.sa_sigaction) previous.sa_sigaction(signal, info, context);
    return;
  }
  if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
    previous.sa_handler(signal);
    return;
  }
  // The fault happens again on return, and then does what it always did.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
}

void onBusError(int signal, siginfo_t* info, void* context) {
  const int savedErrno = errno;
  const auto at = reinterpret_cast<uintptr_t>(info->si_addr);
  for (Slot& slot : slots) {
    const uintptr_t begin = slot.begin.load(std::memory_order_acquire);
    if (begin == 0 || at < begin) continue;
    const size_t bytes = slot.bytes.load(std::memory_order_relaxed);
    if (at - begin >= bytes) continue;
    if (!replaceWithZeros(begin, bytes)) break;
    slot.lost.store(true, std::memory_order_release);
    errno = savedErrno;
    return;
  }
  errno = savedErrno;
  passOn(signal, info, context);
}

void installHandler() {
  struct sigaction action {};
  action.sa_sigaction = onBusError;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  sigaction(SIGBUS, &action, &previous);
}

}  // namespace

int guardMapping(void* begin, size_t bytes) {
  static std::once_flag installed;
  std::call_once(installed, installHandler);
  if (!begin || bytes == 0) return -1;
  const int start = nextFree.load(std::memory_order_relaxed);
  for (int step = 0; step < kSlots; ++step) {
    const int index = (start + step) % kSlots;
    Slot& slot = slots[index];
    bool expected = false;
    if (!slot.claimed.compare_exchange_strong(expected, true, std::memory_order_acquire)) continue;
    slot.lost.store(false, std::memory_order_relaxed);
    slot.bytes.store(bytes, std::memory_order_relaxed);
    slot.begin.store(reinterpret_cast<uintptr_t>(begin), std::memory_order_release);
    nextFree.store((index + 1) % kSlots, std::memory_order_relaxed);
    return index;
  }
  return -1;
}

void unguardMapping(int slot) {
  if (slot < 0 || slot >= kSlots) return;
  slots[slot].begin.store(0, std::memory_order_release);
  slots[slot].claimed.store(false, std::memory_order_release);
}

bool mappingLost(int slot) {
  return slot >= 0 && slot < kSlots && slots[slot].lost.load(std::memory_order_acquire);
}

}  // namespace osl
