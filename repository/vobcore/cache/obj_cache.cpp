/*
 * Serves repository objects by identifier from an LRU cache and loads a missing one from the
 * directory. VobObjCache::get first empties the cache if the repository's modification count has
 * moved, then looks the key up, and on a miss stores what load gives back. An object that is
 * unknown or invalid is stored too, as an entry holding the error, so a repeated request for it
 * does not go to the directory again. Callers open an entry with obj(), which returns the object
 * or throws the stored error. Helper does the typed work on the nodes that the generic cache sees
 * as plain pointers.
 */
#include "vobcore/impl/obj_cache.h"

#include "core_check.h"
#include "vobcore/core_error_msg.h"
#include "vobcore/impl/object_impl.h"
#include "vobcore/impl/rdf_factory.h"
#include "vobcore/impl/repository_impl.h"
#include "vobcore/rdf/model.h"
#include "vobcore/stanza/stanza.h"
#include "vobcore/stanza/stanza_dir.h"
#include "vobutil/cache.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("VOBCORE");

namespace {

constexpr uint32_t kLdapLayer = 6;
constexpr uint32_t kLdapSearchFailure = 83;

struct Node {
  VobId key;
  VobObjCacheEntry entry;
};

// The position tells the two callers apart: 1 when the directory returned no stanza, 2 when its
// search failed.
[[noreturn]] void raiseUnknown(const VobId& key, uint32_t position) {
  vobRaise(VOB_RC(VOBRC_UNKNOWN_OBJECT), position, VobError::ERROR,
           {"VobObjCacheAdapter::loadFromLdap", __LINE__, __FILE__, "$Revision: 1.1 $"},
           VobCoreErrorMsg::objUnknown(key));
}

}  // namespace

VobObjCacheEntry::VobObjCacheEntry(const VobCountRef<VobObjectImpl>& object)
    : m_state(VALID), m_obj(object) {
  VOBCORE_CHECK(object.get() != nullptr, "Internal error: obj");
}

// The error is copied to the heap, so the entry outlives the exception it was caught from.
VobObjCacheEntry::VobObjCacheEntry(const VobErrorFull& error)
    : m_state(ERR), m_error(std::make_unique<VobErrorFull>(error)) {}

VobObjCacheEntry::VobObjCacheEntry(const VobObjCacheEntry& other)
    : m_state(other.m_state),
      m_error(other.m_error ? std::make_unique<VobErrorFull>(*other.m_error) : nullptr),
      m_obj(other.m_obj) {}

VobObjCacheEntry& VobObjCacheEntry::operator=(const VobObjCacheEntry& other) {
  if (this == &other) return *this;
  m_state = other.m_state;
  m_obj = other.m_obj;
  m_error = other.m_error ? std::make_unique<VobErrorFull>(*other.m_error) : nullptr;
  return *this;
}

VobObjCacheEntry::~VobObjCacheEntry() = default;

VobCountRef<VobObjectImpl> VobObjCacheEntry::obj() const {
  if (m_state == VALID) return m_obj;
  // A state other than VALID and ERR stops here, so m_error is dereferenced only for entries built
  // from an error.
  if (m_state != ERR)
    vobCheck(__FILE__, __LINE__, "Internal error: m_state == ERR", VOB_RC(VOBRC_INTERNAL_ERROR));
  // Throws a copy; the stored error stays for the next caller.
  throw VobErrorFull(*m_error);
}

// Tells the generic cache how to hash, compare, make and free nodes.
class VobObjCache::Helper : public VobUtCacheHelper {
 public:
  uint32_t hash(const void* key) const override { return static_cast<const VobId*>(key)->hash(); }
  bool equal(const void* stored, const void* sought) const override {
    return *static_cast<const VobId*>(stored) == *static_cast<const VobId*>(sought);
  }
  // The key lives inside the node, so this pointer is good only until release.
  const void* keyOf(void* node) const override { return &static_cast<Node*>(node)->key; }
  void* create(const void* key, void* value) override {
    auto* node = new Node{*static_cast<const VobId*>(key), VobObjCacheEntry()};
    // A null value leaves the default-made entry in place.
    if (value) node->entry = *static_cast<const VobObjCacheEntry*>(value);
    return node;
  }
  void release(void* node) override { delete static_cast<Node*>(node); }
};

VobObjCache::VobObjCache(VobRepositoryImpl& repository)
    : m_rep(repository), m_helper(std::make_unique<Helper>()) {
  m_cache = VobUtCacheImplFactory::create(VobUtCacheImplFactory::LRU, *m_helper, 256 * 2 + 1);
  // Starting from the current count keeps the first get from clearing for no reason.
  m_lastModsCount = m_rep.modsCount();
}

// Runs before the members are destroyed, so m_helper still exists while the cache goes. The kind
// must match the one given to create.
VobObjCache::~VobObjCache() { VobUtCacheImplFactory::destroy(VobUtCacheImplFactory::LRU, m_cache); }

void VobObjCache::clearAll() { m_cache->clear(); }

void VobObjCache::setSize(uint32_t size, uint32_t bucketSize) {
  m_cache->setSize(size, bucketSize);
}

uint32_t VobObjCache::count() const { return m_cache->count(); }

uint32_t VobObjCache::maxCount() const { return m_cache->maxCount(); }

// Returns a copy of the entry, so a later clear or eviction does not take it from the caller.
VobObjCacheEntry VobObjCache::get(const VobId& key) {
  VOB_TRACE_ENTRY(<< "key(" << key.print() << ") ");
  const int modsCount = m_rep.modsCount();
  // Any difference counts, not only a rise. The count is read before the load: if it is 5 here and
  // becomes 6 while loading, the next get sees 6 against 5 and drops the entry just made.
  if (modsCount != m_lastModsCount) {
    if (trc.on(VOB_TRACE_FLOW))
      trc.os(__LINE__) << "Flow - Modification count changed, cache cleared" << std::flush;
    m_lastModsCount = modsCount;
    clearAll();
  }
  if (void* found = m_cache->find(&key)) return static_cast<Node*>(found)->entry;
  VobObjCacheEntry loaded = load(key);
  // A load that pinned other objects may have loaded this key on the way
  // (a cycle of references): the entry already handed out stays.
  bool created = false;
  auto* node = static_cast<Node*>(m_cache->insert(&key, &loaded, created));
  return node->entry;
}

// Only the invalid and unknown codes become entries. Any other error is traced and rethrown with
// nothing cached, so the next get tries the directory again.
VobObjCacheEntry VobObjCache::load(const VobId& key) {
  try {
    return VobObjCacheEntry(loadFromLdap(key));
  } catch (const VobErrorFull& error) {
    const uint32_t code = error.getReturnCode();
    if (code == VOBRC_INVALID_OBJECT || code == VOBRC_UNKNOWN_OBJECT)
      return VobObjCacheEntry(error);
    VOB_TRACE_ENTRY();
    if (trc.on(VOB_TRACE_ERROR))
      trc.os(__LINE__) << "!!! Error - Resume exception path: " << error.what() << std::flush;
    throw;
  }
}

VobCountRef<VobObjectImpl> VobObjCache::loadFromLdap(const VobId& key) {
  // Counts attempts, failed ones included.
  ++m_loads;
  try {
    std::unique_ptr<VobStanza> stanza = m_rep.dir().get(key);
    if (!stanza) raiseUnknown(key, 1);
    std::unique_ptr<Rdf> rdf;
    VobCountRef<VobObjectImpl> object = VobRdfFactory::loadObj(stanza, rdf, false);
    VobCountRefBase::checkPointer(object.get());
    object->attach(&m_rep);
    return object;
  } catch (const VobErrorFull& error) {
    // Tested before the layer: a search failure means an unknown object, which load caches. After
    // the layer test, one from the LDAP layer would come out as not accessible and never be
    // cached.
    if (error.getReturnCode() == kLdapSearchFailure) raiseUnknown(key, 2);
    if (error.getFailedLayer() != kLdapLayer) throw;
    vobRaise(VOB_RC(VOBRC_NOT_ACCESSIBLE), 1, VobError::ERROR,
             {"VobObjCacheAdapter::loadFromLdap", __LINE__, __FILE__, "$Revision: 1.1 $"},
             VobCoreErrorMsg::ldapFailure(error), &error);
  }
}
