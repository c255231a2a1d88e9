#include <cstdlib>

#include "yixshr/yix_config_elements.h"
#include "yixshr/yix_whole_sleep.h"

// A rate or count whose text starts with no number ("", "abc") counts as
// missing: read as 0 it would make every retry come at once.
bool yixErrConfig::readRetryValue(const char* name, int* out) const {
  KString text;
  if (!getValueForName(name, true, &text)) return false;
  const char* start = text;
  char* end = nullptr;
  std::strtol(start, &end, 10);
  if (end == start) return false;
  return getNumericForName(name, true, out);
}

int yixErrConfig::retryDelaySeconds(int attempt) const {
  int rate = 0;
  bool found = readRetryValue("RetryRate1", &rate);
  int count = 0;
  if (readRetryValue("RetryCount", &count) && count < attempt) {
    int second = 0;
    if (readRetryValue("RetryRate2", &second)) {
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
