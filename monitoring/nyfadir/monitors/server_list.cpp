#include "monitors/server_list.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>

#include <cctype>
#include <cstring>

#include "hozbase/trace_note.h"
#include "oslayer/ascii_text.h"

RAS1_DEFINE_UNIT("hozadpra");

namespace nyf {
namespace {

constexpr std::string_view kPrefix = "ldap://";
constexpr int32_t kDefaultPort = 389;

int32_t portOf(std::string_view text) {
  int64_t port = 0;
  size_t i = 0;
  for (; i < text.size() && i < 6 && osl::isAsciiDigit(static_cast<unsigned char>(text[i])); ++i)
    port = port * 10 + (text[i] - '0');
  if (i == 0 || port == 0 || port > 65535) return kDefaultPort;
  return static_cast<int32_t>(port);
}

bool sameAddress(const sockaddr* a, const sockaddr* b) {
  if (!a || !b || a->sa_family != b->sa_family) return false;
  if (a->sa_family == AF_INET)
    return std::memcmp(&reinterpret_cast<const sockaddr_in*>(a)->sin_addr,
                       &reinterpret_cast<const sockaddr_in*>(b)->sin_addr, sizeof(in_addr)) == 0;
  if (a->sa_family == AF_INET6)
    return std::memcmp(&reinterpret_cast<const sockaddr_in6*>(a)->sin6_addr,
                       &reinterpret_cast<const sockaddr_in6*>(b)->sin6_addr, sizeof(in6_addr)) == 0;
  return false;
}

}  // namespace

std::vector<int32_t> LocalServerPorts(std::string_view list, const LocalTest& isLocal) {
  std::vector<int32_t> ports;
  if (list.size() > kMaxServerListLength) list = list.substr(0, kMaxServerListLength);
  std::string lower(list);
  for (char& c : lower) c = static_cast<char>(osl::asciiLower(static_cast<unsigned char>(c)));
  std::string_view rest(lower);
  while (!rest.empty() && ports.size() < kMaxServers) {
    size_t end = rest.find(';');
    if (end == std::string_view::npos) end = rest.find(',');
    const std::string_view entry = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (entry.substr(0, kPrefix.size()) != kPrefix) continue;
    HOZ_NOTE("Token = %.*s", static_cast<int>(entry.size()), entry.data());
    std::string_view hostPort = entry.substr(kPrefix.size());
    hostPort = hostPort.substr(0, hostPort.find('/'));
    const size_t colon = hostPort.find(':');
    const std::string host(hostPort.substr(0, colon));
    const int32_t port =
        colon == std::string_view::npos ? kDefaultPort : portOf(hostPort.substr(colon + 1));
    HOZ_NOTE("Converting %s to address", host.c_str());
    if (!host.empty() && isLocal(host)) ports.push_back(port);
  }
  return ports;
}

bool IsLocalInterface(const std::string& host) {
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) return false;
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* addresses = nullptr;
  bool found = false;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &addresses) == 0) {
    for (const addrinfo* a = addresses; a && !found; a = a->ai_next)
      for (const ifaddrs* i = interfaces; i && !found; i = i->ifa_next)
        found = sameAddress(a->ai_addr, i->ifa_addr);
    freeaddrinfo(addresses);
  } else {
    HOZ_NOTE("Unable to resolve %s", host.c_str());
  }
  freeifaddrs(interfaces);
  return found;
}

}  // namespace nyf
