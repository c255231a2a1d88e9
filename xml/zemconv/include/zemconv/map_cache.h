// Where compiles and conversions get compiled maps, prepared formats and
// the repository: ZemMapCacheIntf, the process-wide LRU cache ZemMapCache
// (node setting "zemMapCacheSize", "%i:%i", default 256:2, emptied when the
// repository counts a change) and its entry ZemCachedMap.
#pragma once
#include <cstdint>
#include <memory>

#include "vobcore/id.h"
#include "zemconv_export.h"
#include "zemfmt/cached_fmt.h"
#include "zemutil/ref_count.h"

class VobRepInterface;
class VobRepository;
class VobMapDef;
class VobDataDef;
class ZemFmtCache;
class ZemMap;
class ZemMapCycle;
class ZemCachedMap;

using ZemCachedMapPtr = ZemTSRefCountPtr<ZemCachedMap>;

class ZEMCONV_EXPORT ZemMapCacheIntf {
 public:
  ZemMapCacheIntf() = default;
  ZemMapCacheIntf(const ZemMapCacheIntf&) {}
  ZemMapCacheIntf& operator=(const ZemMapCacheIntf&) { return *this; }

  // The compiled map of an identifier (relative or absolute). `chain` is
  // the chain of maps in progress (null for a top-level request); `def`,
  // when given, is the map definition to compile on a miss.
  virtual ZemCachedMapPtr getMap(const VobId& id, const ZemMapCycle* chain,
                                 const VobMapDef* def) = 0;
  // The prepared format of a message-format definition.
  virtual ZemCachedFmtPtr getFormat(const VobId& id, const VobDataDef* def) = 0;
  virtual VobRepInterface& getRep() = 0;
  virtual void clearCache() {}
  // True for the process-wide cache, false for one that keeps nothing.
  virtual bool isRuntimeCache() = 0;

 protected:
  // Never deleted through the interface.
  ~ZemMapCacheIntf() = default;
};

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

// The process-wide cache, built on first use.
ZEMCONV_EXPORT ZemMapCacheIntf& zemGetMapCache();
// Destroys the process-wide cache; the next zemGetMapCache builds anew.
ZEMCONV_EXPORT void zemDelMapCache();
