// Route names: queue "@" queue manager "@" subnet "@" transport.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "pyl/pyl_types.h"

inline constexpr int PYL_ROUTE_NAME_MAX = 132;
inline constexpr int PYL_QUEUE_NAME_MAX = 48;
inline constexpr int PYL_DYNAMIC_PREFIX_MAX = 10;

// Transport numbers.
inline constexpr int32_t PYL_TRANSPORT_MQSERIES = 1;
inline constexpr int32_t PYL_TRANSPORT_MSMQ = 2;
inline constexpr int32_t PYL_TRANSPORT_BMQ = 3;
inline constexpr int32_t PYL_TRANSPORT_TIB = 16;
inline constexpr int32_t PYL_TRANSPORT_UNKNOWN = -1;

// Flags of pylRouteCheckName.
inline constexpr uint32_t PYLROUTE_CLIENT_OWN_NAME = 0x4;
inline constexpr uint32_t PYLROUTE_LOCAL_SUBNET = 0x8;

namespace pyl {

struct RouteNameParts {
  std::string_view queue;
  std::string_view queueManager;
  std::string_view subnet;
  std::string_view transport;
};

// The route name within its first 132 characters.
std::string_view routeNameText(const char* name);

// Splits a name with exactly three "@"; false otherwise.
bool splitRouteName(std::string_view name, RouteNameParts& parts);

// The transport number of a transport name (exact case), -1 when unknown.
int32_t transportNumber(std::string_view transport);

// The transport name of a transport number, empty when unknown.
std::string_view transportName(int32_t transport);

struct PylConnection;

// The queue-manager part of the connection's own input queue name.
std::string_view inputQueueManager(const PylConnection& connection);

// True when the transport and the subnet (ignoring case) are the
// connection's own.
bool isConnectionSubnet(const PylConnection& connection, int32_t transport,
                        std::string_view subnet);

}  // namespace pyl

// Checks a route name; 1, or 0 with PYLRC_INVALID_QNAME recorded.
int32_t pylRouteCheckName(HPYL handle, const char* name, uint32_t flags);

// Completes a client's input queue name in place (133-byte field): a
// dynamic queue name and a missing queue manager. 1 or 0; on failure the
// name is unchanged.
int32_t pylRouteResolve(HPYL handle, char* name);

// Replaces the "*" that ends the queue name (a terminated field of size
// bytes) by "/", the middle word, "/", the node key, "/" and 24 hexadecimal
// digits of a unique identifier. 1 or 0.
int32_t pylRouteGenerateQName(HPYL handle, const char* middle, char* queue, size_t size);
