// The LDAP back end: its handle, binding, client-cache settings and the
// modification count.
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "ldap_report.h"
#include "oslayer/ascii_text.h"
#include "oslayer/clock.h"
#include "oslayer/setting_default.h"
#include "pylldci/ldap_backend/pyl_ldap_connection.h"
#include "pylxtra/pyl_error_codes.h"
#include "pylxtra/pyl_trace.h"
#include "saq/bss1.h"
#include "tevbkld/ldap_cext.h"
#include "tevbkld/ldap_cext_passthrough.h"

PYL_TRACE_UNIT("pyllbld");

using namespace pylldci;

namespace {

constexpr int32_t kNoExpiry = 0x7FFFFFFF;

int64_t nowSeconds() { return osl::wallClock().seconds; }

// A decimal setting of the environment; nothing when unset. Text that does
// not begin with a number reads as 0.
std::optional<int32_t> numericSetting(const char* name) {
  const char* value = BSS1_GetEnv(name, nullptr);
  if (!value) return std::nullopt;
  long number = std::strtol(value, nullptr, 10);
  if (number > INT32_MAX) number = INT32_MAX;
  if (number < INT32_MIN) number = INT32_MIN;
  return static_cast<int32_t>(number);
}

// Why the DNS default was tried: nothing named a directory. Said with
// the failure itself, not only beneath it.
std::string defaultWhy() {
  const std::optional<std::string> named = osl::environmentOrSettingDefault("PYLDIR");
  if (!named) return "; PYLDIR is not set";
  return named->empty() ? "; PYLDIR is empty" : "";
}

// The server list as traces may show it: URL extensions (which may carry
// a bind password) are left out.
std::string traceable(const char* servers) {
  if (!servers) return "(null)";
  std::string shown;
  bool inExtensions = false;
  for (const char* at = servers; *at; ++at) {
    if (*at == ';') inExtensions = false;
    if (*at == '?') inExtensions = true;
    if (!inExtensions) shown += *at;
  }
  return shown;
}

// Same server when the new name equals the old over the new name's length.
bool sameServer(const std::optional<std::string>& known, const char* server) {
  return known && osl::asciiCaseCompareN(known->c_str(), server, std::strlen(server)) == 0;
}

}  // namespace

namespace pylldci {

int lastLdapResult(st_ldapcext* ld) {
  int code = 0;
  if (!ld || !ld->ld || ldap_get_option(ld->ld, LDAP_OPT_RESULT_CODE, &code) != LDAP_OPT_SUCCESS)
    return kLdapServerDown;
  return code < 0 ? kLdapServerDown : code;
}

}  // namespace pylldci

pylLdapConnection::pylLdapConnection(PYLXCTL* ctl, const char* servers, const char* dnsEntry,
                                     const DirTls& tls)
    : tls_(tls) {
  std::string shown = traceable(servers);
  PYL_TRACE_FUNCTION("(%p,%s,%s)", static_cast<void*>(ctl), shown.c_str(), textOrNull(dnsEntry));
  FailureTraceBracket failureTrace(
      ctl, kFuncIdLdapConstructor,
      captureArgs(ctl, "(%p,%s,%s)", static_cast<void*>(ctl), shown.c_str(), textOrNull(dnsEntry)));
  if (servers) {
    m_szDsName = servers;
  } else {
    dnsMode_ = true;
    PYL_TRACE_NOTE("Using DNS to route LDAP requests.");
    if (!dnsEntry) {
      PYL_TRACE_NOTE("Using default DNS Entry");
    } else {
      std::string entry = dnsEntry;
      size_t slash = entry.find('/');
      std::string name = entry.substr(0, slash);
      std::string context = slash == std::string::npos ? "" : entry.substr(slash + 1);
      if (!name.empty()) {
        PYL_TRACE_NOTE("Setting DNS Entry to: %s", name.c_str());
        dnsName_ = name;
        setDNSName(name.c_str());
      } else {
        PYL_TRACE_NOTE("Using default DNS Entry");
      }
      m_szContextDn = context;
      PYL_TRACE_NOTE("Directory context DN: %s\n", context.c_str());
    }
  }
  lastCheck_ = nowSeconds();
  if (std::optional<int32_t> size = numericSetting("PYLCSIZE")) {
    cacheSizeFixed_ = true;
    if (*size >= 0) m_lCacheSize = *size;
  }
  if (std::optional<int32_t> time = numericSetting("PYLCTIME")) {
    cacheTimeFixed_ = true;
    if (*time >= 0) m_lCacheTime = *time;
  }
}

pylLdapConnection::~pylLdapConnection() {
  freeListNames();
  if (m_getRes) ldap_cext_msgfree(reinterpret_cast<LDAPMessage*>(m_getRes));
  m_getRes = nullptr;
  // Search results read through the handle go before it.
  m_searchResult = LdapSearchResult();
  if (m_pLdap) ldap_cext_destroy_cache(m_pLdap);
  releaseHandle();
}

void pylLdapConnection::releaseHandle() {
  if (m_pLdap) ldap_cext_unbind(m_pLdap);
  m_pLdap = nullptr;
  m_connected = false;
}

bool pylLdapConnection::connect(PYLXCTL* ctl) { return makeConnection(ctl); }

bool pylLdapConnection::makeConnection(PYLXCTL* ctl) {
  FailureTraceBracket failureTrace(ctl, kFuncIdLdapMakeConnection,
                                   captureArgs(ctl, "(%p)", static_cast<void*>(ctl)));
  return failureTrace.exit(m_connected ? checkHandle(ctl) : openHandle(ctl));
}

bool pylLdapConnection::openHandle(PYLXCTL* ctl) {
  PYL_TRACE_FUNCTION("(%p)", static_cast<void*>(ctl));
  // A handle given up earlier made the extensions forget the DNS name.
  if (dnsMode_ && dnsName_) setDNSName(dnsName_->c_str());
  if (m_getRes) ldap_cext_msgfree(reinterpret_cast<LDAPMessage*>(m_getRes));
  m_getRes = nullptr;
  m_searchResult = LdapSearchResult();
  releaseHandle();
  m_pLdap = tls_.startTls
                ? ldap_cext_open_tls(textOf(m_szDsName), 0, LDAP_CEXT_FAILOVER | LDAP_CEXT_STARTTLS,
                                     tls_.caFile.c_str())
                : ldap_cext_open(textOf(m_szDsName), 0, LDAP_CEXT_FAILOVER);
  // The error names the directory the user configured, so that a server
  // that is not there or does not answer is found without a trace.
  const std::string about = (m_szDsName ? "directory URL " + traceable(m_szDsName->c_str())
                                        : "directory of DNS name " +
                                              (dnsName_ ? *dnsName_ : "(default)" + defaultWhy())) +
                            (tls_.startTls ? " with StartTLS" : "");
  if (!m_pLdap) {
    reportLdapError(ctl, PYLRC_LDAP_OPEN_FAILURE, PYLOPTYPE_PYL, PYLRC_LDAP_OPEN_FAILURE, 1,
                    about.c_str(), __LINE__);
    return false;
  }
  int bound =
      ldap_cext_simple_bind_s(m_pLdap, textOf(m_szUser), textOf(m_szPass), LDAP_CEXT_FAILOVER);
  if (bound != 0) {
    const char* reason = ldap_cext_err2string(bound);
    const std::string failed = about + ": " + (reason ? reason : "unknown error");
    reportLdapError(ctl, PYLRC_LDAP_BIND_FAILURE, PYLOPTYPE_LDAP, static_cast<uint32_t>(bound),
                    m_szUser ? 2 : 3, failed.c_str(), __LINE__);
    releaseHandle();
    return false;
  }
  m_connected = true;
  if (char* server = ldap_cext_get_server(m_pLdap)) {
    if (!sameServer(m_szServer, server)) {
      m_szServer = server;
      PYL_TRACE_NOTE("Connected to server: %s", server);
      parseUrls(ctl, textOf(m_szDsName));
      setContextDn(ctl, server);
    }
    ldap_cext_SLfree(server);
  }
  if ((m_lCacheTime > 0 || persist_) && m_lCacheSize > 0) {
    ldap_cext_enable_cache(m_pLdap, cacheSeconds(), m_lCacheSize);
    ldap_cext_is_changed(m_pLdap);
    modCount_ = persistMark_ = countMark_ = m_pLdap->last_mods;
  }
  return true;
}

bool pylLdapConnection::checkHandle(PYLXCTL* ctl) {
  PYL_TRACE_FUNCTION("(%p)", static_cast<void*>(ctl));
  char* server = ldap_cext_get_server(m_pLdap);
  PYL_TRACE_NOTE("Server Name: %s\n", textOrNull(server));
  if (!server) {
    reportLdapError(ctl, PYLRC_LDAP_CONNECTION_LOST, PYLOPTYPE_PYL, PYLRC_LDAP_CONNECTION_LOST, 4,
                    nullptr, __LINE__);
    m_szServer.reset();
    m_connected = false;
    return false;
  }
  if (!sameServer(m_szServer, server)) {
    m_szServer = server;
    ldap_cext_flush_cache(m_pLdap);
    PYL_TRACE_NOTE("New connection made to server: %s", server);
    lastCheck_ = nowSeconds();
    ++modCount_;
    setContextDn(ctl, server);
  } else if (persist_ && nowSeconds() > lastCheck_ + m_lCacheTime) {
    ldap_cext_is_changed(m_pLdap);
    if (m_pLdap->last_mods != persistMark_) {
      persistMark_ = m_pLdap->last_mods;
      ldap_cext_flush_cache(m_pLdap);
    }
    lastCheck_ = nowSeconds();
  }
  ldap_cext_SLfree(server);
  return true;
}

int pylLdapConnection::getModCount(PYLXCTL* ctl) {
  FailureTraceBracket failureTrace(ctl, kFuncIdLdapGetModCount,
                                   captureArgs(ctl, "(%p)", static_cast<void*>(ctl)));
  if (!makeConnection(ctl)) return failureTrace.exit(0);
  ldap_cext_is_changed(m_pLdap);
  if (m_pLdap->last_mods != countMark_) {
    ++modCount_;
    countMark_ = m_pLdap->last_mods;
  }
  return failureTrace.exit(modCount_);
}

bool pylLdapConnection::bindAs(PYLXCTL* ctl, const char* user, const char* password) {
  // The credentials appear as addresses only: a password is never traced.
  FailureTraceBracket failureTrace(
      ctl, kFuncIdLdapBindAs,
      captureArgs(ctl, "(%p,%p,%p)", static_cast<void*>(ctl), static_cast<const void*>(user),
                  static_cast<const void*>(password)));
  bool same =
      m_szUser && m_szPass && user && password && *m_szUser == user && *m_szPass == password;
  bool none = !m_szUser && !m_szPass && !user && !password;
  if (same || none) return failureTrace.exit(true);
  if (user)
    m_szUser = user;
  else
    m_szUser.reset();
  if (password)
    m_szPass = password;
  else
    m_szPass.reset();
  bool result = true;
  if (m_connected && m_pLdap) {
    int unbound = ldap_cext_unbind(m_pLdap);
    m_pLdap = nullptr;
    m_connected = false;
    if (unbound != 0) {
      reportLdapError(ctl, PYLRC_LDAP_UNBIND_FAILURE, PYLOPTYPE_LDAP,
                      static_cast<uint32_t>(unbound), 3, nullptr, __LINE__);
      result = false;
    }
  }
  return failureTrace.exit(result);
}

int32_t pylLdapConnection::cacheSeconds() const { return persist_ ? kNoExpiry : m_lCacheTime; }

int pylLdapConnection::enableCacheWith(int32_t seconds) {
  return ldap_cext_enable_cache(m_pLdap, seconds, m_lCacheSize);
}

bool pylLdapConnection::persist(bool on) {
  bool result = true;
  if (m_connected && m_lCacheSize > 0) {
    ldap_cext_disable_cache(m_pLdap);
    int32_t seconds = on ? kNoExpiry : m_lCacheTime;
    if (seconds > 0 && enableCacheWith(seconds) != 0) result = false;
  }
  persist_ = on;
  return result;
}

bool pylLdapConnection::setCSize(int32_t size) {
  if (cacheSizeFixed_) return false;
  if (!m_connected || m_lCacheTime <= 0) {
    m_lCacheSize = size;
    return true;
  }
  if (m_lCacheSize > 0) ldap_cext_disable_cache(m_pLdap);
  m_lCacheSize = size;
  return size <= 0 || enableCacheWith(cacheSeconds()) == 0;
}

bool pylLdapConnection::setCTime(int32_t seconds) {
  if (cacheTimeFixed_) return false;
  if (!m_connected || m_lCacheSize <= 0 || persist_) {
    m_lCacheTime = seconds;
    return true;
  }
  if (m_lCacheTime > 0) ldap_cext_disable_cache(m_pLdap);
  m_lCacheTime = seconds;
  return seconds <= 0 || enableCacheWith(seconds) == 0;
}

bool pylLdapConnection::setIdleTimeout(int32_t seconds) {
  m_lIdleTimeout = seconds;
  if (!m_connected || !m_pLdap) return true;
  return ldap_cext_set_timeout(m_pLdap, seconds) == 0;
}

int pylLdapConnection::lastResult() const { return lastLdapResult(m_pLdap); }

int pylLdapConnection::downOrFailed() const { return lastResult() == kLdapServerDown ? -1 : 0; }
