// Translation of the LDAP object API's errors into repository errors.
#include <string>

#include "ldap_adapter_support.h"
#include "vobcore/stanza/ldap_dir_interface_adapter.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBCORE");

namespace {

constexpr std::string_view kSecondaryLabel = "infoSMsg:";
constexpr std::string_view kErrorPrefix = "ERROR: ";
constexpr int32_t kLdapNoSuchObject = 32;

// The error's text as the API dumps it.
std::string dumpedText(DConnection& conn, const DException& ex) {
  char* text = ex.ToString();
  std::string copy = text ? text : "";
  conn.freeString(text);
  return copy;
}

void removeAll(std::string& text, std::string_view part) {
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part))
    text.erase(at, part.size());
}

// These LDAP results mean the server is gone; the next checkConnect
// reconnects.
bool isConnectionLost(int32_t ldapCode) {
  return ldapCode == 52 || ldapCode == 81 || ldapCode == 85;
}

}  // namespace

void VobLDAPDirInterfaceAdapter::checkLdapError(DException* ex, const std::string& about) {
  if (ex == nullptr) return;
  VOB_TRACE_ENTRY();
  std::string secondary = dumpedText(m_conn, *ex);
  if (trc.on(VOB_TRACE_ERROR))
    trc.os(__LINE__) << "!!! Error - Error=(" << secondary << ") Result code=("
                     << ex->getResultCode() << ")" << std::flush;
  const char* primary = ex->getErrorMessage();
  std::string detail = primary ? primary : "";
  const size_t label = secondary.find(kSecondaryLabel);
  if (label != std::string::npos) {
    // The label and the blank after it are dropped, and every line after the first.
    secondary.erase(0, std::min(secondary.size(), label + kSecondaryLabel.size() + 1));
    secondary.erase(std::min(secondary.size(), secondary.find('\n')));
    detail += ", " + secondary;
  }
  removeAll(detail, kErrorPrefix);
  if (isConnectionLost(ex->getLdapErrorCode())) m_isConnected = 0;
  switch (ex->getResultCode()) {
    case DEXC_ADD:
      VOB_LDAP_RAISE(PYLRC_LDAP_ADD_FAILURE, detail);
    case DEXC_AUTHENTICATE:
      VOB_LDAP_RAISE(PYLRC_LDAP_BIND_FAILURE, detail + about);
    case DEXC_CONNECT:
      VOB_LDAP_RAISE(PYLRC_LDAP_OPEN_FAILURE, detail + about);
    case DEXC_REMOVE:
      VOB_LDAP_RAISE(PYLRC_LDAP_DELETE_FAILURE, detail);
    case DEXC_DISCONNECT:
      VOB_LDAP_RAISE(PYLRC_LDAP_UNBIND_FAILURE, detail);
    case DEXC_MODIFY:
      VOB_LDAP_RAISE(PYLRC_LDAP_MODIFY_FAILURE, detail);
    case DEXC_SEARCH:
      if (ex->getLdapErrorCode() == kLdapNoSuchObject)
        VOB_LDAP_RAISE(PYLRC_LDAP_SEARCH_FAILURE, detail);
      VOB_LDAP_RAISE(VOBRC_STANZA_SEARCH_ERROR, secondary);
    case DEXC_READ:
      VOB_LDAP_RAISE(PYLRC_LDAP_GET_FAILURE, detail);
    default:
      // Compare, rename, move and the rest are not the repository's concern.
      return;
  }
}
