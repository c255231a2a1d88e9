#include "dispatcher_settings.h"

#include "yixfw320/yix_fwk_report.h"

namespace yixfwk {

namespace {

// The count as written: only digits, at most four of them. The lenient
// numeric read would take "many" as 0 and silently run without storage
// queues.
bool readQueueCount(const yixDispatcherConfig& config, int* out) {
  KString text;
  if (!config.getValueForName("WorkQueueCount", false, &text)) return false;
  const char* digits = text;
  int value = 0;
  int n = 0;
  for (; digits[n] != '\0'; ++n) {
    if (n == 4 || digits[n] < '0' || digits[n] > '9') return false;
    value = value * 10 + (digits[n] - '0');
  }
  if (n == 0) return false;
  *out = value;
  return true;
}

void reportFor(uint32_t code, const yixDispatcherConfig& config) {
  reportFrameworkError(code, static_cast<const char*>(config.getName()));
}

}  // namespace

int readWorkQueueSettings(const yixDispatcherConfig& config, WorkQueueSettings* out) {
  *out = WorkQueueSettings{};
  int count = -1;
  // A count that is not a plain number counts as missing.
  if (!readQueueCount(config, &count)) {
    reportFor(0x36, config);
    count = kDefaultWorkQueues;
  } else if (count > kMaxWorkQueues) {
    reportFor(0x40000037, config);
    count = kMaxWorkQueues;
  }
  out->count = count;
  if (count == 0) return 0;

  bool namedNewKey = false;
  bool persistNewKey = false;
  bool persistenceFound = false;
  yixDispatcherConfig::URDPERSISTENCE persistence = yixDispatcherConfig::Persistent;
  if (!config.getWorkQueueData(&namedNewKey, &out->name, &persistNewKey, &persistenceFound,
                               &persistence, nullptr)) {
    reportFor(0x80000032, config);
    return -1;
  }
  if (!namedNewKey) reportFor(0x33, config);
  if (!persistenceFound)
    reportFor(0x34, config);
  else if (!persistNewKey)
    reportFor(0x35, config);
  out->persistent = persistence == yixDispatcherConfig::Persistent;
  // Optional: absent keeps the storage queues on the components' connections.
  config.getValueForName("WorkQueueElement", false, &out->element);
  if (!config.getCacheSize(&out->cacheSize)) reportFor(0x38, config);
  return 0;
}

yixDispatcherConfig::URDOPMODE readOpMode(const yixDispatcherConfig& config) {
  yixDispatcherConfig::URDOPMODE mode;
  if (!config.getOpMode(&mode)) reportFor(0x31, config);
  return mode;
}

bool opModeFits(yixDispatcherConfig::URDOPMODE mode, int servers, int clients) {
  switch (mode) {
    case yixDispatcherConfig::Coupled:
      return servers == 0 && clients == 0;
    case yixDispatcherConfig::Interlocked:
      return servers == 0;
    case yixDispatcherConfig::Synchronous:
    case yixDispatcherConfig::Asynchronous:
      return servers + clients > 0 && clients <= 1;
  }
  return false;
}

}  // namespace yixfwk
