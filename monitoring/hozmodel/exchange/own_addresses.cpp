#include "exchange/own_addresses.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "agent/model_note.h"

RAS1_DEFINE_UNIT("hozmodel");

namespace hoz {

std::string OwnAddressList(const std::vector<InterfaceAddress>& interfaces, uint16_t port,
                           const std::string& prefix) {
  const std::string portText = port ? ":" + std::to_string(port) : "";
  std::string list;
  bool first = true;
  // Room is checked the way the list was always built: 23 characters for
  // an address, 7 and the name's length for a name.
  auto add = [&](const std::string& entry, size_t room) {
    if (first) {
      list = prefix;
      first = false;
    } else {
      if (list.size() + room > kOwnAddressListLimit) return false;
      list += ';';
    }
    list += entry + portText;
    return true;
  };
  for (const InterfaceAddress& address : interfaces) {
    if (!add(address.numeric, 23)) break;
    if (!address.name.empty() && !add(address.name, 7 + address.name.size())) break;
  }
  if (list.size() > kOwnAddressListLimit) list.resize(kOwnAddressListLimit);
  HOZ_NOTE("Http List = %s", list.c_str());
  return list;
}

std::vector<InterfaceAddress> ListInterfaces() {
  std::vector<InterfaceAddress> found;
  ifaddrs* all = nullptr;
  if (getifaddrs(&all) != 0) {
    HOZ_ERROR_NOTE("getifaddrs failed");
    return found;
  }
  for (ifaddrs* at = all; at && found.size() < 10; at = at->ifa_next) {
    if (!at->ifa_addr || at->ifa_addr->sa_family != AF_INET) continue;
    InterfaceAddress address;
    char text[INET_ADDRSTRLEN] = {};
    const auto* in = reinterpret_cast<const sockaddr_in*>(at->ifa_addr);
    if (!inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) continue;
    address.numeric = text;
    char name[NI_MAXHOST] = {};
    if (getnameinfo(at->ifa_addr, sizeof(sockaddr_in), name, sizeof name, nullptr, 0,
                    NI_NAMEREQD) == 0)
      address.name = name;
    HOZ_NOTE("Addr = %s, Name = %s", address.numeric.c_str(), address.name.c_str());
    found.push_back(std::move(address));
  }
  freeifaddrs(all);
  HOZ_NOTE("Number of Interfaces = %zu", found.size());
  return found;
}

}  // namespace hoz
