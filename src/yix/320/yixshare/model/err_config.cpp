#include "yixshr/yix_config_elements.h"
#include "yixshr/yix_whole_sleep.h"

int yixErrConfig::retryDelaySeconds(int attempt) const {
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
  return rate < 0 ? 0 : rate;
}

void yixErrConfig::prepareForRetry(int attempt) {
  yixSleepWhole(std::chrono::seconds(retryDelaySeconds(attempt)));
}
