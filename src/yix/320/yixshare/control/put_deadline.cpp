#include "control/put_deadline.h"

#include "pyl/pyl.h"

PutDeadline::PutDeadline(int32_t waitMs) {
  if (waitMs <= 0) return;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  timer_ = std::thread([this, until] {
    std::unique_lock<std::mutex> hold(mutex_);
    if (done_.wait_until(hold, until, [this] { return finished_; })) return;
    passed_ = true;
    pylCancelWaits();
  });
}

PutDeadline::~PutDeadline() {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    finished_ = true;
  }
  done_.notify_all();
  if (timer_.joinable()) timer_.join();
  if (passed_) pylResumeWaits();
}

bool PutDeadline::passed() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return passed_;
}
