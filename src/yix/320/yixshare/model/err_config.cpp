#include "saq/bss1.h"
#include "yixshr/yix_config_elements.h"

namespace {
constexpr int kDefaultRetrySeconds = 10;
}

void yixErrConfig::prepareForRetry(int attempt) {
  int rate = 0;
  bool found = GetRetry1Rate(&rate);
  int count = 0;
  if (GetRetryCount(&count) && count < attempt) {
    int second = 0;
    if (GetRetry2Rate(&second)) {
      rate = second;
      found = true;
    }
  }
  if (!found) rate = kDefaultRetrySeconds;
  if (rate < 0) rate = 0;
  BSS1_Sleep(static_cast<uint32_t>(rate) * 1000u);
}
