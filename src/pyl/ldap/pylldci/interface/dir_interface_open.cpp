// Opening and closing a directory interface, binding, and the move to the
// backup LDIF file when the LDAP server goes down.
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "connection/file_store_state.h"
#include "interface_report.h"
#include "oslayer/setting_default.h"
#include "pylldci/connection/pyl_file_connection.h"
#include "pylldci/flat_file/flat_file_db.h"
#include "pylldci/flat_file/pyl_lock.h"
#include "pylldci/interface/pyl_dir_interface_impl.h"
#include "pylldci/ldap_backend/pyl_ldap_connection.h"
#include "pylxtra/pyl_error_codes.h"
#include "pylxtra/pyl_trace.h"
#include "route_cache_holder.h"
#include "saq/bss1.h"

PYL_TRACE_UNIT("pyllbdii");

using namespace pylldci;

namespace {

constexpr int kInterfaceLock = 1;
uint32_t m_siNumObjects = 0;

const char* textOf(const std::optional<std::string>& text) {
  return text ? text->c_str() : nullptr;
}

// The backup location completed with the base DN of the LDAP URL:
// "/b.ldif" and "ldap://h/dc=Vela,o=root" give "/b.ldif/dc=Vela,o=root".
std::optional<std::string> completedLocation(const char* location, const char* ldapUrl) {
  if (!location) return std::nullopt;
  std::string given = location;
  if (given.find('=') != std::string::npos || !ldapUrl) return given;
  std::string url = ldapUrl;
  size_t equals = url.rfind('=');
  if (equals == std::string::npos) return std::nullopt;
  size_t slash = url.rfind('/', equals);
  if (slash == std::string::npos) return std::nullopt;
  size_t end = url.find(';', equals);
  std::string baseDn = url.substr(slash + 1, end == std::string::npos ? end : end - slash - 1);
  while (!given.empty() && (given.back() == ';' || given.back() == '/')) given.pop_back();
  return given + "/" + baseDn;
}

}  // namespace

std::unique_ptr<pylRouteList>& pylldci::routeCacheHolder() {
  static std::unique_ptr<pylRouteList> cache;
  return cache;
}

namespace {

// The last interface gives up the process's LDIF store, so the next one
// may open another file.
void releaseFileStore() {
  pylLock lock(3);
  FlatFileDB::DeleteInstance();
  fileStoreState() = FileStoreState{};
}

// What the refused settings were, without their text (a URL may carry a
// password).
const char* unknownSettingsText(const char* settings) {
  if (settings) return *settings ? "the settings name no directory" : "the settings are empty";
  const std::optional<std::string> pyldir = osl::environmentOrSettingDefault("PYLDIR");
  return pyldir && pyldir->empty() ? "PYLDIR is empty" : "PYLDIR names no directory";
}

}  // namespace

uint32_t pylDirInterfaceImpl::objectCount() {
  pylLock lock(kInterfaceLock);
  return m_siNumObjects;
}

pylDirInterfaceImpl* pylDirInterfaceImpl::makeInterface(PYLXCTL* ctl, const char* dnsName,
                                                        const char* settings,
                                                        const pylDirTls& tls) {
  PYL_TRACE_FUNCTION("(%p,%s)", static_cast<void*>(ctl), dnsName ? dnsName : "(null)");
  // The settings text may hold a password: it is neither traced nor captured.
  FailureTraceBracket failureTrace(
      ctl, kFuncIdIfMakeInterface,
      captureArgs(ctl, "(%p,%s)", static_cast<void*>(ctl), dnsName ? dnsName : "(null)"));
  {
    pylLock lock(kInterfaceLock);
    if (m_siNumObjects == 0) {
      for (int32_t index = 0; index < 4; ++index) pylLock::makeMutex(index);
    }
  }
  DirSettings parsed;
  DirConnectionType type = settings ? parseDirSettings(settings, parsed) : readDirSettings(parsed);
  if (type == kConnectUnknown) {
    reportInterfaceError(ctl, PYLRC_INVALID_SERVERNAME, settings ? 2 : 1,
                         unknownSettingsText(settings), __LINE__);
    return failureTrace.exit(static_cast<pylDirInterfaceImpl*>(nullptr));
  }
  if (type == kConnectLdap && dnsName && *dnsName) parsed.dnsName = dnsName;
  parsed.tls = DirTls(tls);
  std::unique_ptr<pylDirInterfaceImpl> result(new (std::nothrow) pylDirInterfaceImpl(
      ctl, type, textOf(parsed.ldapUrl), textOf(parsed.filePath), textOf(parsed.dnsName),
      parsed.tls));
  if (result && !result->haveConnected()) {
    PYL_TRACE_NOTE("Destroying invalid pylDirInterfaceImpl object.");
    result.reset();
  }
  if (!result && type == kConnectLdap && parsed.filePath) {
    PYL_TRACE_NOTE("Attempting reconnect using backup LDIF file: %s", parsed.filePath->c_str());
    result.reset(new (std::nothrow) pylDirInterfaceImpl(ctl, kConnectFile, textOf(parsed.ldapUrl),
                                                        textOf(parsed.filePath),
                                                        textOf(parsed.dnsName), parsed.tls));
    if (result && !result->haveConnected()) {
      PYL_TRACE_NOTE("Reconnect to backup LDIF file failed.");
      PYL_TRACE_NOTE("Destroying invalid pylDirInterfaceImpl object.");
      result.reset();
    } else if (result) {
      PYL_TRACE_NOTE("Reconnected OK backup LDIF file: %s", parsed.filePath->c_str());
    }
  }
  return failureTrace.exit(result.release());
}

pylDirInterfaceImpl::pylDirInterfaceImpl(PYLXCTL* ctl, int connectionType, const char* ldapUrl,
                                         const char* fileLocation, const char* dnsName,
                                         const DirTls& tls)
    : connectionType_(connectionType) {
  PYL_TRACE_FUNCTION("(%p,%d)", static_cast<void*>(ctl), connectionType);
  FailureTraceBracket failureTrace(
      ctl, kFuncIdIfConstructor,
      captureArgs(ctl, "(%p,%d)", static_cast<void*>(ctl), connectionType));
  if (ldapUrl) ldapUrl_ = ldapUrl;
  if (dnsName) dnsName_ = dnsName;
  fileLocation_ = completedLocation(fileLocation, ldapUrl);
  if (fileLocation_ && fileLocation && *fileLocation_ != fileLocation) {
    PYL_TRACE_NOTE("Completed URL: %s\n", fileLocation_->c_str());
  }
  if (connectionType == kConnectLdap) {
    connection_ = std::make_unique<pylLdapConnection>(ctl, ldapUrl, dnsName, tls);
  } else {
    connection_ = std::make_unique<pylFileConnection>(ctl, textOf(fileLocation_));
  }
  connected_ = connection_->connect(ctl);
  pylLock lock(kInterfaceLock);
  if (connected_) {
    subnetMap_.lock();
    subnetMap_.setRefreshTime(m_sciDefBridgeTableRefreshTime);
    const char* minutes = BSS1_GetEnv(m_scszBridgeTableRefreshTimeOverride, nullptr);
    if (minutes && std::atol(minutes) >= 0) {
      subnetMap_.setRefreshTime(static_cast<uint32_t>(std::atol(minutes) * 60));
    }
    subnetMap_.unlock();
    if (!routeCacheHolder()) routeCacheHolder() = std::make_unique<pylRouteList>();
  }
  ++m_siNumObjects;
}

pylDirInterfaceImpl::~pylDirInterfaceImpl() {
  pylLock lock(kInterfaceLock);
  connection_.reset();
  if (--m_siNumObjects == 0) {
    releaseFileStore();
    routeCacheHolder().reset();
    // The mutexes themselves live on: process mutexes are never destroyed.
    pylLock::destroyMutex(0);
    pylLock::destroyMutex(2);
    pylLock::destroyMutex(1);
  }
}

bool pylDirInterfaceImpl::bindAs(PYLXCTL* ctl, const char* user, const char* password) {
  // Credentials appear as addresses only.
  FailureTraceBracket failureTrace(
      ctl, kFuncIdIfBindAs,
      captureArgs(ctl, "(%p,%p,%p)", static_cast<void*>(ctl), static_cast<const void*>(user),
                  static_cast<const void*>(password)));
  if (user != textOf(bindUser_)) {
    if (user)
      bindUser_ = user;
    else
      bindUser_.reset();
  }
  if (password != textOf(bindPassword_)) {
    if (password)
      bindPassword_ = password;
    else
      bindPassword_.reset();
  }
  if (!connection_) return failureTrace.exit(true);
  return failureTrace.exit(connection_->bindAs(ctl, textOf(bindUser_), textOf(bindPassword_)));
}

void pylDirInterfaceImpl::rebind(PYLXCTL* ctl) {
  if (connection_) connection_->bindAs(ctl, textOf(bindUser_), textOf(bindPassword_));
}

bool pylDirInterfaceImpl::backupApplies(int answer) const {
  return answer == -1 && connectionType_ == kConnectLdap && fileLocation_;
}

bool pylDirInterfaceImpl::tryBackup(PYLXCTL* ctl) {
  PYL_TRACE_FUNCTION("(%p)", static_cast<void*>(ctl));
  FailureTraceBracket failureTrace(ctl, kFuncIdIfTryBackup,
                                   captureArgs(ctl, "(%p)", static_cast<void*>(ctl)));
  auto backup = std::make_unique<pylFileConnection>(ctl, fileLocation_->c_str());
  connected_ = backup->connect(ctl);
  if (!connected_) {
    PYL_TRACE_NOTE("Reconnect to backup LDIF file failed.");
    return failureTrace.exit(false);
  }
  PYL_TRACE_NOTE("Destroying invalid pylDirInterfaceImpl object.");
  connection_ = std::move(backup);
  connectionType_ = kConnectFile;
  PYL_TRACE_NOTE("Reconnected OK backup LDIF file: %s", fileLocation_->c_str());
  PYL_TRACE_NOTE("Updating all caches.");
  refreshCaches(ctl);
  return failureTrace.exit(true);
}

int pylDirInterfaceImpl::withBackup(PYLXCTL* ctl, const std::function<int()>& call,
                                    const std::function<bool()>& prepare) {
  int answer = call();
  if (!backupApplies(answer) || !tryBackup(ctl)) return answer;
  if (prepare && !prepare()) return 0;
  return call();
}
