// The thread's initialisation state: a ZemCResources in slot 2 of the
// thread's store marks the thread as initialised, in standalone mode or not.
#pragma once

#include "zemhf/zem_records.h"
#include "zemutil/thread_mem.h"

namespace zemhf {

class ZemCResources : public ZemThreadObject {
 public:
  explicit ZemCResources(bool isStandalone) : standalone(isStandalone) {}
  bool standalone;
};

// The calling thread's state, or null when it is not initialised.
ZemCResources* getResources();

// Initialises a thread that is not (non-standalone), then checks the
// option record. False when the initialisation failed (its last error
// stays); raises for a bad record.
bool doAutoInitializing(const ZEMMSGOPT* opt);

}  // namespace zemhf
