#include "ldapcore/ldif_location.h"

#include <sys/stat.h>

#include <cctype>
#include "oslayer/ascii_text.h"

namespace ldapcore {
namespace {

constexpr std::string_view kSeparators = "/\\";

constexpr std::string_view kScheme = "file:///";

bool hasScheme(std::string_view url) {
  if (url.size() < kScheme.size()) return false;
  for (std::size_t i = 0; i < kScheme.size(); ++i)
    if (osl::asciiLower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
  return true;
}

bool hasDriveLetter(std::string_view path) {
  return path.size() >= 2 && osl::isAsciiAlpha(static_cast<unsigned char>(path[0])) &&
         path[1] == ':';
}

bool isRegularFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

LdifLocation splitAt(std::string_view location, std::size_t separator) {
  return {std::string(location.substr(0, separator)), std::string(location.substr(separator + 1))};
}

}  // namespace

LdifLocation splitLdifLocation(std::string_view location) {
  const LdifLocation whole{std::string(location), std::nullopt};
  const std::size_t equals = location.find('=');
  if (equals == std::string_view::npos || location.size() > kMaxLdifLocation ||
      location.find('\0') != std::string_view::npos || isRegularFile(whole.path))
    return whole;
  for (std::size_t at = location.find_first_of(kSeparators); at != std::string_view::npos;
       at = location.find_first_of(kSeparators, at + 1)) {
    if (at > 0 && isRegularFile(std::string(location.substr(0, at)))) return splitAt(location, at);
  }
  const std::size_t separator = location.find_last_of(kSeparators, equals);
  return separator == std::string_view::npos ? whole : splitAt(location, separator);
}

std::string ldifUrlPath(std::string_view url) {
  if (!hasScheme(url)) return splitLdifLocation(url).path;
  const std::string_view rest = url.substr(kScheme.size());
  // A caller that pastes an absolute path after the scheme names that path,
  // not one that begins with two slashes.
  const bool rooted = hasDriveLetter(rest) || (!rest.empty() && rest.front() == '/');
  return splitLdifLocation(rooted ? std::string(rest) : "/" + std::string(rest)).path;
}

}  // namespace ldapcore
