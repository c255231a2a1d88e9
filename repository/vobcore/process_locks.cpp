/*
 * Hands out one process-wide registry, built on the first call.
 */
#include "process_locks.h"

VobPoolCtrlList& vobCorePoolList() {
  static VobPoolCtrlList list;
  return list;
}
