/*
 * The connection behind the repository handles: it owns the stanza directory, the object cache and
 * the managers, and is itself the root namespace object. Lookups turn an id into an absolute one,
 * fetch its context from the cache and select the object within it. share and unshare count the
 * handles and attach or detach the root at the first and last of them. Three locks divide the
 * work: one for the shared connection and the share counts, one for lookups and one for the list
 * of managers.
 */
#include "vobcore/impl/repository_impl.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core_check.h"
#include "process_locks.h"
#include "vobcore/core_error_msg.h"
#include "vobcore/impl/domain.h"
#include "vobcore/impl/id_impl.h"
#include "vobcore/impl/manager.h"
#include "vobcore/impl/module.h"
#include "vobcore/impl/obj_cache.h"
#include "vobcore/object.h"
#include "vobcore/stanza/stanza_error_msg.h"
#include "vobutil/ldap_util.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBCORE");

namespace {

// Guards the shared connection and every share count of the process.
struct SharedConnection {
  VobRepositoryImpl* shared = nullptr;
};

SharedConnection& sharedConnection() {
  // Allocated once and never deleted, so it can still be used by code that runs while the process
  // shuts down.
  static SharedConnection* const record = new SharedConnection;
  return *record;
}

VobMutex& sharedLock() { return vobCoreLock<SharedConnection>(); }

constexpr long kMaxCacheSize = 1L << 20;
constexpr long kMaxBucketSize = 1024;
// Limits size times bucket size plus one. The two limits above keep that product at 2^30 or less,
// so it fits even a 32-bit long.
constexpr long kMaxCapacity = 1L << 24;

// A "%i" number starting at text, or nothing; end is where it stopped.
bool readNumber(const char* text, const char** end, long& value) {
  char* stop = nullptr;
  errno = 0;
  // Base 0 accepts the C prefixes: "512" and "0x200" both give 512, "010" gives 8. Without digits
  // the value is set to 0, which the caller's lower bound refuses.
  value = std::strtol(text, &stop, 0);
  *end = stop;
  if (stop == text) return false;
  // Turns an overflow into a value below every lower limit, so the caller's range check catches
  // it.
  if (errno == ERANGE) value = -1;
  return true;
}

}  // namespace

// Makes a root without directory or cache; dir() and cache() raise an error on it.
VobRepositoryImpl::VobRepositoryImpl() { setId(VobId::root()); }

VobRepositoryImpl::VobRepositoryImpl(std::unique_ptr<VobStanzaDir> dir) { init(std::move(dir)); }

VobRepositoryImpl::VobRepositoryImpl(const std::string& serverData) {
  std::unique_ptr<VobStanzaDir> dir(VobStanzaDir::makeInterface(nullptr, "", serverData));
  // The settings have to be in place before init, which takes the cache size from them. Other
  // kinds of directory leave them empty, and the defaults apply.
  if (auto* impl = dynamic_cast<VobStanzaDirImpl*>(dir.get()))
    m_nodeSettings = impl->nodeSettings();
  init(std::move(dir));
}

void VobRepositoryImpl::init(std::unique_ptr<VobStanzaDir> dir) {
  VOBCORE_CHECK(dir != nullptr, "Null pointer assignment: dir");
  m_dir = std::move(dir);
  m_cache = std::make_unique<VobObjCache>(*this);
  // 512 and 2 apply unless a node setting overrides them; an invalid setting makes the
  // construction fail.
  const auto [size, bucketSize] = getNodeCacheSize("vobMdrCacheSize", 512, 2);
  m_cache->setSize(static_cast<uint32_t>(size), static_cast<uint32_t>(bucketSize));
  setId(VobId::root());
  m_sharesCnt = 0;
}

VobRepositoryImpl::~VobRepositoryImpl() {
  VOB_TRACE_ENTRY();
  // An exception leaving a destructor would end the process, so errors are only traced.
  try {
    m_cache.reset();
    m_dir.reset();
    m_managers.clear();
  } catch (const VobErrorFull& error) {
    if (trc.on(VOB_TRACE_ERROR))
      trc.os(__LINE__) << "!!! Error - Failed: " << error.what() << std::flush;
  } catch (...) {
    if (trc.on(VOB_TRACE_ERROR)) trc.os(__LINE__) << "!!! Error - Unexpected error" << std::flush;
  }
}

// Creation happens under the lock, so threads that ask at the same time get the same connection.
VobCountRef<VobRepositoryImpl> VobRepositoryImpl::getSharedConnection() {
  VOB_TRACE_ENTRY();
  std::lock_guard<VobMutex> lock(sharedLock());
  SharedConnection& record = sharedConnection();
  if (record.shared == nullptr) {
    std::string settings;
    vobGetPYLDIR(settings);
    if (trc.on(VOB_TRACE_FLOW))
      trc.os(__LINE__) << "Flow - Make sharing connection using PYLDIR environment variable: "
                       << settings << std::flush;
    auto* made = new VobRepositoryImpl(settings);
    // This reference belongs to the record, and unshare does not give it back, so the connection
    // outlives its last handle.
    made->addRef();
    // Stored only after construction has succeeded; if that raised an error, the next call tries
    // again.
    record.shared = made;
  } else if (trc.on(VOB_TRACE_FLOW)) {
    trc.os(__LINE__) << "Flow - Using share connection: " << record.shared << std::flush;
  }
  return record.shared;
}

// Each share goes with one reference, which unshare gives back.
void VobRepositoryImpl::share() {
  addRef();
  std::lock_guard<VobMutex> lock(sharedLock());
  // Only the step from 0 to 1 attaches the object as its own root. It happens again if a
  // connection that had lost all its handles is shared once more.
  if (++m_sharesCnt == 1) {
    VOB_TRACE_ENTRY();
    if (trc.on(VOB_TRACE_FLOW))
      trc.os(__LINE__) << "Flow - Initial root namespace attach" << std::flush;
    attach(this);
  }
}

void VobRepositoryImpl::unshare() {
  bool last;
  bool shared;
  {
    std::lock_guard<VobMutex> lock(sharedLock());
    // With two handles, the first unshare goes from 2 to 1 and changes nothing else; the second
    // reaches 0 and detaches.
    last = --m_sharesCnt == 0;
    // Read under the lock for use after it. The shared connection keeps its cache, so the next
    // handle finds it filled.
    shared = sharedConnection().shared == this;
    if (last) {
      VOB_TRACE_ENTRY();
      if (trc.on(VOB_TRACE_FLOW))
        trc.os(__LINE__) << "Flow - Initial root namespace detach" << std::flush;
      detach();
    }
  }
  // Outside the shared-connection mutex: the lookup lock is never taken
  // inside another lock of the object model.
  if (last && !shared && m_cache) clearCache();
  // Comes last, because it may delete this object; no member may be touched after it.
  delRef();
}

int VobRepositoryImpl::sharesCount() const {
  std::lock_guard<VobMutex> lock(sharedLock());
  return m_sharesCnt;
}

VobStanzaDir& VobRepositoryImpl::dir() const {
  if (!m_dir)
    VOBCORE_RAISE(VOBRC_API_ERROR, VobCoreErrorMsg::apiUnsupported("VobRepositoryImpl::dir"));
  return *m_dir;
}

VobObjCache& VobRepositoryImpl::cache() const {
  VOBCORE_CHECK(m_cache != nullptr, "Null pointer assignment: cache");
  return *m_cache;
}

VobId VobRepositoryImpl::defaultNamespace() const { return dir().getNamespace(); }

int VobRepositoryImpl::modsCount() { return dir().modsCount(); }

// A null id stands for the default namespace; any other is made absolute.
VobId VobRepositoryImpl::checkDefaultNamespace(const VobId& id) const {
  return id.isNull() ? defaultNamespace() : id.makeAbs();
}

VobCountRef<VobObject> VobRepositoryImpl::get(const VobId& key) {
  VOB_TRACE_ENTRY(<< "key(" << key.print() << ") ");
  VOBCORE_CHECK(!key.isNull(), "Internal error: !key.isNull()");
  // The root is this object itself and does not go through the cache.
  if (key.isRoot()) return getPeer();
  VobCountRef<VobObjectImpl> found;
  if (key.isRelative()) {
    const VobId composed = key.compose(defaultNamespace());
    if (trc.on(VOB_TRACE_FLOW))
      trc.os(__LINE__) << "Flow - Appending default namespace before: " << key.print()
                       << " Resulting key: " << composed.print() << std::flush;
    found = getFromCache(composed);
  } else {
    found = getFromCache(key);
  }
  VobCountRefBase::checkPointer(found.get());
  return found->getPeer();
}

// The cache holds whole contexts, so ids within the same context share one entry and select picks
// out the part asked for.
VobCountRef<VobObjectImpl> VobRepositoryImpl::getFromCache(const VobId& id) {
  const VobId context = id.context();
  // Held over both the cache lookup and the selection, so clearCache cannot empty the cache
  // between them.
  std::lock_guard<VobMutex> lock(m_lookupMutex);
  const VobCountRef<VobObjectImpl> object = cache().get(context).obj();
  VobCountRefBase::checkPointer(object.get());
  return VobIdImpl::get(id)->select(object.get());
}

// Performs a full get, so the object is loaded into the cache. Only VOBRC_UNKNOWN_OBJECT counts as
// absent; an object with a broken definition raises its error.
bool VobRepositoryImpl::exists(const VobId& id) {
  try {
    get(id);
    return true;
  } catch (const VobErrorFull& error) {
    if (error.getReturnCode() == VOBRC_UNKNOWN_OBJECT) return false;
    throw;
  }
}

std::vector<std::u16string> VobRepositoryImpl::listDomain(const VobId& nameSpace,
                                                          const VobDomain& domain) {
  VobUniTextList names;
  dir().list(nameSpace, domain, names);
  return std::vector<std::u16string>(names.begin(), names.end());
}

VobManager& VobRepositoryImpl::getManager(const VobTypeInfo& type) {
  // Search and creation share one lock, so a type gets a single manager. The mutex is not
  // recursive: creating a manager must not call getManager on this repository.
  std::lock_guard<std::mutex> lock(m_managersMutex);
  for (const auto& manager : m_managers)
    if (manager->rttiTypeInfo() == type) return *manager;
  std::unique_ptr<VobManager> made(VobModule::createManager(type, *this));
  if (!made)
    vobRaise(VOB_RC(VOBRC_API_ERROR), 1, VobError::ERROR,
             {"VobRepository::getManager", __LINE__, __FILE__, "$Revision: 1.1 $"},
             VobCoreErrorMsg::mgrUnknown(type));
  m_managers.push_back(std::move(made));
  // The vector holds pointers, so this reference stays valid when more managers are added; they
  // are destroyed only with the repository.
  return *m_managers.back();
}

void VobRepositoryImpl::clearCache() {
  {
    std::lock_guard<VobMutex> lock(m_lookupMutex);
    if (m_cache) m_cache->clearAll();
  }
  // The pointers are copied so that the managers clear their caches with no lock held here. They
  // stay valid because managers leave the list only in the destructor.
  std::vector<VobManager*> managers;
  {
    std::lock_guard<std::mutex> lock(m_managersMutex);
    for (const auto& manager : m_managers) managers.push_back(manager.get());
  }
  for (VobManager* manager : managers) manager->clearCache();
}

// Looks in the "entry" settings for name=size:bucketSize, and the first match decides. For
// defaults 512 and 2, "vobMdrCacheSize=1024:4" gives 1024 and 4, while "vobMdrCacheSize=1024"
// gives 1024 and 2.
std::pair<int, int> VobRepositoryImpl::getNodeCacheSize(const char* name, int defaultSize,
                                                        int defaultBucketSize) const {
  std::pair<int, int> result(defaultSize, defaultBucketSize);
  const auto entry = m_nodeSettings.find("entry");
  if (entry == m_nodeSettings.end()) return result;
  // The '=' is part of the prefix, so a longer name that begins the same does not match.
  const std::string prefix = std::string(name) + "=";
  for (const std::string& value : entry->second) {
    if (value.compare(0, prefix.size(), prefix) != 0) continue;
    const char* at = value.c_str() + prefix.size();
    long size = defaultSize;
    long bucketSize = defaultBucketSize;
    if (readNumber(at, &at, size) && *at == ':') readNumber(at + 1, &at, bucketSize);
    // Each number is tested before the product. A size of 1048576 passes with 15 per bucket, but
    // 16 gives 16777217, one above the limit.
    if (size < 1 || size > kMaxCacheSize || bucketSize < 1 || bucketSize > kMaxBucketSize ||
        size * bucketSize + 1 > kMaxCapacity)
      vobRaise(VOB_RC(VOBRC_ENV_INVALID), 1, VobError::ERROR,
               {"VobRepositoryImpl::getNodeCacheSize", __LINE__, __FILE__, "$Revision: 1.1 $"},
               VobStanzaErrorMsg::invalidEnv(name, value.substr(prefix.size())));
    result = {static_cast<int>(size), static_cast<int>(bucketSize)};
    break;
  }
  return result;
}
