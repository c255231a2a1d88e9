/*
 * Builds the explanation appended to a failed connect. File URLs are examined on disk at that
 * moment, so the answer describes the state after the failure; other URLs are only quoted.
 */
#include "connect_failure_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "ldapcore/ldif_location.h"
#include "oslayer/ascii_text.h"
#include "oslayer/c_locale.h"
#include "vobutil/ldap_util.h"

namespace {

constexpr const char* kFileScheme = "file:///";

bool startsWithNoCase(const std::string& text, const char* prefix) {
  const size_t length = std::strlen(prefix);
  return text.size() >= length && osl::asciiCaseCompareN(text.c_str(), prefix, length) == 0;
}

std::string fileState(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0)
    return errno == ENOENT ? "is missing" : std::string("cannot be read: ") + osl::cStrerror(errno);
  if (!S_ISREG(st.st_mode)) return "is not a file";
  // stat succeeds without read permission on the file itself; only opening it shows whether this
  // process may read it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::string("cannot be read: ") + osl::cStrerror(errno);
  ::close(fd);
  return "is there and readable";
}

}  // namespace

std::string vobConnectFailureContext(const std::string& url) {
  std::string text;
  if (startsWithNoCase(url, kFileScheme)) {
    // A URL may name the backup file after the server: the file part counts.
    std::string path = ldapcore::ldifUrlPath(url);
    while (path.size() > 1 && path[0] == '/' && path[1] == '/') path.erase(0, 1);
    // Repeated leading slashes are cut to one by now: "//data/x" is shown as "/data/x".
    text = "LDIF file " + path + " " + fileState(path);
  } else {
    text = "directory URL " + url;
  }
  std::string pyldir;
  // rfind from position 0 is a prefix test, so a longer URL that begins with the default also gets
  // the note.
  if (!vobGetPYLDIR(pyldir) && url.rfind(VobLdapUtil::getDefaultUrl(), 0) == 0)
    text += "; PYLDIR is not set";
  return " (" + text + ")";
}
