// The parts of the exchange that read addresses: the entries of a catcher
// text ("http://" and ";"-separated host:port pairs), the request URI of
// an entry, and the proxy a destination goes through.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hoz {

// One proxy entry of the directory: Number -1 marks one not to be used.
struct HttpProxy {
  int32_t Number = 0;
  uint32_t Mask[4] = {};
  int32_t Port = 0;
  std::string Host;
};

// The host:port entries of a catcher text that may be contacted: a host of
// letters, digits, "." and "-" (at most 253) and a port of 1 to 65535.
// Anything else (a path, a query, user information, no port) is left out.
// Empty when the text does not begin with "http://".
std::vector<std::string> CatcherEntries(std::string_view catcher);

// "http://<entry>///<service point>/inflight"; the service point is
// $MAV_SERVICEPOINT when it is a plain name, else "quvo".
std::string InflightUri(const std::string& entry);

// The host of an entry (without its port).
std::string EntryHost(const std::string& entry);

// The four numbers of a dotted IPv4 text, none unless it is exactly that.
std::optional<std::vector<uint32_t>> DottedAddress(std::string_view text);

// The first usable entry whose every mask word has a bit in common with
// the matching number of the destination; none without a match.
const HttpProxy* ChooseProxy(const std::vector<HttpProxy>& proxies,
                             const std::vector<uint32_t>& destination);

// "http://<host>:<port>" of a proxy.
std::string ProxyUri(const HttpProxy& proxy);

// The numeric IPv4 address of a host name through getaddrinfo, empty when
// it has none.
std::string ResolveIPv4(const std::string& host);

}  // namespace hoz
