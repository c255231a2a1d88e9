// How a test puts a transport advisory on a loopback queue: a message put
// with this format name comes back from the get as an advisory, with its
// data as the advisory text.
#pragma once

#include <cstdint>

namespace test_exits {

inline constexpr char kLoopbackAdvisoryFormat[] = "LOOPBACK.ADVISORY";
inline constexpr int32_t kLoopbackAdvisoryType = 0x200;  // message type of an advisory

}  // namespace test_exits
