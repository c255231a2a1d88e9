/*
 * Carries held-wait notices from the waiting threads to the framework's reports. The static
 * listener finds the current object through an atomic pointer and queues the notice; the object's
 * own thread takes notices out in order and reports them.
 */
#include "manager/held_wait_notices.h"

#include <atomic>
#include <cctype>

#include "oslayer/held_wait.h"
#include "yixfw320/yix_fwk_report.h"

namespace yixfwk {
namespace {

constexpr uint32_t kWarning = 0x4000000E;
constexpr uint32_t kInformation = 0x0000000D;

std::atomic<HeldWaitNotices*> listening{nullptr};

std::string capitalised(std::string text) {
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

void tell(bool held, const std::string& why) {
  // The message's own text ends with the full stop.
  const std::string text =
      held ? "Waiting until " + why + " clears; the connector's work waits with it, nothing is lost"
           : capitalised(why) + " cleared; the waits go on";
  reportFrameworkError(held ? kWarning : kInformation, text.c_str());
}

}  // namespace

HeldWaitNotices::HeldWaitNotices() {
  teller_ = std::thread([this] { run(); });
  // Set before the listener is registered, so that its first call finds the object; the destructor
  // undoes both in reverse.
  listening.store(this);
  osl::setHeldWaitListener(listen);
}

HeldWaitNotices::~HeldWaitNotices() {
  osl::setHeldWaitListener(nullptr);
  listening.store(nullptr);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
  }
  woken_.notify_all();
  teller_.join();
}

void HeldWaitNotices::listen(bool held, const std::string& why) {
  if (HeldWaitNotices* notices = listening.load()) notices->hand(held, why);
}

void HeldWaitNotices::hand(bool held, const std::string& why) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.emplace_back(held, why);
  }
  woken_.notify_all();
}

void HeldWaitNotices::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    woken_.wait(lock, [this] { return ending_ || !pending_.empty(); });
    while (!pending_.empty()) {
      const auto [held, why] = std::move(pending_.front());
      pending_.pop_front();
      // Reporting under the mutex would block threads handing over notices, even this one if its
      // report is itself held.
      lock.unlock();
      tell(held, why);
      lock.lock();
    }
    // Checked only once the queue is empty, so notices queued before the end are still told.
    if (ending_) return;
  }
}

}  // namespace yixfwk
