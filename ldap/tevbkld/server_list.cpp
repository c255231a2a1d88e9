/*
 * Reads servers out of a separated text, one per call, skipping entries that do not parse as LDAP
 * URLs. The caller's cursor is the only state between calls.
 */
#include "server_list.h"

#include "client.h"

namespace tevbkld {
namespace {

constexpr char kSeparator = ';';

std::optional<ServerAddress> parseEntry(const std::string& entry) {
  if (!ldap_is_ldap_url(entry.c_str())) return std::nullopt;
  LDAPURLDesc* url = nullptr;
  if (ldap_url_parse(entry.c_str(), &url) != LDAP_URL_SUCCESS || !url) return std::nullopt;
  ServerAddress address;
  if (url->lud_scheme) address.scheme = url->lud_scheme;
  // An empty host counts as none, like a null one.
  address.host = url->lud_host && *url->lud_host ? url->lud_host : "localhost";
  address.port = url->lud_port > 0 ? url->lud_port : kDefaultLdapPort;
  ldap_free_urldesc(url);
  return address;
}

}  // namespace

std::optional<ServerAddress> nextServer(std::string_view list, size_t& cursor) {
  while (cursor < list.size()) {
    size_t end = list.find(kSeparator, cursor);
    if (end == std::string_view::npos) end = list.size();
    std::string entry(list.substr(cursor, end - cursor));
    cursor = end < list.size() ? end + 1 : end;
    if (auto address = parseEntry(entry)) return address;
  }
  return std::nullopt;
}

std::string upperCased(std::string_view text) {
  std::string upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

}  // namespace tevbkld
