// Where the file of an LDIF store's location ends: "path[/contextDn]". A DN
// may hold '/' and a folder name may hold '=', so neither the last '/' nor
// the first '=' alone tells where the file path ends.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ldapcore {

struct LdifLocation {
  std::string path;
  std::optional<std::string> contextDn;
};

// Longer locations are taken whole as a path, without looking at the disk.
inline constexpr std::size_t kMaxLdifLocation = 8192;

// Splits a location (without its URL scheme). Both '/' and '\\' separate.
// The whole text is the path when it names an existing regular file;
// otherwise the DN starts after the first separator that ends an existing
// regular file; failing that, after the last separator before the first
// '=' past the leading folders that exist. A text without such an '=', or
// whose '=' has no separator before it, is a path alone.
LdifLocation splitLdifLocation(std::string_view location);

// The file a store URL names: "FILE:///" (any case) taken off, so that
// "FILE:///etc/x" is "/etc/x" (so is "FILE:////etc/x", an absolute path
// after the scheme) and "FILE:///c:/x" is "c:/x", and any context
// DN after the file left out. A text without the scheme is a location.
std::string ldifUrlPath(std::string_view url);

// True when the URL begins with "file:///" (any case).
bool isLdifUrl(std::string_view url);
// The file and the context DN of a store URL, as ldifUrlPath takes them
// apart; a context DN ends the URL.
LdifLocation splitLdifUrl(std::string_view url);

}  // namespace ldapcore
