/*
 * Keeps validated formats in a least-recently-used store under their absolute identifiers.
 * getFormat() empties the store when the repository's modification count has changed, then looks
 * the identifier up and builds and stores the format on a miss. The store gets the cache itself at
 * construction and works on entries through its hash(), equal(), keyOf(), create() and release().
 * One mutex covers lookup, loading and validation, so these run one at a time.
 */
#include "zemfmt/fmt_cache.h"

#include "vobcore/accessor_error.h"
#include "vobmf/msg_format_module.h"
#include "vobutil/pool_ctrl.h"
#include "vobutil/return_codes.h"
#include "vobutil/trace_stream.h"

RAS1_DEFINE_UNIT("ZEMMDR");

namespace {

constexpr int kDefaultSize = 512;
constexpr int kDefaultBucketSize = 2;

// Size 3 with bucket size 1 gives room for 4 entries, and the defaults 512 and 2 give 1025.
uint32_t capacityOf(int size, int bucketSize) {
  return static_cast<uint32_t>(size) * static_cast<uint32_t>(bucketSize) + 1;
}

const VobDataDef& asDataDef(const VobCountRef<VobObject>& object) {
  const auto* def = vobPtrCast<VobDataDef>(object.get());
  if (!def) VobAccessorError::badCast(*object, VobDataDef::rttiClassInfo());
  return *def;
}

}  // namespace

// Each entry owns a copy of its key and one count on the format, so a format dropped from the
// store lives on while a caller holds it.
struct ZemFmtCache::Entry {
  VobId key;
  ZemCachedFmtPtr format;
};

ZemFmtCache::ZemFmtCache(int size, int bucketSize)
    : ZemFmtCache(size, bucketSize, VobRepository()) {}

ZemFmtCache::ZemFmtCache(int size, int bucketSize, const VobRepository& repository)
    : store_(VobUtCacheImplFactory::create(VobUtCacheImplFactory::LRU, *this,
                                           capacityOf(size, bucketSize))),
      repository_(repository) {
  VobMsgFormatModule::install();
  // The count is taken here so that the first getFormat() does not see a change that happened
  // before the cache existed.
  modsCount_ = repository_.modsCount();
}

ZemFmtCache::~ZemFmtCache() { VobUtCacheImplFactory::destroy(VobUtCacheImplFactory::LRU, store_); }

std::pair<int, int> ZemFmtCache::readSize(const VobRepository& repository) {
  try {
    return repository.getNodeCacheSize("zemFmtCacheSize", kDefaultSize, kDefaultBucketSize);
  } catch (const VobError&) {
    // A setting that cannot be read is no error: the cache then gets the default size.
    return {kDefaultSize, kDefaultBucketSize};
  }
}

uint32_t ZemFmtCache::hash(const void* key) const { return static_cast<const VobId*>(key)->hash(); }

bool ZemFmtCache::equal(const void* storedKey, const void* soughtKey) const {
  return *static_cast<const VobId*>(storedKey) == *static_cast<const VobId*>(soughtKey);
}

// The key lies inside the entry, so the pointer is good only until the entry is released.
const void* ZemFmtCache::keyOf(void* entry) const { return &static_cast<Entry*>(entry)->key; }

// The value arrives as a plain pointer, and wrapping it adds the store's own count. This works
// beside the caller's pointer because the count is kept in the format object.
void* ZemFmtCache::create(const void* key, void* value) {
  return new Entry{*static_cast<const VobId*>(key),
                   ZemCachedFmtPtr(static_cast<ZemCachedFmt*>(value))};
}

void ZemFmtCache::release(void* entry) { delete static_cast<Entry*>(entry); }

uint32_t ZemFmtCache::count() const {
  std::lock_guard<std::mutex> guard(lock_);
  return store_->count();
}

uint32_t ZemFmtCache::capacity() const { return store_->maxCount(); }

VobCountRef<VobObject> ZemFmtCache::load(const VobId& key) {
  VobCountRef<VobObject> object = repository_.get(key);
  // Called only for its check: an object that is not a data definition raises here, before it is
  // pinned.
  asDataDef(object);
  try {
    object->pin();
  } catch (const VobErrorFull& error) {
    // An unknown object at this point is something the definition refers to, since the definition
    // itself was found above. The error is therefore raised again as an invalid object.
    if (error.getReturnCode() != VOBRC_UNKNOWN_OBJECT) throw;
    VobErrorFull invalid(error);
    invalid.setReturnCode(VOBRC_INVALID_OBJECT);
    invalid.raise();
  }
  return object;
}

// Without def, a missing format is loaded from the repository. With def, the result is always a
// format for exactly that object, stored or not.
ZemCachedFmtPtr ZemFmtCache::getFormat(const VobId& id, const VobDataDef* def) {
  VOB_TRACE_ENTRY(<< "id(" << id.print() << ") ");
  std::lock_guard<std::mutex> guard(lock_);
  const int mods = repository_.modsCount();
  // Any difference counts as a change, and the whole store goes, because the count does not tell
  // which definition changed.
  if (mods != modsCount_) {
    if (trc.on(VOB_TRACE_DETAIL))
      trc.os(__LINE__) << "Erasing format definition cache." << std::flush;
    store_->clear();
    modsCount_ = mods;
  }
  VobCountRef<VobObject> working;
  VobId key = id;
  // A relative identifier is replaced by the absolute one of the object it finds, so both
  // spellings share one entry.
  if (id.isRelative()) {
    working = repository_.get(id);
    key = asDataDef(working).id();
  }
  ZemCachedFmtPtr format;
  if (auto* entry = static_cast<Entry*>(store_->find(&key))) {
    format = entry->format;
  } else {
    if (!working) {
      if (def)
        working = const_cast<VobDataDef*>(def);
      else
        working = load(key);
    } else if (!def) {
      // The object found for a relative identifier has not been pinned, so load() gets it again by
      // its absolute key.
      working = load(key);
    }
    // Validation raises for a bad definition, and then nothing is stored.
    format = ZemCachedFmtPtr(new ZemCachedFmt(asDataDef(working)));
    bool created = false;
    auto* stored = static_cast<Entry*>(store_->insert(&key, format.get(), created));
    // If the store already had an entry for the key, insert() made none, and the new format
    // replaces the one in it.
    if (!created) stored->format = format;
  }
  // The entry may belong to another object with the same identifier. The caller then gets a fresh
  // format for its own definition, and the stored one stays.
  if (def && &format->getDef() != def) return ZemCachedFmtPtr(new ZemCachedFmt(*def));
  return format;
}

void ZemFmtCache::clearCache() {
  VOB_TRACE_ENTRY();
  std::lock_guard<std::mutex> guard(lock_);
  if (trc.on(VOB_TRACE_DETAIL))
    trc.os(__LINE__) << "Erasing format definition cache." << std::flush;
  // Taking the count here spares the next getFormat() a second clearing for the same change.
  modsCount_ = repository_.modsCount();
  store_->clear();
}

namespace {

VobMutex g_cacheLock;
VobPoolCtrl g_cacheCtrl;
VobPoolCtrlList g_cacheList;

}  // namespace

ZemFmtCache& zemGetFmtCache() {
  return vobPoolGet<ZemFmtCache>(g_cacheCtrl, g_cacheLock, g_cacheList, [] {
    // The node setting is read inside the factory, so it matters only when a cache is built and
    // does not resize an existing one.
    const auto [size, bucketSize] = ZemFmtCache::readSize(VobRepository());
    return new ZemFmtCache(size, bucketSize);
  });
}

void zemDelFmtCache() {
  try {
    // This may build a cache just to destroy it. References obtained from zemGetFmtCache() are
    // dead afterwards.
    delete &zemGetFmtCache();
  } catch (...) {
    // A cache that could not be built leaves nothing to destroy.
  }
}
