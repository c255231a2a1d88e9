#include "zemconv/map_cache.h"

#include <array>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "vobcore/accessor_error.h"
#include "vobcore/repository.h"
#include "vobmf/map_def.h"
#include "vobmf/msg_format_module.h"
#include "vobutil/cache.h"
#include "vobutil/pool_ctrl.h"
#include "vobutil/trace_stream.h"
#include "zemconv/map.h"
#include "zemfmt/fmt_cache.h"

RAS1_DEFINE_UNIT("ZEMCONV");

namespace {

constexpr int kDefaultSize = 256;
constexpr int kDefaultBucketSize = 2;

// One lock for every map cache of the process, held for a whole request
// including the compile of a missed map; a compile's nested requests on
// the same thread enter it again.
VobMutex& cacheLock() {
  static VobMutex lock(VobMutex::RECURSIVE);
  return lock;
}

const VobMapDef& asMapDef(const VobCountRef<VobObject>& object) {
  const auto* def = vobPtrCast<VobMapDef>(object.get());
  if (def == nullptr) VobAccessorError::badCast(*object, VobMapDef::rttiClassInfo());
  return *def;
}

}  // namespace

ZemCachedMap::ZemCachedMap(const VobMapDef& def, ZemMapCacheIntf& cache, const ZemMapCycle* chain)
    : map_(std::make_unique<ZemMap>(def, cache, chain)) {}

ZemCachedMap::~ZemCachedMap() = default;

class ZemMapCache::Impl : public VobUtCacheHelper {
 public:
  struct Entry {
    VobId key;
    ZemCachedMapPtr map;
  };

  Impl(ZemFmtCache& formats, int cacheSize, int bucketSize)
      : formats(formats),
        store(VobUtCacheImplFactory::create(
            VobUtCacheImplFactory::LRU, *this,
            static_cast<uint32_t>(cacheSize) * static_cast<uint32_t>(bucketSize) + 1)),
        modsCount(formats.getRep().modsCount()) {}
  ~Impl() override { VobUtCacheImplFactory::destroy(VobUtCacheImplFactory::LRU, store); }

  uint32_t hash(const void* key) const override {
    for (const Recent& one : recent)
      if (one.held && key == &one.key) return one.hash;
    return static_cast<const VobId*>(key)->hash();
  }
  bool equal(const void* stored, const void* sought) const override {
    return *static_cast<const VobId*>(stored) == *static_cast<const VobId*>(sought);
  }
  const void* keyOf(void* entry) const override { return &static_cast<Entry*>(entry)->key; }
  void* create(const void* key, void* value) override {
    return new Entry{*static_cast<const VobId*>(key),
                     ZemCachedMapPtr(static_cast<ZemCachedMap*>(value))};
  }
  void release(void* entry) override { delete static_cast<Entry*>(entry); }

  void clear(VobFunctionTrace& trc) {
    if (trc.on(VOB_TRACE_DETAIL)) trc.os(__LINE__) << "Erasing map cache." << std::flush;
    store->clear();
    resolved.clear();
    forgetRecent();
  }

  // The ids last asked for with the keys they stand for and the keys'
  // hashes: a process converts by a few maps request after request, and
  // its callers hand in copies of the same ids. Resolving and hashing them
  // again is the look-up's largest part; the store's own look-up stays, so
  // its order of use and its evictions are what they would be.
  struct Recent {
    bool held = false;
    VobId asked;
    VobId key;
    uint32_t hash = 0;
  };
  static constexpr size_t kRecent = 4;

  const Recent* findRecent(const VobId& id) const {
    for (const Recent& one : recent)
      if (one.held && one.asked.sharesWith(id)) return &one;
    return nullptr;
  }
  void keepRecent(const VobId& id, const VobId& key) {
    recent[nextRecent] = Recent{true, id, key, key.hash()};
    nextRecent = (nextRecent + 1) % kRecent;
  }
  void forgetRecent() {
    for (Recent& one : recent) one = Recent();
  }

  // The absolute id of a relative one, looked up in the repository once
  // while its contents stay; found is the map when it was looked up now.
  VobId resolve(const VobId& id, VobCountRef<VobObject>& found) {
    if (auto known = resolved.find(id); known != resolved.end()) return known->second;
    found = formats.getRep().get(id);
    VobId key = asMapDef(found).id();
    // Bounded by the cache's own size: ids beyond it start the table anew.
    if (resolved.size() >= store->maxCount()) resolved.clear();
    resolved.emplace(id, key);
    return key;
  }

  struct IdHash {
    size_t operator()(const VobId& id) const { return id.hash(); }
  };

  ZemFmtCache& formats;
  VobUtCacheImpl* store;
  int modsCount;
  std::unordered_map<VobId, VobId, IdHash> resolved;
  std::array<Recent, kRecent> recent;
  size_t nextRecent = 0;
};

ZemMapCache::ZemMapCache(ZemFmtCache& formats, int cacheSize, int bucketSize)
    : impl_(std::make_unique<Impl>(formats, cacheSize, bucketSize)) {
  VobMsgFormatModule::install();
}

ZemMapCache::~ZemMapCache() {
  std::lock_guard<VobMutex> guard(cacheLock());
  impl_->store->clear();
}

std::pair<int, int> ZemMapCache::readSize(const VobRepository& repository) {
  try {
    return repository.getNodeCacheSize("zemMapCacheSize", kDefaultSize, kDefaultBucketSize);
  } catch (const VobError&) {
    return {kDefaultSize, kDefaultBucketSize};
  }
}

ZemCachedMapPtr ZemMapCache::getMap(const VobId& id, const ZemMapCycle* chain,
                                    const VobMapDef* def) {
  VOB_TRACE_ENTRY(<< "id(" << id.print() << ") ");
  std::lock_guard<VobMutex> guard(cacheLock());
  VobRepository& repository = impl_->formats.getRep();
  if (chain == nullptr) {
    // Only top-level requests look for changes: a nested request runs
    // inside a compile or a run that started from the current contents.
    const int mods = repository.modsCount();
    if (mods != impl_->modsCount) {
      impl_->clear(trc);
      impl_->modsCount = mods;
    }
  }
  // Traced look-ups take the whole way, which the trace shows.
  const bool traced = trc.on(VOB_TRACE_DETAIL);
  const Impl::Recent* known = traced ? nullptr : impl_->findRecent(id);
  VobCountRef<VobObject> found;
  std::optional<VobId> absolute;
  const VobId* key = known ? &known->key : &id;
  if (!known && id.isRelative()) {
    key = &absolute.emplace(impl_->resolve(id, found));
    if (traced) trc.os(__LINE__) << "Resolved: " << key->print() << std::flush;
  }
  if (auto* entry = static_cast<Impl::Entry*>(impl_->store->find(key))) {
    if (traced) trc.os(__LINE__) << "Found in the cache" << std::flush;
    if (!known && !traced) impl_->keepRecent(id, *key);
    return entry->map;
  }
  // The compile's own requests may replace the recent ids.
  if (known) key = &absolute.emplace(known->key);
  if (!found) found = def != nullptr ? const_cast<VobMapDef*>(def) : repository.get(*key);
  const VobMapDef& mapDef = asMapDef(found);
  const_cast<VobMapDef&>(mapDef).pin();
  // Compiled under the lock; a compile error leaves no entry.
  ZemCachedMapPtr map(new ZemCachedMap(mapDef, *this, chain));
  bool created = false;
  auto* stored = static_cast<Impl::Entry*>(impl_->store->insert(key, map.get(), created));
  if (!created) stored->map = map;
  return map;
}

ZemCachedFmtPtr ZemMapCache::getFormat(const VobId& id, const VobDataDef* def) {
  return impl_->formats.getFormat(id, def);
}

VobRepInterface& ZemMapCache::getRep() { return impl_->formats.getRep(); }

void ZemMapCache::clearCache() {
  VOB_TRACE_ENTRY();
  std::lock_guard<VobMutex> guard(cacheLock());
  impl_->modsCount = impl_->formats.getRep().modsCount();
  impl_->clear(trc);
}

uint32_t ZemMapCache::count() const {
  std::lock_guard<VobMutex> guard(cacheLock());
  return impl_->store->count();
}

uint32_t ZemMapCache::capacity() const { return impl_->store->maxCount(); }

namespace {
VobMutex g_holderLock;
VobPoolCtrl g_holderCtrl;
VobPoolCtrlList g_holderList;
}  // namespace

ZemMapCacheIntf& zemGetMapCache() {
  return vobPoolGet<ZemMapCache>(g_holderCtrl, g_holderLock, g_holderList, [] {
    ZemFmtCache& formats = zemGetFmtCache();
    const auto [size, bucketSize] = ZemMapCache::readSize(formats.getRep());
    return new ZemMapCache(formats, size, bucketSize);
  });
}

void zemDelMapCache() {
  std::lock_guard<VobMutex> guard(g_holderLock);
  delete static_cast<ZemMapCache*>(g_holderCtrl.release());
}
