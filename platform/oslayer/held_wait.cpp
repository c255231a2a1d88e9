#include "oslayer/held_wait.h"

#include <atomic>
#include <mutex>
#include <utility>

namespace osl {
namespace {

std::atomic<HeldWaitListener> listener{nullptr};
std::mutex heldMutex;
int heldCount = 0;
std::string firstReason;

void tell(bool held, const std::string& why) noexcept {
  const HeldWaitListener tellTo = listener.load(std::memory_order_acquire);
  if (!tellTo) return;
  try {
    tellTo(held, why);
  } catch (...) {
    // A listener's failure must not end the wait it was told about.
  }
}

}  // namespace

void setHeldWaitListener(HeldWaitListener next) noexcept {
  // Under the mutex the listener is called with: once this returns, no
  // call to the one before is under way.
  std::lock_guard<std::mutex> lock(heldMutex);
  listener.store(next, std::memory_order_release);
}

HeldWait::HeldWait(std::string why) {
  std::lock_guard<std::mutex> lock(heldMutex);
  if (heldCount++ > 0) return;
  firstReason = std::move(why);
  tell(true, firstReason);
}

HeldWait::~HeldWait() {
  std::lock_guard<std::mutex> lock(heldMutex);
  if (--heldCount > 0) return;
  tell(false, firstReason);
  firstReason.clear();
}

}  // namespace osl
