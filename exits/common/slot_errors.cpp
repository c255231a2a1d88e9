#include "slot_errors.h"

#include <algorithm>
#include <cstring>

namespace exitcommon {

void recordError(const PYLXCTL* ctl, uint32_t returnCode, int32_t position,
                 const std::string& text) {
  if (!ctl || !ctl->CoreServices || !ctl->CoreServices[PYLCS_RECORD_ERROR]) return;
  auto record = reinterpret_cast<PYLCS_RECORDERROR>(ctl->CoreServices[PYLCS_RECORD_ERROR]);
  const bool transient = returnCode == PYLRC_NO_MSG_AVAILABLE || returnCode == PYLRC_Q_DELETED ||
                         returnCode == PYLRC_WAIT_CANCELLED;
  const uint32_t type = transient ? PYLETYPE_TRANSIENT : PYLETYPE_ERROR;
  record(returnCode, PYLOPTYPE_PYL, returnCode, position, type, __LINE__, nullptr, nullptr,
         __FILE__, text.c_str());
}

void recordNoRoom(const PYLXCTL* ctl, int32_t position) {
  if (!ctl || !ctl->CoreServices || !ctl->CoreServices[PYLCS_RECORD_ERROR]) return;
  auto record = reinterpret_cast<PYLCS_RECORDERROR>(ctl->CoreServices[PYLCS_RECORD_ERROR]);
  record(PYLRC_RESOURCE_PROBLEM, PYLOPTYPE_MQSERIES, MQRC_Q_SPACE_NOT_AVAILABLE, position,
         PYLETYPE_ERROR, __LINE__, nullptr, nullptr, __FILE__,
         "No room on the queue manager's disk: nothing was written");
}

void copyHostName(const std::string& name, char* host) {
  const size_t length = std::min<size_t>(name.size(), PYLXPORT_HOST_SIZE - 1);
  std::memcpy(host, name.data(), length);
  host[length] = '\0';
}

}  // namespace exitcommon
