// The process-wide subtractive generator (lags 55 and 24).
#include "vobutil/data_stream.h"
#include "vobutil/pool_ctrl.h"

namespace {

class SubtractiveGenerator {
 public:
  SubtractiveGenerator() {
    uint32_t mix = 161803398u;
    table_[54] = mix;
    uint32_t k = 1;
    for (uint32_t i = 1; i <= 54; ++i) {
      const uint32_t index = (21 * i) % 55 - 1;
      table_[index] = k;
      k = mix - k;
      mix = table_[index];
    }
    for (int round = 0; round < 4; ++round)
      for (uint32_t i = 0; i < 55; ++i) table_[i] -= table_[(i + 31) % 55];
  }
  int32_t next() {
    std::lock_guard lock(mutex_);
    first_ = (first_ + 1) % 55;
    second_ = (second_ + 1) % 55;
    table_[first_] -= table_[second_];
    return static_cast<int32_t>(table_[first_] % 0x7FFFFFFFu);
  }

 private:
  VobMutex mutex_;
  uint32_t table_[55] = {};
  uint32_t first_ = 0;
  uint32_t second_ = 31;
};

}  // namespace

int32_t vobLrand48() {
  static VobPoolCtrl ctrl;
  static VobMutex buildMutex;
  return vobPoolGet<SubtractiveGenerator>(ctrl, buildMutex, vobUtilPoolList(),
                                          [] { return new SubtractiveGenerator; })
      .next();
}
