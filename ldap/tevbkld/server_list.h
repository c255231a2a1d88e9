// The server list text: entries separated by ';', of which the LDAP URLs
// name servers and everything else is skipped.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tevbkld {

inline constexpr int kDefaultLdapPort = 389;

struct ServerAddress {
  std::string scheme = "ldap";  // as the URL gives it ("ldap", "ldaps", ...)
  std::string host;             // "localhost" when the URL names none
  int port = kDefaultLdapPort;
};

// The next server from cursor on (cursor starts at 0 and is advanced);
// none when the list is exhausted.
std::optional<ServerAddress> nextServer(std::string_view list, size_t& cursor);

// ASCII upper case, as the lists from callers and DNS are kept.
std::string upperCased(std::string_view text);

}  // namespace tevbkld
