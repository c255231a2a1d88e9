// The directory servers of this node: the "ldap://" entries of a server
// list (PYLDIR or the DNS list) whose host is one of the node's own TCP
// interfaces.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nyf {

// Longest server list read, and most servers taken from it.
inline constexpr size_t kMaxServerListLength = 65536;
inline constexpr size_t kMaxServers = 64;

// True when the host text names an address of one of this node's TCP
// interfaces.
using LocalTest = std::function<bool(const std::string& host)>;

// The ports of the list's entries that name this node, in list order. The
// list is lower-cased first; an entry ends at ';', or at ',' when no ';'
// follows; entries that do not begin with "ldap://" are skipped; a missing
// or unreadable port is 389.
std::vector<int32_t> LocalServerPorts(std::string_view list, const LocalTest& isLocal);

// The test against the node's interfaces (getifaddrs): every address the
// host resolves to is compared with every interface's IPv4 and IPv6
// address. False when the interfaces cannot be enumerated.
bool IsLocalInterface(const std::string& host);

}  // namespace nyf
