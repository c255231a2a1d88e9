// How a transport exit tells its caller that its disk had no room for a
// write: after the failure itself it records a sub result of return code
// 46 PYLRC_RESOURCE_PROBLEM, operation type MQSeries and reason 2056
// MQRC_Q_SPACE_NOT_AVAILABLE. The call wrote nothing; the same call may be
// tried again once there is room.
#pragma once

#include <cstdint>

inline constexpr uint32_t MQRC_Q_SPACE_NOT_AVAILABLE = 2056;
