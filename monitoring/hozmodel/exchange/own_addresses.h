// The agent's own address list, the catcher text the monitoring exits
// report with: "http://" and, for each IPv4 interface, its numeric address
// and its host name, each with ":" and the listening port, ";" between
// them, never longer than 132 characters.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace hoz {

inline constexpr size_t kOwnAddressListLimit = 132;

struct InterfaceAddress {
  std::string numeric;
  std::string name;  // empty when it has none
};

// prefix is "http://", or the test text of "http multiple interfaces".
std::string OwnAddressList(const std::vector<InterfaceAddress>& interfaces, uint16_t port,
                           const std::string& prefix = "http://");

// The IPv4 interfaces of this machine (getifaddrs, names by getnameinfo).
std::vector<InterfaceAddress> ListInterfaces();

}  // namespace hoz
