#include "yixfw320/yix_id_generator.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "oslayer/clock.h"

namespace {

constexpr size_t kTimeLength = 14;
constexpr uint64_t kCounterModulus = 10000000000ULL;  // ten digits
// A start counts on from its millisecond times this: a process started in
// the same second as the one before it, which a crash and a quick restart
// give, then begins behind every id the earlier one can have made, and
// still has nine thousand million ids before the counter wraps.
constexpr uint64_t kIdsPerMillisecond = 1000000;

}  // namespace

yixIDGenerator::yixIDGenerator() {
  std::memset(current_, '0', kIdLength);
  current_[kIdLength] = '\0';
}

yixIDGenerator& yixIDGenerator::process() {
  static yixIDGenerator generator;
  return generator;
}

void yixIDGenerator::yixIDGenInit() {
  const osl::WallTime now = osl::wallClock();
  const time_t seconds = static_cast<time_t>(now.seconds);
  struct tm utc {};
  gmtime_r(&seconds, &utc);
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
  std::lock_guard<std::mutex> lock(mutex_);
  if (std::memcmp(current_, stamp, kTimeLength) != 0) {
    std::memcpy(current_, stamp, kTimeLength);
    counter_ = static_cast<uint64_t>(now.milliseconds % 1000) * kIdsPerMillisecond;
  }
}

void yixIDGenerator::getNewID(char out[kIdLength]) {
  std::lock_guard<std::mutex> lock(mutex_);
  ++counter_;
  char digits[16];
  std::snprintf(digits, sizeof digits, "%010llu",
                static_cast<unsigned long long>(counter_ % kCounterModulus));
  std::memcpy(current_ + kTimeLength, digits, kIdLength - kTimeLength);
  std::memcpy(out, current_, kIdLength);
}

void yixIDGenerator::setCounterForTesting(uint64_t counter) {
  std::lock_guard<std::mutex> lock(mutex_);
  counter_ = counter;
}
