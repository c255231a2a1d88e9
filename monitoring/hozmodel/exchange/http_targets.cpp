/*
 * Turns configured text into addresses the sending side can use. CatcherEntries filters a catcher
 * text into host:port entries, from which EntryHost and InflightUri derive the host and the
 * request address without checking them again. The text from ResolveIPv4 goes through
 * DottedAddress to become the four numbers that ChooseProxy compares with each mask. Nothing is
 * kept between calls.
 */
#include "exchange/http_targets.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdlib>

#include "agent/model_note.h"

RAS1_DEFINE_UNIT("hozmodel");

namespace hoz {
namespace {

constexpr std::string_view kScheme = "http://";

// Explicit ASCII ranges do not depend on the locale. Leaving out "/", "@", "?" and ":" keeps an
// entry from changing the structure of the address built around it.
bool hostCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '-';
}

bool digitsOnly(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// The last colon's position equals the host's length, hence the limit of 253 on it. In "a:80:90"
// the host part is "a:80", whose colon is refused, so IPv6 forms fail too. Five digits at most
// keep the number within a long; 70000 gets that far and fails the range check.
bool plainEntry(std::string_view entry) {
  const size_t colon = entry.rfind(':');
  if (colon == std::string_view::npos || colon == 0 || colon > 253) return false;
  const std::string_view host = entry.substr(0, colon);
  const std::string_view port = entry.substr(colon + 1);
  for (char c : host)
    if (!hostCharacter(c)) return false;
  if (!digitsOnly(port) || port.size() > 5) return false;
  const long number = std::strtol(std::string(port).c_str(), nullptr, 10);
  return number >= 1 && number <= 65535;
}

bool plainName(const char* text) {
  if (!text || !*text) return false;
  size_t length = 0;
  for (; text[length]; ++length)
    if (!hostCharacter(text[length]) && text[length] != '_') return false;
  return length <= 64;
}

}  // namespace

std::vector<std::string> CatcherEntries(std::string_view catcher) {
  std::vector<std::string> entries;
  if (catcher.substr(0, kScheme.size()) != kScheme) return entries;
  std::string_view rest = catcher.substr(kScheme.size());
  while (!rest.empty()) {
    const size_t end = rest.find(';');
    const std::string_view entry = rest.substr(0, end);
    if (plainEntry(entry))
      entries.emplace_back(entry);
    else if (!entry.empty())
      HOZ_ERROR_NOTE("Catcher entry '%.*s' not contacted",
                     static_cast<int>(entry.size() > 132 ? 132 : entry.size()), entry.data());
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return entries;
}

std::string InflightUri(const std::string& entry) {
  const char* point = std::getenv("MAV_SERVICEPOINT");
  return std::string(kScheme) + entry + "///" + (plainName(point) ? point : "quvo") + "/inflight";
}

std::string EntryHost(const std::string& entry) { return entry.substr(0, entry.rfind(':')); }

std::optional<std::vector<uint32_t>> DottedAddress(std::string_view text) {
  std::vector<uint32_t> numbers;
  for (;;) {
    const size_t end = text.find('.');
    const std::string_view part = text.substr(0, end);
    if (!digitsOnly(part) || part.size() > 3 || numbers.size() == 4) return std::nullopt;
    const auto value = static_cast<uint32_t>(std::strtoul(std::string(part).c_str(), nullptr, 10));
    if (value > 255) return std::nullopt;
    numbers.push_back(value);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  if (numbers.size() != 4) return std::nullopt;
  return numbers;
}

const HttpProxy* ChooseProxy(const std::vector<HttpProxy>& proxies,
                             const std::vector<uint32_t>& destination) {
  if (destination.size() != 4) return nullptr;
  for (size_t i = 0; i < proxies.size(); ++i) {
    const HttpProxy& proxy = proxies[i];
    if (proxy.Number == -1) {
      HOZ_NOTE("Proxy entry %zu - skipping", i);
      continue;
    }
    HOZ_NOTE("Proxy entry %zu - %u.%u.%u.%u %u.%u.%u.%u", i, proxy.Mask[0], proxy.Mask[1],
             proxy.Mask[2], proxy.Mask[3], destination[0], destination[1], destination[2],
             destination[3]);
    bool matches = true;
    for (int k = 0; k < 4; ++k) matches = matches && (proxy.Mask[k] & destination[k]) != 0;
    if (matches) return &proxy;
    HOZ_NOTE("Proxy entry %zu - no match", i);
  }
  HOZ_NOTE("No proxy's mask matches destination");
  return nullptr;
}

std::string ProxyUri(const HttpProxy& proxy) {
  return std::string(kScheme) + proxy.Host + ":" + std::to_string(proxy.Port);
}

// Uses the first address getaddrinfo returns. The list may be freed only after inet_ntop has
// written its text, because address points into it.
std::string ResolveIPv4(const std::string& host) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) return "";
  char text[INET_ADDRSTRLEN] = {};
  const auto* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
  const bool ok = inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) != nullptr;
  freeaddrinfo(found);
  return ok ? text : "";
}

}  // namespace hoz
