#include "dispatcher_settings.h"

#include "yixfw320/yix_fwk_report.h"

namespace yixfwk {

namespace {

// A value as written: only digits, at most maxDigits of them. The lenient
// numeric read would take "many" as 0 and "-1" as a huge size, and start
// the dispatcher with them.
bool readPlainNumber(const yixDispatcherConfig& config, const char* name, bool inherited,
                     int maxDigits, long* out) {
  KString text;
  if (!config.getValueForName(name, inherited, &text)) return false;
  const char* digits = text;
  long value = 0;
  int n = 0;
  for (; digits[n] != '\0'; ++n) {
    if (n == maxDigits || digits[n] < '0' || digits[n] > '9') return false;
    value = value * 10 + (digits[n] - '0');
  }
  if (n == 0) return false;
  *out = value;
  return true;
}

// The count: a plain number of at most four digits, else missing.
bool readQueueCount(const yixDispatcherConfig& config, int* out) {
  long value = 0;
  if (!readPlainNumber(config, "WorkQueueCount", false, 4, &value)) return false;
  *out = static_cast<int>(value);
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
  // A size that is not a plain number (of bytes, below a gigabyte) counts
  // as missing: the default the settings start with stays.
  long cacheSize = 0;
  if (readPlainNumber(config, "WorkQueueCacheSize", true, 9, &cacheSize))
    out->cacheSize = static_cast<unsigned long>(cacheSize);
  else
    reportFor(0x38, config);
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

std::string whyCannotRun(const yixDispatcherConfig& config) {
  if (config.getNumSynchronizers() == 0) return "no external system is configured";
  yixDispatcherConfig::URDOPMODE mode;
  config.getOpMode(&mode);  // the default when it is missing
  if (opModeFits(mode, config.getNumServers(), config.getNumClients())) return {};
  static const char* const kRules[] = {"allows no server and no client", "allows no server",
                                       "needs a server or a client and allows one client at most",
                                       "needs a server or a client and allows one client at most"};
  static const char* const kNames[] = {"Coupled", "Interlocked", "Synchronous", "Asynchronous"};
  const int index = static_cast<int>(mode);
  return std::string("its operating mode ") + kNames[index] + " " + kRules[index];
}

}  // namespace yixfwk
