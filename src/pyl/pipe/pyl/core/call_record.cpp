#include "core/call_record.h"

#include "core/zero_fill.h"

namespace pyl {

void resetCallRecord(PYLCALLRECORD& record) {
  // Every exported call starts here: sixteen bytes a store rather than the
  // compiler's repeated eight-byte store over 1.2 KB.
  zeroRecord(record);
  record.MessageData.Version = PYLERRMSGDATA_VERSION;
  record.Reserved = -1;
}

}  // namespace pyl
