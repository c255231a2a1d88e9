#include "slot_errors.h"

#include <algorithm>
#include <cstring>

namespace exitcommon {
namespace {

void record(const PYLXCTL* ctl, uint32_t returnCode, uint32_t opType, uint32_t reason,
            int32_t position, uint32_t type, int32_t line, const char* text) {
  if (!ctl || !ctl->CoreServices || !ctl->CoreServices[PYLCS_RECORD_ERROR]) return;
  auto service = reinterpret_cast<PYLCS_RECORDERROR>(ctl->CoreServices[PYLCS_RECORD_ERROR]);
  service(returnCode, opType, reason, position, type, line, nullptr, nullptr, __FILE__, text);
}

}  // namespace

void recordError(const PYLXCTL* ctl, uint32_t returnCode, int32_t position,
                 const std::string& text) {
  const bool transient = returnCode == PYLRC_NO_MSG_AVAILABLE || returnCode == PYLRC_Q_DELETED ||
                         returnCode == PYLRC_WAIT_CANCELLED;
  const uint32_t type = transient ? PYLETYPE_TRANSIENT : PYLETYPE_ERROR;
  record(ctl, returnCode, PYLOPTYPE_PYL, returnCode, position, type, __LINE__, text.c_str());
}

void recordNoRoom(const PYLXCTL* ctl, int32_t position) {
  record(ctl, PYLRC_RESOURCE_PROBLEM, PYLOPTYPE_MQSERIES, MQRC_Q_SPACE_NOT_AVAILABLE, position,
         PYLETYPE_ERROR, __LINE__, "No room on the queue manager's disk: nothing was written");
}

void recordCommittedUnrouted(const PYLXCTL* ctl, int32_t position) {
  record(ctl, PYLRC_Q_DELETED, PYLOPTYPE_MQSERIES, MQRC_Q_DELETED, position, PYLETYPE_TRANSIENT,
         __LINE__, "The unit was committed: only its messages that found no queue are lost");
}

void copyHostName(const std::string& name, char* host) {
  const size_t length = std::min<size_t>(name.size(), PYLXPORT_HOST_SIZE - 1);
  std::memcpy(host, name.data(), length);
  host[length] = '\0';
}

}  // namespace exitcommon
