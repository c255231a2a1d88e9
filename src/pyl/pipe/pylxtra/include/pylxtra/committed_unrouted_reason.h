// How a transport exit tells the caller of a commit that failed with 30
// PYLRC_Q_DELETED that its unit did commit, and that only messages of it
// which found no queue (a reply queue gone with its client) were lost:
// after the failure itself it records a sub result of return code 30,
// operation type MQSeries and reason 2052 MQRC_Q_DELETED. Everything else
// the unit did stands; backing out the rest of the syncpoint would leave
// it half done.
#pragma once

#include <cstdint>

#include "pylxtra/pyl_error_codes.h"

inline constexpr uint32_t MQRC_Q_DELETED = 2052;

// Whether one result's return code, operation type and reason are those of
// that sub result.
inline bool tellsCommittedUnrouted(uint32_t returnCode, uint32_t opType, uint32_t reason) {
  return returnCode == PYLRC_Q_DELETED && opType == PYLOPTYPE_MQSERIES && reason == MQRC_Q_DELETED;
}
