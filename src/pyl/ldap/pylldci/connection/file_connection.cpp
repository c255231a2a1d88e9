// The LDIF file back end: its location, opening and the bases it finds in
// the store.
#include <cstring>
#include <utility>

#include "file_connection_report.h"
#include "file_store_state.h"
#include "ldapcore/ldif_location.h"
#include "pylldci/connection/pyl_file_connection.h"
#include "pylldci/entry_model/pyl_directory_layout.h"
#include "pylldci/entry_model/pyl_dn_escape.h"
#include "pylldci/flat_file/flat_file_db.h"
#include "pylldci/flat_file/pyl_lock.h"
#include "pylxtra/pyl_error_codes.h"

using namespace pylldci;

namespace {

constexpr int kStoreLock = 3;

// The first value of a named attribute of an object.
const char* firstValue(const FFObject* object, const char* name) {
  FFValueScan scan;
  object->StartValueScan(scan, name);
  const char* attribute = nullptr;
  const char* value = object->NextValue(scan, attribute);
  object->EndValueScan(scan);
  return value;
}

}  // namespace

pylFileConnection::pylFileConnection(PYLXCTL* ctl, const char* location) {
  FailureTraceBracket failureTrace(
      ctl, kFuncIdFileConstructor,
      captureArgs(ctl, "(%p,%s)", static_cast<void*>(ctl), orNull(location)));
  if (location) {
    ldapcore::LdifLocation split = ldapcore::splitLdifLocation(location);
    m_szContextDn = std::move(split.contextDn);
    m_szDsName = split.path;
    m_szServer = "FILE:///" + split.path;
  }
  makeConnection(ctl);
}

pylFileConnection::~pylFileConnection() = default;

bool pylFileConnection::makeConnection(PYLXCTL* ctl) {
  FailureTraceBracket failureTrace(ctl, kFuncIdFileMakeConnection,
                                   captureArgs(ctl, "(%p)", static_cast<void*>(ctl)));
  if (m_connected) return failureTrace.exit(true);
  if (!m_szDsName) {
    reportFileError(ctl, PYLRC_INVALID_FILENAME, PYLRC_INVALID_FILENAME, 1, nullptr, __LINE__);
    return failureTrace.exit(false);
  }
  pylLock::makeMutex(kStoreLock);
  pylLock lock(kStoreLock);
  FileStoreState& state = fileStoreState();
  std::optional<uint32_t> handle = connectionHandleOf(ctl);
  if (handle && state.loadingHandle == handle) {
    FlatFileDB::DeleteInstance();
    state.loaded = false;
  }
  if (state.loaded && (!FlatFileDB::GetFFPtr() || FlatFileDB::GetFFPtr()->path() != *m_szDsName)) {
    // One store per process: a connection to another file cannot share it.
    reportFileError(ctl, PYLRC_LDIF_OPEN_FAILURE, PYLRC_LDIF_OPEN_FAILURE, 2, m_szDsName->c_str(),
                    __LINE__);
    return failureTrace.exit(false);
  }
  if (!state.loaded) {
    state.loadingHandle = handle;
    FlatFileDB* store = FlatFileDB::Instance(ctl, m_szDsName->c_str(), nullptr);
    state.loaded = store && store->connected();
    if (!state.loaded) {
      reportFileError(ctl, PYLRC_LDIF_OPEN_FAILURE, PYLRC_LDIF_OPEN_FAILURE, 2, nullptr, __LINE__);
      FlatFileDB::DeleteInstance();
    }
  }
  m_connected = state.loaded;
  return failureTrace.exit(m_connected);
}

bool pylFileConnection::connect(PYLXCTL* ctl) { return makeConnection(ctl); }

bool pylFileConnection::bindAs(PYLXCTL* ctl, const char* user, const char* password) {
  // Only the addresses: a password is never captured.
  FailureTraceBracket failureTrace(
      ctl, kFuncIdFileBindAs,
      captureArgs(ctl, "(%p,%p,%p)", static_cast<void*>(ctl), static_cast<const void*>(user),
                  static_cast<const void*>(password)));
  return failureTrace.exit(makeConnection(ctl));
}

int pylFileConnection::getModCount(PYLXCTL* ctl) {
  FailureTraceBracket failureTrace(ctl, kFuncIdFileGetModCount,
                                   captureArgs(ctl, "(%p)", static_cast<void*>(ctl)));
  return failureTrace.exit(1);
}

bool pylFileConnection::holds(const char* dn) {
  pylLock lock(kStoreLock);
  FlatFileDB* store = FlatFileDB::GetFFPtr();
  return dn && store && store->FindObject(dn);
}

std::string pylFileConnection::existing(std::string dn) {
  return holds(dn.c_str()) ? dn : std::string();
}

const char* pylFileConnection::getBaseDn(PYLXCTL* ctl) {
  FailureTraceBracket failureTrace(ctl, kFuncIdFileGetBaseDn,
                                   captureArgs(ctl, "(%p)", static_cast<void*>(ctl)));
  if (m_scszBaseDn) return failureTrace.exit(m_scszBaseDn->c_str());
  if (!makeConnection(ctl)) return failureTrace.exit("");
  std::optional<std::string> root;
  if (!m_szContextDn) {
    reportFileError(ctl, PYLRC_CONFIG_ERROR, PYLRC_CONFIG_ERROR, 3, "No context schema specified",
                    __LINE__, kOpTypeConfiguration);
  } else {
    pylLock lock(kStoreLock);
    FlatFileDB* store = FlatFileDB::GetFFPtr();
    FFObject* context = store ? store->FindObject(m_szContextDn->c_str()) : nullptr;
    if (!context) {
      std::string text = "Unable to locate context schema " + *m_szContextDn;
      reportFileError(ctl, PYLRC_LDIF_GET_DN_FAILURE, PYLRC_LDIF_GET_DN_FAILURE, 2, text.c_str(),
                      __LINE__);
    } else if (const char* commonRoot = firstValue(context, "commonroot")) {
      root = commonRoot;
      const char* ns = firstValue(context, "namespace");
      m_szNamespace = ns ? ns : "";
    } else {
      std::string text = *m_szContextDn + ": no commonroot attribute";
      reportFileError(ctl, PYLRC_CONFIG_ERROR, PYLRC_CONFIG_ERROR, 1, text.c_str(), __LINE__,
                      kOpTypeConfiguration);
    }
  }
  if (root && !holds(root->c_str())) {
    std::string text = "commonroot " + *root + " was not found in the LDIF file";
    reportFileError(ctl, PYLRC_LDIF_GET_DN_FAILURE, PYLRC_CONFIG_ERROR, 4, text.c_str(), __LINE__);
    root.reset();
  }
  m_scszBaseDn = root.value_or("");
  return failureTrace.exit(m_scszBaseDn->c_str());
}

const char* pylFileConnection::getVelaBaseDn(PYLXCTL* ctl) {
  FailureTraceBracket failureTrace(ctl, kFuncIdFileGetVelaBaseDn,
                                   captureArgs(ctl, "(%p)", static_cast<void*>(ctl)));
  if (!m_scszVelaBaseDn) {
    std::string root = getBaseDn(ctl);
    m_scszVelaBaseDn =
        root.empty() || !m_connected ? std::string() : existing(pylProductBase(root));
  }
  return failureTrace.exit(m_scszVelaBaseDn->c_str());
}

const char* pylFileConnection::getVrkBaseDn(PYLXCTL* ctl, const char* gateway) {
  FailureTraceBracket failureTrace(
      ctl, kFuncIdFileGetVrkBaseDn,
      captureArgs(ctl, "(%p, %s)", static_cast<void*>(ctl), orNull(gateway)));
  auto foundOnce = [&](const std::string& dn) {
    return !dn.empty() && getEntries(ctl, dn.c_str(), pylSearchBase, "objectclass=*") == 1
               ? dn
               : std::string();
  };
  if (!m_scszVrkBaseDn) {
    std::string root = getBaseDn(ctl);
    m_scszVrkBaseDn = root.empty() ? std::string() : foundOnce(pylGatewayBase(root));
  }
  if (!gateway) return failureTrace.exit(m_scszVrkBaseDn->c_str());
  m_scszVrkSubBaseDn = m_scszVrkBaseDn->empty()
                           ? std::string()
                           : foundOnce("dc=" + pylEscapeDnValue(gateway) + "," + *m_scszVrkBaseDn);
  return failureTrace.exit(m_scszVrkSubBaseDn->c_str());
}

bool pylFileConnection::checkBase(PYLXCTL* ctl, const char* dn) {
  FailureTraceBracket failureTrace(
      ctl, kFuncIdFileCheckBase, captureArgs(ctl, "(%p,%s)", static_cast<void*>(ctl), orNull(dn)));
  return failureTrace.exit(holds(dn));
}
