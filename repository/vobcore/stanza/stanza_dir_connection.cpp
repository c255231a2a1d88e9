// The stanza directory's connection: credentials, connecting, the context
// and node records and the modification-count refresh.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <mutex>

#include "core_check.h"
#include "ldap_adapter_support.h"
#include "process_locks.h"
#include "stanza_dir_support.h"
#include "vobcore/impl/namespace_domain.h"
#include "vobcore/stanza/context_stanza.h"
#include "vobcore/stanza/ldap_dir_interface_adapter.h"
#include "vobcore/stanza/stanza_dir.h"
#include "vobcore/stanza/stanza_error_msg.h"
#include "vobutil/ldap_util.h"
#include "vobutil/text_conversion.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBCORE");

namespace {

constexpr const char16_t* kDefaultRootDn = u"dc=Vela,dc=example,dc=com";
constexpr const char* kFunctionSyncDirInfo = "VobStanzaDirImpl::syncDirInfo";
constexpr const char* kFunctionSyncDirCtx = "VobStanzaDirImpl::syncDirCtx";

// The override namespace of every stanza directory of the process.
struct StanzaDirShared {
  VobId overrideNamespace;
};

StanzaDirShared& shared() {
  static StanzaDirShared* const record = new StanzaDirShared;
  return *record;
}

VobMutex& sharedLock() { return vobCoreLock<StanzaDirShared>(); }

std::atomic<VobStanzaDirImpl::Clock> g_clock{nullptr};

time_t now() {
  const VobStanzaDirImpl::Clock clock = g_clock.load();
  return clock ? clock() : time(nullptr);
}

// A "%i" number (decimal, 0x hexadecimal, 0 octal; what follows it is
// ignored) between 0 and INT_MAX, or -1.
int readSeconds(const std::string& text) {
  const char* start = text.c_str();
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(start, &end, 0);
  if (end == start || errno == ERANGE || value < 0 || value > INT_MAX) return -1;
  return static_cast<int>(value);
}

std::string computerName() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return std::string();
  return std::string(name).substr(0, 15);
}

std::string nodeName() {
  const char* value = std::getenv("PYLNODENAME");
  if (value == nullptr || *value == '\0') return computerName();
  std::string name = value;
  if (name.back() == ':') name += computerName();
  return name;
}

const std::string* firstValue(const VobAttrValueList* values) {
  return values != nullptr && !values->empty() ? &values->front() : nullptr;
}

}  // namespace

void vobStanzaDirLog(uint32_t level, const std::string& text) {
  RAS1_DEFINE_FUNCTION(LOG);
  if ((RAS1_Level(&LOG) & level) != 0) RAS1_Printf(&LOG, __LINE__, "%s", text.c_str());
}

void vobStanzaDirRaise(uint32_t returnCode, const char* returnCodeName, uint32_t position,
                       const char* function, uint32_t line, const std::string& detail) {
  vobRaise(returnCode, returnCodeName, position, VobError::ERROR,
           {function, line, __FILE__, "$Revision: 1.1 $"}, detail);
}

void vobStanzaNotSupported(const char* function, uint32_t line) {
  VobErrorFull error(VOB_RC(VOBRC_STANZA_NOT_SUPPORTED), PYLOP_LDAP, "PYLOP_LDAP", 0, nullptr, 0,
                     VobError::ERROR, line, function, "$Revision: 1.1 $", __FILE__, vobBuildDate(),
                     VobStanzaErrorMsg::notSupported(), nullptr);
  error.logRaise();
}

void VobStanzaDirInfo::initDataPtr(VobDirInterfaceAdapter& adapter) {
  rootDn = kDefaultRootDn;
  nameSpace = VobId::root();
  m_modsCount = adapter.getModsCount();
}

bool VobStanzaDirInfo::checkCacheTimeout() {
  if (utilMode) return false;
  const time_t current = now();
  if (current < m_cacheTime + m_cacheTimeout) return false;
  m_cacheTime = current;
  return true;
}

bool VobStanzaDirInfo::checkModsCount(VobDirInterfaceAdapter& adapter) {
  if (utilMode) return false;
  const int count = adapter.getModsCount();
  if (count == m_modsCount) return false;
  m_modsCount = count;
  return true;
}

VobStanzaDir* VobStanzaDir::makeInterface(PYLXCTL* control, void* opaque) {
  VobStanzaDirImpl impl(control, opaque);
  vobCheck(__FILE__, __LINE__, "Internal error: 0", VOB_RC(VOBRC_INTERNAL_ERROR));
}

VobStanzaDir* VobStanzaDir::makeInterface(PYLXCTL* control, const std::string& name,
                                          const std::string& serverData) {
  return new VobStanzaDirImpl(control, name, serverData);
}

VobStanzaDir* VobStanzaDir::makeInterface(PYLXCTL* control, const std::string& name,
                                          const std::string& serverData, const std::string& user,
                                          const std::string& password) {
  return new VobStanzaDirImpl(control, name, serverData, user, password);
}

void VobStanzaDir::overridePyldirNamespace(const VobId& nameSpace) {
  std::lock_guard<VobMutex> lock(sharedLock());
  shared().overrideNamespace = nameSpace.makeAbs();
}

const char16_t* VobStanzaDirImpl::defaultRootDn() { return kDefaultRootDn; }

void VobStanzaDirImpl::setClock(Clock clock) { g_clock = clock; }

VobStanzaDirImpl::VobStanzaDirImpl(PYLXCTL* control, void*) : m_control(control) {
  vobStanzaNotSupported("VobStanzaDirImpl::VobStanzaDirImpl", __LINE__);
}

VobStanzaDirImpl::VobStanzaDirImpl(PYLXCTL* control, const std::string&,
                                   const std::string& serverData)
    : m_serverData(serverData), m_control(control) {
  readCredentials();
}

VobStanzaDirImpl::VobStanzaDirImpl(PYLXCTL* control, const std::string&,
                                   const std::string& serverData, const std::string& user,
                                   const std::string& password)
    : m_serverData(serverData), m_cn(user), m_pwd(password), m_control(control) {}

VobStanzaDirImpl::~VobStanzaDirImpl() = default;

void VobStanzaDirImpl::readCredentials() {
  VOB_TRACE_ENTRY();
  const char* value = std::getenv("PYLAUTH");
  if (value == nullptr || *value == '\0') return;
  std::string auth = value;
  if (!auth.empty() && auth.front() == '"') auth.erase(0, 1);
  if (!auth.empty() && auth.back() == '"') auth.pop_back();
  const size_t colon = auth.find(':');
  if (colon == std::string::npos) return;
  m_cn = auth.substr(0, colon);
  m_pwd = auth.substr(colon + 1);
  if (trc.on(VOB_TRACE_STATE)) trc.os(__LINE__) << "State - user(" << m_cn << ")" << std::flush;
}

VobDirInterfaceAdapter& VobStanzaDirImpl::conn() {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  if (!m_conn) {
    VOB_TRACE_ENTRY();
    VobLdapUtil::checkUrl(m_serverData);
    auto adapter = std::make_unique<VobLDAPDirInterfaceAdapter>();
    if (m_cn.empty() || m_pwd.empty()) {
      if (trc.on(VOB_TRACE_FLOW))
        trc.os(__LINE__) << "Flow - Connects to ldap anonymously" << std::flush;
      adapter->connect(m_serverData, 0);
    } else {
      if (trc.on(VOB_TRACE_FLOW))
        trc.os(__LINE__) << "Flow - Connects to ldap and authenticate" << std::flush;
      adapter->connect(m_serverData, 0, m_cn, m_pwd);
    }
    m_conn = std::move(adapter);
    withdrawCount();
    m_info.initDataPtr(*m_conn);
    m_syncPending = true;
  }
  // A failed synchronisation is tried again by the next use, so that a
  // missing context record is never worked around with the default root.
  if (m_syncPending) {
    syncDirInfo();
    m_syncPending = false;
  }
  return *m_conn;
}

VobStanzaDirInfo VobStanzaDirImpl::dirInfo() {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  conn();
  return m_info;
}

void VobStanzaDirImpl::checkConnect() {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  if (m_conn) m_conn->checkConnect();
}

void VobStanzaDirImpl::disconnect() { conn().disconnect(); }

int VobStanzaDirImpl::modsCount() {
  // Asked for on every conversion: until the cache time-out ends the count
  // stands, and is answered without the lock.
  if (now() < m_quickUntil.load(std::memory_order_acquire))
    return m_quickCount.load(std::memory_order_relaxed);
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  VobDirInterfaceAdapter& adapter = m_conn && !m_syncPending ? *m_conn : conn();
  if (m_info.checkCacheTimeout() && m_info.checkModsCount(adapter)) syncDirInfo();
  publishCount();
  return m_info.m_modsCount;
}

void VobStanzaDirImpl::publishCount() {
  m_quickCount.store(m_info.m_modsCount, std::memory_order_relaxed);
  // In util mode the count is never read again: the lock's way answers.
  m_quickUntil.store(m_info.utilMode
                         ? INT64_MIN
                         : static_cast<int64_t>(m_info.m_cacheTime) + m_info.m_cacheTimeout,
                     std::memory_order_release);
}

void VobStanzaDirImpl::withdrawCount() { m_quickUntil.store(INT64_MIN, std::memory_order_release); }

void VobStanzaDirImpl::setUtilMode(bool on) {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  conn();
  withdrawCount();
  m_info.utilMode = on;
}

VobNodeSettings VobStanzaDirImpl::nodeSettings() {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  conn();
  return m_nodeSettings;
}

const std::u16string& VobStanzaDirImpl::getRootDn() {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  conn();
  return *m_rootDns.insert(m_info.rootDn).first;
}

VobId VobStanzaDirImpl::getNamespace() {
  {
    std::lock_guard<VobMutex> lock(sharedLock());
    if (!shared().overrideNamespace.isNull()) return shared().overrideNamespace;
  }
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  conn();
  return m_info.nameSpace;
}

void VobStanzaDirImpl::syncDirInfo() {
  do {
    syncDirCtx();
    syncDirEnv();
  } while (m_conn->isHostChanged());
}

void VobStanzaDirImpl::syncDirCtx() {
  VOB_TRACE_ENTRY();
  const std::string host = m_conn->getHost();
  vobStanzaDirLog(VOB_STANZA_LOG_STATE, "Current LDAP server: (" + host + ")");
  const std::string contextDn = VobLdapUtil::extractContextDn(host);
  if (!contextDn.empty()) {
    m_info.contextDn = vobFromLdapString(contextDn.c_str());
    if (trc.on(VOB_TRACE_FLOW))
      trc.os(__LINE__) << "Flow - New context DN: " << contextDn << std::flush;
  } else if (trc.on(VOB_TRACE_FLOW)) {
    trc.os(__LINE__) << "Flow - Reuse current context DN: " << vobToLdapString(m_info.contextDn)
                     << std::flush;
  }
  if (m_info.contextDn.empty()) {
    if (trc.on(VOB_TRACE_FLOW))
      trc.os(__LINE__) << "Flow - Context DN is not specified, use default settings: "
                       << vobToLdapString(m_info.rootDn) << " " << m_info.nameSpace.print()
                       << std::flush;
    return;
  }
  if (trc.on(VOB_TRACE_FLOW))
    trc.os(__LINE__) << "Flow - LDAP changed; reread context record" << std::flush;
  const std::string dn = vobToLdapString(m_info.contextDn);
  VobContextStanza record(dn.c_str());
  if (!m_conn->get(static_cast<VobFreeFormAdapter&>(record.getFreeForm())))
    vobStanzaDirRaise(VOB_RC(VOBRC_STANZA_INVCONTEXT), 1, kFunctionSyncDirCtx, __LINE__,
                      VobStanzaErrorMsg::contextNotFound(dn));
  const VobContextStanza::Value commonRoot = record.commonRoot();
  if (commonRoot.hasValue() && !commonRoot.value().empty()) {
    m_info.rootDn = u"dc=Vela," + commonRoot.value();
    vobStanzaDirLog(VOB_STANZA_LOG_STATE,
                    "OrvaneNet Wyn root DN: (" + vobToLdapString(m_info.rootDn) + ")");
  } else {
    vobStanzaDirLog(VOB_STANZA_LOG_STATE,
                    "Reuse OrvaneNet Wyn root DN:(" + vobToLdapString(m_info.rootDn) + ")");
  }
  bool overridden;
  {
    std::lock_guard<VobMutex> lock(sharedLock());
    overridden = !shared().overrideNamespace.isNull();
  }
  const VobContextStanza::Value nameSpace = record.nameSpace();
  if (overridden) {
    vobStanzaDirLog(VOB_STANZA_LOG_STATE,
                    "Reuse OrvaneNet Wyn namespace: (" + m_info.nameSpace.print() + ")");
  } else if (nameSpace.hasValue() && !nameSpace.value().empty()) {
    try {
      m_info.nameSpace = VobNamespaceDomain::getInstance().parseId(nameSpace.value()).makeAbs();
    } catch (const VobErrorFull& error) {
      if (error.getReturnCode() != VOBRC_INVALID_IDSTR) throw;
      vobStanzaDirRaise(VOB_RC(VOBRC_STANZA_INVCONTEXT), 1, kFunctionSyncDirCtx, __LINE__,
                        VobStanzaErrorMsg::invalidNamespace(nameSpace.value()));
    }
    vobStanzaDirLog(VOB_STANZA_LOG_STATE,
                    "OrvaneNet Wyn namespace: (" + m_info.nameSpace.print() + ")");
  }
}

namespace {

// A time-out setting: logged as read, checked ("%i", 0 to INT_MAX; else
// VOBRC_ENV_INVALID at the position with the message), logged as set.
int readTimeout(const std::string& readLine, const std::string& value, uint32_t position,
                const std::string& message, const std::string& setLine) {
  vobStanzaDirLog(VOB_STANZA_LOG_DETAIL, readLine + "(" + value + ")");
  const int seconds = readSeconds(value);
  if (seconds < 0)
    vobStanzaDirRaise(VOB_RC(VOBRC_ENV_INVALID), position, kFunctionSyncDirInfo, __LINE__, message);
  vobStanzaDirLog(VOB_STANZA_LOG_STATE, setLine + "(" + std::to_string(seconds) + ")");
  return seconds;
}

}  // namespace

void VobStanzaDirImpl::syncDirEnv() {
  VOB_TRACE_ENTRY();
  withdrawCount();
  const char* ctime = std::getenv("PYLCTIME");
  if (ctime != nullptr) {
    m_info.m_cacheTimeout =
        readTimeout("\"PYLCTIME\" environment read: ", ctime, 1,
                    VobStanzaErrorMsg::invalidEnv("PYLCTIME", ctime), "Set Cache Timeout: ");
    m_info.m_cacheTime = now();
  }

  const std::string node = nodeName();
  VobFreeFormAdapter form(VobAttrMap{{"ctime", {}}, {"connidletimeout", {}}, {"entry", {}}});
  form.setObjectclass("Node");
  form.setDn("cn=" + VobLDAPDirInterfaceAdapter::escapeDnValue(node) + ",dc=Node," +
             vobToLdapString(m_info.rootDn));
  vobStanzaDirLog(VOB_STANZA_LOG_DETAIL, "Check for node record: (" + form.getDn() + ")");
  if (!m_conn->get(form)) return;
  vobStanzaDirLog(VOB_STANZA_LOG_STATE, "Read node record settings: (" + form.getDn() + ")");

  const std::string* value = firstValue(form.getAttrValues("ctime"));
  if (ctime == nullptr && value != nullptr) {
    m_info.m_cacheTimeout =
        readTimeout("Node.ctime attribute read: ", *value, 1,
                    VobStanzaErrorMsg::invalidNodeAttr(node, "ctime", *value), "Cache Timeout: ");
    m_info.m_cacheTime = now();
  }
  if ((value = firstValue(form.getAttrValues("connidletimeout")))) {
    m_info.idleTimeout =
        readTimeout("Node.connidletmo attribute read: ", *value, 2,
                    VobStanzaErrorMsg::invalidNodeAttr(node, "connidletimeout", *value),
                    "LDAP Connection idle timeout: ");
    m_info.idleTimeoutSet = true;
    m_conn->setIdleTmo(m_info.idleTimeout);
  }
  m_nodeSettings.clear();
  for (const auto& [name, values] : form.getKnownAttrs()) m_nodeSettings[name] = values;
}
