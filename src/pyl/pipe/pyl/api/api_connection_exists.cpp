// Outside the call frame on purpose: the frame refuses another thread's
// handle and would overwrite the caller's last error.
#include "core/handle_table.h"
#include "pyl/pyl_connection_state.h"
#include "pyl/pyl_types.h"

PYL_EXPORT int32_t pylConnectionExists(HPYL handle) {
  return handle != 0 && pyl::handleKind(handle) == PYL_CONNECTION_SIGNATURE ? 1 : 0;
}
