// The cache of compiled maps (its interface ZemMapCacheIntf is the map
// language's, zemconv/map_cache_intf.h): the process-wide LRU cache ZemMapCache
// (node setting "zemMapCacheSize", "%i:%i", default 256:2, emptied when the
// repository counts a change) and its entry ZemCachedMap.
#pragma once
#include <cstdint>
#include <memory>

#include "zemconv/map_cache_intf.h"
#include "zemconv_export.h"

class VobRepository;
class ZemFmtCache;
class ZemMap;

// One cache entry: the compiled map, shared by counted pointers so a
// conversion keeps using a map the cache dropped.
class ZEMCONV_EXPORT ZemCachedMap : public ZemTSRefCountBase {
 public:
  // Compiles the map; a compile error propagates and no entry exists.
  ZemCachedMap(const VobMapDef& def, ZemMapCacheIntf& cache, const ZemMapCycle* chain);
  ZemCachedMap(const ZemCachedMap&) = delete;
  ZemCachedMap& operator=(const ZemCachedMap&) = delete;
  ~ZemCachedMap() override;
  const ZemMap& getMap() const { return *map_; }

 private:
  std::unique_ptr<ZemMap> map_;
};

class ZEMCONV_EXPORT ZemMapCache final : public ZemMapCacheIntf {
 public:
  // Capacity cacheSize * bucketSize + 1 maps, over the format cache and
  // its repository.
  ZemMapCache(ZemFmtCache& formats, int cacheSize, int bucketSize);
  ZemMapCache(const ZemMapCache&) = delete;
  ZemMapCache& operator=(const ZemMapCache&) = delete;
  ~ZemMapCache();

  ZemCachedMapPtr getMap(const VobId& id, const ZemMapCycle* chain, const VobMapDef* def) override;
  ZemCachedFmtPtr getFormat(const VobId& id, const VobDataDef* def) override;
  VobRepInterface& getRep() override;
  void clearCache() override;
  bool isRuntimeCache() override { return true; }

  uint32_t count() const;
  uint32_t capacity() const;

  // The size setting of the repository's node: defaults 256 and 2 when it
  // is missing or cannot be read (not positive, too large).
  static std::pair<int, int> readSize(const VobRepository& repository);

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

// Destroys the process-wide cache; the next zemGetMapCache builds anew.
ZEMCONV_EXPORT void zemDelMapCache();
