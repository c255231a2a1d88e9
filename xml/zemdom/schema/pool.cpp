/*
 * Hands out one process-wide list, built on the first call.
 */
#include "schema/pool.h"

VobPoolCtrlList& zemSchemaPoolList() {
  static VobPoolCtrlList list;
  return list;
}
