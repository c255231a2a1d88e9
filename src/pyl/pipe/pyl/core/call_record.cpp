#include "core/call_record.h"

#include <cstring>

namespace pyl {

void resetCallRecord(PYLCALLRECORD& record) {
  std::memset(static_cast<void*>(&record), 0, sizeof record);
  record.MessageData.Version = PYLERRMSGDATA_VERSION;
  record.Reserved = -1;
}

}  // namespace pyl
