#include "vobutil/ldap_util.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "ldapcore/ldif_location.h"
#include "oslayer/ascii_text.h"
#include "oslayer/setting_default.h"
#include "vobutil/error.h"
#include "vobutil/text_conversion.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBUTIL");

namespace {

constexpr const char* kDefaultUrl = "ldap://127.0.0.1:389";
constexpr size_t kSettingLimit = 519;

bool isDnSpecial(char16_t unit) {
  return unit == u'#' || unit == u'+' || unit == u',' || unit == u';' || unit == u'=';
}

// A "file:///" URL names its path from the root, so a relative LDIF path
// is taken from the current folder first. Rooted paths and drive-letter
// paths are kept as given.
std::string rootedLdifPath(const std::string& path) {
  const bool rooted = path.empty() || path[0] == '/' || path[0] == '\\' ||
                      (path.size() >= 2 && osl::isAsciiAlpha(static_cast<unsigned char>(path[0])) &&
                       path[1] == ':');
  if (rooted) return path;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.string();
}

// Where a URL's context DN begins; npos when it has none. An LDIF file's
// path is the user's, whatever its characters: its DN begins after the file.
size_t contextDnStart(const std::string& url) {
  if (ldapcore::isLdifUrl(url)) {
    const ldapcore::LdifLocation location = ldapcore::splitLdifUrl(url);
    return location.contextDn ? url.size() - location.contextDn->size() : std::string::npos;
  }
  const size_t equals = url.find('=');
  if (equals == std::string::npos) return std::string::npos;
  const size_t slash = url.rfind('/', equals);
  return slash == std::string::npos ? std::string::npos : slash + 1;
}

}  // namespace

std::string VobLdapUtil::getDefaultUrl() {
  std::string url;
  return vobGetPYLDIR(url) ? url : std::string(kDefaultUrl);
}

std::string VobLdapUtil::extractContextDn(const std::string& url) {
  const size_t start = contextDnStart(url);
  if (start == std::string::npos) return {};
  std::string dn = url.substr(start);
  const size_t semicolon = dn.find(';');
  if (semicolon != std::string::npos) dn.resize(semicolon);
  return dn;
}

std::string VobLdapUtil::makeUrl(const std::string& ldifPath, const std::string& host,
                                 const std::string& port, const std::string& contextDn) {
  if (ldifPath.empty() && host.empty() && port.empty()) {
    std::string url = getDefaultUrl();
    if (contextDn.empty()) return url;
    const size_t start = contextDnStart(url);
    if (start != std::string::npos) url.resize(start - 1);
    return url + "/" + contextDn;
  }
  const std::string dn = contextDn.empty() ? extractContextDn(getDefaultUrl()) : contextDn;
  std::string url = !ldifPath.empty() ? "file:///" + rootedLdifPath(ldifPath)
                                      : "ldap://" + host + ":" + (port.empty() ? "389" : port);
  if (!dn.empty()) url += "/" + dn;
  return url;
}

void VobLdapUtil::checkUrl(const std::string& url) { VOB_TRACE_ENTRY(<< "url(" << url << ") "); }

VobUniString VobLdapUtil::dnEscape(const VobUniString& value) {
  VobUniString escaped;
  escaped.reserve(value.length());
  for (const char16_t* p = value.begin(); p != value.end(); ++p) {
    if (isDnSpecial(*p)) escaped.append(u'\\');
    escaped.append(*p);
  }
  return escaped;
}

VobUniString VobLdapUtil::dnUnEscape(const VobUniString& value) {
  VobUniString plain;
  plain.reserve(value.length());
  for (const char16_t* p = value.begin(); p != value.end(); ++p) {
    if (*p == u'\\') {
      if (++p == value.end())
        vobCheck(__FILE__, __LINE__, "Internal error: ++pos < dn.length()",
                 VOB_RC(VOBRC_INTERNAL_ERROR));
    }
    plain.append(*p);
  }
  return plain;
}

std::string VobLdapUtil::dnEscapeToNative(const VobUniString& value) {
  const VobUniString escaped = dnEscape(value);
  std::string out;
  vobUtf16ToUtf8(escaped.begin(), escaped.length(), out);
  return out;
}

VobUniString VobLdapUtil::dnUnEscapeFromNative(const std::string& value) {
  return dnEscape(VobUniString(vobFromLdapString(value.c_str())));
}

bool vobIsNT() { return false; }

bool vobGetVelaRegKey(const char* name, std::string& out) {
  VOB_TRACE_ENTRY(<< "name(" << name << ") ");
  if (!name) return false;
  if (trc.on(VOB_TRACE_FLOW))
    trc.os(__LINE__) << "Flow - "
                     << "read Vela registry configuration key" << std::flush;
  std::optional<std::string> value = osl::settingDefault(name);
  if (!value) return false;
  if (value->size() > kSettingLimit) value->resize(kSettingLimit);
  if (trc.on(VOB_TRACE_FLOW))
    trc.os(__LINE__) << "Flow - "
                     << "buf(" << *value << ") " << std::flush;
  out = *value;
  return true;
}

bool vobGetPYLDIR(std::string& out) {
  VOB_TRACE_ENTRY();
  if (const char* value = std::getenv("PYLDIR")) {
    out = value;
    if (trc.on(VOB_TRACE_STATE))
      trc.os(__LINE__) << "State - "
                       << "pyldir(" << out << ") " << std::flush;
    return true;
  }
  return vobGetVelaRegKey("PYLDIR", out);
}
