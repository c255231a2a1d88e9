// Names of queues and queue managers, as both transport exits take them.
#pragma once

#include <string>
#include <string_view>

namespace exitcommon {

inline constexpr size_t kMaxQmgrName = 48;
inline constexpr size_t kMaxQueueName = 48;

// 1 to 48 letters, digits and . _ - % (it may become a file name: no "..",
// not ".").
bool validQueueManagerName(std::string_view name);

// 1 to 48 printable characters without blanks, '@' or '*'.
bool validQueueName(std::string_view name);

// A name the core made for a connection's temporary reply queue from one
// ending in "*": "PREFIX/TMP/node/24 hex digits".
bool isDynamicName(std::string_view queue);

// The queue manager of names without one and of the host-name call:
// `configured` (a setting) when it is a valid name, else the machine's host
// name in upper case, cut to a valid name.
std::string defaultQueueManager(const char* configured);

}  // namespace exitcommon
