// The LDAP back end's server URLs, context entry and bases.

#include <cstdlib>
#include <cstring>

#include "ldap_report.h"
#include "oslayer/ascii_text.h"
#include "pylldci/entry_model/pyl_dn_escape.h"
#include "pylldci/entry_model/pyl_free_form.h"
#include "pylldci/ldap_backend/pyl_ldap_connection.h"
#include "pylxtra/pyl_error_codes.h"
#include "pylxtra/pyl_trace.h"
#include "tevbkld/ldap_cext.h"
#include "tevbkld/ldap_cext_passthrough.h"

PYL_TRACE_UNIT("pyllbld");

using namespace pylldci;

namespace {

const char* const kAnyObject = "objectclass=*";
const char* const kContextFilter = "objectclass=context";

LDAPMessage* asMessage(ldapmsg* message) { return reinterpret_cast<LDAPMessage*>(message); }

}  // namespace

pylLdapUrlDesc::pylLdapUrlDesc(PYLXCTL*, const char* url, const char* defaultDn) {
  LDAPURLDesc* description = nullptr;
  if (url && ldap_cext_url_parse(url, &description) == 0 && description) {
    if (description->lud_port > 0) port_ = description->lud_port;
    if (description->lud_host && *description->lud_host) host_ = description->lud_host;
    if (description->lud_dn && *description->lud_dn) {
      dn_ = description->lud_dn;
    } else if (defaultDn) {
      dn_ = defaultDn;
    }
    ldap_cext_free_urldesc(description);
  }
}

bool pylLdapUrlDesc::operator==(const pylLdapUrlDesc& other) const {
  return host_ && other.host_ && osl::asciiCaseCompare(host_->c_str(), other.host_->c_str()) == 0 &&
         port_ == other.port_;
}

bool pylLdapConnection::parseUrls(PYLXCTL* ctl, const char* servers) {
  FailureTraceBracket failureTrace(ctl, kFuncIdLdapParseUrls,
                                   captureArgs(ctl, "(%p)", static_cast<void*>(ctl)));
  if (!servers) return failureTrace.exit(true);
  urls_.clear();
  std::string list = servers;
  std::optional<std::string> previousDn;
  size_t start = 0;
  while (true) {
    size_t end = list.find(';', start);
    std::string piece = list.substr(start, end == std::string::npos ? end : end - start);
    urls_.emplace_back(ctl, piece.c_str(), previousDn ? previousDn->c_str() : nullptr);
    previousDn = urls_.back().dn();
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return failureTrace.exit(true);
}

void pylLdapConnection::setContextDn(PYLXCTL* ctl, const char* server) {
  PYL_TRACE_FUNCTION("(%p,%s)", static_cast<void*>(ctl), textOrNull(server));
  FailureTraceBracket failureTrace(
      ctl, kFuncIdLdapSetContextDn,
      captureArgs(ctl, "(%p,%s)", static_cast<void*>(ctl), textOrNull(server)));
  if (dnsMode_) return;
  m_scszBaseDn.reset();
  m_scszVelaBaseDn.reset();
  m_scszVrkBaseDn.reset();
  m_szContextDn.reset();
  pylLdapUrlDesc current(ctl, server, nullptr);
  for (const pylLdapUrlDesc& url : urls_) {
    if (url == current && url.dn() && !url.dn()->empty()) {
      m_szContextDn = url.dn();
      break;
    }
  }
  PYL_TRACE_NOTE("Directory context DN: %s\n", textOrNull(textOf(m_szContextDn)));
}

int pylLdapConnection::search(const char* base, int scope, const char* filter, char** attributes,
                              int namesOnly, ldapmsg** result) {
  LDAPMessage* message = nullptr;
  int code = ldap_cext_search_s(m_pLdap, base, scope, filter, attributes, namesOnly, &message,
                                LDAP_CEXT_FAILOVER);
  *result = reinterpret_cast<ldapmsg*>(message);
  return code;
}

bool pylLdapConnection::baseExists(const std::string& dn) {
  ldapmsg* result = nullptr;
  int code = search(dn.c_str(), LDAP_SCOPE_BASE, kAnyObject, nullptr, 1, &result);
  bool found = code == 0 && result && ldap_cext_count_entries(m_pLdap, asMessage(result)) > 0;
  if (result) ldap_cext_msgfree(asMessage(result));
  return found;
}

const char* pylLdapConnection::getBaseDn(PYLXCTL* ctl) {
  PYL_TRACE_FUNCTION("(%p)", static_cast<void*>(ctl));
  FailureTraceBracket failureTrace(ctl, kFuncIdLdapGetBaseDn,
                                   captureArgs(ctl, "(%p)", static_cast<void*>(ctl)));
  if (!makeConnection(ctl)) return failureTrace.exit("");
  if (m_scszBaseDn) return failureTrace.exit(m_scszBaseDn->c_str());
  std::optional<std::string> root;
  bool failed = false;
  if (m_szContextDn && !m_szContextDn->empty()) {
    ldapmsg* result = nullptr;
    const int code =
        search(m_szContextDn->c_str(), LDAP_SCOPE_BASE, kContextFilter, nullptr, 0, &result);
    if (code != 0) {
      // The reason is the server's answer (no such object, say).
      std::string text = "Unable to locate context schema " + *m_szContextDn;
      reportLdapError(ctl, PYLRC_LDAP_GET_DN_FAILURE, PYLOPTYPE_LDAP, static_cast<uint32_t>(code),
                      1, text.c_str(), __LINE__);
      failed = true;
    } else if (LDAPMessage* entry = ldap_cext_first_entry(m_pLdap, asMessage(result))) {
      pylFreeFormImpl context(m_pLdap, reinterpret_cast<ldapmsg*>(entry), false);
      // Each getAttrValue reuses the entry's array: read one name at a time.
      const char** roots = context.getAttrValue("commonroot");
      if (roots && roots[0]) root = roots[0];
      const char** spaces = context.getAttrValue("namespace");
      if (spaces && spaces[0]) m_szNamespace = spaces[0];
      if (!root) {
        std::string text = *m_szContextDn + ": no commonroot attribute";
        reportLdapError(ctl, PYLRC_CONFIG_ERROR, kOpTypeConfiguration, PYLRC_CONFIG_ERROR, 2,
                        text.c_str(), __LINE__);
        failed = true;
      }
    }
    if (result) ldap_cext_msgfree(asMessage(result));
  } else {
    reportLdapError(ctl, PYLRC_CONFIG_ERROR, kOpTypeConfiguration, PYLRC_CONFIG_ERROR, 3,
                    "No context schema specified", __LINE__);
    failed = true;
  }
  if (!failed && root && !baseExists(*root)) {
    std::string text = "commonroot " + *root + " was not found in the directory";
    reportLdapError(ctl, PYLRC_LDIF_GET_DN_FAILURE, PYLOPTYPE_LDIF, PYLRC_CONFIG_ERROR, 4,
                    text.c_str(), __LINE__);
    root.reset();
  }
  m_scszBaseDn = root ? *root : std::string();
  PYL_TRACE_NOTE("Directory common root DN: %s\n", m_scszBaseDn->c_str());
  return failureTrace.exit(m_scszBaseDn->c_str());
}

const char* pylLdapConnection::testedBase(std::optional<std::string>& cache,
                                          const std::string& dn) {
  if (!cache) cache = baseExists(dn) ? dn : std::string();
  return cache->c_str();
}

const char* pylLdapConnection::getVelaBaseDn(PYLXCTL* ctl) {
  PYL_TRACE_FUNCTION("(%p)", static_cast<void*>(ctl));
  FailureTraceBracket failureTrace(ctl, kFuncIdLdapGetVelaBaseDn,
                                   captureArgs(ctl, "(%p)", static_cast<void*>(ctl)));
  std::string root = getBaseDn(ctl);
  if (!m_pLdap) return failureTrace.exit("");
  const char* base = testedBase(m_scszVelaBaseDn, "dc=Vela," + root);
  PYL_TRACE_NOTE("Vela base DN: %s\n", base);
  return failureTrace.exit(base);
}

const char* pylLdapConnection::getVrkBaseDn(PYLXCTL* ctl, const char* gateway) {
  PYL_TRACE_FUNCTION("(%p, %s)", static_cast<void*>(ctl), textOrNull(gateway));
  FailureTraceBracket failureTrace(
      ctl, kFuncIdLdapGetVrkBaseDn,
      captureArgs(ctl, "(%p, %s)", static_cast<void*>(ctl), textOrNull(gateway)));
  std::string root = getBaseDn(ctl);
  if (!m_pLdap) return failureTrace.exit("");
  const char* base = testedBase(m_scszVrkBaseDn, "dc=qor," + root);
  PYL_TRACE_NOTE("Vrk Base DN: %s\n", base);
  if (!gateway) return failureTrace.exit(base);
  m_scszVrkSubBaseDn.reset();
  std::string escaped = pylEscapeDnValue(gateway);
  return failureTrace.exit(testedBase(m_scszVrkSubBaseDn, "dc=" + escaped + "," + base));
}

std::string pylLdapConnection::entryDn(PYLXCTL* ctl, const char* name, pylEntryType type,
                                       const char* gateway) {
  char* dn = nameToDn(ctl, name, type, gateway);
  std::string text = dn ? dn : "";
  std::free(dn);
  if (type == pylETLdapServer && !text.empty()) {
    std::string root = getBaseDn(ctl);
    if (root.empty()) return std::string();
    text += "," + root;
  }
  return text;
}
