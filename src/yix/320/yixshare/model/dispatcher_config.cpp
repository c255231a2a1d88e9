/*
 * Turns the dispatcher's textual settings into typed values. Operation mode, status and cache size
 * may come from a parent, while the queue settings count only when set on the dispatcher itself.
 * Most getters write a default first and return whether a usable setting was found, so a caller
 * may ignore the result and use the default. getWorkQueueData gathers the queue settings and
 * depends on a queue name being present.
 */
#include <cstdlib>

#include "yixshr/yix_config_elements.h"

namespace {

// The index of text among words (case ignored), or -1.
template <size_t N>
int wordIndex(const KString& text, const char* const (&words)[N]) {
  for (size_t i = 0; i < N; ++i)
    if (text == const_cast<char*>(words[i])) return static_cast<int>(i);
  return -1;
}

}  // namespace

yixDispatcherConfig::~yixDispatcherConfig() {
  synchronizers_.RemoveAll();
  servers_.RemoveAll();
  clients_.RemoveAll();
}

bool yixDispatcherConfig::getOpMode(URDOPMODE* out) const {
  // The index becomes the URDOPMODE value, so the words must stay in the order of the enum; kStats
  // has the same tie to URDOPSTAT.
  static const char* const kModes[] = {"Coupled", "Interlocked", "Synchronous", "Asynchronous"};
  *out = Synchronous;
  KString text;
  if (!getValueForName("OpMode", true, &text)) return false;
  const int mode = wordIndex(text, kModes);
  if (mode < 0) return false;
  *out = static_cast<URDOPMODE>(mode);
  return true;
}

bool yixDispatcherConfig::getOpStat(URDOPSTAT* out) const {
  static const char* const kStats[] = {"Run", "Halt"};
  *out = Halt;
  KString text;
  if (!getValueForName("OpStatus", true, &text)) return false;
  const int stat = wordIndex(text, kStats);
  if (stat < 0) return false;
  *out = static_cast<URDOPSTAT>(stat);
  return true;
}

bool yixDispatcherConfig::getCacheSize(unsigned long* out) const {
  *out = 512000;
  int size = 0;
  if (!getNumericForName("WorkQueueCacheSize", true, &size)) return false;
  *out = static_cast<unsigned long>(size);
  return true;
}

// WorkQueueName wins over StorageQ. The flag is written even when neither is set, which is why
// getWorkQueueData passes a local one.
bool yixDispatcherConfig::getStorageQName(bool* isWorkQueueName, KString* out) const {
  const bool named = getValueForName("WorkQueueName", false, out);
  if (isWorkQueueName) *isWorkQueueName = named;
  return named || getValueForName("StorageQ", false, out);
}

// WorkQueuePersist hides Persist even when both are set. Only "No" in any case means not
// persistent: "false" gives Persistent. With neither set, out is left alone.
bool yixDispatcherConfig::getPersistence(bool* isWorkQueuePersist, URDPERSISTENCE* out) const {
  KString text;
  const bool own = getValueForName("WorkQueuePersist", false, &text);
  if (isWorkQueuePersist) *isWorkQueuePersist = own;
  if (!own && !getValueForName("Persist", false, &text)) return false;
  *out = text == const_cast<char*>("No") ? NotPersistent : Persistent;
  return true;
}

// Nothing is written to the caller until a queue name is found; after that the call succeeds even
// if persistence or count is missing. Each output may be null.
bool yixDispatcherConfig::getWorkQueueData(bool* isWorkQueueName, KString* name,
                                           bool* isWorkQueuePersist, bool* persistenceFound,
                                           URDPERSISTENCE* persistence, int* count) const {
  bool named = false;
  KString queue;
  if (!getStorageQName(&named, &queue)) return false;
  if (isWorkQueueName) *isWorkQueueName = named;
  if (name) *name = queue;
  URDPERSISTENCE found = Persistent;
  bool fromWorkQueuePersist = false;
  const bool persistent = getPersistence(&fromWorkQueuePersist, &found);
  if (isWorkQueuePersist) *isWorkQueuePersist = fromWorkQueuePersist;
  if (persistenceFound) *persistenceFound = persistent;
  // Without a setting the caller's persistence keeps its value, and persistenceFound tells the two
  // cases apart.
  if (persistence && persistent) *persistence = found;
  int queues = -1;
  // A count of -1 stands for no setting; "7x" gives 7.
  if (!getNumericForName("WorkQueueCount", false, &queues)) queues = -1;
  if (count) *count = queues;
  return true;
}
