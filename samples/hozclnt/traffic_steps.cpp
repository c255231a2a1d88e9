#include "traffic_steps.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace hozclnt {

int32_t pickInRange(int32_t low, int32_t high, int64_t draw) {
  const int64_t span = static_cast<int64_t>(high) - low;
  return static_cast<int32_t>(draw * span / RAND_MAX + low);
}

RampStep stepRamp(int32_t current, int32_t step, int32_t end) {
  const int64_t next = static_cast<int64_t>(current) + step;
  RampStep result;
  result.ended = (step > 0 && next > end) || (step < 0 && next < end);
  result.value = static_cast<int32_t>(std::clamp<int64_t>(next, INT32_MIN, INT32_MAX));
  return result;
}

uint32_t applyThemeBits(uint32_t options, SetPosition& set, bool lastOfRun) {
  constexpr uint32_t kUse = 0x10, kNew = 0x20, kRetain = 0x40, kClose = 0x80;
  bool close = false;
  if (set.setSize == 0) {
    options = set.first ? (options | kNew | kRetain) & ~(kUse | kClose) : (options | kUse) & ~kNew;
    set.first = false;
  } else {
    options = set.position < set.setSize ? (options | kUse) & ~kNew : (options | kNew) & ~kUse;
    close = --set.position <= 0;
    if (close) set.position = set.setSize;
    options = close ? (options | kClose) & ~kRetain : (options | kRetain) & ~kClose;
  }
  if (lastOfRun && !close) {
    set.position = set.setSize;
    options = (options | kClose) & ~kRetain;
  }
  return options;
}

std::string messageText(int64_t number, uint32_t seconds, uint32_t millis, const SetPosition& set,
                        int32_t positionInSet) {
  char text[160];
  // The seconds unsigned, as readSendTime reads them back.
  if (set.setSize < 2)
    std::snprintf(text, sizeof text, "%lld: %u.%u: Test message\n", static_cast<long long>(number),
                  seconds, millis);
  else
    std::snprintf(text, sizeof text, "%lld: %u.%03u: %d of %d: Test message\n",
                  static_cast<long long>(number), seconds, millis, positionInSet, set.setSize);
  return text;
}

namespace {

// Digits from `at` up to `stop`; false when `stop` does not come.
bool readNumber(const char* text, size_t length, size_t& at, char stop, uint32_t* value) {
  uint64_t number = 0;
  for (; at < length && text[at] != stop; ++at) {
    if (text[at] == '\0') return false;
    if (text[at] >= '0' && text[at] <= '9' && number < UINT32_MAX)
      number = number * 10 + static_cast<uint64_t>(text[at] - '0');
  }
  if (at >= length) return false;
  ++at;
  if (value) *value = number > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(number);
  return true;
}

}  // namespace

bool readSendTime(const char* text, size_t length, uint32_t* seconds, uint32_t* millis) {
  size_t at = 0;
  return readNumber(text, length, at, ':', nullptr) && readNumber(text, length, at, '.', seconds) &&
         readNumber(text, length, at, ':', millis);
}

int64_t serviceMillis(uint32_t nowSeconds, uint32_t nowMillis, uint32_t sentSeconds,
                      uint32_t sentMillis) {
  const int64_t span = (static_cast<int64_t>(nowSeconds) - sentSeconds) * 1000 +
                       (static_cast<int64_t>(nowMillis) - sentMillis);
  return span < 0 ? -1 : span;
}

Rate messagesPerSecond(int64_t count, int64_t millis) {
  if (millis <= 0) return Rate{};
  const int64_t rate = count * 1000000 / millis;
  return Rate{rate / 1000, rate % 1000};
}

std::string sentSizesLine(int64_t minSize, int64_t maxSize, int64_t sumSize, int64_t count) {
  char line[160];
  std::snprintf(
      line, sizeof line, "Sent Data size (bytes) min/avg/max/total = %lld/%lld/%lld/%lld\n",
      static_cast<long long>(minSize), static_cast<long long>(count ? sumSize / count : 0),
      static_cast<long long>(maxSize), static_cast<long long>(sumSize));
  return line;
}

std::string countsLine(int64_t transactions, int64_t total) {
  char line[160];
  std::snprintf(line, sizeof line, "\nTransactions = %lld, Datagrams = %lld, Total = %lld\n",
                static_cast<long long>(transactions), static_cast<long long>(total - transactions),
                static_cast<long long>(total));
  return line;
}

std::string serviceTimesLine(int64_t minService, int64_t sumService, int64_t maxService,
                             int64_t responses) {
  char line[200];
  std::snprintf(line, sizeof line,
                "Transaction service time (ms) min/avg/max = %lld/%lld/%lld for %lld responses\n",
                static_cast<long long>(minService),
                static_cast<long long>(responses ? sumService / responses : 0),
                static_cast<long long>(maxService), static_cast<long long>(responses));
  return line;
}

}  // namespace hozclnt
