// Connection side of the LDAP directory adapter: connect, reconnect after a
// lost connection, the one-time switch to the backup LDIF file, idle
// time-out and host queries.
#include <cstring>

#include "connect_failure_text.h"
#include "core_check.h"
#include "ldap_adapter_support.h"
#include "ldapcore/ldif_location.h"
#include "oslayer/ascii_text.h"
#include "vobcore/stanza/ldap_dir_interface_adapter.h"
#include "vobcore/stanza/stanza_error_msg.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBCORE");

namespace {
constexpr const char* kBackupScheme = "file:///";
constexpr int32_t kLdapServerDown = 81;
}  // namespace

VobLDAPDirInterfaceAdapter::~VobLDAPDirInterfaceAdapter() {
  try {
    VobLDAPDirInterfaceAdapter::disconnect();
  } catch (...) {
    // A destructor reports nothing; the connection object closes what is left.
  }
}

void VobLDAPDirInterfaceAdapter::connect(const std::string& host, int port) {
  VOB_TRACE_ENTRY(<< "host(" << host << ") port(" << port << ") ");
  m_host = host;
  m_port = port;
  m_anonymous = true;
  doConnect();
}

void VobLDAPDirInterfaceAdapter::connect(const std::string& host, int port,
                                         const std::string& login, const std::string& passwd) {
  VOB_TRACE_ENTRY(<< "host(" << host << ") port(" << port << ") login(" << login << ") ");
  m_host = host;
  m_port = port;
  // A plain user name binds as the entry of that common name.
  m_login = login.find('=') == std::string::npos ? "cn=" + login : login;
  m_passwd = passwd;
  m_anonymous = false;
  doConnect();
}

void VobLDAPDirInterfaceAdapter::doConnect() {
  VobLdapLockGuard guard(vobLdapAdapterLock());
  VobLdapErrorSlot ex(m_conn);
  if (m_anonymous)
    m_conn.connect(m_host.c_str(), m_port, ex.out());
  else
    m_conn.connect(m_host.c_str(), m_port, m_login.c_str(), m_passwd.c_str(), ex.out());
  if (tryBackup(ex.slot(), true)) return;
  refuseOtherFile(m_host, "LDIF");
  vobLdapAdapterLog("Connected to LDAP: PYLDIR URL(" + m_host + ")");
  applyIdleTmo();
  m_isConnected = m_conn.isConnected() ? 1 : 0;
}

bool VobLDAPDirInterfaceAdapter::tryBackup(DException** ex, bool onConnect) {
  VOB_TRACE_ENTRY(<< "onConnect(" << onConnect << ") ");
  if (*ex == nullptr) return false;
  const auto giveUp = [&] {
    if (onConnect) checkLdapError(*ex, vobConnectFailureContext(m_host));
    return false;
  };
  if ((*ex)->getResultCode() != DEXC_CONNECT || m_backupUsed) return giveUp();
  const char* hostUrl = m_conn.getHostUrl();
  const std::string url = hostUrl ? hostUrl : "";
  const size_t at = url.find(kBackupScheme);
  if (at == std::string::npos) return giveUp();
  const std::string backup = url.substr(at);
  if (trc.on(VOB_TRACE_STATE)) trc.os(__LINE__) << "State - ldif(" << backup << ")" << std::flush;
  m_conn.deleteObject(*ex);
  *ex = nullptr;
  m_conn.connect(backup.c_str(), 0, ex);
  checkLdapError(*ex, vobConnectFailureContext(backup));
  refuseOtherFile(backup, "Backup LDIF");
  vobLdapAdapterLog("Switched to backup LDIF: " + backup);
  m_backupUsed = true;
  m_isConnected = 1;
  return true;
}

void VobLDAPDirInterfaceAdapter::refuseOtherFile(const std::string& url, const char* what) {
  if (!ldapcore::isLdifUrl(url)) return;
  // When the store already serves another file, that file must not be
  // served, nor written, in the place of the one asked for.
  const char* served = m_conn.getHost();
  if (served != nullptr && ldapcore::ldifUrlPath(url) == ldapcore::ldifUrlPath(served)) return;
  VobLdapErrorSlot ignored(m_conn);
  m_conn.disconnect(ignored.out());
  VOB_LDAP_RAISE(PYLRC_LDAP_OPEN_FAILURE,
                 std::string(what) + " not available: (" + url + "), the process serves (" +
                     std::string(served ? served : "") + ")" + vobConnectFailureContext(url));
}

void VobLDAPDirInterfaceAdapter::checkConnect() {
  VOB_TRACE_ENTRY();
  VobLdapLockGuard guard(vobLdapAdapterLock());
  if (m_isConnected != 0) return;
  VOBCORE_CHECK(!m_host.empty(), "Internal error: m_host.size()");
  vobLdapAdapterLog("About to recover lost LDAP connection has been lost.");
  if (m_conn.isConnected()) disconnect();
  doConnect();
}

void VobLDAPDirInterfaceAdapter::disconnect() {
  VOB_TRACE_ENTRY();
  if (!m_conn.isConnected()) return;
  if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Flow - Disconnecting..." << std::flush;
  VobLdapLockGuard guard(vobLdapAdapterLock());
  VobLdapErrorSlot ex(m_conn);
  m_conn.disconnect(ex.out());
  if (m_isConnected != 0) {
    checkLdapError(ex.get());
  } else {
    // The connection is known to be lost: the client library may close it
    // without complaint or report the server down; both leave it closed.
    if (ex.get() != nullptr && ex->getLdapErrorCode() != kLdapServerDown) checkLdapError(ex.get());
  }
  if (trc.on(VOB_TRACE_FLOW)) trc.os(__LINE__) << "Flow - Disconnecting done" << std::flush;
}

void VobLDAPDirInterfaceAdapter::applyIdleTmo() {
  VOB_TRACE_ENTRY();
  if (!m_idleTmo.hasValue()) return;
  VobLdapErrorSlot ex(m_conn);
  m_conn.setTimeout(m_idleTmo.value(), ex.out());
  checkLdapError(ex.get());
  if (trc.on(VOB_TRACE_STATE))
    trc.os(__LINE__) << "State - *m_idleTmo(" << m_idleTmo.value() << ")" << std::flush;
}

void VobLDAPDirInterfaceAdapter::setIdleTmo(int timeout) {
  m_idleTmo = timeout;
  applyIdleTmo();
}

int VobLDAPDirInterfaceAdapter::getModsCount() {
  VobLdapLockGuard guard(vobLdapAdapterLock());
  return m_conn.getModCount();
}

const char* VobLDAPDirInterfaceAdapter::getHost() {
  VOB_TRACE_ENTRY();
  const char* host = m_conn.getHost();
  if (host != nullptr && *host != '\0') return host;
  const std::string message = VobStanzaErrorMsg::invalidLdap(host ? host : "");
  if (trc.on(VOB_TRACE_ERROR)) trc.os(__LINE__) << "!!! Error - " << message << std::flush;
  VOB_LDAP_RAISE(VOBRC_STANZA_INVALID_LDAP, message);
}

// Only a count that moved (or a move to another server) is a change: a
// count the server cannot give (no monitor entry, result 32) is none, or a
// server without a monitor would keep the context being read for ever.
bool VobLDAPDirInterfaceAdapter::isHostChanged() { return m_conn.isChanged() == 1; }
