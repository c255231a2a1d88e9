// The parts of an inline service's queue address, split at its at signs:
// NETLOW@NETHIGH@SUBNET@transport.
#pragma once

#include <cstddef>
#include <cstdint>

namespace hoz {

inline constexpr int32_t kTransportUnknown = 99;

struct QueueLocation {
  char netHigh[133];
  char netLow[133];
  char subnet[133];
  int32_t transport;
};

// Fills each out text blank padded to its width (no NUL).
void SplitQueueLocation(const char* queue, char* netHigh, size_t netHighWidth, char* netLow,
                        size_t netLowWidth, char* subnet, size_t subnetWidth, int32_t* transport);
// The same as NUL-terminated texts of at most 132 characters.
QueueLocation SplitQueueLocation(const char* queue);

}  // namespace hoz
