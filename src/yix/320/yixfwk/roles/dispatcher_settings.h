// What a dispatcher reads from its configuration before it runs: the work
// queue's settings, each default or older key reported once, and the check
// of the operation mode against its servers and clients.
#pragma once

#include <string>

#include "yixfw320_export.h"
#include "yixshr/kstring.h"
#include "yixshr/yix_config_elements.h"

namespace yixfwk {

constexpr int kMaxWorkQueues = 64;
constexpr int kDefaultWorkQueues = 8;

struct WorkQueueSettings {
  KString name;  // empty with no storage queues
  // The element whose own connection holds the storage queues; empty for
  // the components' connections.
  KString element;
  bool persistent = true;
  int count = kDefaultWorkQueues;
  unsigned long cacheSize = 512000;
};

// 0, or -1 (reported) when storage queues are wanted but have no name.
YIXFW320_EXPORT int readWorkQueueSettings(const yixDispatcherConfig& config,
                                          WorkQueueSettings* out);

// The configured mode, or the default one (reported).
YIXFW320_EXPORT yixDispatcherConfig::URDOPMODE readOpMode(const yixDispatcherConfig& config);

// False when the mode does not allow so many servers and clients.
YIXFW320_EXPORT bool opModeFits(yixDispatcherConfig::URDOPMODE mode, int servers, int clients);

// Why the dispatcher would end as soon as it had started (no plug-in, or
// servers and clients its mode does not allow); empty when it can run.
YIXFW320_EXPORT std::string whyCannotRun(const yixDispatcherConfig& config);

}  // namespace yixfwk
