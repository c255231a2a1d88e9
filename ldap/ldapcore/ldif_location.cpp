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

enum class Kind { kNone, kFile, kFolder };

Kind kindOf(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return Kind::kNone;
  if (S_ISREG(info.st_mode)) return Kind::kFile;
  return S_ISDIR(info.st_mode) ? Kind::kFolder : Kind::kNone;
}

LdifLocation splitAt(std::string_view location, std::size_t separator) {
  return {std::string(location.substr(0, separator)), std::string(location.substr(separator + 1))};
}

}  // namespace

LdifLocation splitLdifLocation(std::string_view location) {
  const LdifLocation whole{std::string(location), std::nullopt};
  if (location.find('=') == std::string_view::npos || location.size() > kMaxLdifLocation ||
      location.find('\0') != std::string_view::npos || kindOf(whole.path) == Kind::kFile)
    return whole;
  // Where the leading folders that exist end: an '=' in their names is the
  // user's path, not a DN.
  std::size_t folders = 0;
  for (std::size_t at = location.find_first_of(kSeparators); at != std::string_view::npos;
       at = location.find_first_of(kSeparators, at + 1)) {
    if (at == 0) continue;
    const Kind kind = kindOf(std::string(location.substr(0, at)));
    if (kind == Kind::kFile) return splitAt(location, at);
    if (kind == Kind::kFolder) folders = at;
  }
  const std::size_t equals = location.find('=', folders);
  if (equals == std::string_view::npos) return whole;
  const std::size_t separator = location.find_last_of(kSeparators, equals);
  return separator == std::string_view::npos ? whole : splitAt(location, separator);
}

bool isLdifUrl(std::string_view url) { return hasScheme(url); }

LdifLocation splitLdifUrl(std::string_view url) {
  if (!hasScheme(url)) return splitLdifLocation(url);
  const std::string_view rest = url.substr(kScheme.size());
  // A caller that pastes an absolute path after the scheme names that path,
  // not one that begins with two slashes.
  const bool rooted = hasDriveLetter(rest) || (!rest.empty() && rest.front() == '/');
  return splitLdifLocation(rooted ? std::string(rest) : "/" + std::string(rest));
}

std::string ldifUrlPath(std::string_view url) { return splitLdifUrl(url).path; }

}  // namespace ldapcore
